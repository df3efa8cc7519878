# Reference values for tests/batch/analyze_intervals_test.cc that survreg
# cannot give: the observed information of the narrow-interval table in
# 50-digit arithmetic (mpmath), and the Weibull fit of one failure among
# 10^5 survivors (scipy's Nelder-Mead), where survreg runs off to sigma = 0.
# Run: /usr/bin/python3 tests/batch/intervals_reference.py
import mpmath as mp
import numpy as np
from scipy.optimize import minimize

mp.mp.dps = 50
t = [31.2, 45.8, 52.1, 60.3, 71.9, 88.4]
w = [2, 3, 1, 4, 2, 1]
upper = [31.20000312, 45.80000458, 52.100005210000006, 60.30000603, 71.90000719000001, 88.40000884000001]


def loglik(mu, s, dist):
    sg = mp.e**s
    total = 0
    for a, b, c in zip(t, upper, w):
        za = (mp.log(mp.mpf(a)) - mu) / sg
        zb = (mp.log(mp.mpf(b)) - mu) / sg
        if dist == "weibull":
            sa, sb = mp.e ** (-mp.e**za), mp.e ** (-mp.e**zb)
        else:
            sa, sb = 1 - mp.ncdf(za), 1 - mp.ncdf(zb)
        total += c * mp.log(sa - sb)
    return total


for dist, mu, sigma in [("weibull", 4.12137003359, 0.25624508166), ("lognormal", 3.9797389981, 0.295995199315)]:
    f = lambda m, s: loglik(m, s, dist)
    m0, s0 = mp.findroot([lambda m, s: mp.diff(f, (m, s), (1, 0)), lambda m, s: mp.diff(f, (m, s), (0, 1))],
                         (mp.mpf(mu), mp.log(sigma)))
    h = mp.matrix([[mp.diff(f, (m0, s0), (2, 0)), mp.diff(f, (m0, s0), (1, 1))],
                   [mp.diff(f, (m0, s0), (1, 1)), mp.diff(f, (m0, s0), (0, 2))]])
    cov = (-h) ** -1
    print(dist, "mu", m0, "sigma", mp.e**s0, "loglik", f(m0, s0), "se(mu)", mp.sqrt(cov[0, 0]))


def nll(p):
    mu, s = p
    sg = np.exp(s)
    z1 = (np.log(500) - mu) / sg
    z2 = (np.log(1000) - mu) / sg
    return -((z1 - np.exp(z1) - s - np.log(500)) + 1e5 * (-np.exp(z2)))


r = minimize(nll, [10, 0], method="Nelder-Mead", options={"xatol": 1e-10, "fatol": 1e-12, "maxiter": 20000})
print("one failure: shape", 1 / np.exp(r.x[1]), "scale", np.exp(r.x[0]), "loglik", -r.fun)
