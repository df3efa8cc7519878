# Reference values of the nonparametric tables and the group comparisons,
# from R's survival package and a profile likelihood written out here.
# Run from the repository: Rscript tests/stats/survival_reference.R
library(survival)
options(digits = 10)
read <- function(name) {
  # State as text: a column of F alone would read as FALSE.
  d <- read.csv(file.path("tests/data", name), colClasses = c(state = "character"))
  d$status <- as.integer(toupper(d$state) == "F")
  d
}

auto <- read("automotive.csv")
for (ct in c("plain", "log", "log-log")) {
  f <- survfit(Surv(value, status) ~ 1, data = auto, conf.type = ct, conf.int = 0.95)
  cat("automotive", ct, "\n")
  print(data.frame(t = f$time, n = f$n.risk, d = f$n.event, c = f$n.censor,
                   R = f$surv, lower = f$lower, upper = f$upper)[f$n.event > 0, ])
}
# Nelson-Aalen: S = exp(-H), Var H = sum d / r^2 (stype = 2, ctype = 1).
f <- survfit(Surv(value, status) ~ 1, data = auto, stype = 2, ctype = 1, conf.type = "log-log")
cat("automotive nelson-aalen\n")
print(data.frame(t = f$time, H = f$cumhaz, sdH = f$std.chaz, R = f$surv,
                 lower = f$lower, upper = f$upper)[f$n.event > 0, ])

dem <- read("democracy.csv")
print(survdiff(Surv(value, status) ~ group, data = dem))

des <- read("designs.csv")
print(survdiff(Surv(value, status) ~ group, data = des))
# Weibull log-likelihood on the time scale (shape b, scale a).
loglik <- function(p, d) {
  b <- exp(p[1]); a <- exp(p[2]); t <- d$value
  z <- (t / a)^b
  sum(d$status * (log(b) - log(a) + (b - 1) * log(t / a)) - z)
}
fitOne <- function(d) optim(c(0, log(mean(d$value))), function(p) -loglik(p, d),
                            method = "BFGS", control = list(reltol = 1e-14))
groups <- split(des, des$group)
fits <- lapply(groups, fitOne)
for (g in names(fits)) cat(g, "shape", exp(fits[[g]]$par[1]), "scale", exp(fits[[g]]$par[2]), "\n")
lSep <- -sum(sapply(fits, function(f) f$value))
lAll <- -fitOne(des)$value
cat("equal parameters LR", 2 * (lSep - lAll), "p", pchisq(2 * (lSep - lAll), 2, lower.tail = FALSE), "\n")
shared <- optim(c(0, sapply(fits, function(f) f$par[2])), function(p)
  -sum(sapply(seq_along(groups), function(i) loglik(c(p[1], p[1 + i]), groups[[i]]))),
  method = "BFGS", control = list(reltol = 1e-14))
lShared <- -shared$value
cat("equal shape LR", 2 * (lSep - lShared), "p", pchisq(2 * (lSep - lShared), 1, lower.tail = FALSE),
    "shape", exp(shared$par[1]), "\n")
# The smallest over (ln shape, ln scale) of the larger group deviance.
dev <- function(p) max(sapply(seq_along(groups), function(i)
  2 * (-fits[[i]]$value - loglik(p, groups[[i]]))))
best <- optim(rowMeans(sapply(fits, function(f) f$par)), dev, control = list(reltol = 1e-14, maxit = 20000))
best <- optim(best$par, dev, control = list(reltol = 1e-14, maxit = 20000))
cat("min-max deviance", best$value, "at shape", exp(best$par[1]), "scale", exp(best$par[2]),
    "chisq2 90", qchisq(0.90, 2), "95", qchisq(0.95, 2), "\n")

# Ties of failures and a suspension at one time, weights, and a last failure
# that takes the last unit: t 1, 2 x2 failed, 2 suspended, 3 x3 (weight),
# 4 suspended, 5 failed.
tie <- data.frame(t = c(1, 2, 2, 3, 4, 5), s = c(1, 1, 0, 1, 0, 1), w = c(1, 2, 1, 3, 1, 1))
for (ct in c("plain", "log", "log-log")) {
  f <- survfit(Surv(t, s) ~ 1, data = tie, weights = w, conf.type = ct, conf.int = 0.90)
  cat("ties", ct, "\n")
  print(data.frame(t = f$time, n = f$n.risk, d = f$n.event, c = f$n.censor, R = f$surv,
                   lower = f$lower, upper = f$upper))
}
f <- survfit(Surv(t, s) ~ 1, data = tie, weights = w, stype = 2, ctype = 1, conf.type = "log", conf.int = 0.90)
print(data.frame(t = f$time, H = f$cumhaz, R = f$surv, lower = f$lower, upper = f$upper))
cat("democracy log-rank", survdiff(Surv(value, status) ~ group, data = dem)$chisq, "\n")
cat("designs log-rank", survdiff(Surv(value, status) ~ group, data = des)$chisq, "\n")
# Three groups with ties: the first ten of designs old, the rest of old, new.
des3 <- des
des3$group[des3$group == "old"][1:10] <- "first"
print(survdiff(Surv(value, status) ~ group, data = des3))
cat("three-group log-rank", survdiff(Surv(value, status) ~ group, data = des3)$chisq, "\n")
# One shape with a scale per group is survreg with the group as a covariate
# (a common scale); a fit per group is survreg on each group alone.
for (d in c("weibull", "lognormal", "loglogistic")) {
  shared <- survreg(Surv(value, status) ~ group, data = des, dist = d)$loglik[2]
  separate <- sum(sapply(split(des, des$group), function(g) survreg(Surv(value, status) ~ 1, data = g, dist = d)$loglik[1]))
  pooled <- survreg(Surv(value, status) ~ 1, data = des, dist = d)$loglik[1]
  cat(d, "equal parameters", 2 * (separate - pooled), "equal shape", 2 * (separate - shared), "\n")
}
# democracy.csv: the min-max deviance of the two groups' Weibull fits.
groups <- split(dem, dem$group)
fits <- lapply(groups, fitOne)
best <- optim(rowMeans(sapply(fits, function(f) f$par)), dev, control = list(reltol = 1e-14, maxit = 20000))
for (k in 1:5) best <- optim(best$par, dev, control = list(reltol = 1e-14, maxit = 20000))
cat("democracy min-max deviance", best$value, "\n")
