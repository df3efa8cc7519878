#!/usr/bin/env python3
"""velmora.fleet beside `velmora analyze --jobs`: 20,000 files of 100 values, start-up included.

    build/venv/bin/python3 bench/python_fleet.py [--files N] [--workers W] [--repeats R] [--binary PATH]

Writes N data files of 100 values (a fifth suspended) into a temporary
folder, then times, in alternating runs: `velmora analyze FILES --format=csv
--jobs=W`; `python3 -m velmora.fleet FOLDER --workers=W` (W local workers,
the interpreter's start-up and Dask's import included); and the fleet on a
running LocalCluster of W worker processes (`--scheduler`; the cluster is
started once, before the runs, and its start-up printed apart). Every run's
CSV is checked to be the command's. Medians of R runs and the load average.
"""

import argparse
import os
import pathlib
import statistics
import subprocess
import sys
import tempfile
import time

import numpy as np


def write_files(folder, count):
    rng = np.random.default_rng(20000)
    for k in range(count):
        values = np.round(50 + 300 * rng.weibull(1.5, 100), 2)
        values[rng.random(100) < 0.2] *= -1
        (folder / f"U{k:05d}.DAT").write_text("".join(f"{v:.2f}\r\n" for v in values))
    return sorted(str(p) for p in folder.iterdir())


def timed(args, out=None):
    start = time.perf_counter()
    done = subprocess.run(args, stdout=out or subprocess.DEVNULL, stderr=subprocess.PIPE, check=False)
    elapsed = time.perf_counter() - start
    if done.returncode != 0:
        raise SystemExit(f"{args[:3]} failed: {done.stderr.decode()}")
    return elapsed


def main():
    source = pathlib.Path(__file__).resolve().parents[1]
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--files", type=int, default=20000)
    parser.add_argument("--workers", type=int, default=4)
    parser.add_argument("--repeats", type=int, default=5)
    parser.add_argument("--binary", default=str(source / "build" / "velmora"))
    args = parser.parse_args()
    from dask.distributed import LocalCluster

    with tempfile.TemporaryDirectory() as tmp:
        tmp = pathlib.Path(tmp)
        folder = tmp / "fleet"
        folder.mkdir()
        files = write_files(folder, args.files)
        expected = tmp / "command.csv"
        with open(expected, "wb") as out:
            timed([args.binary, "analyze", *files, "--format=csv", f"--jobs={args.workers}"], out)
        start = time.perf_counter()
        cluster = LocalCluster(n_workers=args.workers, threads_per_worker=1, dashboard_address=None)
        print(f"LocalCluster of {args.workers} processes started in {time.perf_counter() - start:.2f} s")
        runs = {
            f"velmora analyze --jobs={args.workers}":
                lambda: timed([args.binary, "analyze", *files, "--format=csv", f"--jobs={args.workers}"]),
            f"velmora.fleet --workers={args.workers}":
                lambda: timed([sys.executable, "-m", "velmora.fleet", str(folder), f"--workers={args.workers}",
                               f"--output={tmp / 'local.csv'}", "--force"]),
            f"velmora.fleet --scheduler (running LocalCluster of {args.workers})":
                lambda: timed([sys.executable, "-m", "velmora.fleet", str(folder),
                               f"--scheduler={cluster.scheduler_address}", f"--output={tmp / 'cluster.csv'}",
                               "--force"]),
        }
        print(f"load average before: {os.getloadavg()}")
        times = {k: [] for k in runs}
        for _ in range(args.repeats):
            for k, run in runs.items():  # alternating
                times[k].append(run())
        print(f"load average after: {os.getloadavg()}")
        cluster.close()
        for name in ("local.csv", "cluster.csv"):
            assert (tmp / name).read_bytes() == expected.read_bytes(), name
        first = None
        for k, v in times.items():
            m = statistics.median(v)
            first = first or m
            print(f"{k}: median {m:.3f} s ({m / first:.2f}x the command) of {', '.join(f'{x:.3f}' for x in v)}")


if __name__ == "__main__":
    main()
