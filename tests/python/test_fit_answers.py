"""A Fit that answers: the parameters' table, the lives and reliabilities with their bounds, the
measures of fit, confidence as a fraction, fit_many on several threads, and the version."""

import math
import subprocess

import numpy as np
import pytest

import velmora
from conftest import BINARY, SAMPLES, analyze_records

BEARINGS = velmora.read_data(SAMPLES / "BEARINGS.DAT")

# survreg's Weibull fit of BEARINGS.DAT with Wald bounds at 90 %, two-sided, on the log scale
# (Rscript tests/python/fit_answers_reference.R).
R_SHAPE = (2.10205887519, 1.62534622943, 2.71859092837)
R_SCALE = (81.8783340516, 68.8864904334, 97.3204113738)
R_B10 = (28.0694140107, 19.3869936781, 40.6402362319)
R_R50 = (0.701452609138, 0.551932753512, 0.809312171541)
R_AICC, R_BIC = 231.982581865, 233.653570296


@pytest.fixture(scope="module")
def bearings():
    return velmora.fit(BEARINGS, confidence=0.9)


def test_summary_and_bounds_match_survreg(bearings):
    table = bearings.summary()
    assert list(table.columns) == ["estimate", "se", "lower", "upper"]
    assert list(table.index) == ["shape", "scale"]
    assert tuple(table.loc["shape", ["estimate", "lower", "upper"]]) == pytest.approx(R_SHAPE, rel=1e-8)
    assert tuple(table.loc["scale", ["estimate", "lower", "upper"]]) == pytest.approx(R_SCALE, rel=1e-8)
    assert bearings.life(10, bounds=True) == pytest.approx(R_B10, rel=1e-8)
    assert bearings.reliability(50, bounds=True) == pytest.approx(R_R50, rel=1e-8)
    assert (bearings.aicc, bearings.bic) == pytest.approx((R_AICC, R_BIC), rel=1e-10)
    assert bearings.anderson_darling == bearings.to_dict()["mle"]["fit"]["andersonDarling"]
    covariance = bearings.covariance
    assert list(covariance.index) == list(covariance.columns) == ["ln(scale)", "ln(shape)"]
    assert math.sqrt(covariance.loc["ln(scale)", "ln(scale)"]) * R_SCALE[0] == pytest.approx(
        table.loc["scale", "se"], rel=1e-12)  # the delta method's se of the scale


def test_vectorised_answers_keep_the_shape_and_the_edges(bearings):
    p = np.array([[10, 50, 10], [0, 100, 99.5]])
    estimate, lower, upper = bearings.life(p, bounds=True)
    assert estimate.shape == lower.shape == upper.shape == (2, 3)
    assert (estimate[0, 0], lower[0, 0], upper[0, 0]) == pytest.approx(R_B10, rel=1e-8)
    assert estimate[0, 2] == estimate[0, 0]  # asked twice, answered alike
    assert np.isnan([estimate[1, 0], lower[1, 1], upper[1, 0]]).all()  # no B0 or B100
    assert estimate[0, 1] == pytest.approx(bearings.life(50), rel=1e-12)
    r, low, high = bearings.reliability([50, -3.0, 1e6], bounds=True)
    assert (r[0], low[0], high[0]) == pytest.approx(R_R50, rel=1e-8)
    assert (r[1], low[1], high[1]) == (1.0, 1.0, 1.0)  # before the location nothing fails
    assert r[2] == pytest.approx(0.0, abs=1e-300) and low[2] <= r[2] <= high[2]


def test_bounds_follow_the_fits_method_and_sides():
    # Likelihood-ratio bounds, one side: the command's own answers for --life and --at.
    fitted = velmora.fit(BEARINGS, bounds="lr", sides="lower", confidence=95)
    [record] = analyze_records(SAMPLES / "BEARINGS.DAT", "--bounds=lr", "--sides=lower", "--confidence=95",
                               "--life=10", "--at=50")
    life, reliability = record["mle"]["life"][0], record["mle"]["reliability"][0]
    estimate, lower, upper = fitted.life(10, bounds=True)
    assert (estimate, lower) == (life["estimate"], life["lower"]) and math.isnan(upper)
    assert fitted.reliability(50, bounds=True)[:2] == (reliability["R"], reliability["lower"])
    assert math.isnan(fitted.summary().loc["scale", "upper"])


def test_inspection_data_answer_too():
    fitted = velmora.fit(left_censored=[6.12] * 5, intervals=[(6.12, 19.92), (19.92, 29.64)], counts=[16, 12],
                         right_censored=[63.48] * 73, dist="lognormal")
    estimate, lower, upper = fitted.life(10, bounds=True)
    assert lower < estimate < upper
    assert estimate == pytest.approx(fitted.life(10), rel=1e-12)
    assert fitted.anderson_darling is None and fitted.bic is not None


def test_confidence_as_a_fraction_is_the_percentage():
    assert velmora.fit(BEARINGS, confidence=0.9).to_dict() == velmora.fit(BEARINGS, confidence=90).to_dict()
    assert velmora.fit_many([BEARINGS], confidence=0.95)[0].to_dict()["options"]["confidence"] == 95


def test_no_fit_no_answers():
    with pytest.raises(ValueError, match="no failure"):
        velmora.fit([-3.0, -4.0]).summary()


@pytest.mark.parametrize("keywords", [{}, {"xo": "search", "life": 10}, {"dist": "gamma"}])
def test_fit_many_on_threads_is_the_loop(keywords):
    rng = np.random.default_rng(36)
    samples = [np.round(20 + 100 * rng.weibull(1.8, int(rng.integers(2, 400))), 2) for _ in range(150)]
    for s in samples[::7]:
        s[rng.random(s.size) < 0.3] *= -1
    samples[40] = -np.abs(samples[40])  # no failure: a Fit with its error
    one = velmora.fit_many(samples, workers=1, **keywords)
    many = velmora.fit_many(samples, workers=8, **keywords)
    assert [f.parameters for f in many] == [f.parameters for f in one]
    assert [f.to_dict() for f in many] == [f.to_dict() for f in one]
    assert many[40].error and "no failure" in many[40].error


@pytest.mark.parametrize("workers", [0, -1, 1.5, True])
def test_bad_workers(workers):
    with pytest.raises(ValueError, match="workers"):
        velmora.fit_many([BEARINGS], workers=workers)


def test_version_is_the_programs():
    printed = subprocess.run([str(BINARY), "--version"], capture_output=True, text=True, check=True).stdout
    assert printed.split() == ["velmora", velmora.__version__]
