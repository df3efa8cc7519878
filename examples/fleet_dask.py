#!/usr/bin/env python3
"""Fleet analysis on a Dask cluster: every data file of a folder through velmora, one CSV out.

    PYTHONPATH=build/python /usr/bin/python3 examples/fleet_dask.py FOLDER OUT.csv [--scheduler ADDRESS]
        [--workers N] [--dist weibull|normal|lognormal|all] [--xo search|VALUE]
        [--confidence C] [--percentile P] [--files-per-task K]

The data files (*.DAT, any case) and CSV files (*.csv) of FOLDER are analysed
in name order, a task of K files at a time, on a LocalCluster of N worker
processes (default: one per core), or on the running cluster whose scheduler
is at ADDRESS (tcp://host:8786). OUT.csv is the text `velmora analyze FILES
--format=csv` writes for the same files and options: its header, then one row
per file and distribution; a file that cannot be analysed has its error in
its row, and the exit status is then 1, as the command's. On a cluster every worker must import velmora (the same PYTHONPATH)
and see FOLDER at the same path.
"""

import argparse
import os
import sys


def data_files(folder):
    """The data and CSV files of a folder, in name order."""
    names = sorted(n for n in os.listdir(folder) if n.lower().endswith((".dat", ".csv")))
    return [os.path.join(folder, n) for n in names if os.path.isfile(os.path.join(folder, n))]


def analyse_task(paths, options):
    """One task on a worker: the CSV rows of its files."""
    import velmora

    return velmora.analyze_csv(paths, header=False, **options)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("folder", help="folder of data files (*.DAT) and CSV files (*.csv)")
    parser.add_argument("output", help="the CSV file to write")
    parser.add_argument("--scheduler", help="address of a running Dask scheduler (default: a LocalCluster)")
    parser.add_argument("--workers", type=int, help="worker processes of the LocalCluster (default: one per core)")
    parser.add_argument("--dist", default="weibull", choices=["weibull", "normal", "lognormal", "all"])
    parser.add_argument("--xo", help="location: search or a number (default: 0)")
    parser.add_argument("--confidence", type=int, default=75, help="50..99, default 75")
    parser.add_argument("--percentile", type=int, default=5, help="1..99, default 5")
    parser.add_argument("--files-per-task", type=int, default=25, help="files a task analyses, default 25")
    args = parser.parse_args(argv)

    import velmora
    from dask.distributed import Client, LocalCluster

    files = data_files(args.folder)
    if not files:
        parser.error(f"no data files in {args.folder}")
    options = {"dist": args.dist, "xo": args.xo, "confidence": args.confidence, "percentile": args.percentile}
    # Options are checked here, before any task is sent.
    velmora.analyze_csv([], **options)
    per_task = max(1, args.files_per_task)
    tasks = [files[i:i + per_task] for i in range(0, len(files), per_task)]

    if args.scheduler:
        client, cluster = Client(args.scheduler), None
    else:
        # No dashboard: several clusters may run side by side on one machine.
        cluster = LocalCluster(n_workers=args.workers, threads_per_worker=1, dashboard_address=None)
        client = Client(cluster)
    try:
        futures = client.map(analyse_task, tasks, options=options, pure=False)
        parts = client.gather(futures)
    finally:
        client.close()
        if cluster is not None:
            cluster.close()

    with open(args.output, "w", newline="") as out:
        out.write(velmora.analyze_csv([], header=True, **options))
        out.writelines(parts)
    # The last column is the error: empty in a row that was analysed.
    rows = [row for part in parts for row in part.splitlines()]
    failed = sum(1 for row in rows if not row.endswith(","))
    print(f"{args.output}: {len(files)} files, {len(rows)} rows, {failed} with an error", file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
