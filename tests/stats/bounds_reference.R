# Reference values for tests/stats: R's survival::survreg, its vcov and
# predict for the Fisher bounds, and a profile likelihood written here (optim
# over the free parameter, uniroot for the crossing) for the likelihood-ratio
# bounds. Run: Rscript tests/stats/bounds_reference.R
suppressMessages(library(survival))
options(digits = 12)

# The samples: values (negative = suspended) or intervals.
ten <- c(43, 81, 41, 44, 52, 99, 64, 25, 41, 7)
thirty <- c(58, 75, 36, 52, 63, 65, 22, 17, 28, 64, 23, 40, 73, 45, 52, 36, 52, 60, 13, 55, 82, 55, 34,
            57, 23, 42, 66, 35, 34, 25)
shockF <- c(6700, 9120, 12200, 13150, 14300, 17520, 20100, 20900, 22700, 26510, 27490)
shockS <- c(6950, 7820, 8790, 9660, 9820, 11310, 11690, 11850, 11880, 12140, 12870, 13330, 13470, 14040,
            17540, 17890, 18450, 18960, 18980, 19410, 20100, 20150, 20320, 23490, 27410, 27890, 28100)
censored <- c(17, 25, -30, 41, -45, 52, 60, -70, 81, 99, -110, 130)

signedSample <- function(x) list(t = abs(x), d = as.numeric(x > 0))

# Log-likelihood in (mu, s = ln sigma) of exact/right-censored data on the
# model scale y with densities in t (as survreg).
loglik <- function(mu, s, t, d, dist) {
  sigma <- exp(s)
  if (dist == "weibull") {
    z <- (log(t) - mu) / sigma
    sum(d * (z - exp(z) - s - log(t)) + (1 - d) * (-exp(z)))
  } else if (dist == "lognormal") {
    z <- (log(t) - mu) / sigma
    sum(d * (dnorm(z, log = TRUE) - s - log(t)) + (1 - d) * pnorm(z, lower.tail = FALSE, log.p = TRUE))
  } else {
    z <- (t - mu) / sigma
    sum(d * (dnorm(z, log = TRUE) - s) + (1 - d) * pnorm(z, lower.tail = FALSE, log.p = TRUE))
  }
}
zp <- function(p, dist) if (dist == "weibull") log(-log(1 - p)) else qnorm(p)

# Profile of a quantity: "mu", "s", quantile y_p (arg = z_p), or z at y_t
# (arg = y_t): mu = A - B e^s maximised over s, or s fixed maximised over mu.
profileLL <- function(kind, arg, c, t, d, dist, fit) {
  if (kind == "s") {
    return(optimize(function(mu) loglik(mu, c, t, d, dist), fit$mu + c(-20, 20) * fit$sigma,
                    maximum = TRUE, tol = 1e-12)$objective)
  }
  A <- if (kind == "z") arg else c
  B <- if (kind == "mu") 0 else if (kind == "q") arg else c
  optimize(function(s) loglik(A - B * exp(s), s, t, d, dist), log(fit$sigma) + c(-4, 4),
           maximum = TRUE, tol = 1e-12)$objective
}
lrBounds <- function(kind, arg, conf, t, d, dist, fit, est, se) {
  w2 <- qchisq(conf, 1)
  g <- function(c) 2 * (fit$ll - profileLL(kind, arg, c, t, d, dist, fit)) - w2
  lo <- uniroot(g, c(est - 8 * se, est), tol = 1e-12)$root
  hi <- uniroot(g, c(est, est + 8 * se), tol = 1e-12)$root
  c(lo, hi)
}

