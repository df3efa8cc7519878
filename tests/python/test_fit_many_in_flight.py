"""fit_many while its fits run without the GIL: Ctrl-C stops a large call soon, and another
thread resizing the input arrays neither crashes the interpreter nor feeds the fits torn
values. Each case runs in a subprocess, so that a crash fails the test instead of pytest."""

import json
import os
import subprocess
import sys

import pytest

# The fleet: the same few long samples many times over (the run of all values is copied
# once, so the list costs little memory beyond it).
FLEET = """
import numpy as np
import velmora
rng = np.random.default_rng(11)
base = [np.round(rng.weibull(1.8, size=4000) * 100, 3) + 0.001 for _ in range(8)]
"""

INTERRUPT = FLEET + """
import json, os, signal, sys, threading, time
keywords = json.loads(sys.argv[1])
samples = base * int(sys.argv[2])
start = time.monotonic()
fits = velmora.fit_many(samples, **keywords)
fits[0].to_dict()  # the whole analyses of every sample, when the keywords ask for them
full = time.monotonic() - start
assert len(fits) == len(samples)

started = threading.Event()
def interrupt():
    started.wait()
    time.sleep(full / 10)
    os.kill(os.getpid(), signal.SIGINT)
threading.Thread(target=interrupt, daemon=True).start()
start = time.monotonic()
try:
    started.set()
    fits = velmora.fit_many(samples, **keywords)
    fits[0].to_dict()
    stopped = None
except KeyboardInterrupt:
    stopped = time.monotonic() - start
print(json.dumps({"full": full, "stopped": stopped}))
"""


# One thread, whose fleet takes long enough on any machine, and four, whose calling thread checks
# for the signal while the others fit.
@pytest.mark.parametrize("keywords,copies", [({"workers": 1}, 250), ({"xo": 0, "workers": 1}, 200),
                                             ({"life": 10, "dist": "normal", "workers": 1}, 200),
                                             ({"xo": 0, "workers": 4}, 200)],
                         ids=["exact-fits", "whole-analyses", "normal-with-life", "whole-analyses-4-threads"])
def test_ctrl_c_stops_fit_many_long_before_its_end(keywords, copies):
    done = subprocess.run([sys.executable, "-c", INTERRUPT, json.dumps(keywords), str(copies)],
                          capture_output=True, text=True, timeout=300, env=os.environ)
    assert done.returncode == 0, done.stderr
    times = json.loads(done.stdout)
    assert times["full"] > 0.3, "the fleet is too small to tell an early stop"
    assert times["stopped"] is not None, "fit_many ran to its end without raising KeyboardInterrupt"
    # The signal comes at a tenth of the full time; the wait before the interrupt must
    # not grow with what is left of the batch.
    assert times["stopped"] < times["full"] / 2


RESIZE = FLEET + """
import json, sys, threading
keywords = json.loads(sys.argv[1])
# Arrays past the allocator's largest mapping threshold (32 MB), whose resize
# unmaps or moves their memory at once, or many smaller ones.
size, arrays, copies = map(int, sys.argv[2:])
base = [np.resize(base[k % len(base)], size) for k in range(arrays)]
originals = [a.copy() for a in base]
stop = threading.Event()
counts = {"resized": 0, "refused": 0, "zero": 0}
def resize():
    while not stop.is_set():
        for a, o in zip(base, originals):
            for size in (len(o) // 3, len(o)):
                try:
                    a.resize(size, refcheck=False)
                    counts["resized"] += 1
                except ValueError:
                    counts["refused"] += 1
                a[:] = o[:len(a)]  # a grown array holds zeros until this
resizer = threading.Thread(target=resize)
resizer.start()
try:
    for _ in range(60):
        samples = base * copies
        try:
            fits = velmora.fit_many(samples, **keywords)
        except ValueError as refused:
            assert "is 0" in str(refused), refused  # a zero a growing array had for an instant
            counts["zero"] += 1
            continue
        for k, f in enumerate(fits):
            seen = f._batch.values(k)
            original = originals[k % len(originals)]
            assert 0 < len(seen) <= len(original)
            assert (seen == original[:len(seen)]).all(), "the fit saw values no array held whole"
            f.to_dict()
finally:
    stop.set()
    resizer.join()
print(json.dumps(counts))
"""


@pytest.mark.parametrize("keywords,size,arrays,copies",
                         [({}, 5_000_000, 2, 1), ({}, 4000, 8, 4), ({"xo": 0}, 4000, 8, 4)],
                         ids=["exact-fits-large", "exact-fits", "whole-analyses"])
def test_resizing_the_arrays_during_fit_many_is_safe(keywords, size, arrays, copies):
    done = subprocess.run([sys.executable, "-c", RESIZE, json.dumps(keywords), str(size), str(arrays), str(copies)],
                          capture_output=True, text=True, timeout=300, env=os.environ)
    assert done.returncode == 0, f"exit {done.returncode}: {done.stderr}"
    counts = json.loads(done.stdout)
    assert counts["resized"] + counts["refused"] > 0
