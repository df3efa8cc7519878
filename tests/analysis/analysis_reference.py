#!/usr/bin/env python3
"""Reference values for the analysis tests, computed independently in double
precision with scipy (exact normal functions, exact gamma) and, for the
maximum-likelihood optima, with scipy's root finders and minimisers.

The iterations of the fits are replayed as described (damped fixed point for
the Weibull shape, Newton-Raphson for the censored normal with the step
halved while it would take sigma to 0 or below); their results differ from
the single-precision program by rounding only, so the tests compare with
relative tolerances of 1E-5 or wider.

Run: python3 tests/analysis/analysis_reference.py
"""
import math
from fractions import Fraction

from scipy import optimize, stats

BEARINGS = [17.88, 28.92, 33.00, 41.52, 42.12, 45.60, 48.48, 51.84, 51.96, 54.12,
            55.56, 67.80, 68.64, 68.64, 68.88, 84.12, 93.12, 98.64, 105.12, 105.84,
            127.92, 128.04, 173.40]


def rank(data):
    """Order by magnitude (failure first on ties), adjusted ranks, Benard."""
    d = sorted(data, key=lambda v: (abs(v), v < 0))
    N = len(d)
    adjusted, step, points = 0.0, 1.0, []
    for i, v in enumerate(d, start=1):
        if v >= 0:
            adjusted += step
            points.append((v, (adjusted - 0.3) / (N + 0.4)))
        else:
            step = (N + 1 - adjusted) / (N - i + 1)
    return d, points


def sums(points, xo, code):
    s = [0.0] * 5
    for x, F in points:
        y = math.log(-math.log(1 - F)) if code == 3 else stats.norm.ppf(F)
        u = x if code == 1 else math.log(x - xo)
        s = [s[0] + u, s[1] + u * u, s[2] + y, s[3] + y * y, s[4] + u * y]
    return s


def cc(s, n):
    Sx, Sxx, Sy, Syy, Sxy = s
    return (n * Sxy - Sx * Sy) / math.sqrt((n * Sxx - Sx * Sx) * (n * Syy - Sy * Sy))


def weibull_graph(s, n, xo):
    Sx, Sxx, Sy, Syy, Sxy = s
    shape = (n * Syy - Sy * Sy) / (n * Sxy - Sx * Sy)
    return shape, math.exp((shape * Sx - Sy) / (n * shape)) + xo


def weibull_moments(shape, scale, xo):
    g1, g2 = math.gamma(1 + 1 / shape), math.gamma(1 + 2 / shape)
    return (scale - xo) * g1 + xo, (scale - xo) * math.sqrt(g2 - g1 * g1)


def weibull_mle(d, points, xo, b):
    n = len(points)
    S2 = sum(math.log(x - xo) for x, _ in points)
    for passes in range(1, 1001):
        t = [abs(v) - xo for v in d]
        S0 = sum(ti ** b for ti in t)
        S1 = sum(ti ** b * math.log(ti) for ti in t)
        old, b = b, 1 / (S1 / S0 - S2 / n)
        if abs(b - old) < 0.005:
            break
        b = 0.5 * b + 0.5 * old
    return b, (S0 / n) ** (1 / b) + xo, passes, abs(b - old)


def weibull_exact_mle(d, points):
    """Root of the likelihood equation; t scaled by its largest value so that
    t^b stays in range for large shapes."""
    c = max(abs(v) for v in d)
    t = [abs(v) / c for v in d]
    n = len(points)
    mean_log = sum(math.log(x / c) for x, _ in points) / n
    f = lambda b: sum(x ** b * math.log(x) for x in t) / sum(x ** b for x in t) - 1 / b - mean_log
    b = optimize.brentq(f, 0.1, 500, xtol=1e-14)
    return b, c * (sum(x ** b for x in t) / n) ** (1 / b)


