#!/usr/bin/env python3
"""Reference values for the binomial rank tests, computed independently with
mpmath at 60 digits: the binomial cumulative summed from the probability mass
at k (from log-gamma) outwards through the tail that holds k, the bisection
for a c-rank replayed with that K, the rank search, and the fractional rank
of the small-sample bound from mpmath's incomplete beta function.

Run: python3 tests/ranking/binomial_reference.py
Each bisection line also gives the smallest relative margin |K - target| /
target met at a decision; the tests rely on it being far above the 1E-13 or
so by which the extended-format sums can differ from the exact K.
"""
import math
from fractions import Fraction

import mpmath as mp

mp.mp.dps = 60


def f32(x):
    """Nearest single-precision value (round half to even)."""
    import struct
    return struct.unpack('f', struct.pack('f', float(x)))[0]


def pmf(i, n, q):
    return mp.exp(mp.loggamma(n + 1) - mp.loggamma(i + 1) - mp.loggamma(n - i + 1)
                  + i * mp.log(q) + (n - i) * mp.log(1 - q))


def K(k, n, q):
    """P(X <= k), X ~ Bin(n, q): the terms fall away from the mode, so sum
    from k down to 0 when k is below the mode, else 1 minus the sum from k + 1
    up to n; stop once a term is below 1E-70 of the sum."""
    if k < 0:
        return mp.mpf(0)
    if k >= n:
        return mp.mpf(1)
    if n <= 100:  # exact in rationals: q is a binary fraction
        qe = Fraction(mp.mpf(q).man) * Fraction(2) ** int(mp.mpf(q).exp)
        exact = sum(math.comb(n, i) * qe**i * (1 - qe)**(n - i) for i in range(k + 1))
        return mp.mpf(exact.numerator) / exact.denominator
    q = mp.mpf(q)
    mode = int(mp.floor((n + 1) * q))
    if k <= mode:
        i, term, total = k, pmf(k, n, q), mp.mpf(0)
        while i >= 0 and (term > total * mp.mpf('1e-70') or total == 0):
            total += term
            term = term * i * (1 - q) / ((n - i + 1) * q)
            i -= 1
        return total
    i, term, total = k + 1, pmf(k + 1, n, q), mp.mpf(0)
    while i <= n and (term > total * mp.mpf('1e-70') or total == 0):
        total += term
        term = term * (n - i) * q / ((i + 1) * (1 - q))
        i += 1
    return 1 - total


def c_rank(j, n, c, tol=f32(0.0001)):
    target = 1 - mp.mpf(c)
    lo, hi = mp.mpf(0), mp.mpf(1)
    margin = mp.inf
    while True:
        q = (lo + hi) / 2
        if hi - lo < tol:
            return q, margin
        g = K(j - 1, n, q) - target
        if target != 0:
            margin = min(margin, abs(g) / target)
        if g < 0:
            hi = q
        else:
            lo = q


def rank_search(n, C, P):
    C, P = mp.mpf(C), mp.mpf(P)
    if mp.log(1 - C) / mp.log(1 - P) > n:
        return 0, None, None
    target = 1 - C
    lo, hi = 1, n + 1  # smallest j with K(j - 1) > target
    while lo < hi:
        mid = (lo + hi) // 2
        if K(mid - 1, n, P) > target:
            hi = mid
        else:
            lo = mid + 1
    j = lo
    return j - 1, c_rank(j - 1, n, C), c_rank(j, n, C)


def rank_table(step, n, c):
    mid = (n + 1) // 2
    ranks = list(range(1, mid + 1, step))
    last = ranks[-1]
    j = last - step if (n % 2 == 1 and last == mid) else last
    mirror = []
    while j >= 1:
        mirror.append(j)
        j -= step
    out = [c_rank(j, n, c) for j in ranks]
    out += [(1 - q, m) for q, m in (c_rank(j, n, 1 - mp.mpf(c)) for j in mirror)]
    return ranks + [n + 1 - j for j in mirror], out


