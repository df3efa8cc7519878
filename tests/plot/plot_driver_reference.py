#!/usr/bin/env python3
"""Reference values for the plot-driver tests, computed independently of the
C++ code: the tidy-axis rules replayed in single precision, Benard's median
ranks, the inverse normal from mpmath's erfinv at 40 digits, the Weibull
quantile, and the confidence-band fractions from the bisection on [0, 1]
(midpoint returned once the bracket is below 0.0001) with the binomial sums
done exactly in rationals.

Run: python3 tests/plot/plot_driver_reference.py
"""
import math
import struct
from fractions import Fraction

import mpmath as mp

mp.mp.dps = 40


def f32(x):
    return struct.unpack('f', struct.pack('f', float(x)))[0]


def phi_inv(p):
    return float(mp.sqrt(2) * mp.erfinv(2 * mp.mpf(p) - 1))


def log10s(v):
    return f32(f32(math.log(v)) / f32(math.log(10.0)))


def scale_axis(low, high, target):
    """Tidy axis: factor, minimum, maximum, step (scaled), in single precision."""
    tol = f32(0.025)
    big = max(abs(low), abs(high))
    factor = f32(10.0 ** math.floor(log10s(big)))
    while True:
        a = f32(low / factor)
        b = f32(high / factor)
        d = f32(f32(b - a) / f32(target))
        near = f32(d * tol)
        e = math.floor(log10s(d))
        power = f32(10.0 ** e)
        m = f32(d / power)
        f = 10.0
        if m < f32(math.sqrt(50)):
            f = 5.0
        if m < f32(math.sqrt(10)):
            f = 2.0
        if m < f32(math.sqrt(2)):
            f = 1.0
        step = f32(f * power)
        L = math.floor(f32(a / step))
        if abs(f32(f32(1 - f32(a / step)) + L)) < near:
            L += 1
        H = math.floor(f32(b / step)) + 1
        if abs(f32(f32(f32(b / step) + 1) - H)) < near:
            H -= 1
        mn = f32(L * step)
        mx = f32(H * step)
        if abs(mx) < 10 and abs(mn) < 10:
            return factor, mn, mx, step
        factor = f32(factor * 10)


def box(xs, ys):
    fx, x0, x1, xs_ = scale_axis(min(xs), max(xs), 6.5)
    fy, y0, y1, ys_ = scale_axis(min(ys), max(ys), 5.5)
    return dict(xmin=f32(x0 * fx), xmax=f32(x1 * fx), xstep=f32(xs_ * fx),
                ymin=f32(y0 * fy), ymax=f32(y1 * fy), ystep=f32(ys_ * fy))


def K(k, n, q):
    return sum(Fraction(math.comb(n, i)) * q ** i * (1 - q) ** (n - i) for i in range(k + 1))


def c_rank(j, n, target):
    """q with K(j - 1; n, q) = target by bisection, as the rank routine runs it."""
    lo, hi = Fraction(0), Fraction(1)
    tol = Fraction(f32(0.0001))
    while True:
        q = (lo + hi) / 2
        if hi - lo < tol:
            return q
        if K(j - 1, n, q) < target:
            hi = q
        else:
            lo = q


def band_ranks(N):
    s = N // 20 + 1
    ranks = []
    r = 1
    while r <= (N + 1) // 2:
        ranks.append(r)
        r += s
    m = len(ranks)
    first = N - (m - 1) * s
    if first == ranks[-1]:
        first += s
    ranks += list(range(first, N + 1, s))
    return s, ranks


def lower_band(N, alpha):
    a = Fraction(f32(alpha))
    s, ranks = band_ranks(N)
    # alpha-rank of rank r: K(r - 1; N, p) = 1 - alpha
    return ranks, [float(c_rank(r, N, 1 - a)) for r in ranks]


def benard(r, N):
    return f32(f32(r - f32(0.3)) / f32(N + f32(0.4)))


def show(name, value):
    print(f'{name} = {value!r}')


def rec(x, y):
    return f'{{{x:.9g}f, {y:.9g}f}}'


