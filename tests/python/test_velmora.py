"""The Python module: records equal to the command line's, the fitted
distribution's functions against scipy.stats, the argument checks, threads,
and the stubs and docstrings against the module."""

import ast
import concurrent.futures
import inspect
import json
import math
import pathlib

import numpy as np
import pytest
import scipy.optimize
import scipy.stats

import _velmora
import velmora
from conftest import analyze_records, run_analyze

STUBS = pathlib.Path(velmora.__file__).with_suffix(".pyi")


def write_data(path, values):
    path.write_text("".join(f"{v}\r\n" for v in values))
    return path


# --- records equal to `velmora analyze` -------------------------------------------------------

RECORD_CASES = [
    # (file, fit keywords, command line options)
    ("BEARINGS.DAT", {}, []),
    ("CENSORED.DAT", {"dist": "normal"}, ["--dist=normal"]),
    ("MIXED.DAT", {"dist": "lognormal", "xo": "search"}, ["--dist=lognormal", "--xo=search"]),
    ("FIVE.DAT", {"confidence": 90, "percentile": 10}, ["--confidence=90", "--percentile=10"]),
    ("BEARINGS.DAT", {"xo": 12.5}, ["--xo=12.5"]),
    ("STRENGTH.DAT", {"dist": "weibull", "xo": "search"}, ["--xo=search"]),
    ("BEARINGS.DAT", {"life": [10, 50], "at": 60, "bounds": "lr", "sides": "lower"},
     ["--life=10,50", "--at=60", "--bounds=lr", "--sides=lower"]),
    ("CENSORED.DAT", {"shape": 2.5, "life": 10}, ["--shape=2.5", "--life=10"]),
]


@pytest.mark.parametrize("file,keywords,args", RECORD_CASES, ids=[f"{c[0]}-{c[2]}" for c in RECORD_CASES])
def test_fit_of_a_files_values_is_its_record(samples, file, keywords, args):
    path = samples / file
    [expected] = analyze_records(path, *args)
    fitted = velmora.fit(velmora.read_data(path), name=str(path), **keywords)
    assert fitted.to_dict() == expected
    assert fitted.graph == expected["graph"]
    assert fitted.maxllhd == expected["maxllhd"]
    assert fitted.percentile == expected["percentile"]
    assert fitted.log_likelihood == expected["mle"]["logLikelihood"]
    assert fitted.aic == expected["mle"]["aic"]
    assert fitted.converged is expected["mle"]["converged"]


def same_json(a, b):
    """Equal and of the same Python types throughout (5 and 5.0 differ), as json.loads makes them."""
    if type(a) is not type(b):
        return False
    if isinstance(a, dict):
        return list(a) == list(b) and all(same_json(a[k], b[k]) for k in a)
    if isinstance(a, list):
        return len(a) == len(b) and all(map(same_json, a, b))
    return a == b


DICT_OPTIONS = [{}, {"dist": "normal"}, {"dist": "lognormal", "xo": "search"}, {"xo": 12.5},
                {"confidence": 90, "percentile": 10, "life": [10, 50], "at": 60, "bounds": "lr", "sides": "lower"},
                {"shape": 2.5, "life": 10}, {"dist": "exponential"}]


@pytest.mark.parametrize("keywords", DICT_OPTIONS, ids=[repr(k) for k in DICT_OPTIONS])
def test_to_dict_is_the_json_text_read_back(samples, keywords):
    # The dict made from the record's fields is what json.loads makes of the
    # record's JSON text: the same keys in the same order, ints where the
    # text is a whole number, singles as the float of their shortest digits.
    checked = 0
    for path in sorted(samples.glob("*.DAT")):
        try:
            values = velmora.read_data(path)
            fitted = velmora.fit(values, name=str(path), **keywords)
        except ValueError:
            continue  # no fit of these values (pre-ranked points read as values, a time below xo)
        record = fitted._whole()[1]
        assert same_json(record.to_dict(), json.loads(record.json_text())), path
        checked += 1
    assert checked >= 4


def test_failures_and_right_censored_are_the_negative_values(tmp_path):
    failures, suspended = [31.5, 12.25, 77.0, 45.5, 60.125], [50.0, 90.5]
    path = write_data(tmp_path / "UNITS.DAT", failures + [-v for v in suspended])
    [expected] = analyze_records(path)
    by_keywords = velmora.fit(failures=failures, right_censored=np.array(suspended), name=str(path))
    assert by_keywords.to_dict() == expected
    assert velmora.fit(failures=failures).to_dict()["counts"] == {"observed": 5, "failed": 5, "suspended": 0}


def test_parameters_by_the_programs_names(samples):
    values = velmora.read_data(samples / "BEARINGS.DAT")
    for dist, names in [("weibull", ["xo", "shape", "scale"]), ("lognormal", ["xo", "lnMean", "lnSigma"]),
                        ("normal", ["xmean", "sigx"])]:
        fitted = velmora.fit(values, dist)
        assert list(fitted.parameters) == names
        assert fitted.parameters == {k: fitted.to_dict()["mle"][k] for k in names}
    assert velmora.fit(values).to_dict()["file"] is None


