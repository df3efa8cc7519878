# Reference values for tests/batch/analyze_exact_fit_test.cc: R's
# survival::survreg with its vcov, Fisher bounds on the log scale, AICc and
# BIC from the log-likelihood. Run: Rscript tests/batch/analyze_exact_fit_reference.R
suppressMessages(library(survival))
options(digits = 10)

bearings <- c(17.88, 28.92, 33.00, 41.52, 42.12, 45.60, 48.48, 51.84, 51.96, 54.12, 55.56, 67.80, 68.64,
              68.64, 68.88, 84.12, 93.12, 98.64, 105.12, 105.84, 127.92, 128.04, 173.40)
mixed <- c(7, -3, -9, 4, -4, 12, 10)

fitOf <- function(x, dist, xo = 0) {
  t <- abs(x) - xo
  d <- as.numeric(x > 0)
  keep <- t > 0
  survreg(Surv(t[keep], d[keep]) ~ 1, dist = dist)
}
criteria <- function(ll, k, n) {
  c(logLik = ll, AIC = 2 * k - 2 * ll, AICc = 2 * k - 2 * ll + 2 * k * (k + 1) / (n - k - 1),
    BIC = k * log(n) - 2 * ll)
}

cat("== BEARINGS Weibull, 75 % two-sided Fisher\n")
f <- fitOf(bearings, "weibull")
w <- qnorm(0.875)
v <- vcov(f)
mu <- unname(coef(f)); s <- log(f$scale)
seMu <- sqrt(v[1, 1]); seS <- sqrt(v[2, 2])
cat("scale", exp(mu), "se", exp(mu) * seMu, "bounds", exp(mu - w * seMu), exp(mu + w * seMu), "\n")
cat("shape", 1 / f$scale, "se", seS / f$scale, "bounds", exp(-s - w * seS), exp(-s + w * seS), "\n")
print(criteria(f$loglik[1], 2, 23))

cat("== BEARINGS Exponential, 90 % two-sided Fisher, B10, R(50)\n")
f <- fitOf(bearings, "exponential")
w <- qnorm(0.95)
mu <- unname(coef(f)); se <- sqrt(vcov(f)[1, 1])
cat("mean", exp(mu), "se", exp(mu) * se, "bounds", exp(mu - w * se), exp(mu + w * se), "\n")
yp <- mu + log(-log(0.9))
cat("B10", exp(yp), "bounds", exp(yp - w * se), exp(yp + w * se), "\n")
z <- log(50) - mu
cat("R(50)", exp(-exp(z)), "bounds", exp(-exp(z + w * se)), exp(-exp(z - w * se)), "\n")
print(criteria(f$loglik[1], 1, 23))

cat("== MIXED Exponential at xo = 2, 75 % two-sided Fisher\n")
f <- fitOf(mixed, "exponential", 2)
w <- qnorm(0.875)
mu <- unname(coef(f)); se <- sqrt(vcov(f)[1, 1])
cat("mean", 2 + exp(mu), "se", exp(mu) * se, "bounds", 2 + exp(mu - w * se), 2 + exp(mu + w * se), "\n")
print(criteria(f$loglik[1], 1, 7))

cat("== BEARINGS by AICc, --xo=search (Weibull searched at 8.107205)\n")
n <- 23
for (d in c("weibull", "lognormal")) print(c(d, criteria(fitOf(bearings, d)$loglik[1], 2, n)))
print(c("weibull 8.107205", criteria(fitOf(bearings, "weibull", 8.107205)$loglik[1], 3, n)))
print(c("normal", criteria(survreg(Surv(bearings, rep(1, n)) ~ 1, dist = "gaussian")$loglik[1], 2, n)))
print(c("exponential 0", criteria(fitOf(bearings, "exponential")$loglik[1], 1, n)))
# The two-parameter Exponential's location: the first failure less theta / n,
# theta the time beyond the first failure over r - 1.
t1 <- min(bearings)
theta <- sum(bearings - t1) / (n - 1)
xo <- t1 - theta / n
cat("exponential location", xo, "theta", theta, "\n")
print(c("exponential searched", criteria(fitOf(bearings, "exponential", xo)$loglik[1], 2, n)))
