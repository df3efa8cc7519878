"""DataFrames: fit_frame and fit_group give a row per group with the fit, its bounds and the answers
asked, from a pandas or a Dask DataFrame alike."""

import functools
import math

import numpy as np
import pandas as pd
import pytest

import velmora


@pytest.fixture(scope="module")
def field():
    """Field data as it arrives: part, age, state, a count of units for some rows; part C has no
    failure."""
    rng = np.random.default_rng(36)
    rows = []
    for part, n, scale in (("A", 40, 300.0), ("B", 25, 150.0), ("D", 60, 500.0)):
        for age in np.round(scale * rng.weibull(2.0, n), 1) + 1:
            rows.append((part, age, "F" if rng.random() < 0.7 else "s", 1 + int(rng.random() < 0.1)))
    rows += [("C", 120.0, "S", 3), ("C", 80.0, "suspended", 1)]
    return pd.DataFrame(rows, columns=["part", "age", "state", "units"]).sample(frac=1, random_state=1)


def values_of(group):
    signed = np.where(group.state.str.lower().str.startswith("f"), group.age, -group.age)
    return np.repeat(signed, group.units)


OPTIONS = {"time": "age", "state": "state", "count": "units", "by": "part"}


def test_a_row_per_group_with_the_fits_of_its_units(field):
    table = velmora.fit_frame(field, **OPTIONS, life=[10, 50], at=200, confidence=0.9)
    assert list(table.part) == ["A", "B", "C", "D"]
    assert list(table.columns) == ["part", "units", "failures", "xo", "shape", "shape_lower", "shape_upper",
                                   "scale", "scale_lower", "scale_upper", "log_likelihood", "aicc", "B10",
                                   "B10_lower", "B10_upper", "B50", "B50_lower", "B50_upper", "R(200)",
                                   "R(200)_lower", "R(200)_upper", "error"]
    for _, row in table[table.part != "C"].iterrows():
        values = values_of(field[field.part == row.part])
        fitted = velmora.fit(values, life=[10, 50], at=200, confidence=90)
        assert (row.units, row.failures) == (values.size, (values > 0).sum())
        summary = fitted.summary()
        assert (row.scale, row.scale_lower, row.scale_upper) == tuple(summary.loc["scale", ["estimate", "lower",
                                                                                            "upper"]])
        assert (row.B10, row.B10_lower, row.B10_upper) == fitted.life(10, bounds=True)
        assert (row["R(200)"], row["R(200)_lower"]) == fitted.reliability(200, bounds=True)[:2]
        assert (row.log_likelihood, row.aicc) == (fitted.log_likelihood, fitted.aicc)
        assert row.error is None
    [c] = table[table.part == "C"].itertuples()
    assert (c.units, c.failures) == (4, 0) and "no failure" in c.error and math.isnan(c.scale)


def test_a_dask_frame_gives_the_same_frame(field):
    dd = pytest.importorskip("dask.dataframe")
    expected = velmora.fit_frame(field, **OPTIONS, dist="lognormal", life=10)
    got = velmora.fit_frame(dd.from_pandas(field, npartitions=3), **OPTIONS, dist="lognormal", life=10)
    pd.testing.assert_frame_equal(got, expected)


def test_fit_group_serves_apply_in_pandas(field):
    # Spark's applyInPandas and pandas' groupby().apply hand it one group's rows at a time.
    one = functools.partial(velmora.fit_group, **OPTIONS)
    applied = pd.concat([one(g) for _, g in field.groupby("part")], ignore_index=True)
    pd.testing.assert_frame_equal(applied, velmora.fit_frame(field, **OPTIONS))
    empty = velmora.fit_group(field.iloc[:0], **OPTIONS)
    assert empty.empty and list(empty.columns) == list(applied.columns)


def test_a_column_of_booleans_and_no_groups():
    frame = pd.DataFrame({"hours": [17.88, 28.92, 33.0, 41.52, 42.12, 45.6],
                          "broke": [True, True, True, False, True, True]})
    [row] = velmora.fit_frame(frame, time="hours", failed="broke", dist="normal").itertuples()
    fitted = velmora.fit([17.88, 28.92, 33.0, -41.52, 42.12, 45.6], "normal")
    assert (row.xmean, row.sigx, row.units, row.failures) == (fitted.parameters["xmean"],
                                                              fitted.parameters["sigx"], 6, 5)


@pytest.mark.parametrize("change,options,error,words", [
    (lambda f: f, {"time": "hours"}, KeyError, "time='hours' is not a column"),
    (lambda f: f.assign(state="broken"), {}, ValueError, "state='state' holds 'broken'"),
    (lambda f: f.assign(age=-1.0), {}, ValueError, "times must be finite and above 0"),
    (lambda f: f.assign(units=0), {}, ValueError, "counts are whole numbers"),
    (lambda f: f, {"failed": "state"}, TypeError, "state= or failed="),
    (lambda f: f, {"confidence": 0.999}, ValueError, "confidence"),
])
def test_bad_frames_name_the_column(field, change, options, error, words):
    with pytest.raises(error, match=words):
        velmora.fit_frame(change(field), **{**OPTIONS, **options})