def test_weibull_parameters_are_the_likelihoods_maximum():
    # A censored Weibull sample; the maximum found by scipy on the same
    # likelihood (densities of failures, survival of suspended units).
    failures = np.array([12.5, 19.0, 24.75, 31.0, 38.5, 45.25, 52.0, 66.5])
    suspended = np.array([40.0, 70.0, 70.0])

    def nll(theta):
        shape, scale = np.exp(theta)
        return -(scipy.stats.weibull_min.logpdf(failures, shape, scale=scale).sum() +
                 scipy.stats.weibull_min.logsf(suspended, shape, scale=scale).sum())

    best = scipy.optimize.minimize(nll, [0.0, np.log(50)], method="Nelder-Mead",
                                   options={"xatol": 1e-10, "fatol": 1e-12, "maxiter": 5000})
    fitted = velmora.fit(failures=failures, right_censored=suspended)
    shape, scale = np.exp(best.x)
    assert fitted.parameters["shape"] == pytest.approx(shape, rel=1e-6)
    assert fitted.parameters["scale"] == pytest.approx(scale, rel=1e-6)
    assert fitted.log_likelihood == pytest.approx(-best.fun, rel=1e-9)
    assert fitted.aic == pytest.approx(2 * 2 + 2 * best.fun, rel=1e-9)


def test_fit_all_is_the_table_by_aicc(samples):
    path = samples / "MIXED.DAT"
    expected = {r["distribution"]: r for r in analyze_records(path, "--dist=all", "--xo=search")}
    fits = velmora.fit_all(velmora.read_data(path), xo="search", name=str(path))
    assert [f.to_dict() for f in fits] == sorted(expected.values(), key=lambda r: r["mle"]["fit"]["aicc"])


def test_analyze_gives_the_json_and_csv_of_the_command(samples, tmp_path):
    missing = tmp_path / "GONE.DAT"
    bad = tmp_path / "BAD.DAT"
    bad.write_text("12\r\nabc\r\n")
    paths = [samples / "BEARINGS.DAT", missing, bad, samples / "CENSORED.DAT"]
    assert velmora.analyze(paths, "all") == analyze_records(*paths, "--dist=all")
    assert velmora.analyze_csv(paths, xo="search") == run_analyze(*paths, "--xo=search", "--format=csv")
    assert velmora.analyze(str(samples / "FIVE.DAT"), "normal") == analyze_records(samples / "FIVE.DAT",
                                                                                      "--dist=normal")
    with pytest.raises(OSError, match="GONE.DAT"):
        velmora.analyze([missing], errors="raise")
    with pytest.raises(ValueError, match="abc"):
        velmora.analyze([bad], errors="raise")


def test_plot_svg_is_the_batch_page(samples, tmp_path):
    path = samples / "CENSORED.DAT"
    run_analyze(path, "--plots=" + str(tmp_path))
    page = (tmp_path / "CENSORED-weibull-probability-page.svg").read_text()
    svg = velmora.fit(velmora.read_data(path), name=str(path)).plot_svg()
    assert svg.lstrip().startswith("<?xml") or svg.lstrip().startswith("<svg")
    assert svg == page
    # Any name titles the page, however long (the files are not named for it).
    assert "<svg" in velmora.fit(velmora.read_data(path), name="N" * 300).plot_svg()


def test_repr_html_is_a_table_of_the_fit(samples):
    fitted = velmora.fit(velmora.read_data(samples / "BEARINGS.DAT"))
    page = fitted._repr_html_()
    # The table, then the probability paper.
    assert page.startswith("<table") and "</table><svg" in page and page.rstrip().endswith("</svg>")
    assert f"{fitted.parameters['shape']:.6g}" in page and "MAXLLHD" in page and "x.05" in page


# --- read_data --------------------------------------------------------------------------------


def test_read_data_gives_the_files_values_in_order(samples, tmp_path):
    assert velmora.read_data(samples / "CENSORED.DAT").tolist() == [10, -15, 20, 30]
    assert velmora.read_data(samples / "BEARINGS.DAT")[:3].tolist() == [17.88, 28.92, 33.0]
    csv = tmp_path / "parts.csv"
    csv.write_text("value,state,count\n17.88,F\n28.92,F\n33.0,S,2\n41.52,F\n")
    assert velmora.read_data(csv).tolist() == [17.88, 28.92, -33.0, -33.0, 41.52]


def test_read_data_errors(tmp_path):
    with pytest.raises(OSError, match="NONE.DAT"):
        velmora.read_data(tmp_path / "NONE.DAT")
    bad = tmp_path / "BAD.DAT"
    bad.write_text("1\r\n2\r\nx7\r\n")
    with pytest.raises(ValueError, match=r"line 3.*x7.*not a number"):
        velmora.read_data(bad)
    big = write_data(tmp_path / "BIG.DAT", range(1, 8002))
    with pytest.raises(ValueError, match="more than 8000"):
        velmora.read_data(big)


# --- the fitted distribution's functions ------------------------------------------------------


def frozen(fitted):
    p = fitted.parameters
    if fitted.distribution == "Weibull":
        return scipy.stats.weibull_min(p["shape"], loc=p["xo"], scale=p["scale"] - p["xo"])
    if fitted.distribution == "Lognormal":
        return scipy.stats.lognorm(p["lnSigma"], loc=p["xo"], scale=math.exp(p["lnMean"]))
    return scipy.stats.norm(p["xmean"], p["sigx"])


@pytest.mark.parametrize("dist,xo", [("weibull", None), ("weibull", "search"), ("lognormal", "search"),
                                     ("normal", None)])
