# Reference values for tests/stats/parametric_fit_test.cc: R's survival::survreg
# for the loglogistic, logistic and smallest-extreme-value (Gumbel) families,
# and for the gamma a likelihood written here (optim on ln shape, ln scale,
# optimHess for the observed information), checked against
# fitdistrplus::fitdistcens. Run: Rscript tests/stats/parametric_reference.R
suppressMessages(library(survival))
suppressMessages(library(fitdistrplus))
options(digits = 12)

# Samples as (l, r): l == r exact, r = NA right censored, l = NA left censored.
bearingF <- c(17.88, 28.92, 33.00, 41.52, 42.12, 45.60, 48.48, 51.84, 51.96, 54.12, 55.56, 67.80, 68.64,
              68.64, 68.88, 84.12)
bearingS <- c(93.12, 98.64, 105.12, 105.84, 127.92, 128.04, 173.40)
bearing <- data.frame(l = c(bearingF, bearingS), r = c(bearingF, rep(NA, length(bearingS))))
censoredX <- c(17, 25, -30, 41, -45, 52, 60, -70, 81, 99, -110, 130)
censored <- data.frame(l = abs(censoredX), r = ifelse(censoredX > 0, censoredX, NA))
insp <- c(6.12, 19.92, 29.64)
wheels <- data.frame(l = c(NA, 6.12, 19.92, 19.92, 63.48), r = c(6.12, 19.92, 19.92, 29.64, NA),
                     w = c(5, 16, 1, 12, 73))

weightsOf <- function(d) if (is.null(d$w)) rep(1, nrow(d)) else d$w

survregReport <- function(name, d, dist) {
  f <- survreg(Surv(l, r, type = "interval2") ~ 1, data = d, dist = dist, weights = weightsOf(d),
               control = survreg.control(rel.tolerance = 1e-13, maxiter = 200))
  v <- vcov(f)
  cat(sprintf("== %s %s\n", name, dist))
  cat(sprintf("mu %.10g sigma %.10g loglik %.10g\n", coef(f), f$scale, f$loglik[1]))
  cat(sprintf("vcov(mu, ln sigma) %.10g %.10g %.10g\n", v[1, 1], v[1, 2], v[2, 2]))
  w <- qnorm(0.95)
  for (p in c(0.1, 0.5)) {
    pr <- predict(f, type = "uquantile", p = p, se.fit = TRUE, newdata = data.frame(x = 1))
    q <- pr$fit[1]; se <- pr$se.fit[1]
    back <- if (dist == "loglogistic") exp else identity
    cat(sprintf("life %.2f: %.10g  90%% two-sided Fisher [%.10g, %.10g]\n", p, back(q), back(q - w * se),
                back(q + w * se)))
  }
}

# The gamma: shape a, scale b on t; working parameters (ln a, ln b).
gammaLogLik <- function(th, d) {
  a <- exp(th[1]); b <- exp(th[2]); w <- weightsOf(d)
  ll <- 0
  for (i in seq_len(nrow(d))) {
    l <- d$l[i]; r <- d$r[i]
    term <- if (!is.na(l) && !is.na(r) && l == r) dgamma(l, a, scale = b, log = TRUE)
            else if (is.na(r)) pgamma(l, a, scale = b, lower.tail = FALSE, log.p = TRUE)
            else if (is.na(l)) pgamma(r, a, scale = b, log.p = TRUE)
            else log(pgamma(r, a, scale = b) - pgamma(l, a, scale = b))
    ll <- ll + w[i] * term
  }
  ll
}

gammaReport <- function(name, d) {
  # fitdistcens wants one row per unit.
  rows <- d[rep(seq_len(nrow(d)), weightsOf(d)), c("l", "r")]
  names(rows) <- c("left", "right")
  fd <- fitdistcens(rows, "gamma")
  # The top by nested one-dimensional searches (ln scale inside, ln shape
  # outside), which meet it to the rounding of the likelihood; optim's
  # default tolerances stop some 1e-4 short on these flat tops.
  inner <- function(la) optimize(function(lb) gammaLogLik(c(la, lb), d),
                                 log(1 / fd$estimate["rate"]) + c(-3, 3), maximum = TRUE, tol = 1e-14)
  start <- log(fd$estimate["shape"])
  outer <- optimize(function(la) inner(la)$objective, start + c(-1, 1), maximum = TRUE, tol = 1e-14)
  o <- list(par = c(outer$maximum, inner(outer$maximum)$maximum), value = -outer$objective)
  h <- optimHess(o$par, function(th) -gammaLogLik(th, d), control = list(ndeps = c(1e-4, 1e-4)))
  v <- solve(h)
  cat(sprintf("== %s gamma\n", name))
  cat(sprintf("fitdistcens shape %.8g rate %.8g loglik %.10g\n", fd$estimate["shape"], fd$estimate["rate"],
              fd$loglik))
  cat(sprintf("shape %.10g scale %.10g rate %.10g loglik %.10g\n", exp(o$par[1]), exp(o$par[2]),
              exp(-o$par[2]), -o$value))
  cat(sprintf("vcov(ln shape, ln scale) %.10g %.10g %.10g\n", v[1, 1], v[1, 2], v[2, 2]))
  # Likelihood-ratio 90 % two-sided bounds on the shape: profile over ln scale.
  llhat <- -o$value
  prof <- function(la) optimize(function(lb) gammaLogLik(c(la, lb), d), o$par[2] + c(-3, 3), maximum = TRUE,
                                tol = 1e-13)$objective
  g <- function(la) 2 * (llhat - prof(la)) - qchisq(0.90, 1)
  se <- sqrt(v[1, 1])
  lo <- uniroot(g, c(o$par[1] - 6 * se, o$par[1]), tol = 1e-13)$root
  hi <- uniroot(g, c(o$par[1], o$par[1] + 6 * se), tol = 1e-13)$root
  cat(sprintf("LR 90%% shape [%.10g, %.10g]  Fisher [%.10g, %.10g]\n", exp(lo), exp(hi),
              exp(o$par[1] - qnorm(0.95) * se), exp(o$par[1] + qnorm(0.95) * se)))
  # The median and its Fisher bounds on ln t by the delta method.
  q <- function(th) log(qgamma(0.5, exp(th[1]), scale = exp(th[2])))
  e <- 1e-6
  gr <- c((q(o$par + c(e, 0)) - q(o$par - c(e, 0))) / (2 * e), (q(o$par + c(0, e)) - q(o$par - c(0, e))) / (2 * e))
  sq <- sqrt(drop(t(gr) %*% v %*% gr))
  cat(sprintf("median %.10g Fisher 90%% [%.10g, %.10g]\n", exp(q(o$par)), exp(q(o$par) - qnorm(0.95) * sq),
              exp(q(o$par) + qnorm(0.95) * sq)))
}

for (s in list(list("Bearing", bearing), list("Censored", censored), list("Wheels", wheels))) {
  for (dist in c("loglogistic", "logistic", "extreme")) survregReport(s[[1]], s[[2]], dist)
  gammaReport(s[[1]], s[[2]])
}
