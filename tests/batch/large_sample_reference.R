# The sample analyze_large_sample_test.cc writes and the exact fits of it
# that it expects. 8001 units: Weibull quantiles
# (shape 1.7, scale 1000) at i / 8002, every third unit suspended at 0.8 of
# its quantile, written with six significant digits.
# Run: Rscript tests/batch/large_sample_reference.R
library(survival)
n <- 8001
t <- 1000 * (-log(1 - (1:n) / (n + 1)))^(1 / 1.7)
state <- ifelse(1:n %% 3 == 0, "S", "F")
t[state == "S"] <- 0.8 * t[state == "S"]
text <- formatC(t, digits = 6, format = "g")
text <- trimws(text)
x <- as.numeric(text)
ev <- as.numeric(state == "F")
w <- survreg(Surv(x, ev) ~ 1, dist = "weibull")
cat(sprintf("Weibull shape %.10g scale %.10g logLik %.10g\n", 1 / w$scale, exp(coef(w)), w$loglik[1]))
l <- survreg(Surv(x, ev) ~ 1, dist = "lognormal")
cat(sprintf("Lognormal mu %.10g sigma %.10g logLik %.10g\n", coef(l), l$scale, l$loglik[1]))
