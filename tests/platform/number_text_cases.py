#!/usr/bin/env python3
"""Prints the hard-case tables of number_format_exact_test.cc: the general,
plotter and picture texts of singles and doubles, worked out with exact
rational arithmetic (fractions) from the rules of the number forms."""
from fractions import Fraction as Fr
import struct, math

def f32(x):  # nearest single to a Python float (for literals)
    return struct.unpack('<f', struct.pack('<f', x))[0]

def bits_to_f32(b): return struct.unpack('<f', struct.pack('<I', b))[0]
def f32_bits(x): return struct.unpack('<I', struct.pack('<f', x))[0]

def exact(x): return Fr(x)  # floats are exact in Fraction

def sig_round(q, keep, ties):
    """q > 0 Fraction -> (digits int, exponent of first digit) rounded to keep sig digits."""
    e = math.floor(math.log10(q)) if q != 0 else 0
    # fix e exactly
    while Fr(10)**e > q: e -= 1
    while Fr(10)**(e+1) <= q: e += 1
    scale = Fr(10)**(keep-1-e)
    y = q*scale
    n = y.numerator // y.denominator
    rem = y - n
    if ties == 'even':
        up = rem > Fr(1,2) or (rem == Fr(1,2) and n % 2 == 1)
    else:
        up = rem >= Fr(1,2)
    n += up
    place = e - keep + 1
    return n, place

def digits_exp(n, place):
    if n == 0: return '', 0
    while n % 10 == 0: n//=10; place += 1
    s = str(n)
    return s, place + len(s) - 1

def short_text(neg, s, e):
    n = len(s)
    places = max(n, e+1) if e >= 0 else n + (-e-1)
    out = '-' if neg else ' '
    if places <= 7:
        if e >= 0:
            whole = e+1
            out += s[:whole] + '0'*max(0, whole-n)
            if n > whole: out += '.' + s[whole:]
        else:
            out += '.' + '0'*(-e-1) + s
    else:
        out += s[0] + ('.' + s[1:] if n > 1 else '')
        out += 'E' + ('-' if e < 0 else '+') + '%02d' % abs(e)
    return out

def general(x):
    if x == 0: return ' 0 '
    n, p = sig_round(abs(exact(x)), 7, 'even')
    s, e = digits_exp(n, p)
    return short_text(x < 0, s, e) + ' '

def nearest_single(q):
    """nearest float32 (ties to even) to positive Fraction q; inf on overflow; 0 underflow"""
    if q == 0: return 0.0
    e = math.floor(math.log2(q))
    while Fr(2)**e > q: e -= 1
    while Fr(2)**(e+1) <= q: e += 1
    if e < -126: spacing = Fr(2)**-149
    else: spacing = Fr(2)**(e-23)
    m = q / spacing
    k = m.numerator // m.denominator
    r = m - k
    if r > Fr(1,2) or (r == Fr(1,2) and k % 2 == 1): k += 1
    v = k*spacing
    if v >= Fr(2)**128: return math.inf
    return float(v)

def plotter(x):
    if x == 0: return ' 0'
    q = abs(exact(x))
    chosen = None
    for d in range(1, 7):
        n, p = sig_round(q, d, 'even')
        if nearest_single(n*Fr(10)**p) == abs(x):
            chosen = (n, p); break
    if chosen is None: chosen = sig_round(q, 7, 'even')
    s, e = digits_exp(*chosen)
    return short_text(x < 0, s, e)

def cxx_float(x):
    return float.hex(x).replace('0x', '0x') + 'f' if x != 0 else '0.0f'

cases = []
def add(x, why):
    x = f32(x)
    cases.append((x, why))

# exact ties at the eighth digit and their neighbours
for v, why in [(1048576.5, 'tie, even below'), (1048577.5, 'tie, odd rounds up'),
               (123456.25, 'tie at a quarter'), (123456.75, 'tie at three quarters, up'),
               (12345675.0, 'tie of a whole number'), (16777215.0, 'largest odd whole single'),
               (9999999.5, 'tie that carries into 1E+07'), (0.5, 'half'),
               (2.0**-10, 'power of two'), (2.0**-20, 'power of two with many digits'),
               (2.0**24, 'power of two above seven digits'), (2.0**100, 'large power of two')]:
    add(v, why)
    x = f32(v)
    up = bits_to_f32(f32_bits(x)+1); down = bits_to_f32(f32_bits(x)-1)
    cases.append((up, 'just above: ' + why)); cases.append((down, 'just below: ' + why))
# powers of ten across the range and their neighbours
for k in [-45, -44, -38, -37, -10, -8, -7, -5, -4, -1, 0, 1, 6, 7, 8, 10, 22, 23, 30, 38]:
    x = f32(10.0**k) if k > -45 else bits_to_f32(1)
    if x == 0 or math.isinf(x): continue
    cases.append((x, '1E%d' % k))
    cases.append((bits_to_f32(f32_bits(x)+1), 'above 1E%d' % k))
    cases.append((bits_to_f32(f32_bits(x)-1), 'below 1E%d' % k))
