"""A fleet of data files analysed on Dask workers, written as one CSV file.

    python3 -m velmora.fleet FOLDER|FILE... [--scheduler=ADDRESS | --workers=N]
        [every option of velmora analyze] --output=OUT.csv [--force]

The data files (``*.DAT``, any case) and CSV files (``*.csv``) of each FOLDER,
in name order, and each FILE, in the order given, are analysed as ``velmora
analyze FILES --format=csv`` analyses them: OUT.csv is that command's output,
byte for byte (its header, then one row per file and distribution), and what
the command prints on standard error is printed here too. The exit status is
the command's: 0 every file analysed, 1 some were not, 2 a bad command line.

Without ``--scheduler`` the tasks run on N local workers (``--workers``,
default one per core): threads of Dask's threaded scheduler, since the
analyses give up the GIL and a process cluster would only add its start-up.
With ``--scheduler=tcp://host:8786`` they run on that Dask cluster, whose
workers must import velmora and see the files at the same paths.

The files go out in tasks sized by their work: some 50 ms each (estimated
from the files' sizes), several per worker, each task one call of the
command's compiled path over its files with the GIL given up once.
``--jobs=N`` is the files a task analyses at once (default one: a worker
thread a task). ``--format`` can only be csv.
``--force`` lets OUT.csv (and, with ``--plots``, the plots) be replaced;
progress goes to standard error when it is a terminal.
"""

from __future__ import annotations

import math
import os
import sys
import tempfile
import time

import _velmora

PROGRAM = "velmora.fleet"
USAGE = (f"Usage: python3 -m {PROGRAM} FOLDER|FILE... [--scheduler=ADDRESS | --workers=N]\n"
         "       [OPTIONS of velmora analyze] --output=OUT.csv [--force]\n")
# The work of a task, in seconds: long enough that a task's hand-over (a few
# ms on a cluster) is small beside it, short enough for many tasks a worker.
TASK_SECONDS = 0.05
# Tasks a worker gets at least, so that the last ones end close together.
TASKS_PER_WORKER = 3
# The cost of a file: its opening and record, and its values (by their bytes).
FILE_SECONDS = 25e-6
BYTE_SECONDS = 0.07e-6


class UsageError(Exception):
    """A bad command line: its message, exit status 2."""


def data_files(folder):
    """The data and CSV files of a folder, in name order."""
    with os.scandir(folder) as entries:
        names = sorted(e.name for e in entries if e.name.lower().endswith((".dat", ".csv")) and e.is_file())
    return [os.path.join(folder, n) for n in names]


def parse(argv):
    """The fleet's own options and the arguments of velmora analyze, checked by the command's parser."""
    own = {"scheduler": None, "workers": None, "output": None, "force": False}
    analyze_args, inputs = [], []
    ended = False
    for arg in argv:
        name, _, value = arg.partition("=")
        if ended or not arg.startswith("-") or arg == "-":
            inputs.append(arg)
        elif arg == "--":
            ended = True
        elif name in ("--scheduler", "--workers", "--output") and value:
            own[name[2:]] = value
        elif name in ("--scheduler", "--workers", "--output"):
            raise UsageError(f"{name} wants a value ({name}=...)")
        elif arg == "--force":
            own["force"] = True
            analyze_args.append(arg)
        else:
            analyze_args.append(arg)
    try:
        parsed = _velmora.analyze_arguments(analyze_args)
    except ValueError as e:
        raise UsageError(str(e)) from None
    if parsed["help"]:
        return own, analyze_args, [], parsed
    if parsed["format"] != "csv" and any(a.startswith("--format") for a in analyze_args):
        raise UsageError("the fleet writes CSV: --format=csv or none")
    if own["scheduler"] and own["workers"]:
        raise UsageError("--scheduler and --workers: give one (the cluster's workers, or local ones)")
    if own["workers"] is not None:
        if not own["workers"].isdigit() or not 1 <= int(own["workers"]) <= 1024:
            raise UsageError(f"--workers wants a whole number from 1 to 1024, not '{own['workers']}'")
        own["workers"] = int(own["workers"])
    if not own["output"]:
        raise UsageError("no --output=OUT.csv")
    if not inputs:
        raise UsageError("no folder or file to analyse")
    files = []
    for path in inputs:
        if os.path.isdir(path):
            files.extend(data_files(path))
        else:
            files.append(path)
    if not files:
        raise UsageError("no data files (*.DAT, *.csv) in " + ", ".join(inputs))
    if os.path.exists(own["output"]) and not own["force"]:
        raise UsageError(f"{own['output']} exists: --force replaces it")
    return own, analyze_args, files, parsed


