"""Shared fixtures of the Python module's tests: the program and the sample folder."""

import json
import os
import pathlib
import subprocess

import pytest

SOURCE_DIR = pathlib.Path(os.environ.get("VELMORA_SOURCE_DIR", pathlib.Path(__file__).resolve().parents[2]))
BINARY = pathlib.Path(os.environ.get("VELMORA_BINARY", SOURCE_DIR / "build" / "velmora"))
SAMPLES = SOURCE_DIR / "samples"


def run_analyze(*args, cwd=None):
    """Standard output of `velmora analyze ARGS` (whatever its exit status)."""
    done = subprocess.run([str(BINARY), "analyze", *map(str, args)], cwd=cwd, capture_output=True, text=True,
                          check=False)
    return done.stdout


def analyze_records(*args, cwd=None):
    """The JSON records of `velmora analyze ARGS --format=json`."""
    return [json.loads(line) for line in run_analyze(*args, "--format=json", cwd=cwd).splitlines()]


@pytest.fixture
def samples():
    return SAMPLES
