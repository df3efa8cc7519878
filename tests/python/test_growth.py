"""velmora.crow_amsaa, duane and mcf against the published values of the
growth example, the automotive failures and the five systems (the MCF rows
also against R's survfit(..., id = system, robust = TRUE), see
tests/stats/repairable_reference.R)."""
import os

import pytest

import velmora

DATA = os.path.join(os.environ.get("VELMORA_SOURCE_DIR", "."), "tests", "data")
GROWTH = [float(line) for line in open(os.path.join(DATA, "system_growth.DAT")) if line.strip()]


def test_crow_amsaa_published_values():
    r = velmora.crow_amsaa(GROWTH, target_mtbf=35)
    assert r["parameters"]["beta"]["estimate"] == pytest.approx(0.61421, abs=5e-6)
    assert r["parameters"]["beta"]["lower"] == pytest.approx(0.39287, abs=5e-6)
    assert r["parameters"]["beta"]["upper"] == pytest.approx(0.81137, abs=5e-6)
    assert r["parameters"]["lambda"]["estimate"] == pytest.approx(0.42394, abs=5e-6)
    assert r["mtbf"]["instantaneous"]["lower"] == pytest.approx(27.943, abs=5e-4)
    assert r["mtbf"]["instantaneous"]["upper"] == pytest.approx(75.342, abs=5e-4)
    assert r["timeToTarget"]["cumulative"] == pytest.approx(1087.18769, abs=5e-5)
    assert r["terminated"] == "failure"
    # Time-terminated: R's 22 / sum(log(700 / t)).
    assert velmora.crow_amsaa(GROWTH, 700)["parameters"]["beta"]["estimate"] == pytest.approx(0.5716025191, abs=1e-9)


def test_duane_published_values():
    r = velmora.duane(GROWTH, target_mtbf=35)
    assert r["parameters"]["alpha"]["estimate"] == pytest.approx(0.42531, abs=5e-6)
    assert r["parameters"]["A"]["estimate"] == pytest.approx(0.57338, abs=5e-6)
    assert r["mtbf"]["instantaneous"]["estimate"] == pytest.approx(46.74719, abs=5e-6)
    assert r["timeToTarget"]["cumulative"] == pytest.approx(1154.77862, abs=5e-5)


@pytest.mark.parametrize("times, end, message", [
    ([1, 5, 4], None, "line 3: the time 4 is before"),
    ([1, 5], None, "at least 3 failures"),
    ([1, 5, 9], 8, "the end 8 is before the last failure"),
])
def test_growth_refusals(times, end, message):
    with pytest.raises(ValueError, match=message):
        velmora.crow_amsaa(times, end)


def test_mcf_is_a_data_frame_of_the_published_values():
    pd = pytest.importorskip("pandas")
    rows = [line.strip().split(",") for line in open(os.path.join(DATA, "systems.csv"))][1:]
    frame = velmora.mcf([r[0] for r in rows], [float(r[1]) for r in rows], [r[2] for r in rows])
    assert isinstance(frame, pd.DataFrame)
    assert list(frame.columns) == ["t", "atRisk", "events", "mcf", "variance", "lower", "upper"]
    at = frame.set_index("t")
    assert at.loc[5, "mcf"] == pytest.approx(0.2) and at.loc[5, "variance"] == pytest.approx(0.032)
    assert at.loc[20, "variance"] == pytest.approx(0.1896296296, abs=1e-10)
    assert at.loc[25, "mcf"] == pytest.approx(3.666666667, abs=1e-9)
    assert (at.loc[20, "lower"], at.loc[20, "upper"]) == pytest.approx((1.61852, 3.36383), abs=5e-6)
    assert frame.attrs["variance"] == "nelson" and frame.attrs["bounds"] == "log"
    assert frame.attrs["parametric"]["shape"]["estimate"] == pytest.approx(1.860681156, abs=1e-6)
    with pytest.raises(ValueError, match="line 2: system A: a failure at 9, after the system's end at 8"):
        velmora.mcf(["A", "A"], [8, 9], ["E", "F"])