def normal_line(s, n):
    Sx, Sxx, Sy, Syy, Sxy = s
    sigma = (n * Sxy - Sx * Sy) / (n * Syy - Sy * Sy)
    return (Sx - sigma * Sy) / n, sigma


def censored_newton(suspensions, s, n, mu, sigma, guard, steps=1000):
    Sx, Sxx = s[0], s[1]
    m = Sx / n
    sf = math.sqrt(Sxx / n - m * m)
    for k in range(1, steps + 1):
        v = sigma / mu
        S = [0.0] * 5
        for T in suspensions:
            z = (T - mu) / sigma
            h = stats.norm.pdf(z) / stats.norm.sf(z)
            S = [S[0] + h, S[1] + z * h, S[2] + h * (h - z), S[3] + z * h * (h - z) + h,
                 S[4] + z * (2 * h + z * h * (h - z))]
        d = (m - mu) / sigma
        q = (sf * sf + (m - mu) ** 2) / sigma ** 2
        H11, H12, H22 = (S[2] / n + 1) / sigma, (2 * d + S[3] / n) / sigma, (3 * q - 1 + S[4] / n) / sigma
        g1, g2 = S[0] / n + d, q - 1 + S[1] / n
        D = H11 * H22 - H12 * H12
        dmu, dsig = (H22 * g1 - H12 * g2) / D, (H11 * g2 - H12 * g1) / D
        while guard and sigma + dsig <= 0:
            dmu, dsig = dmu / 2, dsig / 2
        mu, sigma = mu + dmu, sigma + dsig
        if abs(sigma / mu - v) < 0.005:
            break
    return mu, sigma, k


def censored_exact(failures, suspensions, start):
    def nll(p):
        mu, sigma = p
        if sigma <= 0:
            return 1e300
        return -(sum(stats.norm.logpdf(x, mu, sigma) for x in failures)
                 + sum(stats.norm.logsf(T, mu, sigma) for T in suspensions))
    r = optimize.minimize(nll, start, method='Nelder-Mead',
                          options={'xatol': 1e-10, 'fatol': 1e-13, 'maxiter': 20000})
    return r.x


def K(k, n, q):
    return sum(math.comb(n, i) * q ** i * (1 - q) ** (n - i) for i in range(k + 1))


def c_rank(j, n, c, tol=0.0001):
    """The bisection replayed in exact rationals (q is a binary fraction)."""
    lo, hi = Fraction(0), Fraction(1)
    c = Fraction(c)
    while True:
        q = (lo + hi) / 2
        if hi - lo < Fraction(tol):
            return q
        g = sum(math.comb(n, i) * q ** i * (1 - q) ** (n - i) for i in range(j)) - (1 - c)
        if g < 0:
            hi = q
        else:
            lo = q


def rank_search(n, C, P):
    if math.log(1 - C) / math.log(1 - P) > n:
        return 0, P, P
    j = 1
    while K(j - 1, n, P) <= 1 - C:
        j += 1
    return j - 1, c_rank(j - 1, n, C), c_rank(j, n, C)


def fractional_rank(n, P, C):
    """a in (0, 1) with I_P(a, n - a + 1) = C."""
    from scipy.special import betainc
    a = optimize.brentq(lambda a: betainc(a, n - a + 1, P) - C, 1e-9, 1)
    return a, (a - 0.3) / (n + 0.4)


def show(title, *values):
    print(title, *values)


