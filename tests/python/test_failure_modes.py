"""velmora.fit(..., model="mixture"|"competing"): the published voltage values
(Doganaksoy, Hahn & Meeker: mixture p1 0.25740, log-likelihood -274.7710;
known modes E scale 1170, shape 0.6354, D 344.3, 5.602; unknown modes
log-likelihood -274.5716), the same records as the command line, and the
refused calls."""
import csv
import json
import os
import subprocess

import pytest

import velmora

SOURCE = os.environ.get("VELMORA_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))
VOLTAGE = os.path.join(SOURCE, "samples", "voltage.csv")


def voltage():
    with open(VOLTAGE, newline="") as f:
        rows = list(csv.DictReader(f))
    values = [float(r["value"]) * (1 if r["state"] == "F" else -1) for r in rows]
    return values, [r["mode"] or None for r in rows]


def test_mixture_as_published():
    values, _ = voltage()
    r = velmora.fit(values, model="mixture", life=10, at=100)
    p = r["mle"]["parameters"]
    assert p["proportion1"]["estimate"] == pytest.approx(0.25740, abs=5e-5)
    assert p["shape2"]["estimate"] == pytest.approx(1 / 0.2081, rel=5e-4)
    assert r["mle"]["logLikelihood"] == pytest.approx(-274.7710, abs=5e-4)
    assert r["weibull"]["logLikelihood"] == pytest.approx(-292.5281, abs=5e-4)
    assert r["preferred"] == "mixture"
    assert len(r["failures"]) == 45
    assert p["scale1"]["lower"] < p["scale1"]["estimate"] < p["scale1"]["upper"]
    assert r["mle"]["life"][0]["p"] == 10


def test_known_modes_and_the_command_line_agree():
    values, modes = voltage()
    r = velmora.fit(values, model="competing", modes=modes, life=10)
    fits = {m["mode"]: m["mle"] for m in r["modeFits"]}
    assert fits["E"]["scale"] == pytest.approx(1170, abs=0.5)
    assert fits["D"]["shape"] == pytest.approx(5.602, abs=5e-4)
    assert r["modeNames"] == ["E", "D"]
    binary = os.environ.get("VELMORA_BINARY")
    if binary:
        out = subprocess.run([binary, "analyze", VOLTAGE, "--model=competing", "--format=json", "--life=10"],
                             capture_output=True, text=True, check=True).stdout
        system = json.loads(out.splitlines()[-1])
        assert system["mle"]["life"] == r["mle"]["life"]


def test_unknown_modes():
    values, _ = voltage()
    r = velmora.fit(values, model="competing")
    assert r["mle"]["logLikelihood"] == pytest.approx(-274.5716, abs=5e-4)
    assert "proportion1" not in r["mle"]["parameters"]


@pytest.mark.parametrize("call, error, message", [
    (lambda v, m: velmora.fit([1, 2, 3, 4, -5], model="mixture"), ValueError, "at least 5 failures"),
    (lambda v, m: velmora.fit(v, model="competing", modes=["E"] * len(v)), ValueError, "a suspension has no mode"),
    (lambda v, m: velmora.fit(v, model="competing", modes=[x and "E" for x in m]), ValueError, "of the mode \"E\""),
    (lambda v, m: velmora.fit(v, model="mixture", modes=m), ValueError, "modes= goes with"),
    (lambda v, m: velmora.fit(v, model="competing", modes=m[:3]), ValueError, "one mode for each"),
    (lambda v, m: velmora.fit(v, model="weibull"), ValueError, "model must be"),
    (lambda v, m: velmora.fit(v, model="mixture", bounds="lr"), ValueError, "Fisher matrix only"),
    (lambda v, m: velmora.fit(v, modes=m), TypeError, "modes= goes with"),
])
def test_refused(call, error, message):
    values, modes = voltage()
    with pytest.raises(error, match=message):
        call(values, modes)


def test_without_model_the_fit_is_unchanged():
    values, _ = voltage()
    assert velmora.fit(values).to_dict()["mle"]["logLikelihood"] == pytest.approx(-292.5281, abs=5e-4)


def test_plot_page_in_each_modes_colour():
    values, modes = voltage()
    svg = velmora.plot_failure_modes(values, model="competing", modes=modes, name="voltage")
    assert svg.startswith("<?xml") or svg.startswith("<svg")
    assert "mode E: scale 1170, shape 0.6354" in svg
    with pytest.raises(ValueError, match="at least 5 failures"):
        velmora.plot_failure_modes([1, 2, -3], model="mixture")
