#!/usr/bin/env python3
"""velmora.fit from Python beside the same censored Weibull fit through scipy.optimize, and the thread pool's scaling.

    PYTHONPATH=build/python /usr/bin/python3 bench/python_vs_scipy.py [--repeats R] [--fits N] [--threads T]

1. One Weibull fit of 100 values (about a quarter suspended): the median time
   of velmora.fit (the exact maximum-likelihood fit; the rest of the record
   follows on demand) and of velmora.fit with to_dict() (the whole analysis:
   ranking, GRAPH, MAXLLHD, percentile bound, the exact fit with its bounds,
   and the record as a dict), beside scipy.optimize.minimize on the negative
   log-likelihood of the same censored data (densities of the failures,
   survival of the suspended units), over log shape and log scale, by BFGS
   with the analytic gradient and by BFGS with scipy's finite differences.
   The parameters are checked to agree.
2. N such fits (different samples) in one thread and through a
   ThreadPoolExecutor of T threads, the runs alternating so that both see
   the same machine: one thread by velmora.fit in turn and by fit_many over
   the N samples in one call; the pool with a task per velmora.fit and with
   a fit_many per task over chunks of K samples (two tasks per thread by
   default: each task hands the GIL over twice, and a hand-over in a busy
   pool costs more than a fit). Medians of the runs, and the pool's ratio
   to each one-thread way. The load average is printed too: other work on
   the machine takes cores from the pool.
"""

import argparse
import concurrent.futures
import os
import statistics
import time

import numpy as np
import scipy.optimize

import _velmora
import velmora


def sample(rng, n=100):
    values = np.round(30 + 200 * rng.weibull(1.7, n), 2)
    values[rng.random(n) < 0.25] *= -1
    return values


def scipy_fit(values, gradient):
    """Shape and scale of the two-parameter Weibull by scipy.optimize.minimize."""
    failures = values[values > 0]
    suspended = -values[values < 0]
    log_failures = np.log(failures)
    all_values = np.abs(values)
    r = failures.size

    def nll(theta):
        log_shape, log_scale = theta
        shape = np.exp(log_shape)
        z = (all_values / np.exp(log_scale)) ** shape
        # -[sum over failures of log f] - [sum over suspended of log S]
        value = -(r * (log_shape - shape * log_scale) + (shape - 1) * log_failures.sum()) + z.sum()
        if not gradient:
            return value
        log_z = shape * (np.log(all_values) - log_scale)
        d_log_shape = -(r + shape * (log_failures.sum() - r * log_scale)) + (z * log_z).sum()
        d_log_scale = r * shape - shape * z.sum()
        return value, np.array([d_log_shape, d_log_scale])

    start = np.array([0.0, np.log(all_values.mean())])
    best = scipy.optimize.minimize(nll, start, method="BFGS", jac=gradient, options={"gtol": 1e-8})
    return np.exp(best.x)