def test_functions_agree_with_scipy(samples, dist, xo):
    fitted = velmora.fit(velmora.read_data(samples / "BEARINGS.DAT"), dist, xo=xo)
    reference = frozen(fitted)
    t = np.array([[5.0, 20.0, 50.0], [80.0, 150.0, 400.0]])
    p = np.array([1e-15, 1e-6, 0.01, 0.1, 0.5, 0.9, 0.999])  # both far tails and the centre
    np.testing.assert_allclose(fitted.cdf(t), reference.cdf(t), rtol=1e-12, atol=1e-300)
    np.testing.assert_allclose(fitted.reliability(t), reference.sf(t), rtol=1e-10, atol=1e-300)
    np.testing.assert_allclose(fitted.quantile(p), reference.ppf(p), rtol=1e-12)
    np.testing.assert_allclose(fitted.life(p * 100), reference.ppf(p), rtol=1e-12)
    assert fitted.cdf(t).shape == t.shape
    assert isinstance(fitted.cdf(50.0), float)
    assert fitted.cdf(50.0) + fitted.reliability(50.0) == pytest.approx(1.0, abs=1e-15)
    assert math.isnan(fitted.quantile(1.5)) and math.isnan(fitted.cdf(math.nan))
    assert fitted.quantile(1.0) == math.inf


def test_functions_below_the_location():
    fitted = velmora.fit([20.0, 25.0, 31.0, 40.0, 52.0], "weibull", xo=10)
    assert fitted.parameters["xo"] == 10
    assert fitted.cdf([5.0, 10.0]).tolist() == [0.0, 0.0]
    assert fitted.reliability(10.0) == 1.0
    assert fitted.quantile(0.0) == 10.0


# --- bad input --------------------------------------------------------------------------------

BAD_INPUT = [
    # (call, exception, words the message holds)
    (lambda: velmora.fit([1.0, math.nan, 3.0]), ValueError, r"values\[1\].*finite"),
    (lambda: velmora.fit(np.array([1.0, 2.0, -math.inf])), ValueError, r"values\[2\].*finite"),
    (lambda: velmora.fit([3.0, 0.0, 4.0]), ValueError, r"values\[1\] is 0"),
    (lambda: velmora.fit([]), ValueError, "values is empty"),
    (lambda: velmora.fit(np.zeros((2, 3)) + 1), ValueError, "values must be one-dimensional"),
    (lambda: velmora.fit([1.0, 1e39]), ValueError, r"values\[1\].*single"),
    (lambda: velmora.fit([1.0, 1e-40]), ValueError, r"values\[1\].*single"),
    (lambda: velmora.fit(["a", "b"]), TypeError, "values must hold numbers"),
    (lambda: velmora.fit("1,2,3"), TypeError, "values must be a sequence"),
    (lambda: velmora.fit([True, False]), TypeError, "values must hold numbers"),
    (lambda: velmora.fit(failures=[4.0, -2.0, 7.0]), ValueError, r"failures\[1\].*positive"),
    (lambda: velmora.fit(failures=[4.0], right_censored=[-2.0]), ValueError, r"right_censored\[0\]"),
    (lambda: velmora.fit(failures=[]), ValueError, "failures is empty"),
    (lambda: velmora.fit([1.0, 2.0], failures=[1.0]), TypeError, "not both"),
    (lambda: velmora.fit(), TypeError, "no sample"),
    (lambda: velmora.fit([1.0, 2.0], tolerance=2), TypeError, "tolerance"),
    (lambda: velmora.fit([1.0, 2.0], life=100), ValueError, "life"),
    (lambda: velmora.fit([1.0, 2.0], bounds="wald"), ValueError, "bounds"),
    (lambda: velmora.fit([1.0, 2.0], "cauchy"), ValueError, "dist must be one of"),
    (lambda: velmora.fit([1.0, 2.0], "all"), ValueError, "dist must be one of"),
    (lambda: velmora.fit([1.0, 2.0], confidence=100), ValueError, "confidence must be .* 50 to 99"),
    (lambda: velmora.fit([1.0, 2.0], confidence="75"), TypeError, "confidence"),
    (lambda: velmora.fit([1.0, 2.0], confidence=0.955), ValueError, "not a whole percentage"),
    (lambda: velmora.fit([1.0, 2.0], confidence=0.4), ValueError, "fraction from 0.5 to 0.99"),
    (lambda: velmora.fit([1.0, 2.0], percentile=0), ValueError, "percentile must be .* 1 to 99"),
    (lambda: velmora.fit([1.0, 2.0], xo="near"), ValueError, "xo must be"),
    (lambda: velmora.fit([1.0, 2.0], xo=math.nan), ValueError, "xo must be a finite"),
    (lambda: velmora.fit([1.0, 2.0], name=3), TypeError, "name"),
    (lambda: velmora.fit(np.ones(2**24 + 1)), ValueError, "more than 16777216"),
    (lambda: velmora.fit([-1.0, -2.0, -3.0]), ValueError, "no failure"),
    (lambda: velmora.fit_all([-1.0, -2.0]), ValueError, "no failure"),
    (lambda: velmora.fit_many([[1.0, 2.0], [3.0, math.nan]]), ValueError, r"samples\[1\]\[1\].*finite"),
    (lambda: velmora.fit_many([[1.0, 2.0], [0.0, 3.0]]), ValueError, r"samples\[1\]\[0\] is 0"),
    (lambda: velmora.fit_many([[1.0, 2.0], []]), ValueError, r"samples\[1\] is empty"),
    (lambda: velmora.fit_many([[1.0, 2.0], [[3.0]]]), ValueError, r"samples\[1\] must be one-dimensional"),
    (lambda: velmora.fit_many([[1.0, 2.0]], names=["a", "b"]), ValueError, "names must hold one"),
    (lambda: velmora.fit_many([[1.0, 2.0], [True, False]]), TypeError, r"samples\[1\] must hold numbers"),
    (lambda: velmora.fit_many([[1.0, 2.0], ["3.0"]]), TypeError, r"samples\[1\] must hold numbers"),
    (lambda: velmora.fit_many([[1.0, 2.0]], "all"), ValueError, "dist must be one of"),
    (lambda: velmora.fit_many([5.0]), TypeError, r"samples\[0\] must be a sequence of numbers, not float"),
    (lambda: velmora.fit_many([[1.0, 2.0], 3]), TypeError, r"samples\[1\] must be a sequence of numbers, not int"),
    (lambda: velmora.fit(5.0), TypeError, "values must be a sequence of numbers, not float"),
    (lambda: velmora.analyze(3), TypeError, "paths"),
    (lambda: velmora.analyze([], errors="ignore"), ValueError, "errors must be"),
]


