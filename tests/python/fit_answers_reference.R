# Reference values of test_fit_answers.py: the Weibull fit of samples/BEARINGS.DAT
# (23 failures) by survreg, with Wald bounds at 90 % two-sided on the log scale
# (ln scale, ln shape, ln B10, and R(50) through the standardised log time).
# Rscript tests/python/fit_answers_reference.R
library(survival)
x <- scan("samples/BEARINGS.DAT", quiet = TRUE)
fit <- survreg(Surv(x, rep(1, length(x))) ~ 1, dist = "weibull")
mu <- unname(coef(fit)); s <- fit$scale
V <- fit$var                          # of (mu, log sigma)
z <- qnorm(0.95)
se_ln_scale <- sqrt(V[1, 1]); se_ln_shape <- sqrt(V[2, 2])
cat(sprintf("shape %.12g [%.12g, %.12g]\n", 1 / s, exp(-log(s) - z * se_ln_shape), exp(-log(s) + z * se_ln_shape)))
cat(sprintf("scale %.12g [%.12g, %.12g]\n", exp(mu), exp(mu - z * se_ln_scale), exp(mu + z * se_ln_scale)))
w <- log(-log(0.9)); lt <- mu + s * w
g <- c(1, s * w); se <- sqrt(drop(t(g) %*% V %*% g))
cat(sprintf("B10 %.12g [%.12g, %.12g]\n", exp(lt), exp(lt - z * se), exp(lt + z * se)))
u <- (log(50) - mu) / s
g <- c(-1 / s, -u); se <- sqrt(drop(t(g) %*% V %*% g))
cat(sprintf("R(50) %.12g [%.12g, %.12g]\n", exp(-exp(u)), exp(-exp(u + z * se)), exp(-exp(u - z * se))))
n <- length(x); ll <- fit$loglik[2]
cat(sprintf("loglik %.12g aicc %.12g bic %.12g\n", ll, -2 * ll + 4 + 12 / (n - 3), -2 * ll + 2 * log(n)))
