#!/usr/bin/env python3
"""Writes COUNT data files of SIZE values into FOLDER for the batch benchmark:
Weibull lives (shape 1.8, scale 1000), one unit in ten suspended (negative),
two decimals, as data files are written. Usage:
bench/batch_files.py FOLDER [COUNT [SIZE]]"""
import pathlib
import random
import sys

folder = pathlib.Path(sys.argv[1])
count = int(sys.argv[2]) if len(sys.argv) > 2 else 10000
size = int(sys.argv[3]) if len(sys.argv) > 3 else 100
folder.mkdir(parents=True, exist_ok=True)
rng = random.Random(33)
for i in range(count):
    lines = []
    for _ in range(size):
        value = max(rng.weibullvariate(1000.0, 1.8), 0.01)
        lines.append(f"{-value if rng.random() < 0.1 else value:.2f}\r\n")
    (folder / f"F{i:05d}.DAT").write_text("".join(lines))
