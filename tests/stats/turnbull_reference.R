# Reference values for tests/stats/turnbull_test.cc: the self-consistency
# (EM) estimate written here on a plain grid of atoms (each end point and
# each open gap between neighbouring end points, a superset of the
# innermost intervals; atoms outside them lose their mass), F printed at
# each end point (inclusive), and survfit's
# Kaplan-Meier for exact and right-censored rows.
# Run: Rscript tests/stats/turnbull_reference.R
suppressMessages(library(survival))
options(digits = 12)

em <- function(L, R, w, passes = 200000) {
  u <- sort(unique(c(L, R)))
  # atoms: point u[k], then the open gap (u[k], u[k+1])
  atoms <- list()
  for (k in seq_along(u)) {
    atoms[[length(atoms) + 1]] <- c(u[k], u[k], 0)
    if (k < length(u)) atoms[[length(atoms) + 1]] <- c(u[k], u[k + 1], 1)
  }
  a <- do.call(rbind, atoms)
  inside <- function(i, j) {
    lo <- a[j, 1]; hi <- a[j, 2]; open <- a[j, 3] == 1
    if (L[i] == R[i]) return(!open && lo == L[i])
    if (!open) return(lo > L[i] && lo <= R[i])
    # (lo, hi) inside (L, R]
    lo >= L[i] && hi <= R[i]
  }
  A <- outer(seq_along(L), seq_len(nrow(a)), Vectorize(inside))
  p <- rep(1 / nrow(a), nrow(a))
  for (k in 1:passes) {
    d <- as.vector(A %*% p)
    p <- p * as.vector(t(A) %*% (w / d)) / sum(w)
  }
  F <- cumsum(p)
  cbind(t = a[a[, 3] == 0, 1], F = F[a[, 3] == 0])
}

cat("interval table\n")
L <- c(-Inf, 1, 2, 4, 4, 3, 0.5)
R <- c(2, 3, 5, 4, Inf, 6, 1)
w <- c(2, 3, 1, 1, 2, 1, 1)
print(em(L, R, w))

cat("Kaplan-Meier\n")
t <- c(1, 2, 3, 3, 4, 5, 6)
d <- c(1, 1, 0, 1, 1, 0, 1)
k <- survfit(Surv(t, d) ~ 1)
print(cbind(k$time, 1 - k$surv))
