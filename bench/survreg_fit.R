# Censored maximum-likelihood fit of a data file (one value a line, a
# negative value a unit suspended at that time) with survival's survreg:
# the reference process for side-by-side timings with a headless pass.
# usage: Rscript bench/survreg_fit.R FILE [weibull|lognormal|gaussian] [--time]
#   --time also prints the median time of 21 fits inside R.
suppressPackageStartupMessages(library(survival))
args <- commandArgs(trailingOnly = TRUE)
x <- scan(args[1], quiet = TRUE)
dist <- if (length(args) >= 2 && args[2] != "--time") args[2] else "weibull"
time <- abs(x)
status <- as.integer(x > 0)
fit <- survreg(Surv(time, status) ~ 1, dist = dist)
if (dist == "weibull") {
  cat(sprintf("shape %.6g scale %.6g\n", 1 / fit$scale, exp(coef(fit)[[1]])))
} else {
  cat(sprintf("location %.6g scale %.6g\n", coef(fit)[[1]], fit$scale))
}
if ("--time" %in% args) {
  seconds <- replicate(21, system.time(survreg(Surv(time, status) ~ 1, dist = dist))[["elapsed"]])
  cat(sprintf("median fit %.1f ms\n", 1000 * median(seconds)))
}