if __name__ == '__main__':
    for data in ([10, 20, 30, 40, 50], [10, -15, 20, 30], BEARINGS,
                 [980, 990, 995, 1000, 1003, 1007, 1012, 1020]):
        d, pts = rank(data)
        n = len(pts)
        x1 = abs(d[0])
        grid = [cc(sums(pts, x1 * (k - 1) / 10, 3), n) for k in range(1, 11)]
        show('weibull grid', data[:5], ['%.7f' % g for g in grid])
        s = sums(pts, 0, 3)
        shape, scale = weibull_graph(s, n, 0)
        show('  graph shape scale cc', '%.7f %.7f %.8f' % (shape, scale, cc(s, n)),
             'moments %.6f %.6f' % weibull_moments(shape, scale, 0))
        b, sc, passes, last = weibull_mle(d, pts, 0, shape)
        xm, sg = weibull_moments(b, sc, 0)
        show('  mle shape scale passes', '%.7f %.7f %d (last change %.5f)' % (b, sc, passes, last),
             'moments %.6f %.6f F(mean) %.5f' % (xm, sg, 1 - math.exp(-(xm / sc) ** b)))
        show('  exact mle', '%.6f %.6f' % weibull_exact_mle(d, pts))

    d, pts = rank([10, -15, 20, 30])
    n = len(pts)
    s = sums(pts, 0, 1)
    mu, sigma = normal_line(s, n)
    show('normal censored graph', '%.7f %.7f cc %.8f' % (mu, sigma, cc(s, n)))
    show('  newton unguarded', '%.6f %.6f %d' % censored_newton([15], s, n, mu, sigma, False))
    show('  newton guarded', '%.6f %.6f %d' % censored_newton([15], s, n, mu, sigma, True))
    show('  first guarded step', '%.7f %.7f' % censored_newton([15], s, n, mu, sigma, True, 1)[:2])
    show('  exact', '%.6f %.6f' % tuple(censored_exact([10, 20, 30], [15], [20, 8])))

    s = sums(pts, 0, 2)
    mu, sigma = normal_line(s, n)
    show('lognormal censored graph', '%.7f %.7f' % (mu, sigma))
    show('  newton unguarded', '%.6f %.6f %d' % censored_newton([math.log(15)], s, n, mu, sigma, False))
    show('  newton guarded', '%.6f %.6f %d' % censored_newton([math.log(15)], s, n, mu, sigma, True))
    show('  exact', '%.6f %.6f' % tuple(censored_exact([math.log(x) for x in (10, 20, 30)],
                                                        [math.log(15)], [3, .5])))

    logs = [math.log(x) for x in (10, 20, 30, 40, 50)]
    m = sum(logs) / 5
    sd = math.sqrt(sum((v - m) ** 2 for v in logs) / 4)
    c = math.sqrt(math.exp(sd * sd) - 1)
    M = math.exp(m) * math.sqrt(c * c + 1)
    show('lognormal complete mean sd', '%.7f %.7f' % (m, sd), 'M S %.6f %.6f' % (M, c * M),
         'F(mean) %.6f' % stats.norm.cdf((math.log(M) - m) / sd))
    c = math.sqrt(math.exp(0.25) - 1)
    show('lognormal sigma .5 at mu 0', 'c %.7f M %.7f S %.7f' % (c, math.sqrt(c * c + 1), c * math.sqrt(c * c + 1)),
         'F(mean) %.6f' % stats.norm.cdf(0.25))

    # Percentile bounds.
    r, Pa, Pb = rank_search(10, 0.75, 0.5)
    Fa, Fb = (r - 0.3) / 10.4, (r + 0.7) / 10.4
    ta, tb, tp = stats.norm.ppf(float(Pa)), stats.norm.ppf(float(Pb)), 0.0
    wa, wb, wp = [math.log(-math.log(1 - float(p))) for p in (Pa, Pb, Fraction(1, 2))]
    show('n10 P.5 C.75', r, float(Pa), float(Pb), Fa, Fb, 'weights normal %.5f weibull %.5f'
         % ((tp - ta) / (tb - ta), (wp - wa) / (wb - wa)))
    xa, xb = stats.norm.ppf(Fa), stats.norm.ppf(Fb)
    show('  standard normal bound', '%.6f' % (xa + (xb - xa) * (tp - ta) / (tb - ta)))
    r, Pa, Pb = rank_search(5, 0.5, 0.5)
    sd = math.sqrt(250)
    Fa, Fb = (r - 0.3) / 5.4, (r + 0.7) / 5.4
    xa, xb = 30 + sd * stats.norm.ppf(Fa), 30 + sd * stats.norm.ppf(Fb)
    ta, tb = stats.norm.ppf(float(Pa)), stats.norm.ppf(float(Pb))
    show('n5 P.5 C.5', r, Pa, float(Pb), 'bound %.6f' % (xa + (xb - xa) * (0 - ta) / (tb - ta)))
    for n, P, C in ((10, 0.05, 0.75), (5, 0.05, 0.75)):
        a, Q = fractional_rank(n, P, C)
        show('fractional', n, P, C, 'a %.5f Q %.6f' % (a, Q), 'rank', rank_search(n, C, P)[0])
    show('n40 P.05 C.95 ratio', math.log(0.05) / math.log(0.95))
    show('n36 P.01 C.99 ratio', math.log(0.01) / math.log(0.99), 'fractional a %.5f' % fractional_rank(36, 0.01, 0.99)[0])
    show('n10 P.99 C.75 rank', rank_search(10, 0.75, 0.99)[0], ' n5:', rank_search(5, 0.75, 0.99)[0])

    # The bearings' location search peaks inside the grid; a Lognormal search
    # on a sample with a large common offset peaks at the last step.
    d, pts = rank(BEARINGS)
    x1 = BEARINGS[0]
    grid = [cc(sums(pts, x1 * (k - 1) / 10, 3), len(pts)) for k in range(1, 11)]
    best = max(range(10), key=lambda k: grid[k])
    u = [x1 * (best - 1 + i) / 10 for i in range(3)]
    w = grid[best - 1:best + 2]
    vertex = ((u[0] ** 2 * (w[1] - w[2]) + u[1] ** 2 * (w[2] - w[0]) + u[2] ** 2 * (w[0] - w[1]))
              / (2 * (u[0] * (w[1] - w[2]) + u[1] * (w[2] - w[0]) + u[2] * (w[0] - w[1]))))
    show('bearings best k', best + 1, 'vertex %.5f' % vertex)
    s = sums(pts, vertex, 3)
    show('  cc at vertex %.7f' % cc(s, len(pts)))
    d, pts = rank([105, 108, 112, 118, 126, 140])
    grid = [cc(sums(pts, 105 * (k - 1) / 10, 2), 6) for k in range(1, 11)]
    show('offset lognormal grid', ['%.7f' % g for g in grid])

    # A sample over thirty decades: the GRAPH shape is far below 0.06.
    d, pts = rank([1, 1e10, 1e20, 1e30])
    s = sums(pts, 0, 3)
    shape, scale = weibull_graph(s, 4, 0)
    show('thirty decades graph shape scale', shape, scale, '1 + 2/shape', 1 + 2 / shape)

    # Percentile estimates of the final fits used by the screen tests.
    d, pts = rank([10, 20, 30, 40, 50])
    s = sums(pts, 0, 3)
    b, sc, _, _ = weibull_mle(d, pts, 0, weibull_graph(s, 5, 0)[0])
    show('weibull complete x.05 estimate %.5f' % (sc * (-math.log(0.95)) ** (1 / b)))
    s = sums(pts, 0, 1)
    show('normal complete graph mean sigma %.6f %.6f' % normal_line(s, 5),
         'x.99 estimate %.5f' % (30 + math.sqrt(250) * stats.norm.ppf(0.99)))
    d, pts = rank([10, 11, 12, -1000])
    s = sums(pts, 0, 1)
    mu, sigma = normal_line(s, 3)
    show('far suspension graph %.5f %.5f' % (mu, sigma), 'z of the suspension %.1f' % ((1000 - mu) / sigma))

    # -----------------------------------------------------------------------
    # The single-precision model (single_model.py): what the program prints.
    import single_model as sm
    print('--- single-precision model')
    for data in ([10, 20, 30, 40, 50], [10, -15, 20, 30], BEARINGS):
        d, pts = sm.rank(data)
        n = len(pts)
        g = sm.grid(pts, abs(d[0]), 3)
        show('grid', data[:3], ' '.join('%.9g' % v for v in g))
        best = max(range(10), key=lambda k: (g[k], -k)) + 1
        if 1 < best < 10:
            show('  vertex', '%.9g' % sm.vertex(abs(d[0]), best, *g[best - 2:best + 1]))
        s = sm.sums(pts, 0, 3)
        shape, scale = sm.weibull_graph(s, n, 0)
        show('  graph', '%.9g %.9g cc %.9g' % (shape, scale, sm.cc(s, n)),
             'moments %.9g %.9g' % sm.weibull_moments(shape, scale, 0))
        b, sc, passes = sm.weibull_mle(d, pts, 0, shape)
        xm, sg = sm.weibull_moments(b, sc, 0)
        show('  mle', '%.9g %.9g %d' % (b, sc, passes), 'moments %.9g %.9g F %.9g cov %.9g'
             % (xm, sg, sm.weibull_cdf(xm, sc, b, 0), sg / xm),
             'x.05 %.9g' % sm.weibull_quantile(sm.f32(0.05), sc, b, 0))
    d, pts = sm.rank([105, 108, 112, 118, 126, 140])
    show('offset lognormal grid', ' '.join('%.9g' % v for v in sm.grid(pts, 105, 2)))
    for code in (1, 2):
        d, pts = sm.rank([10, -15, 20, 30])
        s = sm.sums(pts, 0, code)
        mu, sigma = sm.normal_line(s, 3)
        susp = [15.0] if code == 1 else [math.log(15)]
        show('censored code', code, 'graph %.9g %.9g cc %.9g' % (mu, sigma, sm.cc(s, 3)),
             'newton %.9g %.9g %d' % sm.censored_newton(susp, s, 3, mu, sigma),
             'first step %.9g %.9g' % sm.censored_newton(susp, s, 3, mu, sigma, 1)[:2])
    d, pts = sm.rank([10, 20, 30, 40, 50])
    s = sm.sums(pts, 0, 1)
    show('normal complete graph %.9g %.9g cc %.9g' % (sm.normal_line(s, 5) + (sm.cc(s, 5),)))
    s = sm.sums(pts, 0, 2)
    mu, sigma = sm.normal_line(s, 5)
    M, S = sm.lognormal_moments(mu, sigma)
    show('lognormal complete graph %.9g %.9g' % (mu, sigma), 'M S %.9g %.9g cov %.9g cc %.9g'
         % (M, S, S / M, sm.cc(s, 5)))
    mu, sigma = sm.sample_moments(s, 5)
    M, S = sm.lognormal_moments(mu, sigma)
    show('lognormal complete shortcut %.9g %.9g' % (mu, sigma), 'M S %.9g %.9g cov %.9g F %.9g'
         % (M, S, S / M, sm.normal_cdf(sm.f32((math.log(M) - mu) / sigma))))

    # Screen rows (general number form of the model's values).
    G = sm.general
    print('--- screen rows')
    d, pts = sm.rank([10, 20, 30, 40, 50])
    g = sm.grid(pts, 10, 3)
    for k in range(10):
        print(repr(sm.zone(G(k)) + G(g[k]).rstrip()))
    s = sm.sums(pts, 0, 3)
    shape, scale = sm.weibull_graph(s, 5, 0)
    xm, sg = sm.weibull_moments(shape, scale, 0)
    print(repr('xo= ' + G(0) + 'by GRAPH  shape= ' + G(shape) + '  scale(=x.63)= ' + G(scale)
               + '  cc= ' + G(sm.cc(s, 5))))
    print(repr('  xmean= ' + G(xm) + '  sigx= ' + G(sg) + '  covx= ' + G(sg / xm)))
    b, sc, _ = sm.weibull_mle(d, pts, 0, shape)
    xm, sg = sm.weibull_moments(b, sc, 0)
    print(repr('xo= ' + G(0) + 'by MAXLLHD  shape= ' + G(b) + '  scale(=x.63)= ' + G(sc)))
    print(repr('  x.53 =' + '  xmean= ' + G(xm) + '  sigx= ' + G(sg) + '  covx= ' + G(sg / xm)))
    print(repr('Lack data to interpolate x.05[75% CR] x.05[50% CR] = '
               + G(sm.weibull_quantile(sm.f32(0.05), sc, b, 0))))
    s = sm.sums(pts, 0, 1)
    mu, sigma = sm.normal_line(s, 5)
    print(repr('by GRAPH  xmean= ' + G(mu) + ' sigx= ' + G(sigma) + ' covx= ' + G(sigma / mu)
               + ' cc= ' + G(sm.cc(s, 5))))
    mu, sigma = sm.sample_moments(s, 5)
    print(repr('by MAXLLHD  x.50 = xmean= ' + G(mu) + '  sigx= ' + G(sigma) + '  covx= '
               + G(sigma / mu)))
    r, Pa, Pb = rank_search(5, 0.5, 0.5)
    bound = sm.interpolated_bound(5, r, float(Pa), float(Pb),
                                  lambda F: mu + sigma * sm.normal_quantile(F), sm.normal_quantile,
                                  sm.f32(0.5))
    print('bound %.9g' % bound, repr(sm.zone(' x.50[50% CR] = ' + G(bound)) + ' x.50[50% CR] = ' + G(30)))
    d, pts = sm.rank([10, -15, 20, 30])
    s = sm.sums(pts, 0, 1)
    mu, sigma = sm.normal_line(s, 3)
    print(repr('by GRAPH  xmean= ' + G(mu) + ' sigx= ' + G(sigma) + ' covx= ' + G(sigma / mu)
               + ' cc= ' + G(sm.cc(s, 3))))
    mu, sigma, _ = sm.censored_newton([15.0], s, 3, mu, sigma)
    print(repr('by MAXLLHD  x.50 = xmean= ' + G(mu) + '  sigx= ' + G(sigma) + '  covx= '
               + G(sigma / mu)))
    s = sm.sums(pts, 0, 3)
    shape, scale = sm.weibull_graph(s, 3, 0)
    print(repr('xo= ' + G(0) + 'by GRAPH  shape= ' + G(shape) + '  scale(=x.63)= ' + G(scale)
               + '  cc= ' + G(sm.cc(s, 3))))
    b, sc, _ = sm.weibull_mle(d, pts, 0, shape)
    print(repr('xo= ' + G(0) + 'by MAXLLHD  shape= ' + G(b) + '  scale(=x.63)= ' + G(sc)))
    d, pts = sm.rank([10, 20, 30, 40, 50])
    s = sm.sums(pts, 0, 2)
    mu, sigma = sm.normal_line(s, 5)
    M, S = sm.lognormal_moments(mu, sigma)
    print(repr('xo= ' + G(0) + 'by GRAPH  (ln x-xo)mean= ' + G(mu) + '  sig(ln x-xo)= ' + G(sigma)))
    print(repr('  xmean= ' + G(M) + ' sigx= ' + G(S) + '  covx= ' + G(S / M) + '  cc= ' + G(sm.cc(s, 5))))
    mu, sigma = sm.sample_moments(s, 5)
    M, S = sm.lognormal_moments(mu, sigma)
    print(repr('xo= ' + G(0) + 'by MAXLLHD  (ln x-xo)mean= ' + G(mu) + '  sig(ln x-xo)= ' + G(sigma)))
    print(repr('  x.62 =' + ' xmean= ' + G(M) + ' sigx= ' + G(S) + '  covx= ' + G(S / M)))
    est = sm.f32(math.exp(mu + sigma * sm.normal_quantile(sm.f32(0.05))))
    print(repr('Lack data to interpolate x.05[75% CR] x.05[50% CR] = ' + G(est)))