def median_time(call, repeats):
    times = []
    for _ in range(repeats):
        start = time.perf_counter()
        call()
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def median_times(calls, runs):
    """The median time of each call, the calls run in turn, runs times over."""
    times = [[] for _ in calls]
    for _ in range(runs):
        for k, call in enumerate(calls):
            start = time.perf_counter()
            call()
            times[k].append(time.perf_counter() - start)
    return [statistics.median(t) for t in times]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--repeats", type=int, default=200, help="timings of each single fit (median taken)")
    parser.add_argument("--fits", type=int, default=10000, help="fits through the thread pool")
    parser.add_argument("--threads", type=int, default=os.cpu_count(), help="threads of the pool")
    parser.add_argument("--runs", type=int, default=15, help="runs of the pool and of one thread (median taken)")
    parser.add_argument("--chunk", type=int, default=0, help="samples of a fit_many task (0: two tasks a thread)")
    args = parser.parse_args()

    rng = np.random.default_rng(20)
    values = sample(rng)
    fitted = velmora.fit(values)
    for gradient in (True, False):
        shape, scale = scipy_fit(values, gradient)
        assert abs(shape / fitted.parameters["shape"] - 1) < 1e-5, (shape, fitted.parameters)
        assert abs(scale / fitted.parameters["scale"] - 1) < 1e-5, (scale, fitted.parameters)

    ours = median_time(lambda: velmora.fit(values), args.repeats)
    whole = median_time(lambda: velmora.fit(values).to_dict(), args.repeats)
    exact_gradient = median_time(lambda: scipy_fit(values, True), args.repeats)
    numeric_gradient = median_time(lambda: scipy_fit(values, False), args.repeats)
    print(f"one Weibull fit of {values.size} values ({int((values < 0).sum())} suspended), "
          f"median of {args.repeats}:             time   scipy analytic / this   scipy finite differences / this")
    for label, t in (("velmora.fit (the exact fit)", ours), ("velmora.fit(...).to_dict() (the whole record)", whole),
                     ("scipy BFGS, analytic gradient", exact_gradient),
                     ("scipy BFGS, finite differences", numeric_gradient)):
        print(f"  {label:48s} {t * 1e6:10.1f} us {exact_gradient / t:10.1f} x {numeric_gradient / t:14.1f} x")

    samples = [sample(rng) for _ in range(args.fits)]
    chunk = args.chunk or -(-args.fits // (2 * args.threads))
    chunks = [samples[i:i + chunk] for i in range(0, len(samples), chunk)]
    executor = concurrent.futures.ThreadPoolExecutor(max_workers=args.threads)
    list(executor.map(velmora.fit_many, chunks))  # the pool's threads started

    def records(part):
        return [f.to_dict() for f in velmora.fit_many(part)]

    def compiled(part):
        # The compiled part alone, no Fit made: the pool's ceiling here.
        return _velmora.exact_fit_list(part, "weibull")

    load = os.getloadavg()[0]
    # The pool of fit_many chunks beside one thread first, alternating; the
    # task-per-fit pool, which keeps every thread fighting for the GIL,
    # apart from them.
    in_one_call, per_chunk, compiled_one, compiled_pool = median_times([
        lambda: velmora.fit_many(samples),
        lambda: list(executor.map(velmora.fit_many, chunks)),
        lambda: compiled(samples),
        lambda: list(executor.map(compiled, chunks)),
    ], args.runs)
    in_turn, per_fit = median_times([
        lambda: [velmora.fit(v) for v in samples],
        lambda: list(executor.map(velmora.fit, samples)),
    ], max(3, args.runs // 3))
    records_one, records_pool = median_times([
        lambda: records(samples),
        lambda: list(executor.map(records, chunks)),
    ], max(3, args.runs // 3))
    executor.shutdown()
    print(f"{args.fits} fits, median of {args.runs} alternating runs (load average {load:.1f} before, "
          f"{os.getloadavg()[0]:.1f} after, {os.cpu_count()} cores):")
    print(f"  one thread, velmora.fit in turn                   {in_turn:8.3f} s")
    print(f"  one thread, one fit_many of all                   {in_one_call:8.3f} s")
    print(f"  {args.threads:2d} threads, a task per velmora.fit             {per_fit:8.3f} s   "
          f"{in_turn / per_fit:5.1f} x the fits in turn")
    print(f"  {args.threads:2d} threads, a fit_many of {chunk:4d} per task      {per_chunk:8.3f} s   "
          f"{in_turn / per_chunk:5.1f} x the fits in turn, {in_one_call / per_chunk:5.1f} x one fit_many")
    print(f"  the compiled part alone: one thread {compiled_one:8.3f} s, {args.threads:2d} threads {compiled_pool:8.3f} s   "
          f"{compiled_one / compiled_pool:5.1f} x")
    print(f"  the whole records (fit_many, to_dict): one thread {records_one:8.3f} s, {args.threads:2d} threads "
          f"{records_pool:8.3f} s   {records_one / records_pool:5.1f} x")


if __name__ == "__main__":
    main()