@pytest.mark.parametrize("call,exception,words", BAD_INPUT, ids=[c[2] for c in BAD_INPUT])
def test_bad_input_names_the_argument(call, exception, words):
    with pytest.raises(exception, match=words):
        call()


# --- threads ----------------------------------------------------------------------------------


def fleet(count, seed=22):
    rng = np.random.default_rng(seed)
    samples = []
    for _ in range(count):
        n = int(rng.integers(2, 60))
        values = np.round(scipy.stats.weibull_min.rvs(1.8, scale=100, size=n, random_state=rng), 3) + 0.001
        values[rng.random(n) < 0.3] *= -1
        samples.append(values)
    return samples


def test_fits_in_threads_equal_the_fits_in_turn():
    samples = fleet(64)
    in_turn = [velmora.fit(v, xo="search").to_dict() for v in samples if (v > 0).sum() >= 2]
    with concurrent.futures.ThreadPoolExecutor(max_workers=8) as pool:
        in_threads = list(pool.map(lambda v: velmora.fit(v, xo="search").to_dict(),
                                   [v for v in samples if (v > 0).sum() >= 2]))
        chunks = [samples[i:i + 10] for i in range(0, len(samples), 10)]
        many = [f for part in pool.map(lambda c: velmora.fit_many(c, xo="search"), chunks) for f in part]
    assert in_threads == in_turn
    assert [f.to_dict() for f in many if f.error is None] == in_turn


# Twenty values near 1000 with 0.3 % spread: too close together for the
# screens' single-precision sums, while the exact fit in double stands (its
# mean and standard deviation of ln x by hand: 6.90758, 0.00279032 with
# divisor n).
TIGHT = [995.119, 995.474, 996.003, 997.079, 997.206, 998.686, 998.900, 999.215, 999.223, 999.284,
         999.871, 999.907, 1000.284, 1000.473, 1001.764, 1002.188, 1002.977, 1003.381, 1003.750, 1005.699]


@pytest.mark.parametrize("keywords", [{}, {"xo": 0}, {"life": 10}], ids=["exact-alone", "whole", "with-life"])
def test_an_exact_fit_stands_where_the_screens_stop(keywords):
    f = velmora.fit(TIGHT, "lognormal", **keywords)
    logs = np.log(TIGHT)
    assert f.parameters["lnMean"] == pytest.approx(logs.mean(), rel=1e-12)
    assert f.parameters["lnSigma"] == pytest.approx(logs.std(), rel=1e-8)
    assert f.error == "The failures lie too close together for a straight-line fit."
    assert f.graph is None and f.maxllhd is None
    assert f.to_dict()["error"] == f.error and f.to_dict()["mle"]["parameters"]
    [many] = velmora.fit_many([TIGHT], "lognormal", **keywords)
    assert many.parameters == f.parameters and many.to_dict() == f.to_dict()


def test_the_exact_fit_alone_is_the_whole_analysiss():
    # The exact fit comes at once and the record on demand, unless the
    # location is typed (xo=0 is location 0 too): both give the same fit.
    for values in fleet(12, seed=3):
        if (values > 0).sum() < 2:
            continue
        for dist in ("weibull", "normal", "lognormal"):
            alone, whole = velmora.fit(values, dist), velmora.fit(values, dist, xo=0)
            assert alone._raw[1] is None and whole._raw[1] is not None
            assert (alone.parameters, alone.log_likelihood, alone.aic, alone.converged) == (
                whole.parameters, whole.log_likelihood, whole.aic, whole.converged)
            assert alone.maxllhd == whole.maxllhd and alone.percentile == whole.percentile
    # The record comes from the values as they were given, whatever becomes
    # of the caller's array.
    values = np.array([31.5, 12.25, 77.0, -45.5, 60.125])
    expected = velmora.fit(values).to_dict()
    alone, [many] = velmora.fit(values), velmora.fit_many([values])
    values[:] = [1.0, 2.0, 3.0, 4.0, 5.0]
    assert alone.to_dict() == many.to_dict() == expected


def test_fit_many_is_fit_of_each_sample():
    # Whole numbers and a strided view are taken as their doubles; a sample
    # beyond the screens' 8000 values has the exact fit alone.
    samples = fleet(40, seed=7) + [[-3.0, -4.0], [5.0, 6.0, 7.5], np.array([5, 6, 8, -9, 12]),
                                   np.arange(30.0, 50.0)[::3], np.arange(1.0, 8002.0)]
    names = [f"unit{k}" for k in range(len(samples))]
    fits = velmora.fit_many(samples, "lognormal", confidence=90, percentile=10, names=names)
    assert len(fits) == len(samples)
    for values, name, many in zip(samples, names, fits):
        try:
            one = velmora.fit(values, "lognormal", confidence=90, percentile=10, name=name)
        except ValueError as refused:
            # No exact fit: fit raises what the Fit of fit_many says.
            assert many.error == str(refused)
            assert many.to_dict()["error"] == many.error
            continue
        assert many.to_dict() == one.to_dict() and many.parameters == one.parameters
        assert many.life(10) == one.life(10)
    assert fits[-5].error and "no failure" in fits[-5].error
    assert not fits[-1].error and fits[-1].to_dict()["graph"] is None
    assert "take at most 8000 values" in fits[-1].to_dict()["note"]
    assert velmora.fit_many([]) == []


