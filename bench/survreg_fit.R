# Censored maximum-likelihood fit of a data file (one value a line, a
# negative value a unit suspended at that time) with survival's survreg:
# the reference process for side-by-side timings with a headless pass.
# usage: Rscript bench/survreg_fit.R FILE [weibull|lognormal|gaussian] [--time]
#   --time also prints the median time of a fit inside R (11 rounds of 20).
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
  # Rounds of 20 fits each, the clocks counting in milliseconds or coarser;
  # processor time (user and system) beside elapsed time.
  cpuSeconds <- function() sum(proc.time()[c("user.self", "sys.self")])
  fits <- 20
  perFit <- replicate(11, {
    cpu <- cpuSeconds()
    start <- Sys.time()
    for (i in seq_len(fits)) survreg(Surv(time, status) ~ 1, dist = dist)
    c(cpu = (cpuSeconds() - cpu) / fits,
      elapsed = as.numeric(difftime(Sys.time(), start, units = "secs")) / fits)
  })
  cat(sprintf("median fit %.3f ms processor, %.3f ms elapsed\n", 1000 * median(perFit["cpu", ]),
              1000 * median(perFit["elapsed", ])))
}