def tasks_of(files, workers):
    """The files in runs of contiguous files, each some TASK_SECONDS of work by the files' sizes,
    at least TASKS_PER_WORKER runs a worker (fewer where there are fewer files)."""
    costs = []
    for path in files:
        try:
            size = os.stat(path).st_size
        except OSError:
            size = 0  # its error is the analysis's to report
        costs.append(FILE_SECONDS + BYTE_SECONDS * size)
    total = sum(costs)
    count = min(len(files), max(math.ceil(total / TASK_SECONDS), TASKS_PER_WORKER * workers))
    share = total / count
    runs, begin, work = [], 0, 0.0
    for k, cost in enumerate(costs):
        work += cost
        # A run ends where its share of the whole is reached.
        if work >= share * (len(runs) + 1) - 1e-12 and len(runs) < count - 1:
            runs.append((begin, k + 1))
            begin = k + 1
    runs.append((begin, len(files)))
    return [r for r in runs if r[1] > r[0]]


def analyse_task(paths, stems, args):
    """One task on a worker: the CSV rows of its files, the command's messages, and whether every
    file was analysed."""
    import _velmora as compiled

    return compiled.analyze_rows(paths, stems, args)


class Progress:
    """Tasks done of all, on standard error when it is a terminal."""

    def __init__(self, tasks, files):
        self.tasks, self.files, self.done = tasks, files, 0
        self.shown = sys.stderr.isatty()
        self.last = 0.0

    def step(self):
        self.done += 1
        now = time.monotonic()
        if self.shown and (now - self.last > 0.1 or self.done == self.tasks):
            self.last = now
            sys.stderr.write(f"\r{PROGRAM}: {self.done}/{self.tasks} tasks of {self.files} files")
            sys.stderr.flush()

    def end(self):
        if self.shown:
            sys.stderr.write("\n")


def run_local(tasks, workers, progress):
    """The tasks on Dask's threaded scheduler of `workers` threads, results in order."""
    import dask
    from dask.callbacks import Callback

    graph = {("task", i): (analyse_task, *task) for i, task in enumerate(tasks)}

    class Step(Callback):
        def _posttask(self, key, result, dsk, state, worker_id):
            progress.step()

    with Step():
        return dask.threaded.get(graph, list(graph), num_workers=workers)


def run_cluster(address, make_tasks, progress):
    """The tasks made for the cluster's worker threads, on the Dask cluster of the scheduler at
    address; results in order."""
    from dask.distributed import Client, as_completed

    with Client(address) as client:
        tasks = make_tasks(max(1, sum(client.nthreads().values())))
        progress.tasks = len(tasks)
        futures = [client.submit(analyse_task, *task, pure=False) for task in tasks]
        for _ in as_completed(futures):
            progress.step()
        return client.gather(futures)


def write_output(path, parts):
    """OUT.csv written whole or not at all: a temporary file beside it, then renamed."""
    folder = os.path.dirname(os.path.abspath(path))
    handle, temporary = tempfile.mkstemp(prefix=".fleet-", suffix=".csv", dir=folder)
    try:
        with os.fdopen(handle, "wb") as out:
            out.write(_velmora.csv_header().encode())
            out.writelines(parts)
        os.replace(temporary, path)
    except BaseException:
        os.unlink(temporary)
        raise


def main(argv=None):
    argv = sys.argv[1:] if argv is None else argv
    try:
        own, args, files, parsed = parse(argv)
    except UsageError as e:
        sys.stderr.write(f"{PROGRAM}: {e}\n{USAGE}Try 'python3 -m {PROGRAM} --help'\n")
        return 2
    if parsed["help"]:
        sys.stdout.write(USAGE + "\n" + __doc__.split("\n\n", 2)[2] + "\nThe options of velmora analyze:\n"
                         + _velmora.analyze_usage().split("\n\n", 1)[1])
        return 0
    if parsed["plots"]:
        try:
            _velmora.prepare_plot_folder(parsed["plots"])
        except ValueError as e:
            sys.stderr.write(f"{PROGRAM}: {e}\n")
            return 2
    stems = _velmora.plot_stems(files) if parsed["plots"] else None

    def make_tasks(workers):
        return [(files[b:e], stems[b:e] if stems else [], args) for b, e in tasks_of(files, workers)]

    progress = Progress(0, len(files))
    try:
        if own["scheduler"]:
            results = run_cluster(own["scheduler"], make_tasks, progress)
        else:
            tasks = make_tasks(own["workers"] or os.cpu_count() or 1)
            progress.tasks = len(tasks)
            results = run_local(tasks, own["workers"] or os.cpu_count() or 1, progress)
    finally:
        progress.end()
    write_output(own["output"], [out for out, _, _ in results])
    for _, err, _ in results:
        sys.stderr.buffer.write(err)
    sys.stderr.flush()
    return 0 if all(ok for _, _, ok in results) else 1


if __name__ == "__main__":
    sys.exit(main())
