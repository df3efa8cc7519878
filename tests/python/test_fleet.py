"""python3 -m velmora.fleet: its CSV is the command line's for the same files, byte for byte, on
local workers and on a Dask cluster; it keeps an OUT.csv it was not told to replace."""

import os
import subprocess
import sys

import numpy as np
import pytest

from conftest import BINARY

FILES = 200
OPTIONS = ["--dist=all", "--xo=search", "--life=10,50", "--at=100", "--confidence=90"]


@pytest.fixture(scope="module")
def fleet(tmp_path_factory):
    """A folder of 200 files: censored Weibull samples of 3 to 80 units, a CSV file and a file of bad
    data among them; and the files in name order."""
    folder = tmp_path_factory.mktemp("fleet")
    rng = np.random.default_rng(2022)
    for k in range(FILES - 2):
        n = int(rng.integers(3, 81))
        values = np.round(50 + 300 * rng.weibull(1.0 + 2.5 * rng.random(), n), 2)
        values[rng.random(n) < 0.25] *= -1
        (folder / f"UNIT{k:03d}.DAT").write_text("".join(f"{v:.2f}\r\n" for v in values))
    (folder / "unit198.csv").write_text("value,state,count\n120.5,F\n88.25,F,2\n140,S\n97.75,F\n")
    (folder / "UNIT199.DAT").write_text("12.5\r\nbroken\r\n")
    return folder, sorted(folder.iterdir(), key=lambda p: p.name)


def run(*args):
    return subprocess.run([sys.executable, "-m", "velmora.fleet", *map(str, args)], capture_output=True,
                          env=dict(os.environ), timeout=300, check=False)


def command(*args):
    return subprocess.run([str(BINARY), "analyze", *map(str, args)], capture_output=True, check=False)


@pytest.mark.parametrize("workers", ["--workers=1", "--workers=3"])
def test_local_workers_write_the_commands_csv(fleet, tmp_path, workers):
    folder, files = fleet
    out = tmp_path / "fleet.csv"
    done = run(folder, workers, *OPTIONS, f"--output={out}")
    expected = command(*files, *OPTIONS, "--format=csv")
    assert done.returncode == expected.returncode == 1, done.stderr  # the file of bad data
    assert out.read_bytes() == expected.stdout
    assert done.stderr == expected.stderr  # the command's messages, in file order
    assert len(expected.stdout.splitlines()) == 1 + 8 * FILES


def test_files_and_folders_mixed_in_the_order_given(fleet, tmp_path):
    folder, files = fleet
    out = tmp_path / "some.csv"
    done = run(files[5], files[2], "--dist=normal", f"--output={out}", "--workers=2")
    assert done.returncode == 0, done.stderr
    assert out.read_bytes() == command(files[5], files[2], "--dist=normal", "--format=csv").stdout


def test_a_dask_cluster_writes_the_same_csv(fleet, tmp_path):
    distributed = pytest.importorskip("distributed")
    folder, files = fleet
    out = tmp_path / "cluster.csv"
    # Workers in this process: they import velmora from the same PYTHONPATH.
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=False, protocol="tcp://",
                                  dashboard_address=None) as cluster:
        done = run(folder, f"--scheduler={cluster.scheduler_address}", "--bounds=fisher", "--sides=lower",
                   f"--output={out}")
    expected = command(*files, "--bounds=fisher", "--sides=lower", "--format=csv")
    assert done.returncode == expected.returncode, done.stderr
    assert out.read_bytes() == expected.stdout


def test_output_is_kept_without_force(fleet, tmp_path):
    folder, _ = fleet
    out = tmp_path / "kept.csv"
    out.write_text("mine\n")
    done = run(folder, f"--output={out}")
    assert done.returncode == 2
    assert b"--force" in done.stderr
    assert out.read_text() == "mine\n"
    assert run(folder, f"--output={out}", "--force", "--workers=2").returncode == 1
    assert out.read_text().startswith("file,distribution,")


@pytest.mark.parametrize("args,message", [
    (["--confidence=100"], b"--confidence"),                  # the command's own refusal
    (["--format=json"], b"the fleet writes CSV"),
    (["--workers=2", "--scheduler=tcp://127.0.0.1:1"], b"give one"),
    (["--workers=0"], b"--workers wants"),
    ([], b"no --output"),
])
def test_bad_command_lines(fleet, tmp_path, args, message):
    folder, _ = fleet
    output = [] if not args else [f"--output={tmp_path / 'x.csv'}"]
    done = run(folder, *args, *output)
    assert done.returncode == 2
    assert message in done.stderr
    assert not (tmp_path / "x.csv").exists()


def test_help_lists_the_commands_options():
    done = run("--help")
    assert done.returncode == 0
    assert b"--scheduler" in done.stdout and b"--life=P" in done.stdout
