# Reference values for the one-sided bounds of a shape = 1 / sigma (Weibull,
# Loglogistic): R's survreg, Fisher limits exp(ln sigma -+ z se(ln sigma))
# and likelihood-ratio limits by the profile over mu at a fixed scale
# (survreg's scale = argument), crossing found by uniroot. z = qnorm(C) for
# one-sided C. Run: Rscript tests/stats/shape_sides_reference.R
suppressMessages(library(survival))
options(digits = 12)
control <- survreg.control(maxiter = 200)

sides <- function(name, f, refit, conf) {
  z <- qnorm(conf)
  s <- log(f$scale)
  se <- sqrt(vcov(f)["Log(scale)", "Log(scale)"])
  ll <- f$loglik[1]
  g <- function(c) 2 * (ll - refit(exp(c))$loglik[1]) - z^2
  lo <- uniroot(g, c(s - 5 * se, s), tol = 1e-13)$root
  hi <- uniroot(g, c(s, s + 5 * se), tol = 1e-13)$root
  cat(sprintf("== %s %.2f one-sided: shape %.10g\n", name, conf, 1 / f$scale))
  cat(sprintf("Fisher shape lower %.10g upper %.10g\n", 1 / (f$scale * exp(z * se)), 1 / (f$scale * exp(-z * se))))
  cat(sprintf("LR     shape lower %.10g upper %.10g\n", exp(-hi), exp(-lo)))
}

# Eight units, two suspended (41.52 and 51.84).
t <- c(17.88, 28.92, 33.0, 41.52, 42.12, 45.6, 48.4, 51.84)
d <- c(1, 1, 1, 0, 1, 1, 1, 0)
for (dist in c("weibull", "loglogistic")) {
  f <- survreg(Surv(t, d) ~ 1, dist = dist)
  refit <- function(sc) survreg(Surv(t, d) ~ 1, dist = dist, scale = sc, control = control)
  sides(paste("eight", dist), f, refit, 0.90)
}

# The turbine wheels as inspection data.
ins <- c(6.12, 19.92, 29.64, 35.40, 39.72, 45.24, 52.32, 63.48)
wheels <- data.frame(l = c(NA, ins[-8], 63.48), u = c(ins, NA), w = c(5, 16, 12, 18, 18, 2, 6, 17, 73))
f <- survreg(Surv(l, u, type = "interval2") ~ 1, data = wheels, weights = w, dist = "weibull")
sides("wheels weibull", f, function(sc) {
  survreg(Surv(l, u, type = "interval2") ~ 1, data = wheels, weights = w, dist = "weibull", scale = sc,
          control = control)
}, 0.95)