report <- function(name, x, dist, conf, ps = c(), ts = c()) {
  s <- signedSample(x)
  f <- survreg(Surv(s$t, s$d) ~ 1, dist = dist)
  v <- vcov(f)  # on (Intercept, Log(scale))
  fit <- list(mu = unname(coef(f)), sigma = f$scale, ll = f$loglik[1])
  w <- qnorm((1 + conf) / 2)
  cat(sprintf("== %s %s %.2f two-sided\n", name, dist, conf))
  cat(sprintf("mu %.10g se %.10g  sigma %.10g se(ln sigma) %.10g  cov %.10g  loglik %.10g\n", fit$mu,
              sqrt(v[1, 1]), fit$sigma, sqrt(v[2, 2]), v[1, 2], fit$ll))
  cat(sprintf("Fisher mu [%.10g, %.10g]  sigma [%.10g, %.10g]\n", fit$mu - w * sqrt(v[1, 1]),
              fit$mu + w * sqrt(v[1, 1]), fit$sigma * exp(-w * sqrt(v[2, 2])),
              fit$sigma * exp(w * sqrt(v[2, 2]))))
  lrm <- lrBounds("mu", 0, conf, s$t, s$d, dist, fit, fit$mu, sqrt(v[1, 1]))
  lrs <- lrBounds("s", 0, conf, s$t, s$d, dist, fit, log(fit$sigma), sqrt(v[2, 2]))
  cat(sprintf("LR mu [%.10g, %.10g]  sigma [%.10g, %.10g]\n", lrm[1], lrm[2], exp(lrs[1]), exp(lrs[2])))
  for (p in ps) {
    pr <- predict(f, type = if (dist == "gaussian") "quantile" else "uquantile", p = p, se.fit = TRUE,
                  newdata = data.frame(x = 1))
    q <- pr$fit[1]; se <- pr$se.fit[1]
    back <- if (dist == "gaussian") identity else exp
    lr <- lrBounds("q", zp(p, dist), conf, s$t, s$d, dist, fit, q, se)
    cat(sprintf("life %.4g: %.10g Fisher [%.10g, %.10g] LR [%.10g, %.10g]\n", p, back(q), back(q - w * se),
                back(q + w * se), back(lr[1]), back(lr[2])))
  }
  for (tt in ts) {
    y <- if (dist == "gaussian") tt else log(tt)
    z <- (y - fit$mu) / fit$sigma
    g <- c(-1 / fit$sigma, -z)
    se <- sqrt(drop(t(g) %*% v %*% g))
    cdf <- if (dist == "weibull") function(z) 1 - exp(-exp(z)) else pnorm
    lr <- lrBounds("z", y, conf, s$t, s$d, dist, fit, z, se)
    cat(sprintf("F(%.6g) = %.10g Fisher [%.10g, %.10g] LR [%.10g, %.10g]\n", tt, cdf(z), cdf(z - w * se),
                cdf(z + w * se), cdf(lr[1]), cdf(lr[2])))
  }
}

report("ten", ten, "weibull", 0.80, ps = c(0.1), ts = c(30))
report("thirty", thirty, "weibull", 0.95, ps = c(0.1, 0.5), ts = c(20))
report("shock", c(shockF, -shockS), "weibull", 0.95, ps = c(0.1), ts = c(6700))
report("censored", censored, "lognormal", 0.90, ps = c(0.1), ts = c(40))
report("censored", censored, "gaussian", 0.90, ps = c(0.1), ts = c(40))

# Interval data: the turbine wheels (Weibull) and Meeker and Escobar's
# Example 7.1 (Exponential).
turbine <- local({
  ins <- c(6.12, 19.92, 29.64, 35.40, 39.72, 45.24, 52.32, 63.48)
  n <- c(5, 16, 12, 18, 18, 2, 6, 17)
  data.frame(l = c(NA, ins[-8], 63.48), u = c(ins, NA), w = c(n, 73))
})
f <- survreg(Surv(l, u, type = "interval2") ~ 1, data = turbine, weights = w, dist = "weibull")
cat(sprintf("== turbine scale %.10g shape %.10g loglik %.10g se(mu) %.10g se(ln sigma) %.10g\n",
            exp(coef(f)), 1 / f$scale, f$loglik[1], sqrt(vcov(f)[1, 1]), sqrt(vcov(f)[2, 2])))
me71 <- data.frame(l = c(NA, 100, 300, 500, 700, 1000, 2000, 4000), u = c(100, 300, 500, 700, 1000, 2000, 4000, NA),
                   w = c(41, 44, 24, 32, 29, 21, 9, 0))
