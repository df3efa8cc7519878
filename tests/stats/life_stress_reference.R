# Reference values of the life-stress fits: survreg of each published data
# set on the stress term, and the common-shape test from survreg fits of
# each level alone against one with a location per level.
#   Rscript tests/stats/life_stress_reference.R
library(survival)
dir <- "tests/data"
for (f in c("alt_temperature", "alt_load2", "device_a")) {
  d <- read.csv(file.path(dir, paste0(f, ".csv")))
  d$t <- d$value; d$d <- as.integer(d$state == "F"); d$S <- d$stress
  for (dist in c("weibull", "lognormal", "exponential")) {
    fits <- list(power = survreg(Surv(t, d) ~ log(S), d, dist = dist),
                 arrhenius = survreg(Surv(t, d) ~ I(1/S), d, dist = dist),
                 eyring = survreg(Surv(t, d) ~ I(1/S) + offset(-log(S)), d, dist = dist))
    for (m in names(fits)) {
      x <- fits[[m]]
      se <- sqrt(diag(vcov(x)))
      cat(sprintf("%s %s %s ll=%.6f b0=%.8g (se %.6g) b1=%.8g (se %.6g) scale=%.8g\n", f, dist, m,
                  x$loglik[2], coef(x)[1], se[1], coef(x)[2], se[2], x$scale))
    }
    if (dist != "exponential") {
      # Levels without a failure have no fit of their own and take no part.
      f1 <- d[d$S %in% unique(d$S[d$d == 1]), ]
      own <- sum(sapply(split(f1, f1$S), function(l) survreg(Surv(t, d) ~ 1, l, dist = dist)$loglik[1]))
      common <- survreg(Surv(t, d) ~ factor(S), f1, dist = dist)$loglik[2]
      k <- length(unique(f1$S))
      cat(sprintf("%s %s common shape: statistic %.8g df %d p %.8g\n", f, dist, 2 * (own - common), k - 1,
                  pchisq(2 * (own - common), k - 1, lower.tail = FALSE)))
    }
  }
}
# alt_load2, Weibull power at S = 60: the mean life and B10 with Wald bounds
# on ln t.
d <- read.csv(file.path(dir, "alt_load2.csv")); d$d <- as.integer(d$state == "F")
x <- survreg(Surv(value, d) ~ log(stress), d, dist = "weibull")
mu <- sum(coef(x) * c(1, log(60)))
cat(sprintf("alt_load2 weibull power mean at 60 %.8g\n", exp(mu) * gamma(1 + x$scale)))
p <- predict(x, data.frame(stress = 60), type = "quantile", p = 0.1, se.fit = TRUE)
cat(sprintf("B10 at 60 %.8g [%.8g, %.8g]\n", p$fit, p$fit * exp(-1.959964 * p$se.fit / p$fit),
            p$fit * exp(1.959964 * p$se.fit / p$fit)))
d <- read.csv(file.path(dir, "device_a.csv")); d$d <- as.integer(d$state == "F")
x <- survreg(Surv(value, d) ~ I(1/stress), d, dist = "lognormal")
p <- predict(x, data.frame(stress = 283.15), type = "quantile", p = 0.1, se.fit = TRUE)
cat(sprintf("device_a lognormal arrhenius B10 at 283.15 %.8g [%.8g, %.8g]\n", p$fit,
            p$fit * exp(-1.959964 * p$se.fit / p$fit), p$fit * exp(1.959964 * p$se.fit / p$fit)))
# alt_load2 as inspection data: each failure known only to the 100-hour
# inspection interval it fell in (before the first inspection: left
# censored), the suspended units as they are.
d <- read.csv(file.path(dir, "alt_load2.csv"))
f <- d$state == "F"
L <- ifelse(f, floor(d$value / 100) * 100, d$value); L[f & L == 0] <- NA
R <- ifelse(f, floor(d$value / 100) * 100 + 100, NA)
for (dist in c("weibull", "lognormal")) {
  x <- survreg(Surv(L, R, type = "interval2") ~ log(stress), d, dist = dist)
  cat(sprintf("alt_load2 inspected %s power ll=%.8f b0=%.8g b1=%.8g scale=%.8g\n", dist, x$loglik[2],
              coef(x)[1], coef(x)[2], x$scale))
}
# alt_load2: each level's own Weibull shape.
d <- read.csv(file.path(dir, "alt_load2.csv")); d$d <- as.integer(d$state == "F")
for (s in unique(d$stress))
  cat(sprintf("alt_load2 own shape at %g: %.7g\n", s,
              1 / survreg(Surv(value, d) ~ 1, d[d$stress == s, ], dist = "weibull")$scale))
