# Independent reference for the fits of two Weibull failure modes.
# Run from the repository's top folder: Rscript tests/stats/two_weibull_reference.R
# (with the argument "write" it first draws the seeded samples into
# tests/data/mixture_*.csv).
#  1. survreg per known mode (the other modes' failures as suspensions) on
#     samples/voltage.csv and samples/shock.csv: scale = exp(coef), shape =
#     1 / survreg's scale, and the log-likelihood.
#  2. The mixture S = p S1 + (1 - p) S2 and competing risks S = S1 S2 by a
#     multi-start optim (Nelder-Mead then BFGS from 60 random starts) of the
#     likelihood with exact, right-, left- and interval-censored terms; the
#     best log-likelihood and its parameters.
suppressMessages(library(survival))
args <- commandArgs(trailingOnly = TRUE)

if (length(args) > 0 && args[1] == "write") {
  set.seed(20270104)
  draw <- function(n, p, s1, b1, s2, b2) {
    first <- runif(n) < p
    ifelse(first, rweibull(n, b1, s1), rweibull(n, b2, s2))
  }
  # Right-censored at 500 (a test stopped there).
  t <- signif(draw(60, 0.3, 50, 1.2, 400, 4), 4)
  write.csv(data.frame(value = pmin(t, 500), state = ifelse(t < 500, "F", "S")),
            "tests/data/mixture_censored.csv", row.names = FALSE, quote = FALSE)
  # Random suspensions, two modes with close scales.
  t <- signif(draw(80, 0.5, 100, 3, 300, 3), 4)
  c <- signif(runif(80, 50, 600), 4)
  write.csv(data.frame(value = pmin(t, c), state = ifelse(t <= c, "F", "S")),
            "tests/data/mixture_suspended.csv", row.names = FALSE, quote = FALSE)
  # Inspections: left-censored before 10, intervals, running past 300.
  t <- draw(100, 0.4, 20, 1, 200, 3)
  looks <- c(0, 10, 25, 50, 100, 150, 200, 300, Inf)
  k <- findInterval(t, looks)
  d <- as.data.frame(table(k))
  k <- as.integer(as.character(d$k))
  start <- looks[k]
  end <- ifelse(is.finite(looks[k + 1]), looks[k + 1], NA)
  out <- data.frame(start = ifelse(start == 0, "", start), end = ifelse(is.na(end), "", end), count = d$Freq)
  write.csv(out, "tests/data/mixture_intervals.csv", row.names = FALSE, quote = FALSE)
}

# Rows as (lower, upper, weight): exact lower == upper, right upper = Inf,
# left lower = 0.
rowsOf <- function(file) {
  d <- read.csv(file, colClasses = "character")
  if ("start" %in% names(d)) {
    lo <- ifelse(d$start == "", 0, as.numeric(d$start))
    hi <- ifelse(d$end == "", Inf, as.numeric(d$end))
    w <- if ("count" %in% names(d)) as.numeric(d$count) else rep(1, nrow(d))
    return(data.frame(lo = lo, hi = hi, w = w))
  }
  v <- as.numeric(d$value)
  data.frame(lo = v, hi = ifelse(d$state == "F", v, Inf), w = 1)
}

# theta: ln scale1, ln shape1, ln scale2, ln shape2[, logit p].
loglik <- function(theta, r, mixture) {
  s1 <- exp(theta[1]); b1 <- exp(theta[2]); s2 <- exp(theta[3]); b2 <- exp(theta[4])
  S <- function(t) {
    S1 <- pweibull(t, b1, s1, lower.tail = FALSE); S2 <- pweibull(t, b2, s2, lower.tail = FALSE)
    if (mixture) { p <- plogis(theta[5]); p * S1 + (1 - p) * S2 } else S1 * S2
  }
  f <- function(t) {
    if (mixture) { p <- plogis(theta[5]); p * dweibull(t, b1, s1) + (1 - p) * dweibull(t, b2, s2) }
    else S(t) * (dweibull(t, b1, s1) / pweibull(t, b1, s1, lower.tail = FALSE) +
                 dweibull(t, b2, s2) / pweibull(t, b2, s2, lower.tail = FALSE))
  }
  exact <- r$lo == r$hi
  term <- numeric(nrow(r))
  term[exact] <- log(f(r$lo[exact]))
  term[!exact] <- log(S(r$lo[!exact]) - ifelse(is.finite(r$hi[!exact]), S(r$hi[!exact]), 0))
  sum(r$w * term)
}

multiStart <- function(r, mixture, starts = 60) {
  set.seed(1)
  ends <- c(r$lo[r$lo > 0], r$hi[is.finite(r$hi)])
  best <- list(value = -Inf)
  for (i in seq_len(starts)) {
    th <- c(log(runif(1, min(ends), max(ends))), log(runif(1, 0.3, 6)),
            log(runif(1, min(ends), max(ends))), log(runif(1, 0.3, 6)))
    if (mixture) th <- c(th, qlogis(runif(1, 0.1, 0.9)))
    fn <- function(x) { v <- loglik(x, r, mixture); if (is.finite(v)) -v else 1e10 }
    o <- try(optim(th, fn, control = list(maxit = 5000)), silent = TRUE)
    if (inherits(o, "try-error")) next
    o <- try(optim(o$par, fn, method = "BFGS", control = list(maxit = 1000, reltol = 1e-14)), silent = TRUE)
    if (inherits(o, "try-error")) next
    # A mode shrunk onto a point has no maximum: shapes past 500 are left out.
    if (max(exp(o$par[c(2, 4)])) > 500) next
    if (-o$value > best$value) best <- list(value = -o$value, par = o$par)
  }
  best
}

cat("# known modes by survreg: file mode scale shape logLik\n")
for (file in c("samples/voltage.csv", "samples/shock.csv")) {
  d <- read.csv(file, colClasses = "character")
  for (m in unique(d$mode[d$mode != ""])) {
    status <- as.integer(d$state == "F" & d$mode == m)
    fit <- survreg(Surv(as.numeric(d$value), status) ~ 1, dist = "weibull")
    cat(sprintf("%s %s %.10g %.10g %.10g\n", basename(file), m, exp(coef(fit)), 1 / fit$scale, fit$loglik[1]))
  }
}
cat("# multi-start optim: file model logLik scale1 shape1 scale2 shape2 [p1]\n")
for (file in c("samples/voltage.csv", "tests/data/mixture_censored.csv", "tests/data/mixture_suspended.csv",
               "tests/data/mixture_intervals.csv")) {
  r <- rowsOf(file)
  for (mixture in c(TRUE, FALSE)) {
    b <- multiStart(r, mixture)
    n <- exp(b$par[1:4])
    if (mixture) n <- c(n, plogis(b$par[5]))
    cat(sprintf("%s %s %.10g %s\n", basename(file), if (mixture) "mixture" else "competing", b$value,
                paste(sprintf("%.8g", n), collapse = " ")))
  }
}
cat("# voltage mixture: variances of the working parameters (ln scale1, ln shape1, ln scale2, ln shape2, logit p1)\n")
cat("# from optimHess at the top, inverted\n")
r <- rowsOf("samples/voltage.csv")
fn <- function(x) -loglik(x, r, TRUE)
top <- optim(c(log(69.66), log(0.8234), log(330.3), log(4.805), qlogis(0.2574)), fn, method = "BFGS",
             control = list(reltol = 1e-15))
cat(sprintf("%.8g", diag(solve(optimHess(top$par, fn)))), "\n")
