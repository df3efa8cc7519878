#!/usr/bin/env python3
"""Start-up and the batch, as whole processes timed in pairs (A B A B ...):

    python3 bench/startup_and_batch.py [--binary build/velmora] [--baseline OTHER_VELMORA]
                                       [--files 10000] [--values 100] [--runs 11]

1. Start-up: `velmora --version` and `velmora analyze` of one file of 100
   values, each against /usr/bin/true; the libraries each loads (the
   loader's LD_DEBUG=libs report).
2. The batch: `velmora analyze` of FILES data files of VALUES values
   (bench/batch_files.py) as CSV at --jobs=1 and --jobs=15, and their ratio;
   with --baseline, the same runs of another build beside this one's at
   --jobs=1 (the earlier build to compare with) in each format.
Medians of the runs and of the pairwise ratios; the load average before and
after, as other work on the machine takes cores from the runs.
"""

import argparse
import os
import pathlib
import statistics
import subprocess
import sys
import tempfile
import time

HERE = pathlib.Path(__file__).resolve().parent


def wall(command, cwd):
    start = time.perf_counter()
    subprocess.run(command, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    return time.perf_counter() - start


def paired(a, b, cwd, runs):
    """Median seconds of a and of b, and the median of the ratios a/b pair by pair."""
    wall(a, cwd), wall(b, cwd)  # warm-up
    times_a, times_b, ratios = [], [], []
    for _ in range(runs):
        ta, tb = wall(a, cwd), wall(b, cwd)
        times_a.append(ta)
        times_b.append(tb)
        ratios.append(ta / tb)
    return statistics.median(times_a), statistics.median(times_b), statistics.median(ratios)


def libraries(command, cwd):
    env = dict(os.environ, LD_DEBUG="libs")
    err = subprocess.run(command, cwd=cwd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                         text=True, check=False).stderr
    return [line.split("calling init: ")[1] for line in err.splitlines() if "calling init: " in line]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", default=str(HERE.parent / "build" / "velmora"))
    parser.add_argument("--baseline")
    parser.add_argument("--files", type=int, default=10000)
    parser.add_argument("--values", type=int, default=100)
    parser.add_argument("--runs", type=int, default=11)
    args = parser.parse_args()
    binary = str(pathlib.Path(args.binary).resolve())
    print(f"load average before: {os.getloadavg()}")
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([sys.executable, str(HERE / "batch_files.py"), folder, str(args.files), str(args.values)],
                       check=True)
        files = sorted(p.name for p in pathlib.Path(folder).glob("*.DAT"))
        one = files[:1]

        print("\nstart-up (median wall seconds; ratio to /usr/bin/true)")
        for label, command in (("--version", [binary, "--version"]),
                               ("analyze one file", [binary, "analyze", *one])):
            a, b, ratio = paired(command, ["/usr/bin/true"], folder, max(args.runs, 51))
            print(f"  {label:18s} {a * 1e3:8.3f} ms   true {b * 1e3:7.3f} ms   ratio {ratio:5.2f}   "
                  f"libraries {len(libraries(command, folder))}")

        print(f"\nthe batch: {len(files)} files of {args.values} values (median wall seconds)")
        batch = [binary, "analyze", *files, "--format=csv"]
        a, b, ratio = paired(batch + ["--jobs=1"], batch + ["--jobs=15"], folder, args.runs)
        print(f"  csv --jobs=1 {a:.3f} s   --jobs=15 {b:.3f} s   speed-up {ratio:.2f}x")
        if args.baseline:
            baseline = str(pathlib.Path(args.baseline).resolve())
            for form in ("csv", "json", "text"):
                ours = [binary, "analyze", *files, f"--format={form}", "--jobs=1"]
                theirs = [baseline, "analyze", *files, f"--format={form}", "--jobs=1"]
                a, b, ratio = paired(theirs, ours, folder, args.runs)
                print(f"  {form:4s} --jobs=1: baseline {a:.3f} s   this build {b:.3f} s   "
                      f"speed-up {ratio:.2f}x")
    print(f"\nload average after: {os.getloadavg()}")


if __name__ == "__main__":
    main()
