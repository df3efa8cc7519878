#!/usr/bin/env python3
"""Checks the layering of src/, python/ and tests/.

src/: each folder includes only its own headers and those of the folders
below it in LAYERS; a folder of src/ missing from LAYERS is a problem, and so
is an include of a python/ file.
python/: the module sits above every src/ folder and may include any of them.
tests/<folder>/: a test includes its own folder, the layers below it and
tests/support, nothing from a layer above it (KNOWN_TEST_REACHES lists the
tests that still do).
No headers include one another round in a cycle (a header and its source
count as one module).

First the check runs on a small tree of its own (SELF_TEST_FILES) and exits 2
if it finds there anything but the problems planted. Then it prints each
problem of the tree; exits 1 when there is one. Run:
python3 scripts/check-layers.py [ROOT]   (ROOT defaults to this checkout)
"""
import os
import re
import sys

LAYERS = ["platform", "stats", "model", "ranking", "analysis", "report", "input", "plot",
          "frontend", "batch", "shell"]
PYTHON = "python"
RANK = {name: i for i, name in enumerate(LAYERS + [PYTHON])}
# Test folders that are no layer of their own: the test doubles serve every
# test, the fuzz target's test drives the whole program as python/ does.
TEST_RANK = {"support": RANK[PYTHON], "fuzz": RANK[PYTHON]}
# Tests that include a layer above their folder today, listed so that the
# check holds and no new one joins them; each goes when its test moves or
# stops reaching up. One that no longer occurs is named as a note.
KNOWN_TEST_REACHES = {
    ("tests/analysis/analysis_engine_test.cc", "report/result_lines.h"),
    ("tests/analysis/analysis_fixture.h", "report/analysis_screen.h"),
    ("tests/frontend/graph_symbol_screens_test.cc", "shell/main_loop.h"),
    ("tests/stats/lognormal_analysis_test.cc", "analysis/analysis_fixture.h"),
    ("tests/stats/lognormal_analysis_test.cc", "analysis/sample_checks.h"),
    ("tests/stats/normal_analysis_test.cc", "analysis/analysis_fixture.h"),
    ("tests/stats/normal_analysis_test.cc", "analysis/sample_checks.h"),
    ("tests/stats/percentile_bound_test.cc", "model/program_state.h"),
    ("tests/stats/percentile_bound_test.cc", "report/result_lines.h"),
    ("tests/stats/weibull_analysis_test.cc", "analysis/analysis_fixture.h"),
    ("tests/stats/weibull_analysis_test.cc", "analysis/sample_checks.h"),
}
INCLUDE = re.compile(r'^\s*#include\s+"([^"]+)"', re.M)
SOURCES = (".h", ".cc")


def sources(top):
    """(first folder below top, or "" for top itself; path) of every source file under top."""
    for base, dirs, files in os.walk(top):
        dirs.sort()
        rel = os.path.relpath(base, top)
        folder = "" if rel == "." else rel.split(os.sep)[0]
        for name in sorted(files):
            if name.endswith(SOURCES):
                yield folder, os.path.join(base, name)


def includes(path):
    with open(path, encoding="utf-8") as f:
        return INCLUDE.findall(f.read())