# --- stubs and docstrings ---------------------------------------------------------------------


def stub_functions():
    tree = ast.parse(STUBS.read_text())
    functions = {n.name: n for n in tree.body if isinstance(n, ast.FunctionDef)}
    [fit_class] = [n for n in tree.body if isinstance(n, ast.ClassDef) and n.name == "Fit"]
    methods = {n.name for n in fit_class.body if isinstance(n, ast.FunctionDef)}
    return functions, methods


def test_stubs_match_the_module():
    functions, methods = stub_functions()
    assert set(functions) | {"Fit", "DISTRIBUTIONS"} == set(velmora.__all__)
    for name, node in functions.items():
        stubbed = [a.arg for a in node.args.args + node.args.kwonlyargs]
        assert stubbed == list(inspect.signature(getattr(velmora, name)).parameters), name
    public = {n for n in dir(velmora.Fit) if not n.startswith("_") and callable(getattr(velmora.Fit, n))}
    assert public | {"_repr_html_"} == methods


def test_docstrings_explain_every_argument():
    for function in (velmora.fit, velmora.analyze):
        for name in inspect.signature(function).parameters:
            assert f"{name}:" in function.__doc__ or f"{name}," in function.__doc__, (function.__name__, name)
    for method in ("cdf", "reliability", "quantile", "life", "to_dict", "plot_svg"):
        assert getattr(velmora.Fit, method).__doc__


# --- inspection data ------------------------------------------------------------------------

TURBINE_INTERVALS = [(6.12, 19.92), (19.92, 29.64), (29.64, 35.40), (35.40, 39.72), (39.72, 45.24),
                     (45.24, 52.32), (52.32, 63.48)]
TURBINE_COUNTS = [16, 12, 18, 18, 2, 6, 17]


def test_inspection_data_gives_nelsons_turbine_wheels():
    # Nelson's turbine-wheel cracking: Weibull ML scale 71.690, shape 1.4854,
    # log-likelihood -309.668 (published).
    fitted = velmora.fit(left_censored=[6.12] * 5, intervals=TURBINE_INTERVALS, counts=TURBINE_COUNTS,
                         right_censored=[63.48] * 73)
    assert fitted.parameters["scale"] == pytest.approx(71.690, abs=5e-4)
    assert fitted.parameters["shape"] == pytest.approx(1.4854, abs=5e-5)
    assert fitted.log_likelihood == pytest.approx(-309.668, abs=5e-4)
    assert fitted.graph is None and fitted.maxllhd is None and fitted.percentile is None


def test_inspection_data_is_the_record_of_its_csv_file(tmp_path):
    path = tmp_path / "cracks.csv"
    path.write_text("start,end,count\n,6.12,5\n" + "".join(f"{a},{b},{c}\n" for (a, b), c in
                                                          zip(TURBINE_INTERVALS, TURBINE_COUNTS)))
    [expected] = analyze_records(path, "--life=10")
    fitted = velmora.fit(intervals=[(0, 6.12)] + TURBINE_INTERVALS, counts=[5] + TURBINE_COUNTS,
                         life=10, name=str(path))
    assert fitted.to_dict() == expected


@pytest.mark.parametrize("keywords,message", [
    ({"intervals": [(5, 3)]}, "intervals"),
    ({"intervals": [(1, 2)], "counts": [0]}, "counts"),
    ({"intervals": [(1, 2)], "counts": [1, 2]}, "counts"),
    ({"left_censored": [-1.0]}, "left_censored"),
])
def test_bad_inspection_data_names_the_argument(keywords, message):
    with pytest.raises(ValueError, match=message):
        velmora.fit(**keywords)


def test_exponential_is_the_weibull_of_shape_one(samples):
    # The Exponential ML mean of complete data is their average; its record is the command's.
    values = [17.88, 28.92, 33.0, 41.52, 42.12]
    fitted = velmora.fit(values, "exponential")
    assert fitted.parameters["mean"] == pytest.approx(sum(values) / 5, rel=1e-9)
    assert fitted.cdf(30.0) == pytest.approx(1 - math.exp(-30.0 / (sum(values) / 5)), rel=1e-12)
    path = samples / "FIVE.DAT"
    [expected] = analyze_records(path, "--dist=exponential")
    assert velmora.fit(velmora.read_data(path), "exponential", name=str(path)).to_dict() == expected


def test_inspection_counts_are_any_whole_number_to_a_million(tmp_path):
    # Counts above 99999 (whose shortest digits are "1e+05") are the counts
    # of a CSV file holding them in whole digits, and scaling every count
    # by 10000 leaves the maximum where it was, the log-likelihood 10000
    # times as large.
    counts = [c * 10000 for c in [5] + TURBINE_COUNTS]
    path = tmp_path / "many.csv"
    path.write_text("start,end,count\n,6.12,50000\n" + "".join(f"{a},{b},{c}\n" for (a, b), c in
                                                              zip(TURBINE_INTERVALS, counts[1:])))
    [expected] = analyze_records(path)
    fitted = velmora.fit(intervals=[(0, 6.12)] + TURBINE_INTERVALS, counts=counts, name=str(path))
    assert fitted.to_dict() == expected
    once = velmora.fit(intervals=[(0, 6.12)] + TURBINE_INTERVALS, counts=[5] + TURBINE_COUNTS)
    assert fitted.parameters["shape"] == pytest.approx(once.parameters["shape"], rel=1e-7)
    assert fitted.parameters["scale"] == pytest.approx(once.parameters["scale"], rel=1e-7)
    assert fitted.log_likelihood == pytest.approx(10000 * once.log_likelihood, rel=1e-9)