# the ends of the single range and subnormals
for b, why in [(0x7f7fffff, 'largest single'), (0x00800000, 'smallest normal'),
               (0x007fffff, 'largest subnormal'), (0x00000001, 'smallest subnormal'),
               (0x00000003, 'three smallest subnormals'), (0x00012345, 'subnormal'),
               (0x00400000, 'half the smallest normal')]:
    cases.append((bits_to_f32(b), why))
# values that round up a digit
for v, why in [(0.99999994, 'below 1'), (9.9999995, 'nines to ten'), (99999.995, 'nines to 1E+05'),
               (0.099999994, 'nines to .1'), (999999.94, 'nines kept'), (9999999.0, 'seven nines'),
               (1.2345678, 'rounds the seventh digit up'), (-3.4567891, 'negative, rounds down')]:
    add(v, why)

# A six-digit rounding that lies halfway between two singles and reads back
# as the one with the even mantissa; the seven-digit rounding differs.
for x in [float.fromhex('0x1.00038cp+33'), float.fromhex('0x1.000870p+33')]:
    cases.append((x, 'halfway between singles, reads back as the even one'))
    cases.append((bits_to_f32(f32_bits(x)+1), 'odd neighbour of a halfway case'))

seen = set()
print('// value, general form, plotter text')
for x, why in cases:
    if x in seen or x == 0: continue
    seen.add(x)
    for s in [x, -x] if why.startswith('largest single') else [x]:
        print('      {%s, "%s", "%s"},  // %s' % (float.hex(s) + 'f', general(s), plotter(s), why))

def parse_picture(pic):
    i = 0
    while i < len(pic) and not (pic[i] == '#' or (pic[i] == '.' and i+1 < len(pic) and pic[i+1] == '#')): i += 1
    start = i; I = 0
    while i < len(pic) and pic[i] == '#': I += 1; i += 1
    P = False; D = 0
    if i < len(pic) and pic[i] == '.':
        P = True; i += 1
        while i < len(pic) and pic[i] == '#': D += 1; i += 1
    X = pic[i:i+4] == '^^^^'
    if X: i += 4
    return start, i, I, P, D, X

def picture(pic, v):
    start, end, I, P, D, X = parse_picture(pic)
    q = abs(Fr(v)); too = False
    if not X:
        y = q * Fr(10)**D
        n = y.numerator // y.denominator
        if y - n >= Fr(1, 2): n += 1
        zero = n == 0; neg = v < 0 and not zero
        s = str(n).rjust(D+1, '0') if n else '0'*(D+1)
        whole, frac = s[:-D] if D else s, s[-D:] if D else ''
        if whole == '0' or zero: whole = '0' if I - neg >= 1 else ''
        body = ('-' if neg else '') + whole + ('.' + frac if P else '')
    else:
        lead = max(I-1, 0)
        if lead + D == 0: lead = 1
        shown = lead + D
        if q == 0: digits, ex, zero = '0'*shown, 0, True
        else:
            n, p = sig_round(q, shown, 'away')
            digits = str(n); E = p + len(digits) - 1
            digits = (digits.rstrip('0') or '0').ljust(shown, '0')[:shown] if len(digits) > shown else digits
            ex = E - (lead - 1); zero = False
        neg = v < 0 and not zero
        body = ('-' if neg else '') + digits[:lead] + ('.' + digits[lead:] if P else '') + 'E' + ('-' if ex < 0 else '+') + '%02d' % abs(ex)
        too = abs(ex) >= 100
    width = I + P + D + (4 if X else 0)
    body = '%' + body if too or len(body) > width else body.rjust(width)
    return pic[:start] + body + pic[end:]

pics = [("##.##", 0.125), ("##.##", 0.375), ("##.##", -0.375), ("##.##", 1.005), ("##.##", 0.005),
        ("##.##", 0.0049999999999999992), ("##.##", 9.995), ("##.##", 5e-324), ("##.##", -5e-324),
        ("##.##", 1e16), ("##.##", 1.8446744073709550e16), ("##.##", 1.8446744073709556e16), ("##.##", 1e17),
        ("##.##", 1.7976931348623157e308),
        ("  x.## =", 0.005), ("  x.## =", 0.994999999), ("##) ", 0.5), ("##) ", 1.5), ("##) ", 2.5), ("##) ", 99.5),
        ("(##.##^^^^ )", 1.125), ("(##.##^^^^ )", -1.125), ("(##.##^^^^ )", 1.115), ("(##.##^^^^ )", 9.995),
        ("(##.##^^^^ )", 0.0009765625), ("(##.##^^^^ )", 1.7976931348623157e308),
        ("(##.##^^^^ )", 5e-324), ("(##.##^^^^ )", 2.2250738585072014e-308), ("(##.##^^^^ )", 1e-99),
        ("(##.##^^^^ )", 9.995e-100), ("(##.##^^^^ )", 9.996e99),
        ("##.################^^^^", 0.1), ("##.#################^^^^", 0.1),
        ("##.################^^^^", 2.0**-1074), ("#.##################", 0.1)]
print('// picture, value, text')
for pic, v in pics:
    print('      {"%s", %s, "%s"},' % (pic, float.hex(v), picture(pic, v)))
