"""examples/fleet_dask.py on a LocalCluster of two workers: its CSV is the
command line's for the same 200 files."""

import os
import subprocess
import sys

import numpy as np

from conftest import SOURCE_DIR, run_analyze

EXAMPLE = SOURCE_DIR / "examples" / "fleet_dask.py"
FILES = 200


def write_fleet(folder):
    """200 files: censored Weibull samples of 3 to 80 units, a CSV file and a file of bad data among them."""
    rng = np.random.default_rng(2022)
    paths = []
    for k in range(FILES - 2):
        n = int(rng.integers(3, 81))
        values = np.round(50 + 300 * rng.weibull(1.0 + 2.5 * rng.random(), n), 2)
        values[rng.random(n) < 0.25] *= -1
        path = folder / f"UNIT{k:03d}.DAT"
        path.write_text("".join(f"{v:.2f}\r\n" for v in values))
        paths.append(path)
    (folder / "unit198.csv").write_text("value,state,count\n120.5,F\n88.25,F,2\n140,S\n97.75,F\n")
    (folder / "UNIT199.DAT").write_text("12.5\r\nbroken\r\n")
    return sorted(folder.iterdir(), key=lambda p: p.name)


def test_fleet_csv_equals_the_commands(tmp_path):
    folder = tmp_path / "fleet"
    folder.mkdir()
    files = write_fleet(folder)
    assert len(files) == FILES
    out = tmp_path / "fleet.csv"
    done = subprocess.run([sys.executable, str(EXAMPLE), str(folder), str(out), "--workers", "2", "--dist", "all",
                           "--xo", "search", "--files-per-task", "16"], capture_output=True, text=True,
                          env=dict(os.environ), timeout=500, check=False)
    assert done.returncode == 1, done.stderr  # the file of bad data
    expected = run_analyze(*files, "--dist=all", "--xo=search", "--format=csv")
    assert out.read_text() == expected
    assert len(expected.splitlines()) == 1 + 8 * FILES  # each family of the distribution table