# Rows the start,end,count reader refuses: as CSV text and as the compiled
# part's (lower, upper, count), an empty start 0 and an empty end infinite.
BAD_ROWS = [
    ("-1,5,1", (-1.0, 5.0, 1.0)),
    ("2,-5,1", (2.0, -5.0, 1.0)),
    ("5,3,1", (5.0, 3.0, 1.0)),
    ("5,1,1", (5.0, 1.0, 1.0)),
    ("1,2,0", (1.0, 2.0, 0.0)),
    ("1,2,1000001", (1.0, 2.0, 1000001.0)),
    (",,1", (0.0, math.inf, 1.0)),
    (",0,1", (0.0, 0.0, 1.0)),
    ("5,,1", (5.0, math.inf, 1.0)),
]


@pytest.mark.parametrize("text,row", BAD_ROWS, ids=[r[0] for r in BAD_ROWS])
def test_bad_interval_rows_are_refused_as_the_csv_reader_refuses_them(tmp_path, text, row):
    # After a good row, so that the message names the file's third row.
    path = tmp_path / "rows.csv"
    good = "" if text == "5,,1" else "7,9,1\n"  # a unit still running alone has no failure information
    path.write_text("start,end,count\n" + good + text + "\n")
    [expected] = analyze_records(path)
    rows = ([(7.0, 9.0, 1.0)] if good else []) + [row]
    lower, upper, counts = (np.array(c) for c in zip(*rows))
    options = {"xo": "", "confidence": 75, "percentile": 5, "bounds": None, "sides": None, "shape": None,
               "life": [], "at": []}
    [raw] = _velmora.fit_intervals(lower, upper, counts, str(path), "weibull", options)
    assert expected["error"] and raw[2] == expected["error"]
    with pytest.raises(ValueError, match="rows.csv"):
        raw[1].raise_error()


# --- every distribution of the table ----------------------------------------------------------

# The bearing sample with its last seven units suspended.
BEARING_FAILURES = [17.88, 28.92, 33.00, 41.52, 42.12, 45.60, 48.48, 51.84, 51.96, 54.12, 55.56, 67.80, 68.64,
                    68.64, 68.88, 84.12]
BEARING_SUSPENDED = [93.12, 98.64, 105.12, 105.84, 127.92, 128.04, 173.40]
BEARING_VALUES = BEARING_FAILURES + [-v for v in BEARING_SUSPENDED]

# (dist, the fit's parameters from R's, R's log-likelihood, scipy's distribution of the
# parameters). R: survreg(Surv(t, s) ~ 1, dist=...) gives mu (its intercept) and sigma (its
# scale), "extreme" the smallest extreme value; fitdistrplus::fitdistcens gives the gamma's
# shape and rate.
FAMILY_CASES = [
    ("weibull", {"xo": 0, "shape": 1 / 0.6393114726, "scale": math.exp(4.578383251)}, -88.35616338,
     lambda p: scipy.stats.weibull_min(p["shape"], scale=p["scale"])),
    ("normal", {"xmean": 81.21675345, "sigx": 49.77974864}, -92.09418149,
     lambda p: scipy.stats.norm(p["xmean"], p["sigx"])),
    ("lognormal", {"xo": 0, "lnMean": 4.280039845, "lnSigma": 0.7073536249}, -86.01245926,
     lambda p: scipy.stats.lognorm(p["lnSigma"], scale=math.exp(p["lnMean"]))),
    ("exponential", {"xo": 0, "mean": math.exp(4.64268271)}, -90.28292336,
     lambda p: scipy.stats.expon(scale=p["mean"])),
    ("loglogistic", {"xo": 0, "scale": math.exp(4.234741334), "shape": 1 / 0.4134038092}, -86.09767407,
     lambda p: scipy.stats.fisk(p["shape"], scale=p["scale"])),
    ("logistic", {"mu": 74.1493539, "sigma": 28.4463362}, -91.96176928,
     lambda p: scipy.stats.logistic(p["mu"], p["sigma"])),
    ("gumbel", {"mu": 106.9129644, "sigma": 53.43122598}, -96.1526821,
     lambda p: scipy.stats.gumbel_l(p["mu"], p["sigma"])),
    ("gamma", {"xo": 0, "shape": 2.450628846, "scale": 1 / 0.02817183819}, -87.43008563,
     lambda p: scipy.stats.gamma(p["shape"], scale=p["scale"])),
]


def test_distributions_are_the_programs_table(samples):
    # The names --dist takes, in the order of --dist=all's records.
    records = analyze_records(samples / "FIVE.DAT", "--dist=all")
    assert velmora.DISTRIBUTIONS == tuple(r["distribution"].lower() for r in records)
    assert [c[0] for c in FAMILY_CASES] == list(velmora.DISTRIBUTIONS)


