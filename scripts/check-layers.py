#!/usr/bin/env python3
"""Checks the layering of src/: each folder includes only its own headers and
those of the folders below it, and no header includes lead round in a cycle.

Prints each include that runs up a layer and each cycle; exits 1 when there
is one. Run: python3 scripts/check-layers.py
"""
import os
import re
import sys

LAYERS = ["platform", "stats", "model", "ranking", "analysis", "report", "input", "plot",
          "frontend", "batch", "shell"]
RANK = {name: i for i, name in enumerate(LAYERS)}
INCLUDE = re.compile(r'^\s*#include\s+"([a-z_]+)/([^"]+)"', re.M)

root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
graph = {}
problems = []
for folder in sorted(os.listdir(root)):
    path = os.path.join(root, folder)
    if not os.path.isdir(path):
        continue
    if folder not in RANK:
        problems.append(f"src/{folder}: a folder outside the layers")
        continue
    for name in sorted(os.listdir(path)):
        if not name.endswith((".h", ".cc")):
            continue
        text = open(os.path.join(path, name), encoding="utf-8").read()
        module = f"{folder}/{os.path.splitext(name)[0]}"
        for target, header in INCLUDE.findall(text):
            if target not in RANK:
                continue
            if RANK[target] > RANK[folder]:
                problems.append(f"src/{folder}/{name} includes {target}/{header}: up a layer")
            dep = f"{target}/{os.path.splitext(header)[0]}"
            if dep != module:
                graph.setdefault(module, set()).add(dep)

# Cycles between modules (a header and its source count as one module).
state = {}
stack = []


def visit(node):
    state[node] = 1
    stack.append(node)
    for dep in sorted(graph.get(node, ())):
        if state.get(dep) == 1:
            cycle = stack[stack.index(dep):] + [dep]
            problems.append("cycle: " + " -> ".join(cycle))
        elif dep not in state:
            visit(dep)
    stack.pop()
    state[node] = 2


sys.setrecursionlimit(10000)
for node in sorted(graph):
    if node not in state:
        visit(node)

for p in problems:
    print(p)
print(f"{len(problems)} layering problems")
sys.exit(1 if problems else 0)
