"""velmora.kaplan_meier, velmora.nelson_aalen and velmora.compare against the
published values of tests/data (R survfit, survdiff and the profile of
tests/stats/survival_reference.R)."""

import csv
import math
import os

import numpy as np
import pytest

import velmora

DATA = os.path.join(os.environ.get("VELMORA_SOURCE_DIR", "."), "tests", "data")


def _signed(name):
    """The file's values, suspended units negative, and each row's group (None without one)."""
    values, groups = [], []
    with open(os.path.join(DATA, name), newline="") as f:
        for row in csv.DictReader(f):
            v = float(row["value"])
            values.append(v if row["state"].upper() == "F" else -v)
            groups.append(row.get("group"))
    return np.array(values), groups


def test_kaplan_meier_plain_bounds_match_the_published_table():
    values, _ = _signed("automotive.csv")
    km = velmora.kaplan_meier(values, bounds="plain")
    assert list(km.columns) == ["t", "atRisk", "failed", "censored", "R", "lower", "upper"]
    assert km.attrs == {"method": "kaplan-meier", "bounds": "plain", "confidence": 95}
    failed = km[km.failed > 0].set_index("t")
    for t, r, lower, upper in [(5248, .964286, .895548, 1), (17200, .845217, .705334, .985101),
                               (72280, .539715, .300949, .778481), (131900, .269858, 0, .662446)]:
        assert failed.loc[t, ["R", "lower", "upper"]].tolist() == pytest.approx([r, lower, upper], abs=1e-6)
    assert velmora.kaplan_meier(values, bounds="log").set_index("t").loc[131900, "lower"] == pytest.approx(.062998, abs=1e-6)
    assert velmora.kaplan_meier(values).set_index("t").loc[131900, "lower"] == pytest.approx(.018738, abs=1e-6)


def test_nelson_aalen_and_the_keyword_sample():
    values, _ = _signed("automotive.csv")
    na = velmora.nelson_aalen(failures=values[values > 0], right_censored=-values[values < 0])
    assert na.columns[-1] == "H"
    assert na[na.failed > 0].R.tolist() == pytest.approx(
        [.964916, .927081, .887637, .848193, .799738, .748161, .692768, .626842, .553186, .335524], abs=1e-6)
    # exp(-H) is R, row by row.
    assert np.allclose(np.exp(-na.H), na.R)


def test_tables_refuse_bad_arguments():
    with pytest.raises(ValueError, match="bounds"):
        velmora.kaplan_meier([1, 2, 3], bounds="wide")
    with pytest.raises(ValueError, match="confidence"):
        velmora.kaplan_meier([1, 2, 3], confidence=100)
    with pytest.raises(ValueError, match="never 0"):
        velmora.nelson_aalen([1, 0, 3])


def test_compare_matches_the_published_tests():
    values, groups = _signed("designs.csv")
    c = velmora.compare(values, groups)
    assert c["equalParameters"]["statistic"] == pytest.approx(10.6356, abs=5e-5)
    assert c["equalParameters"]["df"] == 2
    assert c["equalShape"]["p"] == pytest.approx(.0906, abs=5e-5)
    assert c["minMaxDeviance"] == pytest.approx(5.7063, abs=5e-5)
    assert c["contoursOverlap"] is True
    assert velmora.compare(values, groups, confidence=90)["contoursOverlap"] is False
    values, groups = _signed("democracy.csv")
    assert velmora.compare(values, groups)["logRank"]["statistic"] == pytest.approx(260.4695, abs=5e-5)


def test_compare_refuses_one_group_and_a_group_without_failure():
    with pytest.raises(ValueError, match="one group only"):
        velmora.compare([1, 2, 3], ["a", "a", "a"])
    with pytest.raises(ValueError, match="group b has no failure"):
        velmora.compare([1, 2, -3], ["a", "a", "b"])
    with pytest.raises(ValueError, match="each value"):
        velmora.compare([1, 2, 3], ["a", "b"])