me71 <- me71[me71$w > 0, ]
f <- survreg(Surv(l, u, type = "interval2") ~ 1, data = me71, weights = w, dist = "exponential")
cat(sprintf("== example 7.1 mean %.10g se %.10g log-Wald [%.10g, %.10g] loglik %.10g\n", exp(coef(f)),
            exp(coef(f)) * sqrt(vcov(f)[1, 1]), exp(coef(f) - qnorm(0.975) * sqrt(vcov(f)[1, 1])),
            exp(coef(f) + qnorm(0.975) * sqrt(vcov(f)[1, 1])), f$loglik[1]))
ll71 <- function(mu) {
  th <- exp(mu)
  Fl <- ifelse(is.na(me71$l), 0, pexp(me71$l, 1 / th))
  sum(me71$w * log(pexp(me71$u, 1 / th) - Fl))
}
mu71 <- unname(coef(f))
g <- function(mu) 2 * (f$loglik[1] - ll71(mu)) - qchisq(0.95, 1)
cat(sprintf("example 7.1 LR [%.10g, %.10g]\n", exp(uniroot(g, c(mu71 - 1, mu71), tol = 1e-12)$root),
            exp(uniroot(g, c(mu71, mu71 + 1), tol = 1e-12)$root)))

# Quantiles.
for (p in c(1e-10, 0.025, 0.5, 0.9, 0.975, 1 - 1e-10)) cat(sprintf("qnorm(%g) = %.17g\n", p, qnorm(p)))
for (df in c(1, 2, 3, 22, 0.5, 200, 5000)) for (p in c(0.001, 0.05, 0.5, 0.95, 0.999))
  cat(sprintf("qchisq(%g, %g) = %.17g\n", p, df, qchisq(p, df)))
for (a in c(0.5, 3, 40)) for (x in c(0.1, 3, 60))
  cat(sprintf("pgamma(%g, %g) = %.17g upper %.17g\n", x, a, pgamma(x, a), pgamma(x, a, lower.tail = FALSE)))
cat(sprintf("log Q(40) = %.16g, Q(-3) = %.16g\n", pnorm(40, lower.tail = FALSE, log.p = TRUE), pnorm(-3, lower.tail = FALSE)))

# Information criteria of the thirty values' Weibull fit (k = 2, n = 30).
f <- survreg(Surv(thirty, rep(1, 30)) ~ 1, dist = "weibull")
ll <- f$loglik[1]
cat(sprintf("thirty AIC %.10g AICc %.10g BIC %.10g\n", 4 - 2 * ll, 4 - 2 * ll + 12 / 27, 2 * log(30) - 2 * ll))

# Anderson-Darling: integrate() of (Fn - F)^2 / (F (1 - F)) dF piece by
# piece, Fn at Benard's positions of Johnson's adjusted ranks (a loop over
# the units, one at a time), up to F at the largest observed time.
adAdjusted <- function(x, dist) {
  s <- signedSample(x)
  f <- survreg(Surv(s$t, s$d) ~ 1, dist = dist)
  cdf <- function(t) {
    z <- ((if (dist == "gaussian") t else log(t)) - coef(f)) / f$scale
    if (dist == "weibull") 1 - exp(-exp(z)) else pnorm(z)
  }
  o <- order(s$t, -s$d)
  t <- s$t[o]; d <- s$d[o]; n <- length(t)
  rank <- 0; Z <- c(); Fn <- c()
  for (j in seq_len(n)) if (d[j] == 1) {
    rank <- rank + (n + 1 - rank) / (1 + (n - j + 1))
    Z <- c(Z, cdf(t[j])); Fn <- c(Fn, (rank - 0.3) / (n + 0.4))
  }
  a <- c(0, Z); b <- c(Z, cdf(max(t))); cc <- c(0, Fn)
  total <- 0
  for (i in seq_along(a)) if (b[i] > a[i])
    total <- total + integrate(function(u) (cc[i] - u)^2 / (u * (1 - u)), a[i], b[i], rel.tol = 1e-12)$value
  n * total
}
cat(sprintf("AD shock weibull %.10g\n", adAdjusted(c(shockF, -shockS), "weibull")))
cat(sprintf("AD censored lognormal %.10g\n", adAdjusted(censored, "lognormal")))
cat(sprintf("AD thirty weibull %.10g\n", adAdjusted(thirty, "weibull")))
# The classic A^2 of the ten values (complete, Fn = i / n, up to 1).
f <- survreg(Surv(ten, rep(1, 10)) ~ 1, dist = "weibull")
z <- sort(1 - exp(-exp((log(ten) - coef(f)) / f$scale)))
cat(sprintf("A2 ten weibull %.10g, fitted %s\n", -10 - mean((2 * (1:10) - 1) * (log(z) + log(1 - rev(z)))),
            paste(sprintf("%.17g", z), collapse = ", ")))

