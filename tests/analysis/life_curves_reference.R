# The Weibull hazard of the bearings' 23 failures (samples/BEARINGS.DAT) at
# t = 50 with its 75 % two-sided Fisher bounds: survreg's fit, the delta
# method on ln h(t) = -ln sigma - ln t + (ln t - mu) / sigma over survreg's
# covariance of (mu, ln sigma), and the bounds exp(ln h -/+ z se).
library(survival)
t <- scan("samples/BEARINGS.DAT", quiet = TRUE)
f <- survreg(Surv(t, rep(1, length(t))) ~ 1, dist = "weibull")
mu <- unname(coef(f)); s <- f$scale; V <- vcov(f)
x <- 50
lh <- -log(s) - log(x) + (log(x) - mu) / s
g <- c(-1 / s, -1 - (log(x) - mu) / s)
se <- sqrt(drop(t(g) %*% V %*% g))
z <- qnorm(0.875)
print(sprintf("%.10g %.10g %.10g", exp(lh), exp(lh - z * se), exp(lh + z * se)), quote = FALSE)
