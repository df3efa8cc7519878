#!/usr/bin/env python3
"""The cores from Python: a thread pool over velmora.fit beside a loop, and fit_many's threads.

    build/venv/bin/python3 bench/python_threads.py [--repeats R] [--threads T]

1. ThreadPoolExecutor(T).map(velmora.fit, samples) beside a loop of
   velmora.fit over the same samples: 2,000 samples of 100 values (fits too
   short to gain from giving up the GIL, which they hold: the pool must be
   no slower than the loop) and 200 samples of 5,000 values (fits that give
   it up: the pool should use the cores).
2. fit_many(samples, workers=T) beside workers=1 on 200 samples of 5,000
   values, and workers=None (every core).
The runs alternate so that each pair sees the same machine; medians of R
runs are printed with the load average (other work takes cores).
"""

import argparse
import concurrent.futures
import os
import statistics
import time

import numpy as np

import velmora


def samples(count, n, seed):
    rng = np.random.default_rng(seed)
    out = []
    for _ in range(count):
        values = np.round(30 + 200 * rng.weibull(1.7, n), 2)
        values[rng.random(n) < 0.25] *= -1
        out.append(values)
    return out


def timed(call):
    start = time.perf_counter()
    call()
    return time.perf_counter() - start


def paired(name, calls, repeats):
    times = {k: [] for k in calls}
    for _ in range(repeats):
        for k, call in calls.items():  # alternating
            times[k].append(timed(call))
    medians = {k: statistics.median(v) for k, v in times.items()}
    first = next(iter(medians))
    shown = ", ".join(f"{k} {1e3 * m:.1f} ms" for k, m in medians.items())
    ratios = ", ".join(f"{first}/{k} {medians[first] / m:.2f}x" for k, m in list(medians.items())[1:])
    print(f"{name}: {shown}; {ratios}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--repeats", type=int, default=7)
    parser.add_argument("--threads", type=int, default=15)
    args = parser.parse_args()
    print(f"load average before: {os.getloadavg()}")
    pool = concurrent.futures.ThreadPoolExecutor(args.threads)
    list(pool.map(velmora.fit, samples(50, 100, 0)))  # threads started

    short = samples(2000, 100, 1)
    paired("2000 fits of 100 values", {
        "loop": lambda: [velmora.fit(s) for s in short],
        f"pool({args.threads})": lambda: list(pool.map(velmora.fit, short)),
    }, args.repeats)
    long = samples(200, 5000, 2)
    paired("200 fits of 5000 values", {
        "loop": lambda: [velmora.fit(s) for s in long],
        f"pool({args.threads})": lambda: list(pool.map(velmora.fit, long)),
    }, args.repeats)
    paired("fit_many of 200 samples of 5000 values", {
        "workers=1": lambda: velmora.fit_many(long, workers=1),
        f"workers={args.threads}": lambda: velmora.fit_many(long, workers=args.threads),
        "workers=None": lambda: velmora.fit_many(long),
    }, args.repeats)
    paired("fit_many of 2000 samples of 100 values", {
        "workers=1": lambda: velmora.fit_many(short, workers=1),
        f"workers={args.threads}": lambda: velmora.fit_many(short, workers=args.threads),
    }, args.repeats)
    print(f"load average after: {os.getloadavg()}")


if __name__ == "__main__":
    main()
