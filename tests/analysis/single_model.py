"""The analyses' arithmetic as the program does it: every named value a
single (rounded to nearest even), expressions and the regression sums exact
or in double precision before that rounding, the library functions by their
published formulas (Abramowitz and Stegun 26.2.19, Odeh and Evans 1974)
rounded to single. Used by analysis_reference.py to give values that the
tests can hold to a few units in the last place of a single."""
import math
import struct
from fractions import Fraction


def f32(x):
    return struct.unpack('f', struct.pack('f', float(x)))[0]


ODEH_NUM = [0.322232431088, 1.0, 0.342242088547, 0.0204231210245, 0.0000453642210148]
ODEH_DEN = [0.099348462606, 0.588581570495, 0.531103462366, 0.10353775285, 0.0038560700634]
AS_D = [0.0498673470, 0.0211410061, 0.0032776263, 0.0000380036, 0.0000488906, 0.0000053830]


def horner(coefficients, x):
    value = 0.0
    for c in reversed(coefficients):
        value = value * x + c
    return value


def normal_quantile(p):
    p = f32(p)
    if p == 0.5:
        return 0.0
    q = 1 - p if p > 0.5 else p
    q = max(q, 6.1172108e-39)
    y = math.sqrt(-2 * math.log(q))
    x = horner(ODEH_NUM, y) / horner(ODEH_DEN, y) - y
    return f32(-x if p > 0.5 else x)


def normal_cdf(z):
    if z == 0:
        return 0.5
    t = abs(z)
    Q = 0.5 * (1 + t * horner(AS_D, t)) ** -16 if t < 1e10 else 0.0
    return f32(Q if z < 0 else 1 - Q)


def normal_pdf(z):
    return f32(math.exp(-z * z / 2) / math.sqrt(2 * math.pi))


def gamma(a):
    return f32(math.gamma(abs(f32(a)))) if a != 0 else 0.0


def rank(data):
    """Ordered magnitudes and the failure points (x, F) as ranking stores them."""
    d = [f32(v) for v in sorted(data, key=lambda v: (abs(v), v < 0))]
    N = len(d)
    adjusted, step, points = 0.0, 1.0, []
    for i, v in enumerate(d, start=1):
        if v >= 0:
            adjusted = f32(adjusted + step)
            points.append((v, f32((Fraction(adjusted) - Fraction(3, 10)) / (N + Fraction(2, 5)))))
        else:
            step = f32((N + 1 - adjusted) / (N - i + 1))
    return d, points


def sums(points, xo, code):
    cols = [[], [], [], [], []]
    for x, F in points:
        y = math.log(-math.log(1 - F)) if code == 3 else normal_quantile(F)
        u = x if code == 1 else math.log(x - xo)
        for col, term in zip(cols, (u, u * u, y, y * y, u * y)):
            col.append(term)
    return [f32(math.fsum(col)) for col in cols]


def cc(s, n):
    Sx, Sxx, Sy, Syy, Sxy = map(Fraction, s)
    num = n * Sxy - Sx * Sy
    return f32(float(num) / math.sqrt(float((n * Sxx - Sx * Sx) * (n * Syy - Sy * Sy))))


def grid(points, x1, code):
    return [cc(sums(points, f32(Fraction(x1) * (k - 1) / 10), code), len(points))
            for k in range(1, 11)]


def vertex(x1, k, w1, w2, w3):
    u1, u2, u3 = (f32(Fraction(x1) * (j - 1) / 10) for j in (k - 1, k, k + 1))
    u1, u2, u3, w1, w2, w3 = map(Fraction, (u1, u2, u3, w1, w2, w3))
    num = u1 * u1 * (w2 - w3) + u2 * u2 * (w3 - w1) + u3 * u3 * (w1 - w2)
    return f32(num / (2 * (u1 * (w2 - w3) + u2 * (w3 - w1) + u3 * (w1 - w2))))


def weibull_graph(s, n, xo):
    Sx, Sxx, Sy, Syy, Sxy = map(Fraction, s)
    shape = f32((n * Syy - Sy * Sy) / (n * Sxy - Sx * Sy))
    return shape, f32(math.exp(float((Fraction(shape) * Sx - Sy) / (n * Fraction(shape)))) + xo)


def weibull_moments(shape, scale, xo):
    g1, g2 = gamma(f32(1 + 1 / shape)), gamma(f32(1 + 2 / shape))
    return f32((scale - xo) * g1 + xo), f32((scale - xo) * math.sqrt(g2 - g1 * g1))


