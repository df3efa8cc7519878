#!/usr/bin/env python3
"""The exact Weibull fit from Python beside scipy's BFGS with the analytic gradient, at large n.

    PYTHONPATH=build/python /usr/bin/python3 bench/large_fit_vs_scipy.py [--sizes 8000,1000000] [--runs R]

For each size, one censored sample (python_vs_scipy.py's: about a quarter
suspended, two decimals), velmora.fit (the exact fit; the record follows on
demand) and scipy.optimize.minimize on the same negative log-likelihood run
in turn, R times each; the medians and the median of the pairs' ratios,
with the load average (other work on the machine slows both alike, which the
pairing cancels). Then the whole record (to_dict) once per run beside it.
"""

import argparse
import os
import statistics
import sys
import time

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from python_vs_scipy import sample, scipy_fit  # noqa: E402

import velmora  # noqa: E402


def timed(call):
    start = time.perf_counter()
    call()
    return time.perf_counter() - start


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--sizes", default="8000,1000000", help="sample sizes, comma separated")
    parser.add_argument("--runs", type=int, default=11, help="paired runs of each size (median taken)")
    args = parser.parse_args()
    rng = np.random.default_rng(33)
    print(f"load average {os.getloadavg()[0]:.2f}")
    for n in (int(s) for s in args.sizes.split(",")):
        values = sample(rng, n)
        fitted = velmora.fit(values)
        shape, scale = scipy_fit(values, True)
        assert abs(shape / fitted.parameters["shape"] - 1) < 1e-5, (shape, fitted.parameters)
        assert abs(scale / fitted.parameters["scale"] - 1) < 1e-5, (scale, fitted.parameters)
        ours, theirs, whole = [], [], []
        for _ in range(args.runs):
            ours.append(timed(lambda: velmora.fit(values)))
            theirs.append(timed(lambda: scipy_fit(values, True)))
            whole.append(timed(lambda: velmora.fit(values).to_dict()))
        ratio = statistics.median(t / o for t, o in zip(theirs, ours))
        print(f"n = {n}: velmora.fit {statistics.median(ours) * 1e3:.2f} ms, "
              f"scipy BFGS (analytic gradient) {statistics.median(theirs) * 1e3:.2f} ms, "
              f"scipy / velmora {ratio:.2f}x (median of {args.runs} pairs); "
              f"whole record {statistics.median(whole) * 1e3:.2f} ms")
    print(f"load average {os.getloadavg()[0]:.2f}")


if __name__ == "__main__":
    main()
