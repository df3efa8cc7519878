"""velmora.fit_alt: the published alt_load2 and device_a values, the record's fields,
agreement with the command's JSON records, and the refusals."""

import csv
import json
import os
import subprocess

import pytest

import velmora

DATA = os.path.join(os.environ.get("VELMORA_SOURCE_DIR", "."), "tests", "data")


def published(name):
    with open(os.path.join(DATA, name), newline="") as f:
        rows = list(csv.DictReader(f))
    values = [float(r["value"]) * (1 if r["state"] == "F" else -1) for r in rows]
    return values, [float(r["stress"]) for r in rows]


def test_load_test_weibull_power_at_60():
    values, stress = published("alt_load2.csv")
    [record] = velmora.fit_alt(values, stress, model="power", dist="weibull", use=60, life=10, at=500)
    assert record["distribution"] == "Weibull" and record["lifeStress"] == "power"
    mle = record["mle"]
    assert mle["parameters"]["n"]["estimate"] == pytest.approx(-1.4173, abs=5e-5)
    assert mle["parameters"]["shape"]["estimate"] == pytest.approx(3.0173, abs=5e-5)
    assert mle["logLikelihood"] == pytest.approx(-76.8541, abs=5e-5)
    assert set(mle["fit"]) == {"aicc", "bic"}
    use = record["use"]
    assert use["meanLife"] == pytest.approx(1075.33, abs=5e-3)  # survreg's mean life
    [b10] = use["life"]
    assert (b10["estimate"], b10["lower"], b10["upper"]) == pytest.approx((571.06, 306.54, 1063.83), abs=5e-3)
    assert [f["stress"] for f in record["accelerationFactors"]] == [100, 200, 300]
    assert record["commonShapeTest"]["df"] == 2


def test_device_in_celsius_lognormal_arrhenius():
    values, kelvin = published("device_a.csv")
    celsius = [s - 273.15 for s in kelvin]
    [record] = velmora.fit_alt(values, celsius, model="arrhenius", dist="lognormal", use=10,
                               stress_unit="celsius")
    p = record["mle"]["parameters"]
    assert p["a"]["estimate"] == pytest.approx(7286.23, abs=5e-3)
    assert p["lnSigma"]["estimate"] == pytest.approx(0.97782, abs=5e-6)
    [b10] = record["use"]["life"]
    assert (b10["estimate"], b10["lower"], b10["upper"]) == pytest.approx((60536, 25583, 143242), abs=0.5)


def test_same_records_as_the_command():
    values, stress = published("alt_temperature.csv")
    records = velmora.fit_alt(values, stress, use=30)
    assert len(records) == 9
    assert [r["rank"] for r in records] == list(range(1, 10))
    assert records[0]["mle"]["fit"]["aicc"] == pytest.approx(684.546, abs=5e-4)
    out = subprocess.run([os.environ["VELMORA_BINARY"], "alt", os.path.join(DATA, "alt_temperature.csv"),
                          "--use=30", "--format=json"], capture_output=True, text=True, check=True).stdout
    command = [json.loads(line) for line in out.splitlines()]
    for ours, theirs in zip(records, command):
        theirs["file"] = ours["file"]
        assert ours == theirs


@pytest.mark.parametrize("kwargs, message", [
    ({"values": [10, 20, -30], "stress": [50, 50, 80]}, "fewer than two stress levels with a failure"),
    ({"values": [10, 20], "stress": [0, 50]}, "not above 0"),
    ({"values": [10, 20], "stress": [50]}, "differ in length"),
    ({"values": [10, 0], "stress": [50, 80]}, "values[1] is 0"),
    ({"values": [10, 20], "stress": [50, 80], "life": 10}, "give it with --use"),
    ({"values": [10, 20], "stress": [-300, 80], "stress_unit": "celsius"}, "below -273.15"),
    ({"values": [10, 20], "stress": [50, 80], "model": "linear"}, "--model wants"),
    ({"values": [10, 20], "stress": [50, 80], "confidence": 0.95}, "whole number"),
])
def test_refusals(kwargs, message):
    with pytest.raises(ValueError, match=message.replace("[", r"\[").replace("]", r"\]")):
        velmora.fit_alt(**kwargs)