@pytest.mark.parametrize("dist,expected,loglik,reference", FAMILY_CASES, ids=[c[0] for c in FAMILY_CASES])
def test_every_distribution_against_r_and_scipy(dist, expected, loglik, reference):
    fitted = velmora.fit(BEARING_VALUES, dist)
    assert list(fitted.parameters) == list(expected)
    assert fitted.parameters == pytest.approx(expected, rel=2e-6)
    assert fitted.log_likelihood == pytest.approx(loglik, abs=1e-7)
    # The record's parameters by the same names, exactly.
    record = fitted.to_dict()["mle"]
    assert {k: v for k, v in fitted.parameters.items() if k != "xo"} == {
        k: e["estimate"] for k, e in record["parameters"].items()}
    assert fitted.aicc == record["fit"]["aicc"]
    # The functions of t against scipy at the fit's own parameters.
    frozen_fit = reference(fitted.parameters)
    t = np.array([[5.0, 30.0, 60.0], [90.0, 150.0, 400.0]])
    p = np.array([1e-6, 0.01, 0.1, 0.5, 0.9, 0.999])
    np.testing.assert_allclose(fitted.cdf(t), frozen_fit.cdf(t), rtol=1e-10, atol=1e-300)
    np.testing.assert_allclose(fitted.reliability(t), frozen_fit.sf(t), rtol=1e-10, atol=1e-300)
    np.testing.assert_allclose(fitted.quantile(p), frozen_fit.ppf(p), rtol=1e-10)
    np.testing.assert_allclose(fitted.life(10), frozen_fit.ppf(0.1), rtol=1e-10)
    assert fitted.quantile(1.0) == math.inf and math.isnan(fitted.quantile(-0.5))
    assert fitted.quantile(0.0) == (0.0 if "xo" in expected else -math.inf)
    assert fitted.cdf(math.inf) == 1.0 and fitted.reliability(-math.inf) == 1.0
    # The names of the repr and the notebook's table are the row's.
    for name in expected:
        assert f"{name}=" in repr(fitted) and f"MLE {name}" in fitted._repr_html_()


def old_functions(fitted):
    """The closed forms the module's three distributions of old computed (erfc for the normal
    tails, expm1 and log1p for the Weibull's), as (cdf, survival, quantile) of one value."""
    p = fitted.parameters
    xo = p.get("xo", 0.0)
    if fitted.distribution == "Weibull":
        mu, sigma = math.log(p["scale"] - xo), 1 / p["shape"]
        z = lambda t: (math.log(t - xo) - mu) / sigma
        return (lambda t: -math.expm1(-math.exp(z(t))), lambda t: math.exp(-math.exp(z(t))),
                lambda q: xo + math.exp(mu + sigma * math.log(-math.log1p(-q))))
    log = fitted.distribution == "Lognormal"
    mu, sigma = (p["lnMean"], p["lnSigma"]) if log else (p["xmean"], p["sigx"])
    z = (lambda t: (math.log(t - xo) - mu) / sigma) if log else (lambda t: (t - mu) / sigma)
    y = lambda q: mu + sigma * scipy.stats.norm.ppf(q)
    return (lambda t: 0.5 * math.erfc(-z(t) / math.sqrt(2)), lambda t: 0.5 * math.erfc(z(t) / math.sqrt(2)),
            (lambda q: xo + math.exp(y(q))) if log else y)


@pytest.mark.parametrize("dist,xo", [("weibull", None), ("weibull", "search"), ("lognormal", None),
                                     ("lognormal", "search"), ("normal", None)])
def test_the_table_keeps_the_values_of_the_former_functions(samples, dist, xo):
    fitted = velmora.fit(velmora.read_data(samples / "BEARINGS.DAT"), dist, xo=xo)
    cdf, survival, quantile = old_functions(fitted)
    # Both far tails: a survival of 1e-200 keeps its digits.
    times = [16.0, 20.0, 50.0, 80.0, 150.0, 400.0, 2000.0] if dist != "normal" else [-400.0, 0.0, 50.0, 300.0, 600.0]
    for t in times:
        assert fitted.cdf(t) == pytest.approx(cdf(t), rel=1e-12, abs=1e-300), t
        assert fitted.reliability(t) == pytest.approx(survival(t), rel=1e-12, abs=1e-300), t
    for q in [1e-15, 1e-6, 0.01, 0.5, 0.9, 0.999999]:
        assert fitted.quantile(q) == pytest.approx(quantile(q), rel=1e-12), q


def test_exponential_above_a_location():
    # Complete data above xo: the mean life above it is the mean of t - xo, reported with xo
    # added, and F(t) = 1 - exp(-(t - xo) / theta).
    values, xo = [10.0, 20.0, 30.0, 40.0, 50.0], 5.0
    fitted = velmora.fit(values, "exponential", xo=xo)
    theta = sum(t - xo for t in values) / len(values)
    assert fitted.parameters == pytest.approx({"xo": xo, "mean": xo + theta}, rel=1e-12)
    for t in [6.0, 20.0, 100.0]:
        assert fitted.cdf(t) == pytest.approx(-math.expm1(-(t - xo) / theta), rel=1e-12)
        assert fitted.reliability(t) == pytest.approx(math.exp(-(t - xo) / theta), rel=1e-12)
    assert fitted.quantile(0.5) == pytest.approx(xo + theta * math.log(2), rel=1e-12)


TABLE_RECORD_CASES = [("BEARINGS.DAT", "loglogistic", {}), ("CENSORED.DAT", "logistic", {}),
                      ("FIVE.DAT", "gumbel", {"life": 10, "at": 30}), ("BEARINGS.DAT", "gamma", {"xo": 10}),
                      ("MIXED.DAT", "gamma", {"bounds": "lr"})]


def command_options(dist, keywords):
    names = {"life": "--life", "at": "--at", "xo": "--xo", "bounds": "--bounds"}
    return [f"--dist={dist}"] + [f"{names[k]}={v}" for k, v in keywords.items()]


