# Reference values of tests/batch/analyze_weibayes_test.cc and
# tests/stats/weibayes_test.cc: the Weibayes closed forms at a fixed shape
# (sums in logs, so that t^B may overflow), the likelihood-ratio side by
# uniroot on the Weibull log-likelihood, and survreg with the scale fixed
# at 1 / B for mu, its se and the log-likelihood. Run: Rscript weibayes_reference.R
suppressMessages(library(survival))
options(digits = 12)
bear <- c(17.88,28.92,33.00,41.52,42.12,45.60,48.48,51.84,51.96,54.12,55.56,67.80,68.64,68.64,68.88,84.12,93.12,98.64,105.12,105.84,127.92,128.04,173.40)
cens_t <- c(10, 15, 20, 30); cens_s <- c(1, 0, 1, 1)
# Closed forms at shape b from the log of the total time on test.
lse <- function(v) { m <- max(v); m + log(sum(exp(v - m))) }
weib <- function(t, s, b, C, sides, method = "fisher") {
  r <- sum(s); lT <- lse(b * log(t)); mu <- (lT - log(max(r, 1))) / b
  lvl <- if (sides == "two") (1 + C) / 2 else C
  lower <- if (sides == "upper") -Inf else (log(2) + lT - log(qchisq(lvl, 2 * r + 2))) / b
  w <- qnorm(lvl)
  if (sides == "lower" || r == 0) upper <- Inf else if (method == "fisher") upper <- mu + w / (b * sqrt(r)) else {
    ll <- function(m) sum(s * dweibull(t, b, exp(m), log = TRUE)) + sum((1 - s) * pweibull(t, b, exp(m), lower.tail = FALSE, log.p = TRUE))
    upper <- uniroot(function(m) 2 * (ll(mu) - ll(m)) - w^2, c(mu, mu + 50 / b), tol = 1e-14)$root
  }
  c(mu = mu, scale = exp(mu), lower = exp(lower), upper = exp(upper))
}
show <- function(name, x) cat(name, format(x, digits = 12), "\n")
# Five units suspended at 1000 h, shape 2, 90 % lower.
z <- weib(rep(1000, 5), rep(0, 5), 2, 0.9, "lower"); show("zero", z)
show("zero B10", z[c("scale","lower")] * (-log(0.9))^(1/2)); show("zero R500", exp(-(500 / z[c("scale","lower")])^2))
# survreg with the scale fixed at 1 / 2 agrees on mu and its se
f <- survreg(Surv(bear) ~ 1, dist = "weibull", scale = 0.5); show("survreg mu se", c(coef(f), sqrt(vcov(f)[1,1]), f$loglik[1]))
b2 <- weib(bear, rep(1, 23), 2, 0.95, "two"); show("bear two", b2)
show("bear B10", b2[c("scale","lower","upper")] * (-log(0.9))^(1/2)); show("bear R50", exp(-(50 / b2[c("scale","lower","upper")])^2))
c3 <- weib(cens_t, cens_s, 3, 0.9, "upper", "lr"); show("cens lr upper", c3)
f3 <- survreg(Surv(cens_t, cens_s) ~ 1, dist = "weibull", scale = 1/3); show("cens survreg", c(exp(coef(f3)), f3$loglik[1]))
show("cens B50", c3[c("scale","upper")] * (-log(0.5))^(1/3)); show("cens R12", exp(-(12 / c3[c("scale","upper")])^3))
h <- weib(bear, rep(1, 23), 200, 0.75, "two"); show("bear 200", h)
h5 <- weib(bear, rep(1, 23), 1e5, 0.75, "two"); show("bear 1e5", h5)
# geometric mean at a shape near 0 (no suspension)
show("geo", exp(mean(log(bear))))
