#!/usr/bin/env python3
"""velmora.fit from Python beside the same censored Weibull fit through scipy.optimize, and the thread pool's scaling.

    PYTHONPATH=build/python /usr/bin/python3 bench/python_vs_scipy.py [--repeats R] [--fits N] [--threads T]

1. One Weibull fit of 100 values (about a quarter suspended): the median time
   of velmora.fit (the whole analysis: ranking, GRAPH, MAXLLHD, percentile
   bound and the exact maximum-likelihood fit, and its record) beside
   scipy.optimize.minimize on the negative log-likelihood of the same
   censored data (densities of the failures, survival of the suspended
   units), over log shape and log scale, by BFGS with the analytic gradient
   and by BFGS with scipy's finite differences. The parameters are checked
   to agree.
2. N such fits (different samples) through a ThreadPoolExecutor of T threads
   beside the same fits in one thread (velmora.fit of each in turn): the
   median wall time of each, for tasks of one velmora.fit each and for tasks
   of one velmora.fit_many over K samples each (one GIL release per task).
   The load average is printed too: other work on the machine takes cores
   from the pool.
"""

import argparse
import concurrent.futures
import os
import statistics
import time

import numpy as np
import scipy.optimize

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


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--repeats", type=int, default=200, help="timings of each single fit (median taken)")
    parser.add_argument("--fits", type=int, default=10000, help="fits through the thread pool")
    parser.add_argument("--threads", type=int, default=os.cpu_count(), help="threads of the pool")
    parser.add_argument("--runs", type=int, default=5, help="runs of the pool and of one thread (median taken)")
    parser.add_argument("--chunk", type=int, default=100, help="samples of a fit_many task")
    args = parser.parse_args()

    rng = np.random.default_rng(20)
    values = sample(rng)
    fitted = velmora.fit(values)
    for gradient in (True, False):
        shape, scale = scipy_fit(values, gradient)
        assert abs(shape / fitted.parameters["shape"] - 1) < 1e-5, (shape, fitted.parameters)
        assert abs(scale / fitted.parameters["scale"] - 1) < 1e-5, (scale, fitted.parameters)

    ours = median_time(lambda: velmora.fit(values), args.repeats)
    exact_gradient = median_time(lambda: scipy_fit(values, True), args.repeats)
    numeric_gradient = median_time(lambda: scipy_fit(values, False), args.repeats)
    print(f"one Weibull fit of {values.size} values ({int((values < 0).sum())} suspended), "
          f"median of {args.repeats}:")
    print(f"  velmora.fit                        {ours * 1e6:10.1f} us")
    print(f"  scipy BFGS, analytic gradient      {exact_gradient * 1e6:10.1f} us   {exact_gradient / ours:6.1f} x")
    print(f"  scipy BFGS, finite differences     {numeric_gradient * 1e6:10.1f} us   "
          f"{numeric_gradient / ours:6.1f} x")

    samples = [sample(rng) for _ in range(args.fits)]
    chunks = [samples[i:i + args.chunk] for i in range(0, len(samples), args.chunk)]

    def one_thread():
        for v in samples:
            velmora.fit(v)

    def pool_of_fits():
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.threads) as executor:
            list(executor.map(velmora.fit, samples))

    def pool_of_chunks():
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.threads) as executor:
            list(executor.map(velmora.fit_many, chunks))

    load = os.getloadavg()[0]
    single = median_time(one_thread, args.runs)
    per_fit = median_time(pool_of_fits, args.runs)
    per_chunk = median_time(pool_of_chunks, args.runs)
    print(f"{args.fits} fits, median of {args.runs} runs (load average {load:.1f} before, "
          f"{os.getloadavg()[0]:.1f} after, {os.cpu_count()} cores):")
    print(f"  one thread, velmora.fit in turn               {single:8.3f} s")
    print(f"  {args.threads:2d} threads, a task per velmora.fit         {per_fit:8.3f} s   {single / per_fit:6.1f} x")
    print(f"  {args.threads:2d} threads, a fit_many of {args.chunk:4d} per task  {per_chunk:8.3f} s   "
          f"{single / per_chunk:6.1f} x")


if __name__ == "__main__":
    main()