@pytest.mark.parametrize("file,dist,keywords", TABLE_RECORD_CASES, ids=[f"{c[0]}-{c[1]}" for c in TABLE_RECORD_CASES])
def test_every_distribution_gives_the_commands_record(samples, file, dist, keywords):
    path = samples / file
    [expected] = analyze_records(path, *command_options(dist, keywords))
    values = velmora.read_data(path)
    fitted = velmora.fit(values, dist, name=str(path), **keywords)
    assert fitted.to_dict() == expected
    assert velmora.analyze(path, dist, **keywords) == [expected]
    [many] = velmora.fit_many([values], dist, names=[str(path)], **keywords)
    assert many.to_dict() == expected and many.parameters == fitted.parameters
    assert fitted.graph is None and fitted.maxllhd is None and fitted.nonparametric is None


def aicc_table(text):
    """The distributions of the text's table of exact fits by AICc, in its order."""
    lines = text.splitlines()
    start = lines.index("Exact maximum-likelihood fits by AICc:") + 2
    rows = []
    for line in lines[start:]:
        if not line.startswith("  ") or not line.strip():
            break
        rows.append(line.split()[0])
    return rows


@pytest.mark.parametrize("file", ["FIVE.DAT", "BEARINGS.DAT"])
def test_fit_all_is_the_aicc_table(samples, file):
    # FIVE.DAT: the Exponential's one parameter ranks it first by AICc, last by AIC.
    path = samples / file
    order = aicc_table(run_analyze(path, "--dist=all"))
    assert len(order) == len(velmora.DISTRIBUTIONS)
    fits = velmora.fit_all(velmora.read_data(path), name=str(path))
    assert [f.distribution for f in fits] == order
    assert [f.aicc for f in fits] == sorted(f.aicc for f in fits)


def test_inspection_data_under_every_distribution(tmp_path):
    path = tmp_path / "cracks.csv"
    # The rows fit's keywords make, in their order (right censored, left censored, intervals),
    # so that the likelihood sums the same terms in the same order.
    path.write_text("start,end,count\n" + "63.48,,1\n" * 73 + ",6.12,1\n" * 5 +
                    "".join(f"{a},{b},{c}\n" for (a, b), c in zip(TURBINE_INTERVALS, TURBINE_COUNTS)))
    expected = analyze_records(path, "--dist=all")
    for dist, record in zip(velmora.DISTRIBUTIONS, expected):
        fitted = velmora.fit(left_censored=[6.12] * 5, intervals=TURBINE_INTERVALS, counts=TURBINE_COUNTS,
                             right_censored=[63.48] * 73, dist=dist, name=str(path))
        assert fitted.to_dict() == record, dist
        assert fitted.nonparametric == record["nonparametric"]


def test_inspection_datas_nonparametric_estimate():
    # One inspection schedule for every unit: Turnbull's estimate is the fraction found failed
    # by each inspection, 167 units in all.
    fitted = velmora.fit(left_censored=[6.12] * 5, intervals=TURBINE_INTERVALS, counts=TURBINE_COUNTS,
                         right_censored=[63.48] * 73)
    estimate = fitted.nonparametric
    assert estimate["converged"] is True and estimate["steps"] == 9
    rights = [6.12] + [b for _, b in TURBINE_INTERVALS] + [None]
    lefts = [None, 6.12] + [b for _, b in TURBINE_INTERVALS]
    assert [(s["left"], s["right"]) for s in estimate["estimate"]] == list(zip(lefts, rights))
    fractions = np.cumsum([5] + TURBINE_COUNTS + [73]) / 167
    np.testing.assert_allclose([s["F"] for s in estimate["estimate"]], fractions, rtol=1e-9)
    assert fitted.to_dict()["nonparametric"] == estimate
    assert velmora.fit(BEARING_VALUES).nonparametric is None
    assert "nonparametric" not in velmora.fit(BEARING_VALUES).to_dict()


def test_plot_svg_of_inspection_data_is_the_batch_page(tmp_path):
    path = tmp_path / "cracks.csv"
    path.write_text("start,end,count\n,6.12,5\n" + "".join(f"{a},{b},{c}\n" for (a, b), c in
                                                          zip(TURBINE_INTERVALS, TURBINE_COUNTS)) + "63.48,,73\n")
    run_analyze(path, "--dist=lognormal", "--plots=" + str(tmp_path))
    page = (tmp_path / "cracks-lognormal-probability-page.svg").read_text()
    fitted = velmora.fit(left_censored=[6.12] * 5, intervals=TURBINE_INTERVALS, counts=TURBINE_COUNTS,
                         right_censored=[63.48] * 73, dist="lognormal", name=str(path))
    assert fitted.plot_svg() == page


@pytest.mark.parametrize("dist", [d for d in velmora.DISTRIBUTIONS if d not in ("weibull", "normal", "lognormal")])
def test_distributions_without_screens_have_no_plots(dist):
    with pytest.raises(ValueError, match="no plots"):
        velmora.fit(BEARING_VALUES, dist).plot_svg()
    with pytest.raises(ValueError, match="no plots"):
        velmora.fit(intervals=TURBINE_INTERVALS, counts=TURBINE_COUNTS, dist=dist).plot_svg()


def test_stubs_name_every_distribution():
    tree = ast.parse(STUBS.read_text())
    [alias] = [n for n in tree.body if isinstance(n, ast.Assign) and n.targets[0].id == "_Distribution"]
    assert tuple(ast.literal_eval(e) for e in alias.value.slice.elts) == velmora.DISTRIBUTIONS
    [fit_class] = [n for n in tree.body if isinstance(n, ast.ClassDef) and n.name == "Fit"]
    [distribution] = [n for n in fit_class.body if isinstance(n, ast.AnnAssign) and n.target.id == "distribution"]
    displayed = tuple(ast.literal_eval(e) for e in distribution.annotation.slice.elts)
    assert displayed == tuple(r.display for r in velmora._FAMILIES)
