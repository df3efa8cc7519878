# Reference values for tests/batch/analyze_intervals_test.cc: survreg on the
# interval tables of the test. Run: Rscript tests/batch/intervals_reference.R
suppressMessages(library(survival))
options(digits = 12)
fit <- function(name, L, R, w, dist, scale = 0) {
  L2 <- ifelse(L <= 0, NA, L)
  f <- try(survreg(Surv(L2, R, type = "interval2") ~ 1, weights = w, dist = dist, scale = scale), silent = TRUE)
  if (inherits(f, "try-error")) { cat(name, dist, "error\n"); return() }
  cat(name, dist, "mu", coef(f), "sigma", f$scale, "loglik", f$loglik[1], "iter", f$iter, "\n")
  print(sqrt(diag(vcov(f))))
}
# narrow intervals: widths of 1e-7 relative
t <- c(31.2, 45.8, 52.1, 60.3, 71.9, 88.4)
fit("narrow", t, t * (1 + 1e-7), c(2, 3, 1, 4, 2, 1), "weibull")
fit("narrow", t, t * (1 + 1e-7), c(2, 3, 1, 4, 2, 1), "lognormal")
# touching an exact failure
L <- c(100, 100, 50, 100, 0, 200); R <- c(100, 200, 100, Inf, 150, 300)
fit("touch", L, R, c(3, 4, 2, 5, 1, 2), "weibull")
fit("touch", L, R, c(3, 4, 2, 5, 1, 2), "gaussian")
fit("touch", L, R, c(3, 4, 2, 5, 1, 2), "lognormal")
# all left censored
fit("left", c(0, 0, 0), c(10, 20, 40), c(3, 5, 2), "weibull")
# one failure among 1e5 survivors
fit("one", c(500, 1000), c(500, Inf), c(1, 1e5), "weibull", scale = 1)
fit("one", c(500, 1000), c(500, Inf), c(1, 1e5), "weibull")
# three exact failures in the thousands and one unit still running far below
# them (Normal): survreg needs a start near the top (from its own it runs out
# of iterations); the suspension adds nothing, so the top is also the mean
# and the root mean square deviation of the three.
t <- c(9466, 9293, 9400)
f <- survreg(Surv(c(t, 3000), c(t, NA), type = "interval2") ~ 1, dist = "gaussian",
             init = c(mean(t), log(sd(t))), control = survreg.control(maxiter = 200))
cat("far-suspension gaussian mu", coef(f), "sigma", f$scale, "loglik", f$loglik[1], "closed form", mean(t),
    sqrt(mean((t - mean(t))^2)), "\n")
print(sqrt(diag(vcov(f))))