def check(root, known=frozenset()):
    """(problems, notes, module graph) of the tree at root; `known` holds the
    (test, header) pairs that may reach up a layer."""
    src = os.path.join(root, "src")
    python = os.path.join(root, PYTHON)
    tests = os.path.join(root, "tests")
    graph = {}
    problems = []
    seen = set()

    def module(path):
        return os.path.splitext(os.path.relpath(path, root))[0].replace(os.sep, "/")

    def link(path, target):
        a, b = module(path), module(target)
        if a != b:
            graph.setdefault(a, set()).add(b)

    if not os.path.isdir(src):
        return [f"{src}: no such folder"], [], graph
    for folder in sorted(os.listdir(src)):
        if os.path.isdir(os.path.join(src, folder)) and folder not in RANK:
            problems.append(f"src/{folder}: a folder outside the layers")
    for folder in LAYERS:
        if not os.path.isdir(os.path.join(src, folder)):
            problems.append(f"src/{folder}: a layer with no folder")

    # src/ and python/: an include is a src/ path, or a file beside the includer.
    files = [(RANK.get(folder), path) for folder, path in sources(src)]
    if os.path.isdir(python):
        files += [(RANK[PYTHON], path) for _, path in sources(python)]
    for rank, path in files:
        where = os.path.relpath(path, root)
        if rank is None:
            if os.path.dirname(path) == src:
                problems.append(f"{where}: a file outside the layers")
            continue  # its folder is reported above
        in_src = rank < RANK[PYTHON]
        for header in includes(path):
            beside = os.path.join(os.path.dirname(path), header)
            first = header.split("/")[0]
            if first == PYTHON or (in_src and not os.path.exists(beside)
                                   and os.path.exists(os.path.join(python, header))):
                problems.append(f"{where} includes {header}: a python/ file")
            elif "/" in header and first in LAYERS:
                if RANK[first] > rank:
                    problems.append(f"{where} includes {header}: up a layer")
                if os.path.exists(os.path.join(src, header)):
                    link(path, os.path.join(src, header))
            elif os.path.exists(beside):
                link(path, beside)

    # tests/<folder>/: the rank of the folder tested; support/ is open to all.
    if os.path.isdir(tests):
        for folder, path in sources(tests):
            rank = RANK.get(folder, TEST_RANK.get(folder))
            where = os.path.relpath(path, root)
            if rank is None:
                problems.append(f"{where}: a test folder outside the layers")
                continue
            for header in includes(path):
                first = header.split("/")[0]
                if first == "support" or "/" not in header:
                    continue
                if first == PYTHON:
                    problems.append(f"{where} includes {header}: a python/ file")
                elif first in RANK and RANK[first] > rank:
                    if (where.replace(os.sep, "/"), header) in known:
                        seen.add((where.replace(os.sep, "/"), header))
                    else:
                        problems.append(f"{where} includes {header}: up a layer")

    # Cycles between the modules of src/ and python/.
    state = {}
    stack = []

    def visit(node):
        state[node] = 1
        stack.append(node)
        for dep in sorted(graph.get(node, ())):
            if state.get(dep) == 1:
                problems.append("cycle: " + " -> ".join(stack[stack.index(dep):] + [dep]))
            elif dep not in state:
                visit(dep)
        stack.pop()
        state[node] = 2

    sys.setrecursionlimit(10000)
    for node in sorted(graph):
        if node not in state:
            visit(node)
    notes = [f"note: {t} no longer includes {h} up a layer; drop it from KNOWN_TEST_REACHES"
             for t, h in sorted(known - seen)]
    return problems, notes, graph


# A tree of each kind of problem, and the problems the check must find in it.
SELF_TEST_FILES = {
    "src/platform/base.h": "",
    "src/stats/fit.cc": '#include "platform/base.h"\n#include "shell/session.h"\n',
    "src/shell/session.h": "",
    "src/batch/record.cc": '#include "python/adapter.h"\n#include "adapter.h"\n#include "record.h"\n',
    "src/batch/record.h": "",
    "src/model/p.h": '#include "model/q.h"\n',
    "src/model/q.h": '#include "model/p.h"\n',
    "src/extra/x.h": "",
    "python/adapter.h": '#include "shell/session.h"\n#include "batch/record.h"\n',
    "tests/stats/fit_test.cc": '#include "support/e2e.h"\n#include "stats/fit.h"\n#include "batch/record.h"\n',
    "tests/stats/known_test.cc": '#include "shell/session.h"\n',
    "tests/misc/m_test.cc": "",
}
SELF_TEST_PROBLEMS = [
    "src/extra: a folder outside the layers",
    "src/batch/record.cc includes python/adapter.h: a python/ file",
    "src/batch/record.cc includes adapter.h: a python/ file",
    "src/stats/fit.cc includes shell/session.h: up a layer",
    "tests/misc/m_test.cc: a test folder outside the layers",
    "tests/stats/fit_test.cc includes batch/record.h: up a layer",
    "cycle: src/model/p -> src/model/q -> src/model/p",
]


def self_test():
    """The problems the check finds in SELF_TEST_FILES, or missed and extra ones."""
    import tempfile
    with tempfile.TemporaryDirectory() as root:
        for layer in LAYERS:
            os.makedirs(os.path.join(root, "src", layer), exist_ok=True)
        for name, text in SELF_TEST_FILES.items():
            path = os.path.join(root, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        known = {("tests/stats/known_test.cc", "shell/session.h"), ("tests/stats/gone_test.cc", "shell/x.h")}
        problems, notes, _ = check(root, frozenset(known))
    wrong = [f"missed: {p}" for p in SELF_TEST_PROBLEMS if p not in problems]
    wrong += [f"extra: {p}" for p in problems if p not in SELF_TEST_PROBLEMS]
    if len(notes) != 1 or "gone_test.cc" not in notes[0]:
        wrong.append(f"notes: {notes}")
    return wrong


def main():
    here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else here)
    wrong = self_test()
    if wrong:
        print("the layer check fails its own test:", *wrong, sep="\n  ")
        return 2
    problems, notes, _ = check(root, frozenset(KNOWN_TEST_REACHES))
    for p in problems + notes:
        print(p)
    print(f"{len(problems)} layering problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