def fractional_rank_bisection(n, P, C, tol=f32(0.0001)):
    """The bisection on [0, 1] replayed with the exact I: the a at which
    |(C - I) / C| < tol first holds, its plotting position, and the margin
    of that stop against the tolerance."""
    P, C = mp.mpf(P), mp.mpf(C)
    lo, hi = mp.mpf(0), mp.mpf(1)
    for _ in range(100):
        a = (lo + hi) / 2
        I = mp.betainc(a, n - a + 1, 0, P, regularized=True)
        rel = abs((C - I) / C)
        if rel < tol:
            return a, (a - mp.mpf('0.3')) / (n + mp.mpf('0.4')), rel / tol
        if C < I:
            lo = a
        else:
            hi = a
    return None


def fractional_rank(n, P, C):
    """a in (0, 1) with I_P(a, n - a + 1) = C, and (a - 0.3) / (n + 0.4)."""
    P, C = mp.mpf(P), mp.mpf(C)
    lo, hi = mp.mpf(0), mp.mpf(1)
    for _ in range(120):  # I falls as a grows
        a = (lo + hi) / 2
        if mp.betainc(a, n - a + 1, 0, P, regularized=True) > C:
            lo = a
        else:
            hi = a
    return a, (a - mp.mpf('0.3')) / (n + mp.mpf('0.4'))


if __name__ == '__main__':
    # The tail sums against mpmath's incomplete beta function where it converges.
    for k, n, q in [(3, 10, 0.3), (40, 100, 0.45), (70, 100, 0.6), (150, 400, 0.3)]:
        exact = mp.betainc(n - k, k + 1, 0, 1 - mp.mpf(q), regularized=True)
        assert abs(K(k, n, q) - exact) < mp.mpf('1e-50'), (k, n, q)
    for n, C, P in [(10, 0.75, 0.5), (5, 0.5, 0.5), (10, 0.75, 0.05), (10, 0.75, 0.99),
                    (8000, 0.75, 0.05), (8000, 0.9, 0.5), (8000, 0.95, 0.99),
                    (17999, 0.75, 0.05), (17999, 0.9, 0.5), (17999, 0.95, 0.99)]:
        r, pa, pb = rank_search(n, f32(C), f32(P))
        if r == 0:
            print(f'rankSearch n={n} C={C} P={P}: r=0')
        else:
            print(f'rankSearch n={n} C={C} P={P}: r={r} Pa={mp.nstr(pa[0], 17)} '
                  f'Pb={mp.nstr(pb[0], 17)} margin={mp.nstr(min(pa[1], pb[1]), 3)}')
    for step, n, c in [(1, 9, 0.05), (3, 20, 0.1), (2, 11, 0.25),
                       (401, 8000, 0.05), (900, 17999, 0.05), (900, 17999, 0.25)]:
        ranks, vals = rank_table(step, n, f32(c))
        print(f'rankTable step={step} n={n} c={c}: ranks={ranks}')
        print('  values', ', '.join(mp.nstr(v, 17) for v, _ in vals))
        print('  margin', mp.nstr(min(m for _, m in vals), 3))
    for n, P, C in [(10, 0.05, 0.75), (5, 0.05, 0.75), (20, 0.01, 0.9), (35, 0.02, 0.6),
                    (1, 0.3, 0.5), (30, 0.01, 0.5)]:
        a, Q = fractional_rank(n, f32(P), f32(C))
        print(f'fractional rank n={n} P={P} C={C}: a={mp.nstr(a, 12)} Q={mp.nstr(Q, 12)}')
        a, Q, stop = fractional_rank_bisection(n, f32(P), f32(C))
        print(f'  bisection stops at a={mp.nstr(a, 17)} Q={mp.nstr(Q, 12)}'
              f' (|C - I| / C at {mp.nstr(stop, 3)} of the tolerance)')