# Weibayes: ten units suspended at 100, shape 2, 90 %: eta >= sqrt(2e5 / qchisq(0.9, 2));
# the shock absorbers at shape 3, 95 %.
cat(sprintf("weibayes none %.10g %.10g\n", sqrt(1e5), sqrt(2e5 / qchisq(0.9, 2))))
T3 <- sum(c(shockF, shockS)^3)
cat(sprintf("weibayes shock %.10g %.10g\n", (T3 / 11)^(1 / 3), (2 * T3 / qchisq(0.95, 24))^(1 / 3)))

# Exponential with the location xo = 5 on the ten values: survreg on t - 5;
# the LR bounds of the mean from its one-parameter likelihood.
f <- survreg(Surv(ten - 5, rep(1, 10)) ~ 1, dist = "exponential")
th <- exp(coef(f)); se <- sqrt(vcov(f)[1, 1])
l1 <- function(mu) sum(dexp(ten - 5, exp(-mu), log = TRUE) - log(1))
g <- function(mu) 2 * (l1(coef(f)) - l1(mu)) - qchisq(0.95, 1)
cat(sprintf("exponential xo=5: mean %.10g loglik %.10g Fisher [%.10g, %.10g] LR [%.10g, %.10g]\n", 5 + th,
            f$loglik[1], 5 + th * exp(-qnorm(0.975) * se), 5 + th * exp(qnorm(0.975) * se),
            5 + exp(uniroot(g, c(coef(f) - 2, coef(f)), tol = 1e-12)$root),
            5 + exp(uniroot(g, c(coef(f), coef(f) + 2), tol = 1e-12)$root)))
# Weibayes with one failure (shape 2): the one-parameter likelihood's Fisher bounds.
one <- c(40, -60, -75, -90)
s1 <- signedSample(one)
f <- survreg(Surv(s1$t, s1$d) ~ 1, dist = "weibull", scale = 0.5)
cat(sprintf("weibayes one failure: scale %.10g se(mu) %.10g loglik %.10g\n", exp(coef(f)), sqrt(vcov(f)[1, 1]),
            f$loglik[1]))

# The bundled BEARINGS.DAT through `velmora analyze --confidence=95`
# (tests/batch/analyze_bounds_test.cc): Weibull Fisher bounds, B10, R(50).
bearings <- c(17.88, 28.92, 33.00, 41.52, 42.12, 45.60, 48.48, 51.84, 51.96, 54.12, 55.56, 67.80, 68.64, 68.64,
              68.88, 84.12, 93.12, 98.64, 105.12, 105.84, 127.92, 128.04, 173.40)
f <- survreg(Surv(bearings, rep(1, 23)) ~ 1, dist = "weibull")
v <- vcov(f); w <- qnorm(0.975); mu <- coef(f); s <- f$scale
q <- predict(f, type = "uquantile", p = 0.1, se.fit = TRUE, newdata = data.frame(x = 1))
z <- (log(50) - mu) / s; g <- c(-1 / s, -z); sez <- sqrt(drop(t(g) %*% v %*% g))
cat(sprintf("bearings shape %.8g [%.8g, %.8g] scale %.8g [%.8g, %.8g] B10 %.8g [%.8g, %.8g] R(50) %.8g [%.8g, %.8g]\n",
            1 / s, 1 / (s * exp(w * sqrt(v[2, 2]))), 1 / (s * exp(-w * sqrt(v[2, 2]))), exp(mu),
            exp(mu - w * sqrt(v[1, 1])), exp(mu + w * sqrt(v[1, 1])), exp(q$fit), exp(q$fit - w * q$se.fit),
            exp(q$fit + w * q$se.fit), exp(-exp(z)), exp(-exp(z + w * sez)), exp(-exp(z - w * sez))))