def weibull_mle(d, points, xo, b):
    n = len(points)
    S2 = 0.0
    for x, _ in points:
        S2 = f32(S2 + math.log(x - xo))
    for passes in range(1, 1001):
        S0 = S1 = 0.0
        for v in d:
            t = f32(abs(v) - xo)
            S0 = f32(S0 + t ** b)
            S1 = f32(S1 + t ** b * math.log(t))
        old, b = b, f32(1 / (S1 / S0 - S2 / n))
        if abs(b - old) < 0.005:
            break
        b = f32(0.5 * b + 0.5 * old)
    return b, f32((S0 / n) ** (1 / b) + xo), passes


def weibull_cdf(x, scale, shape, xo):
    return f32(1 - math.exp(-((x - xo) / (scale - xo)) ** shape)) if x > xo else 0.0


def weibull_quantile(F, scale, shape, xo):
    return f32(xo + (scale - xo) * (-math.log(1 - F)) ** (1 / shape))


def normal_line(s, n):
    Sx, Sxx, Sy, Syy, Sxy = map(Fraction, s)
    sigma = f32((n * Sxy - Sx * Sy) / (n * Syy - Sy * Sy))
    return f32((Sx - Fraction(sigma) * Sy) / n), sigma


def sample_moments(s, n):
    Sx, Sxx = Fraction(s[0]), Fraction(s[1])
    return f32(Sx / n), f32(math.sqrt((n * Sxx - Sx * Sx) / ((n - 1) * n)))


def failure_spread(s, n):
    m = f32(Fraction(s[0]) / n)
    return m, f32(math.sqrt(max(0, Fraction(s[1]) / n - Fraction(m) ** 2)))


def censored_newton(suspensions, s, n, mu, sigma, steps=1000):
    m, sf = failure_spread(s, n)
    for k in range(1, steps + 1):
        v = f32(sigma / mu)
        S1 = S2 = S3 = S4 = S5 = 0.0
        for T in suspensions:
            z = f32((T - mu) / sigma)
            h = f32(normal_pdf(z) / (1 - normal_cdf(z)))
            S1, S2 = f32(S1 + h), f32(S2 + z * h)
            S3, S4 = f32(S3 + h * (h - z)), f32(S4 + z * h * (h - z) + h)
            S5 = f32(S5 + z * (2 * h + z * h * (h - z)))
        d = f32((m - mu) / sigma)
        q = f32((sf * sf + (m - mu) ** 2) / (sigma * sigma))
        H11, H12 = f32((S3 / n + 1) / sigma), f32((2 * d + S4 / n) / sigma)
        H22 = f32((3 * q - 1 + S5 / n) / sigma)
        g1, g2 = f32(S1 / n + d), f32(q - 1 + S2 / n)
        D = f32(H11 * H22 - H12 * H12)
        dmu, dsig = (H22 * g1 - H12 * g2) / D, (H11 * g2 - H12 * g1) / D
        while sigma + dsig <= 0:
            dmu, dsig = dmu / 2, dsig / 2
        mu, sigma = f32(mu + dmu), f32(sigma + dsig)
        if abs(sigma / mu - v) < 0.005:
            break
    return mu, sigma, k


def lognormal_moments(mu, sigma):
    c = f32(math.sqrt(math.exp(sigma * sigma) - 1))
    M = f32(math.exp(mu) * math.sqrt(c * c + 1))
    return M, f32(c * M)


def general(v):
    """The general number form, for values that print without an exponent."""
    v = f32(v)
    if v == 0:
        return ' 0 '
    text = '%.7g' % abs(v)
    assert 'e' not in text, v
    if '.' in text:
        text = text.rstrip('0').rstrip('.')
    if text.startswith('0.'):
        text = text[1:]
    return ('-' if v < 0 else ' ') + text + ' '


def zone(line):
    """The move to the next 14-column print zone."""
    return line + ' ' * (14 - len(line) % 14)


def interpolated_bound(n, r, Pa, Pb, line, ordinate, P):
    Fa = f32((r - Fraction(3, 10)) / (n + Fraction(2, 5)))
    Fb = f32((r + Fraction(7, 10)) / (n + Fraction(2, 5)))
    xa, xb = f32(line(Fa)), f32(line(Fb))
    ta, tb, tp = f32(ordinate(Pa)), f32(ordinate(Pb)), f32(ordinate(P))
    return f32(xa + (xb - xa) * (tp - ta) / (tb - ta))