def normal_cases():
    print('--- probability plot, Normal points x 10..50, y +-1.128')
    b = box([10, 20, 30, 40, 50], [-1.128, -.482, 0, .482, 1.128])
    print(b)
    for xmean, sigx in [(30, 15), (30, 25)]:
        Flo = f32(f32(0.7) / f32(5 + f32(0.4)))
        Fhi = f32(f32(5 - f32(0.3)) / f32(5 + f32(0.4)))
        y1, y2 = phi_inv(Flo), phi_inv(Fhi)
        x1, x2 = xmean + sigx * y1, xmean + sigx * y2
        print(f'line xmean={xmean} sigx={sigx}: ends', rec(x1, y1), rec(x2, y2))
        if x1 < b['xmin']:
            y1 = y1 + (y2 - y1) * (b['xmin'] - x1) / (x2 - x1)
            x1 = b['xmin']
        if x2 > b['xmax']:
            y2 = y1 + (y2 - y1) * (b['xmax'] - x1) / (x2 - x1)
            x2 = b['xmax']
        print('   written', rec(x1, y1), rec(x2, y2))
    # pre-ranked: fractions .1 and .9
    print('pre-ranked line', rec(30 + 15 * phi_inv(f32(.1)), phi_inv(f32(.1))),
          rec(30 + 15 * phi_inv(f32(.9)), phi_inv(f32(.9))))
    print('--- suspended: N 10, 5 failures, y -1.5..-.1')
    b = box([10, 20, 30, 40, 50], [-1.5, -1.0, -.7, -.4, -.1])
    print(b)
    Flo = f32(f32(0.7) / f32(10 + f32(0.4)))
    Fhi = f32(f32(10 - f32(0.3)) / f32(10 + f32(0.4)))
    print('line', rec(30 + 10 * phi_inv(Flo), phi_inv(Flo)), rec(30 + 10 * phi_inv(Fhi), phi_inv(Fhi)))


def band_case(N, xs, ys, xmean, sigx, alpha):
    print(f'--- bands N={N}')
    b = box(xs, ys)
    print(b)
    s, ranks = band_ranks(N)
    print('step', s, 'ranks', ranks)
    _, L = lower_band(N, alpha)
    count = len(ranks)
    F = [benard(r, N) for r in ranks]
    gx = [xmean + sigx * phi_inv(f) for f in F]
    print('bandX', ', '.join(f'{v:.9g}f' for v in gx))
    print('lower', ', '.join(f'{v!r}f' for v in L))
    upper = [1 - L[count - 1 - k] for k in range(count)]
    print('upper', ', '.join(f'{v!r}f' for v in upper))
    Flo = f32(f32(0.7) / f32(N + f32(0.4)))
    Fhi = f32(f32(N - f32(0.3)) / f32(N + f32(0.4)))
    print('line', rec(xmean + sigx * phi_inv(Flo), phi_inv(Flo)),
          rec(xmean + sigx * phi_inv(Fhi), phi_inv(Fhi)))
    for name, P in [('lower', L), ('upper', upper)]:
        out = []
        margin = 1e9
        for k in range(count):
            y = phi_inv(P[k])
            x = gx[k]
            inside = b['xmin'] <= x <= b['xmax'] and b['ymin'] <= y <= b['ymax']
            margin = min(margin, abs(y - b['ymin']), abs(y - b['ymax']), abs(x - b['xmin']), abs(x - b['xmax']))
            if inside:
                out.append(rec(x, y))
        print(f'  {name} records ({len(out)}):', ', '.join(out))
        print('  margin', margin)


def cdf_curve(name, quantile, ymax, xmin, xmax, xo):
    out = []
    margin = 1e9
    if xmin <= xo <= xmax:
        out.append(rec(xo, 0))
    for k in range(2, 101):
        F = f32(f32(f32(k - 1) / 100) * ymax)
        x = quantile(F)
        margin = min(margin, abs(x - xmin), abs(x - xmax))
        if xmin <= x <= xmax:
            out.append(rec(x, F))
    print(f'{name}: {len(out)} records, margin {margin:.3g}')
    print('  ' + ', '.join(out))


def cdf_cases():
    print('--- CDF frames')
    for xs, ys in [([10, 50], [0, 1]), ([10, 20], [0, 1]), ([10, 30], [0, f32(.26)]), ([.8, 7.3], [0, 1])]:
        print(xs, ys, box(xs, ys))
    cdf_curve('normal 30/15 on 10..50', lambda F: 30 + 15 * phi_inv(F), 1.0, 10, 50, 0)
    cdf_curve('normal 35/15 on 10..30, ymax .3', lambda F: 35 + 15 * phi_inv(F), f32(.3), 10, 30, 0)
    cdf_curve('normal 4/2 on 0..8', lambda F: 4 + 2 * phi_inv(F), 1.0, 0, 8, 0)

    def weib(F, scale=40.0, shape=2.0, xo=12.0):
        return xo + (scale - xo) * (-math.log(1 - F)) ** (1 / shape)
    cdf_curve('weibull scale 40 shape 2 xo 12 on 10..50', weib, 1.0, 10, 50, 12)

    def logn(F):
        return math.exp(3.4 + 0.5 * phi_inv(F)) + 5
    cdf_curve('lognormal 3.4/.5 xo 5 on 10..50', logn, 1.0, 10, 50, 5)


if __name__ == '__main__':
    normal_cases()
    band_case(19, [10 + 2 * i for i in range(1, 20)], [f32((i - 10) / 5) for i in range(1, 20)], 30, 10, 0.1)
    band_case(20, [10 + 2 * i for i in range(1, 21)], [f32((i - 10.5) / 5) for i in range(1, 21)], 30, 10, 0.1)
    cdf_cases()
