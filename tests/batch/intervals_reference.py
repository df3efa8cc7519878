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


# 5 units failed by 100, 3 in (100, 200], 900000 still running at 500
# (Weibull): scipy's Nelder-Mead from several starts, then the top and its
# observed information in 50-digit arithmetic. The top lies where every
# cumulative hazard is tiny (scale 3.8e22, shape 0.254).
def grouped(mu, s):
    sg = mp.e**s
    h = lambda t: mp.e ** ((mp.log(t) - mu) / sg)
    return (5 * mp.log(1 - mp.e ** (-h(100))) + 3 * (-h(100) + mp.log(1 - mp.e ** (-(h(200) - h(100)))))
            - 900000 * h(500))


best = None
for m0 in [8, 10, 12, 15]:
    for s0 in [-1, 0, 1]:
        r = minimize(lambda p: -float(grouped(mp.mpf(p[0]), mp.mpf(p[1]))), [m0, s0], method="Nelder-Mead",
                     options={"xatol": 1e-12, "fatol": 1e-12, "maxiter": 20000, "maxfev": 40000})
        if best is None or r.fun < best.fun:
            best = r
m0, s0 = mp.findroot([lambda m, s: mp.diff(grouped, (m, s), (1, 0)), lambda m, s: mp.diff(grouped, (m, s), (0, 1))],
                     (mp.mpf(best.x[0]), mp.mpf(best.x[1])))
h = mp.matrix([[mp.diff(grouped, (m0, s0), (2, 0)), mp.diff(grouped, (m0, s0), (1, 1))],
               [mp.diff(grouped, (m0, s0), (1, 1)), mp.diff(grouped, (m0, s0), (0, 2))]])
cov = (-h) ** -1
print("grouped: Nelder-Mead loglik", -best.fun, "mu", m0, "shape", mp.e**-s0, "loglik", grouped(m0, s0),
      "se(mu)", mp.sqrt(cov[0, 0]), "se(ln sigma)", mp.sqrt(cov[1, 1]))
