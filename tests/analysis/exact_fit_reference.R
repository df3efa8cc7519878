# Independent reference for the exact maximum-likelihood fits: R's survival
# package (survreg) on the same samples, the values rounded to single
# precision as the program holds them. Run: Rscript exact_fit_reference.R
# from the repository's top folder. Prints one line per case:
#   name  mu  sigma  logLikelihood
# mu, sigma: mean and standard deviation of x (Normal) or of ln(x - xo)
# (Lognormal); for Weibull mu = ln(scale - xo) and sigma = 1 / shape.
# logLikelihood is of the values as given (densities in x), recomputed here
# from the densities and survival functions; survreg's own figure is
# checked against it.
suppressMessages(library(survival))

single <- function(x) readBin(writeBin(x, raw(), size = 4), "double", size = 4, n = length(x))

strength <- scan("samples/STRENGTH.DAT", sep = ",", quiet = TRUE)
samples <- list(
  FIVE = c(10, 20, 30, 40, 50),
  CENSORED = c(10, -15, 20, 30),
  MIXED = c(7, -3, -9, 4, -4, 12, 10),
  BEARINGS = c(17.88, 28.92, 33.00, 41.52, 42.12, 45.60, 48.48, 51.84, 51.96, 54.12,
               55.56, 67.80, 68.64, 68.64, 68.88, 84.12, 93.12, 98.64, 105.12, 105.84,
               127.92, 128.04, 173.40),
  STRENGTH = strength)

cases <- list(
  list("FIVE", "weibull", 0), list("FIVE", "gaussian", 0), list("FIVE", "lognormal", 0),
  list("CENSORED", "weibull", 0), list("CENSORED", "gaussian", 0), list("CENSORED", "lognormal", 0),
  list("MIXED", "weibull", 0), list("MIXED", "gaussian", 0), list("MIXED", "lognormal", 0),
  list("MIXED", "weibull", 2), list("MIXED", "lognormal", 2),
  list("BEARINGS", "weibull", 0), list("BEARINGS", "gaussian", 0), list("BEARINGS", "lognormal", 0),
  list("BEARINGS", "weibull", 10), list("BEARINGS", "lognormal", 10),
  list("STRENGTH", "weibull", 0), list("STRENGTH", "gaussian", 0), list("STRENGTH", "lognormal", 0),
  list("STRENGTH", "weibull", 150), list("STRENGTH", "lognormal", 150))

control <- survreg.control(rel.tolerance = 1e-14, iter.max = 500)
for (c in cases) {
  values <- single(samples[[c[[1]]]])
  dist <- c[[2]]
  xo <- single(c[[3]])
  failed <- values >= 0
  x <- abs(values)
  t <- x - xo
  keep <- t > 0
  fit <- survreg(Surv(t[keep], as.numeric(failed[keep])) ~ 1, dist = dist, control = control)
  mu <- unname(coef(fit)[1])
  sigma <- fit$scale
  f <- failed[keep]
  tt <- t[keep]
  ll <- switch(dist,
    weibull = sum(dweibull(tt[f], 1 / sigma, exp(mu), log = TRUE)) +
              sum(pweibull(tt[!f], 1 / sigma, exp(mu), lower.tail = FALSE, log.p = TRUE)),
    lognormal = sum(dlnorm(tt[f], mu, sigma, log = TRUE)) +
                sum(plnorm(tt[!f], mu, sigma, lower.tail = FALSE, log.p = TRUE)),
    gaussian = sum(dnorm(tt[f], mu, sigma, log = TRUE)) +
               sum(pnorm(tt[!f], mu, sigma, lower.tail = FALSE, log.p = TRUE)))
  if (abs(ll - fit$loglik[2]) > 1e-8 * abs(ll)) stop("survreg log-likelihood convention differs")
  cat(sprintf("%-9s %-9s %5g  %.15g  %.15g  %.15g\n", c[[1]], dist, xo, mu, sigma, ll))
}
