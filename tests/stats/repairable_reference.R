# References of tests/stats/power_law_process_test.cc and
# mean_cumulative_function_test.cc: Rscript tests/stats/repairable_reference.R
# (run from the checkout). The Nelson variance is survfit's robust variance of
# the cumulative hazard with one id per system; the fleet's power-law process
# is maximised by optim, its bounds from optim's numerical Hessian.
library(survival)
d <- read.csv("tests/data/systems.csv")
rows <- do.call(rbind, lapply(split(d, d$system), function(s) {
  s <- s[order(s$time),]; start <- c(0, head(s$time, -1))
  data.frame(system=s$system, start=start, stop=s$time, status=as.integer(s$event=="F"))
}))
f <- survfit(Surv(start, stop, status) ~ 1, data=rows, id=system, robust=TRUE)
print(data.frame(t=f$time, n=f$n.risk, ev=f$n.event, cumhaz=f$cumhaz, var=f$std.chaz^2)[f$n.event>0,], digits=10)
tf <- d$time[d$event=="F"]; te <- d$time[d$event=="E"]
nll <- function(p) { b <- exp(p[1]); th <- exp(p[2]); -(sum(log(b/th) + (b-1)*log(tf/th)) - sum((te/th)^b)) }
o <- optim(c(0, log(10)), nll, method="BFGS", hessian=TRUE, control=list(reltol=1e-14))
print(exp(o$par), digits=10); print(-o$value, digits=10)
v <- solve(o$hessian); se <- sqrt(diag(v)); z <- qnorm(.975)
print(exp(o$par[1] + c(-1,1)*z*se[1]), digits=10); print(exp(o$par[2] + c(-1,1)*z*se[2]), digits=10)
# M(20) bounds by the delta method on ln M = b (ln t - ln th)
b <- exp(o$par[1]); g <- c(b*(log(20)-o$par[2]), -b); s <- sqrt(t(g) %*% v %*% g)
m <- exp(b*(log(20)-o$par[2])); print(c(m, m*exp(-z*s), m*exp(z*s)), digits=10)
# Crow-AMSAA of the automotive failures, failure-terminated
a <- read.csv("tests/data/automotive.csv"); t <- a$value[a$state=="F"]; n <- length(t); T <- max(t)
beta <- n/sum(log(T/t)); lam <- n/T^beta; print(c(beta, lam, 1/(lam*beta*T^(beta-1))), digits=10)
print(beta*qchisq(c(.05,.95), 2*(n-1))/(2*n), digits=10)
# time-terminated at 700 for the growth data
g <- scan("tests/data/system_growth.DAT", quiet=TRUE); n <- length(g); T <- 700
beta <- n/sum(log(T/g)); lam <- n/T^beta; print(c(beta, lam, beta*qchisq(c(.05,.95), 2*n)/(2*n), T^(1-beta)/lam, 1/(lam*beta*T^(beta-1))), digits=10)
u <- (mean(g) - T/2)/(T*sqrt(1/(12*n))); print(c(u, 2*pnorm(-abs(u))), digits=10)
u <- (mean(head(g,-1)) - max(g)/2)/(max(g)*sqrt(1/(12*(n-1)))); print(c(u, 2*pnorm(-abs(u))), digits=10)
