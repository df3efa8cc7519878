"""Reliability analysis of life and strength data: the engine of ``velmora analyze``.

A sample is a sequence of values at which units failed; units that were
suspended (taken off test, still running) are given as negative values, as in
a data file, or through the keywords ``failures=`` and ``right_censored=``.

>>> import velmora
>>> f = velmora.fit([17.88, 28.92, 33.0, -41.52, 42.12, 45.6], dist="weibull")
>>> f.parameters            # the exact maximum-likelihood fit, by the program's names
>>> f.life(10)              # the B10 life
>>> velmora.fit_all([17.88, 28.92, 33.0, -41.52, 42.12, 45.6])   # every distribution, best AICc first
>>> f.to_dict()             # the JSON record of `velmora analyze --format=json`

Functions: ``fit``, ``fit_all``, ``fit_many``, ``fit_frame``, ``fit_group``, ``analyze``, ``analyze_csv``,
``read_data``; ``python3 -m velmora.fleet`` analyses a fleet of files on Dask workers.
Bad data and options raise ``ValueError`` (or ``TypeError`` for an argument of
the wrong type) naming the argument; files that cannot be read raise
``OSError``. ``fit_many`` fits on every core by itself (C++ threads, the GIL
given up once); ``fit`` gives the GIL up for samples of 500 values or more, so
that a thread pool over such fits uses the cores, and keeps it for shorter
ones, whose fits take less than a pool's hand-over of the GIL.
"""

from __future__ import annotations

import html
import itertools
import math
import numbers
import os

import numpy as np

import _velmora
from velmora import plots as _plots

__all__ = ["Fit", "fit", "fit_all", "fit_many", "analyze", "analyze_csv", "read_data", "DISTRIBUTIONS"]

#: The program's version: the number ``velmora --version`` prints.
__version__ = _velmora.version()


class _Family:
    """A row of the program's distribution table: its dist= name, its records' name, its
    parameters' names in order, whether its times lie above a location xo, and whether it
    has the screens (GRAPH, MAXLLHD, the percentile and the plots)."""

    __slots__ = ("option", "display", "parameters", "located", "screens")

    def __init__(self, option, display, parameters, located, screens):
        self.option, self.display, self.parameters = option, display, tuple(parameters)
        self.located, self.screens = located, screens

    @property
    def names(self):
        """The names of a Fit's parameters: xo first where the times lie above it."""
        return (("xo",) if self.located else ()) + self.parameters


_FAMILIES = [_Family(*row) for row in _velmora.distributions()]
_BY_OPTION = {f.option: f for f in _FAMILIES}
_BY_DISPLAY = {f.display: f for f in _FAMILIES}

#: The distributions ``fit`` takes, as ``dist=``: the option names of the
#: program's distribution table, in its order.
DISTRIBUTIONS = tuple(f.option for f in _FAMILIES)

_CONFIDENCE_RANGE = (50, 99)
_PERCENTILE_RANGE = (1, 99)
# The loaders read values in single precision: beyond its range a value
# cannot be held, below its smallest normal number it loses its digits.
_SINGLE_MAX = float(np.finfo(np.float32).max)
_SINGLE_TINY = float(np.finfo(np.float32).tiny)
# Characters of a location answer the command line takes.
_LOCATION_ANSWER_MAX = 24


class Fit:
    """One distribution fitted to a sample, as one record of ``velmora analyze``.

    Attributes:
        distribution: the record's name of the distribution: "Weibull",
            "Normal", "Lognormal", "Exponential", "Loglogistic", "Logistic",
            "Gumbel" or "Gamma".
        parameters: the exact maximum-likelihood fit (double precision) by the
            record's names (its ``mle.parameters``), after ``xo`` for the
            distributions of times above a location: Weibull ``xo``,
            ``shape``, ``scale`` (the 63.2 % point, location included);
            Lognormal ``xo``, ``lnMean``, ``lnSigma``; Normal ``xmean``,
            ``sigx``; Exponential ``xo`` and ``mean`` (location included);
            Loglogistic ``xo``, ``scale`` (the median, location included),
            ``shape``; Logistic and Gumbel (the smallest extreme value)
            ``mu``, ``sigma``; Gamma ``xo``, ``shape``, ``scale``. Values are
            None when there is no fit.
        log_likelihood: of the exact fit (densities of the failures, survival
            of the suspended units); None without a fit.
        aic: 2 k - 2 log_likelihood, k the fitted parameters (one more when
            ``xo="search"`` chose the location); None without a fit.
        aicc: the AIC with the small-sample correction 2 k (k + 1) / (n - k - 1),
            infinite for n <= k + 1; None without a fit. ``fit_all`` ranks by it.
        converged: whether the exact fit converged.
        bic: k ln n - 2 log_likelihood; None without a fit.
        anderson_darling: the exact fit's Anderson-Darling statistic,
            adjusted for censored data; None without a fit and for
            inspection data.
        covariance: the covariance of the exact fit's estimates, a pandas
            DataFrame labelled by the record's names (``ln(scale)``, ...).
        graph: the GRAPH fit (probability-paper regression), a dict.
        maxllhd: the MAXLLHD fit of the result screen, a dict.
        percentile: the percentile estimate and its distribution-free lower
            confidence bound, a dict.
        nonparametric: inspection data's nonparametric estimate (Turnbull's),
            a dict; None for exact data.
        error: why the screens' analysis did not run to its end (the
            program's stop notice, for instance data too close together
            for its single precision); else None. GRAPH, MAXLLHD and the
            percentile are then None, while the exact fit, which needs no
            more than a maximum of the likelihood, may still stand.

        name: the name given to ``fit`` (the record's "file"), or None.

    ``summary()`` gives the parameters with their standard errors and bounds
    as a DataFrame; ``life(p, bounds=True)`` and ``reliability(t,
    bounds=True)`` the answers with their bounds, at the fit's
    ``confidence``, ``bounds`` method and ``sides``.

    ``fit`` and ``fit_many`` compute the exact fit when called; the rest of the
    record (``graph``, ``maxllhd``, ``percentile``, ``error``, ``to_dict()``)
    is computed the first time one of them is asked for, with the same
    values it would have had at once; for the fits of one ``fit_many`` call,
    all at once, so that a thread pool's tasks each give up the GIL once.
    """

    __slots__ = ("_tuple", "_record", "_batch", "_k")

    # The fields of the compiled part's record tuple; _RECORD is the
    # compiled part's record, whose fields make the dicts.
    _DISTRIBUTION, _RECORD, _ERROR, _FITTED, _XO, _PARAMETERS, _LOGLIK, _AIC, _AICC, _CONVERGED = range(10)

    def __init__(self, batch, k):
        # A fit is the k-th of a _Batch, which holds the samples, the
        # options and what is known of the records. An exact fit alone has
        # no record: the whole analysis runs when a field of the record is
        # first asked for (most fits of a fleet are read for their parameters
        # alone, and the screens' analyses take ten times as long), and its
        # dict is made when it is first asked for.
        self._tuple = None
        self._record = None
        self._batch = batch
        self._k = k

    @property
    def _raw(self):
        """The record tuple known so far."""
        raw = self._tuple
        if raw is None:
            raw = self._tuple = self._batch.raw(self._k)
        return raw

    @property
    def name(self):
        """The name given to ``fit`` (the record's "file"), or None."""
        return self._batch.name(self._k)

    def _whole(self):
        """The record tuple of the whole analysis, run now if it has not run."""
        raw = self._raw
        if raw[self._RECORD] is None:
            raw = self._tuple = self._batch.record(self._k)
        return raw

    @property
    def distribution(self):
        """The record's name of the distribution ("Weibull", "Gamma", ...)."""
        return self._raw[self._DISTRIBUTION]

    @property
    def _family(self):
        return _BY_DISPLAY[self._raw[self._DISTRIBUTION]]

    @property
    def error(self):
        """Why the screens' analysis did not run to its end (the GRAPH, MAXLLHD and percentile
        fields are then None; the exact fit may still stand); else None."""
        return self._whole()[self._ERROR]

    @property
    def parameters(self):
        """The exact fit by the program's names (a new dict); None for values without a fit."""
        raw = self._raw
        fitted = raw[self._FITTED]
        family = self._family

        def value(v):
            return v if fitted and math.isfinite(v) else None

        # The location is known without a fit; the rest only with one.
        located = {"xo": raw[self._XO] if math.isfinite(raw[self._XO]) else None} if family.located else {}
        return {**located, **{k: value(v) for k, v in zip(family.parameters, raw[self._PARAMETERS])}}

    @property
    def log_likelihood(self):
        """Log-likelihood of the exact fit; None without a fit."""
        return self._raw[self._LOGLIK] if self._raw[self._FITTED] else None

    @property
    def aic(self):
        """2 k - 2 log_likelihood (k the fitted parameters, one more when xo="search" chose the location);
        None without a fit."""
        return self._raw[self._AIC] if self._raw[self._FITTED] else None

    @property
    def aicc(self):
        """The AIC corrected for small samples, AIC + 2 k (k + 1) / (n - k - 1) (infinite for n <= k + 1);
        None without a fit."""
        return self._raw[self._AICC] if self._raw[self._FITTED] else None

    @property
    def converged(self):
        """Whether the exact fit converged."""
        return self._raw[self._CONVERGED]

    def _parsed(self):
        if self._record is None:
            self._record = self.to_dict()
        return self._record

    @property
    def graph(self):
        """The GRAPH fit (probability-paper regression) of the record, a dict (None when it stopped)."""
        return self._parsed()["graph"]

    @property
    def maxllhd(self):
        """The MAXLLHD fit of the result screen, a dict (None when it stopped)."""
        return self._parsed()["maxllhd"]

    @property
    def percentile(self):
        """The percentile estimate with its distribution-free lower confidence bound, a dict."""
        return self._parsed()["percentile"]

    @property
    def nonparametric(self):
        """Inspection data's nonparametric estimate (Turnbull's), the record's dict: ``steps``, ``converged``
        and ``estimate``, a list of ``{"left", "right", "F"}``, each an innermost interval holding mass
        (left None before the first inspection, right None past the last) with F just after it. None for
        exact data."""
        return self._parsed().get("nonparametric")

    def to_dict(self):
        """The record of ``velmora analyze --format=json`` for the same data and options (a new dict)."""
        raw = self._tuple
        if raw is None or raw[self._RECORD] is None:
            raw = self._whole()
        record = raw[self._RECORD].to_dict()
        record["file"] = self._batch.name(self._k)
        return record

    def _function(self, function, x):
        raw = self._raw
        if not raw[self._FITTED]:
            note = (self._parsed()["mle"] or {}).get("note") or self.error or "no exact fit"
            raise ValueError(f"the {self.distribution} fit has no parameters: {note}")
        array = np.asarray(x, dtype=float)
        out = function(self._family.option, raw[self._XO], list(raw[self._PARAMETERS]), array)
        return float(out) if out.ndim == 0 else out

    def cdf(self, t):
        """The fraction failed by t, F(t) = P(X <= t); t a number or an array (same shape back)."""
        return self._function(_velmora.cdf, t)

    def quantile(self, p):
        """The t with F(t) = p, for a fraction 0 <= p <= 1 (NaN outside); p a number or an array."""
        return self._function(_velmora.quantile, p)

    def life(self, p, bounds=False):
        """The B-life: the t by which p percent of the units have failed (``life(10)`` is B10).

        p is in percent, 0 <= p <= 100 (NaN outside); a number or an array.
        With ``bounds=True``, ``(estimate, lower, upper)``, each a number or
        an array of p's shape: the exact fit's answers of ``--life`` (the
        fit's ``bounds`` method, ``sides`` and ``confidence``; a side not
        asked for is NaN, and so is every field for p outside (0, 100)).
        """
        if not bounds:
            return self.quantile(np.asarray(p, dtype=float) / 100.0)
        return self._bounded(p, "life")

    def reliability(self, t, bounds=False):
        """The fraction surviving t, R(t) = 1 - F(t) (computed directly); t a number or an array.

        With ``bounds=True``, ``(estimate, lower, upper)`` of R(t), each of
        t's shape: the exact fit's answers of ``--at`` (the fit's ``bounds``
        method, ``sides`` and ``confidence``). At or below the location of
        the distributions of times R is 1, its bounds too.
        """
        if not bounds:
            return self._function(_velmora.survival, t)
        return self._bounded(t, "at")

    def _bounded(self, x, question):
        """(estimate, lower, upper) of the lives (question "life", x in percent) or reliabilities
        ("at", x times) asked of the exact fit: one analysis of the sample for the distinct x."""
        self._function(_velmora.cdf, 0.0)  # raises where there is no fit
        array = np.asarray(x, dtype=float)
        flat = array.reshape(-1)
        out = np.full((3, flat.size), np.nan)
        if question == "life":
            asked = np.isfinite(flat) & (flat > 0) & (flat < 100)
        else:
            xo = self._raw[self._XO] if self._family.located else -math.inf
            asked = np.isfinite(flat) & (flat > xo)
            out[:, flat <= xo] = 1.0  # no unit fails before the location
        distinct = np.unique(flat[asked])
        if distinct.size:
            mle = self._batch.questions(self._k, self._family.option, {question: distinct.tolist()})["mle"]
            key, value = ("p", "estimate") if question == "life" else ("t", "R")
            answers = {a[key]: [a[value], a["lower"], a["upper"]] for a in mle["life" if question == "life"
                                                                             else "reliability"]}
            rows = np.array([answers.get(float(v), [None] * 3) for v in distinct], dtype=float)
            out[:, asked] = rows[np.searchsorted(distinct, flat[asked])].T
        if array.ndim == 0:
            return tuple(float(v[0]) for v in out)
        return tuple(v.reshape(array.shape) for v in out)

    @property
    def bic(self):
        """The Bayesian information criterion of the exact fit, k ln n - 2 log_likelihood; None without a
        fit."""
        return self._measure("bic")

    @property
    def anderson_darling(self):
        """The Anderson-Darling statistic of the exact fit, adjusted for censored data (the record's
        ``mle.fit.andersonDarling``); None without a fit or where it is not defined (inspection data)."""
        return self._measure("andersonDarling")

    def _measure(self, key):
        mle = self._parsed()["mle"]
        return ((mle or {}).get("fit") or {}).get(key) if self._raw[self._FITTED] else None

    @property
    def covariance(self):
        """The covariance matrix of the exact fit's estimates, as a pandas DataFrame labelled by the
        record's names of the quantities estimated (``ln(scale)``, ``ln(shape)``, ...: the fit's own
        parameters, on which its Fisher bounds are taken); None without a fit."""
        import pandas as pd

        covariance = ((self._parsed()["mle"] or {}).get("covariance") or {}) if self._raw[self._FITTED] else {}
        if not covariance.get("names"):
            return None
        names = covariance["names"]
        return pd.DataFrame(np.array(covariance["matrix"], dtype=float), index=names, columns=names)

    def summary(self):
        """The exact fit's parameters as a pandas DataFrame indexed by parameter (the record's names),
        with the columns ``estimate, se, lower, upper``: the estimate, its standard error and its
        bounds at the fit's ``confidence`` (``bounds`` method and ``sides``; a side not asked for is
        NaN). Raises ValueError where there is no fit."""
        import pandas as pd

        self._function(_velmora.cdf, 0.0)  # raises where there is no fit
        parameters = self._parsed()["mle"]["parameters"]
        columns = ["estimate", "se", "lower", "upper"]
        rows = [[np.nan if p.get(c) is None else p[c] for c in columns] for p in parameters.values()]
        frame = pd.DataFrame(rows, index=pd.Index(list(parameters), name="parameter"), columns=columns,
                             dtype=float)
        return frame

    def plot_svg(self):
        """The plotter's page of the probability plot of this fit, as SVG text: the page of
        ``velmora analyze --plots`` (for inspection data, the fit through Turnbull's points).

        Raises ValueError for a distribution without plots (only Weibull, Normal and
        Lognormal have the graphs), where the analysis stopped, or where there is nothing to
        draw.
        """
        if not self._family.screens:
            raise ValueError(f"{self.distribution} has no plots: the graphs are for Normal, Lognormal and Weibull")
        return self._whole()[self._RECORD].plot_svg()

    def __repr__(self):
        shown = ", ".join(f"{k}={v:.6g}" if isinstance(v, float) else f"{k}={v}" for k, v in self.parameters.items())
        return f"<velmora.Fit {self.distribution} {shown} logLik={self.log_likelihood}>"

    def _repr_html_(self):
        def cell(v):
            if isinstance(v, float):
                return f"{v:.6g}"
            return "" if v is None else html.escape(str(v))

        rows = [("Distribution", self.distribution)]
        rows += [(f"MLE {k}", v) for k, v in self.parameters.items()]
        rows += [("log-likelihood", self.log_likelihood), ("AIC", self.aic), ("AICc", self.aicc),
                 ("converged", self.converged)]
        for title, fit in (("GRAPH", self.graph), ("MAXLLHD", self.maxllhd)):
            for k in self._family.names + ("cc",):
                if fit and fit.get(k) is not None:
                    rows.append((f"{title} {k}", fit[k]))
        if self.percentile:
            p = self.percentile
            rows.append((f"x.{p['p']:02d}", p.get("estimate")))
            rows.append((f"x.{p['p']:02d} [{p['confidence']}% bound]", p.get("bound")))
        if self.error:
            rows.append(("error", self.error))
        body = "".join(f"<tr><th style='text-align:left'>{html.escape(k)}</th><td>{cell(v)}</td></tr>"
                       for k, v in rows)
        table = f"<table class='velmora-fit'>{body}</table>"
        return table + self._probability_svg()

    # The report's plots of the exact fit (velmora/plots.py).

    def _probability_svg(self):
        """The probability paper as inline SVG; empty where there is nothing to draw."""
        try:
            return _plots.chart_svg(self._whole()[self._RECORD], "probability", self.name or "fit")
        except (ValueError, OSError):
            return ""

    def plot(self, kind="probability", ax=None):
        """Draws the exact fit with matplotlib and returns the axes: ``kind="probability"`` the
        family's probability paper (the data's points, the fit's line and band, the B-lives
        marked), ``"reliability"`` R(t) or ``"hazard"`` h(t) with their bands. ``ax``: the axes to
        draw on (new ones when None). Raises ValueError where the fit has no curves."""
        return _plots.plot(self._whole()[self._RECORD], kind, ax, self.name)


def _array(argument, values):
    """values as a 1-D float64 array of at least one value; argument names them in messages."""
    if isinstance(values, (str, bytes)):
        raise TypeError(f"{argument} must be a sequence of numbers, not {type(values).__name__}")
    try:
        array = np.asarray(values)
    except (TypeError, ValueError) as e:
        raise TypeError(f"{argument} must be a sequence of numbers: {e}") from None
    if array.ndim == 0:
        raise TypeError(f"{argument} must be a sequence of numbers, not {type(values).__name__}")
    if array.dtype == bool or array.dtype.kind not in "iuf":
        raise TypeError(f"{argument} must hold numbers, not {array.dtype}")
    array = np.ascontiguousarray(array, dtype=np.float64)
    if array.ndim != 1:
        raise ValueError(f"{argument} must be one-dimensional, not of shape {array.shape}")
    if array.size == 0:
        raise ValueError(f"{argument} is empty")
    return array


def _refuse_values(argument, array, positive):
    """Raises ValueError for the first value of the array a sample cannot hold (the compiled part
    finds that there is one without the GIL; this words the message)."""
    bad = np.flatnonzero(~np.isfinite(array))
    if bad.size:
        raise ValueError(f"{argument}[{bad[0]}] is {array[bad[0]]}: values must be finite")
    bad = np.flatnonzero(array == 0)
    if bad.size:
        raise ValueError(f"{argument}[{bad[0]}] is 0: a value is a failure (positive) or a suspended unit "
                         "(negative), never 0")
    magnitude = np.abs(array)
    bad = np.flatnonzero((magnitude > _SINGLE_MAX) | (magnitude < _SINGLE_TINY))
    if bad.size:
        raise ValueError(f"{argument}[{bad[0]}] is {array[bad[0]]}: values must lie within the single "
                         f"precision range ({_SINGLE_TINY:.7g} to {_SINGLE_MAX:.7g} in magnitude)")
    if positive:
        bad = np.flatnonzero(array < 0)
        if bad.size:
            raise ValueError(f"{argument}[{bad[0]}] is {array[bad[0]]}: {argument} must all be positive "
                             "(give suspended units in right_censored=, or as negative values)")


def _sample(argument, values, positive):
    """values as a 1-D float64 array, every value checked."""
    array = _array(argument, values)
    _refuse_values(argument, array, positive)
    return array


def _whole(argument, value, low, high):
    if type(value) is int and low <= value <= high:  # the usual case, without the ABC's check
        return value
    if isinstance(value, bool) or not isinstance(value, numbers.Integral):
        raise TypeError(f"{argument} must be a whole number from {low} to {high}, not {value!r}")
    if not low <= value <= high:
        raise ValueError(f"{argument} must be a whole number from {low} to {high}, not {value}")
    return int(value)


def _confidence(value):
    """The confidence in whole percent: given as a percentage (90) or as a fraction (0.9)."""
    if type(value) is int and _CONFIDENCE_RANGE[0] <= value <= _CONFIDENCE_RANGE[1]:
        return value
    low, high = _CONFIDENCE_RANGE
    wanted = f"a fraction from {low / 100} to {high / 100} or a whole percentage from {low} to {high}"
    if isinstance(value, bool) or not isinstance(value, numbers.Real):
        raise TypeError(f"confidence must be {wanted}, not {value!r}")
    if 0 < value < 1:
        percent = round(float(value) * 100)
        if abs(float(value) * 100 - percent) > 1e-9 * 100:
            raise ValueError(f"confidence {value} is not a whole percentage: it must be {wanted}")
        value = percent
    if isinstance(value, numbers.Integral) or float(value).is_integer():
        if low <= value <= high:
            return int(value)
    raise ValueError(f"confidence must be {wanted}, not {value}")


def _location(xo):
    if xo is None:
        return ""
    if isinstance(xo, str):
        if xo.lower() == "search":
            return "search"
        try:
            float(xo)
        except ValueError:
            raise ValueError(f"xo must be None, 'search' or a number, not {xo!r}") from None
        text = xo.strip()
    elif isinstance(xo, numbers.Real) and not isinstance(xo, bool):
        if not np.isfinite(xo):
            raise ValueError(f"xo must be a finite number, not {xo}")
        text = np.format_float_positional(float(xo), trim="-")
    else:
        raise TypeError(f"xo must be None, 'search' or a number, not {xo!r}")
    if len(text) > _LOCATION_ANSWER_MAX:
        raise ValueError(f"xo {xo!r} needs more than {_LOCATION_ANSWER_MAX} characters")
    return text


def _distribution(dist, allow_all):
    names = DISTRIBUTIONS + (("all",) if allow_all else ())
    if not isinstance(dist, str) or dist.lower() not in names:
        raise ValueError(f"dist must be one of {', '.join(names)}, not {dist!r}")
    return dist.lower()


def _numbers(argument, value, low=None, high=None):
    """A number or a sequence of numbers as a list of floats, each finite (and inside (low, high))."""
    items = np.atleast_1d(np.asarray(value, dtype=float)) if not isinstance(value, (str, bytes)) else None
    if items is None or items.ndim != 1 or items.size == 0:
        raise ValueError(f"{argument} must be a number or a sequence of numbers, not {value!r}")
    for x in items:
        if not np.isfinite(x) or (low is not None and not low < x < high):
            inside = f" between {low} and {high}" if low is not None else ""
            raise ValueError(f"{argument} values must be finite{inside}, not {x!r}")
    return [float(x) for x in items]


_NO_QUESTIONS = {"bounds": None, "sides": None, "shape": None, "life": (), "at": ()}


def _questions(bounds, sides, shape, life, at):
    """The exact fit's options, checked: bounds and sides None or their word, shape None or a float,
    life and at lists of floats (empty when not given)."""
    if bounds is None and sides is None and shape is None and life is None and at is None:
        return _NO_QUESTIONS
    if bounds is not None and bounds not in ("fisher", "lr"):
        raise ValueError(f"bounds must be 'fisher' or 'lr', not {bounds!r}")
    if sides is not None and sides not in ("two", "lower", "upper"):
        raise ValueError(f"sides must be 'two', 'lower' or 'upper', not {sides!r}")
    if shape is not None:
        if isinstance(shape, bool) or not isinstance(shape, (int, float)) or not (np.isfinite(shape) and shape > 0):
            raise ValueError(f"shape must be a number above 0, not {shape!r}")
        shape = float(shape)
    return {
        "bounds": bounds,
        "sides": sides,
        "shape": shape,
        "life": _numbers("life", life, 0, 100) if life is not None else [],
        "at": _numbers("at", at) if at is not None else [],
    }


def _options(xo, confidence, percentile, bounds=None, sides=None, shape=None, life=None, at=None):
    """The keywords of a fit, checked, as the compiled part takes them (a new dict)."""
    return {
        "xo": _location(xo),
        "confidence": _confidence(confidence),
        "percentile": _whole("percentile", percentile, *_PERCENTILE_RANGE),
        **_questions(bounds, sides, shape, life, at),
    }


def _values(values, failures, right_censored):
    """The sample as one array, and the arguments it was made of (name, array, positive) in order."""
    if values is not None:
        if failures is not None or right_censored is not None:
            raise TypeError("give values, or failures= with right_censored=, not both")
        array = _array("values", values)
        return array, [("values", array, False)]
    if failures is None:
        raise TypeError("no sample: give values, or failures= (with right_censored= for suspended units)")
    parts = [("failures", _array("failures", failures), True)]
    if right_censored is not None:
        parts.append(("right_censored", _array("right_censored", right_censored), True))
    for argument, array, _ in parts:
        if (array < 0).any():
            _refuse_values(argument, array, positive=True)
    if len(parts) == 1:
        return parts[0][1], parts
    return np.concatenate([parts[0][1], -parts[1][1]]), parts


def _exact_alone(dist, options):
    """Whether the fit is the exact fit alone, the rest of the record on demand: for the
    distributions with screens, at location 0, the shape free (their exact fit needs no
    more of the analysis)."""
    family = _BY_OPTION.get(dist)
    return family is not None and family.screens and options["xo"] == "" and options["shape"] is None


def _refused(parts, index):
    """Raises ValueError for the value the compiled part refused: the argument it came from words it."""
    for argument, array, positive in parts:
        _refuse_values(argument, array, positive)
    raise AssertionError(f"value {index} the compiled part refused passed the checks")


def _fits(values, failures, right_censored, dist, xo, confidence, percentile, name, questions=()):
    if name is not None and not isinstance(name, str):
        raise TypeError(f"name must be a string, not {name!r}")
    sample, parts = _values(values, failures, right_censored)
    options = _options(xo, confidence, percentile, *questions)
    if _exact_alone(dist, options):
        result = _velmora.exact_fit_one(sample, dist)
        if isinstance(result, int):
            _refused(parts, result)
        flat, raw, known = result  # flat: the compiled part's copy of the values
        if raw is not None:
            return [Fit(_Batch(flat, None, [name], dist, options, raws=[raw], known=known), 0)]
        # No exact fit: the whole analysis says why.
    raws = _velmora.fit_values(sample, name if name is not None else "values", dist, options)
    if isinstance(raws, int):
        _refused(parts, raws)
    # A copy of its own: a Fit draws its plot from it later, when the
    # caller's array may have changed.
    batch = _Batch(sample.copy(), None, [name] * len(raws), dist, options, raws=raws)
    return [Fit(batch, k) for k in range(len(raws))]


def _inspection(failures, right_censored, left_censored, intervals, counts):
    """Inspection data as interval rows (lower, upper, count): exact failures, units still
    running, units found failed at their first inspection, intervals with their counts."""
    lower, upper, weight = [], [], []

    def rows(argument, values, low, high):
        array = _array(argument, values)
        if not np.isfinite(array).all() or (array <= 0).any():
            bad = array[~(np.isfinite(array) & (array > 0))][0]
            raise ValueError(f"{argument} holds {bad!r}: times must be finite and above 0")
        for t in array:
            lower.append(low(t))
            upper.append(high(t))
            weight.append(1.0)

    if failures is not None:
        rows("failures", failures, lambda t: t, lambda t: t)
    if right_censored is not None:
        rows("right_censored", right_censored, lambda t: t, lambda t: math.inf)
    if left_censored is not None:
        rows("left_censored", left_censored, lambda t: 0.0, lambda t: t)
    if intervals is not None:
        pairs = np.asarray(intervals, dtype=float)
        if pairs.ndim != 2 or pairs.shape[1] != 2 or pairs.shape[0] == 0:
            raise ValueError("intervals must be a sequence of (start, end) pairs")
        if not np.isfinite(pairs).all() or (pairs[:, 0] < 0).any() or (pairs[:, 1] <= pairs[:, 0]).any():
            raise ValueError("intervals must be pairs 0 <= start < end, finite")
        if counts is None:
            counts = np.ones(pairs.shape[0])
        counts = np.asarray(counts, dtype=float)
        if counts.shape != (pairs.shape[0],):
            raise ValueError("counts must give one count for each of the intervals")
        if (counts < 1).any() or (counts != np.floor(counts)).any() or (counts > 1e6).any():
            raise ValueError("counts must be whole numbers from 1 to 1000000")
        lower.extend(pairs[:, 0])
        upper.extend(pairs[:, 1])
        weight.extend(counts)
    elif counts is not None:
        raise TypeError("counts= goes with intervals=")
    return (np.asarray(lower, dtype=float), np.asarray(upper, dtype=float), np.asarray(weight, dtype=float))


def fit(values=None, dist="weibull", *, failures=None, right_censored=None, xo=None, confidence=75,
        percentile=5, name=None, bounds=None, sides=None, shape=None, life=None, at=None,
        left_censored=None, intervals=None, counts=None):
    """Fits one distribution to a sample, as ``velmora analyze`` does.

    Args:
        values: the sample, a list or 1-D numpy array: failures positive,
            suspended units negative (at their absolute value), as in a data
            file. None 0, all finite; at most 2^24 values, of which the
            screens' analysis takes 8000 (beyond, the exact fit alone).
        dist: one of ``DISTRIBUTIONS``: "weibull" (three-parameter, location
            xo), "normal" or "lognormal", the distributions with the screens
            (GRAPH, MAXLLHD, the percentile bound and the plots); or, the
            exact fit alone, "exponential" (one parameter), "loglogistic",
            "logistic", "gumbel" (the smallest extreme value) or "gamma".
        failures: instead of values, the failure values (all positive).
        right_censored: with failures, the values at which units were
            suspended (positive).
        xo: the location of the distributions of times (all but Normal,
            Logistic and Gumbel; ``--xo``): None (an empty
            answer, location 0), "search" (the location of the best
            probability-paper fit, then counted as a parameter in the AIC) or
            a number.
        confidence: confidence of the percentile's lower bound and of the
            exact fit's bounds (``--confidence``): a fraction from 0.5 to
            0.99 (0.9) or a whole percentage from 50 to 99 (90).
        percentile: the percentile to estimate, 1 to 99 (``--percentile``).
        name: the sample's name, the record's "file" (and the plot's title).
        bounds: the exact fit's bounds (``--bounds``): None or "fisher" (the
            Fisher matrix, quick, good for large samples) or "lr" (likelihood
            ratio, better for small samples and heavy censoring, slower).
            They come from the exact fit, not from MAXLLHD.
        sides: "two" (default), "lower" or "upper" (``--sides``), at ``confidence``.
        shape: Weibull only: the shape fixed at this value (Weibayes, ``--shape``).
        life: a percentage or a list of them, each in (0, 100): the times by
            which that many fail, with bounds (``--life``; B10 is 10).
        at: a time or a list of times: R(t) and F(t) with the bounds of R (``--at``).
        left_censored: times at which units were found failed at their
            first inspection (they failed before them). With it or
            ``intervals``, the sample is inspection data, fitted as
            ``velmora analyze`` fits a start,end,count CSV file: the exact
            fit with its bounds only (GRAPH, MAXLLHD and the percentile bound
            need exact times; their fields are None).
        intervals: (start, end) pairs, each a failure in (start, end].
        counts: with intervals, the number of units of each pair (default 1).

    Returns:
        A ``Fit``. The fit of 500 values or more runs without the GIL; a
        shorter one holds it (giving it up would cost a pool of threads more
        than the fit).

    Raises:
        ValueError: bad values (non-finite, 0, empty, a negative failure),
            options out of range, or a sample without an exact fit whose
            analysis stopped (no failure, more values than a file may hold),
            with the program's message. Where the exact fit stands but the
            screens' analysis stopped, the Fit is returned and its ``error``
            says why.
        TypeError: an argument of the wrong type, or an unknown keyword.
    """
    if left_censored is not None or intervals is not None or counts is not None:
        if values is not None:
            raise TypeError("give values, or failures=, right_censored=, left_censored= and intervals=, not both")
        if name is not None and not isinstance(name, str):
            raise TypeError(f"name must be a string, not {name!r}")
        lower, upper, weight = _inspection(failures, right_censored, left_censored, intervals, counts)
        options = _options(xo, confidence, percentile, bounds, sides, shape, life, at)
        raws = _velmora.fit_intervals(lower, upper, weight, name if name is not None else "values",
                                      _distribution(dist, False), options)
        result = Fit(_Batch(np.asarray([], dtype=float), None, [name], dist, options, raws=raws,
                            intervals=(lower, upper, weight)), 0)
    else:
        result = _fits(values, failures, right_censored, _distribution(dist, False), xo, confidence, percentile,
                       name, (bounds, sides, shape, life, at))[0]
    # An exact fit stands where the screens' analysis stopped (its error
    # says why); without one, the reason is the call's error.
    if not result._raw[Fit._FITTED] and result.error:
        result._whole()[Fit._RECORD].raise_error()
    return result


def fit_all(values=None, *, failures=None, right_censored=None, xo=None, confidence=75, percentile=5, name=None,
            bounds=None, sides=None, life=None, at=None):
    """Fits every distribution of ``DISTRIBUTIONS`` (``--dist=all``): the exact fits by AICc.

    Takes the arguments of ``fit`` except ``dist``. Returns a list of ``Fit``,
    best (lowest) AICc first, in the order of the table ``velmora analyze
    --dist=all`` prints; fits without a finite AICc (no exact fit, or too few
    units for the correction) come last in the table's order (a fit's
    ``error`` says why when its analysis stopped). Raises ValueError when no
    distribution could be analysed.
    """
    fits = _fits(values, failures, right_censored, "all", xo, confidence, percentile, name,
                 (bounds, sides, None, life, at))
    if all(f.error for f in fits):
        raise ValueError(fits[0].error)

    def aicc(f):
        value = f.aicc
        return value if value is not None and math.isfinite(value) else math.inf

    return sorted(fits, key=aicc)  # stable: ties keep the table's order


def _workers(workers):
    """The threads of a call: 0 for one per core (None), else the whole number given."""
    if workers is None:
        return 0
    if isinstance(workers, bool) or not isinstance(workers, numbers.Integral) or workers < 1:
        raise ValueError(f"workers must be None (every core) or a whole number from 1, not {workers!r}")
    return int(workers)


def fit_many(samples, dist="weibull", *, xo=None, confidence=75, percentile=5, names=None, bounds=None,
             sides=None, shape=None, life=None, at=None, workers=None):
    """Fits one distribution to each of many samples in one call: for fleets and thread pools.

    Args:
        samples: a sequence of samples, each as ``values`` of ``fit``
            (failures positive, suspended units negative).
        dist, xo, confidence, percentile, bounds, sides, shape, life, at:
            as for ``fit``, the same for every sample.
        names: None, or a name for each sample (its record's "file").
        workers: the threads that fit the samples: None (default) one per
            core, 1 the calling thread alone. Fewer are started where the
            samples are too few or too short to pay for them (some 3,000
            values a thread). The results are those of one thread, in order.

    Returns:
        A list of ``Fit``, one per sample in order. A sample the analysis
        cannot fit (no failure, ...) gives a Fit whose ``error`` says why,
        instead of an exception. The GIL is released once for the whole call,
        while the samples are shared out among the threads (each takes the
        next one not taken). As with ``fit``, the exact fits come at once
        and the rest of the records on demand: for all the samples of the
        call together, the GIL again released once. The values are copied
        with the GIL held, before any fit, so another thread may change or
        resize the arrays meanwhile. Called from the main thread, the call
        checks for signals between samples (taking the GIL back for a moment
        every 10 ms): Ctrl-C stops it there with ``KeyboardInterrupt``.

    Raises:
        ValueError, TypeError: as ``fit`` for bad options and for bad values
            (naming them ``samples[i][j]``), before any sample is fitted.
        KeyboardInterrupt: a signal's handler raised it while the fits ran.
    """
    dist = _distribution(dist, False)
    options = _options(xo, confidence, percentile, bounds, sides, shape, life, at)
    threads = _workers(workers)
    if isinstance(samples, (str, bytes)) or isinstance(samples, np.ndarray) and samples.ndim != 2:
        raise TypeError("samples must be a sequence of samples (each a sequence of numbers)")
    try:
        arrays = [np.asarray(v) for v in samples]
    except (TypeError, ValueError) as e:
        raise TypeError(f"samples must be a sequence of samples: {e}") from None
    if names is not None:
        names = list(names)
        if len(names) != len(arrays) or not all(isinstance(n, str) for n in names):
            raise ValueError(f"names must hold one string per sample ({len(arrays)})")
    if not arrays:
        return []
    # The compiled part copies the values and checks them without calling
    # back into numpy; a sample it cannot take comes back as (its index,), a
    # bad value as (its index in the run of all values, the run, the ends),
    # for the messages.
    exact = _exact_alone(dist, options)
    if exact:
        result = _velmora.exact_fit_list(arrays, dist, threads)
    else:
        result = _velmora.fit_list(arrays, dist, options, [n if n is not None else "values" for n in names or ()],
                                   workers=threads)
    if isinstance(result, tuple) and len(result) == 1:
        k = result[0]
        if arrays[k].ndim == 0:
            raise TypeError(f"samples[{k}] must be a sequence of numbers, not {type(arrays[k].item()).__name__}")
        _array(f"samples[{k}]", arrays[k])  # raises with the reason
        raise AssertionError("a sample the compiled part refused passed the checks")
    if isinstance(result[0], int):
        # (index, run, ends): the message from the values copied, which another
        # thread cannot have changed since.
        bad, flat, ends = result
        i = int(np.searchsorted(ends, bad, side="right"))
        _sample(f"samples[{i}]", flat[(ends[i - 1] if i else 0):ends[i]], positive=False)
        raise AssertionError("a value the compiled part refused passed the checks")
    if exact:
        flat, ends, fields, known = result
        batch = _Batch(flat, ends, names, dist, options, fields=fields, known=known, workers=threads)
        # Samples without an exact fit: the whole analysis says why.
        unfit = np.flatnonzero(fields[:, 0] == 0).tolist()
        if unfit:
            batch.analyse(unfit)
    else:
        flat, raws, ends = result
        batch = _Batch(flat, ends, names, dist, options, raws=raws, workers=threads)
    return list(map(Fit, itertools.repeat(batch, len(arrays)), range(len(arrays))))


class _Batch:
    """The samples of one call, their options and what is known of their records: the
    record tuples (raws, None where only the exact fit is known), the compiled part's
    rows of exact fits (fields) and the fits themselves (known), which the whole
    analyses take instead of fitting again. All the fits of a fit_many call share one,
    so that a fit costs little more than its row until it is read, and the whole
    analyses of all of them run in one call (the GIL given up once) when the first is
    asked for."""

    __slots__ = ("_flat", "_ends", "_names", "_dist", "options", "_fields", "_raws", "_known", "_intervals",
                 "_workers")

    def __init__(self, flat, ends, names, dist, options, fields=None, raws=None, known=None, intervals=None,
                 workers=1):
        self._intervals = intervals  # inspection data's rows (lower, upper, counts), for questions
        self._workers = workers  # the threads of the whole analyses of a fleet's records
        self._flat = flat  # every sample's values in one array; ends None: one sample for all
        self._ends = ends
        self._names = names
        self._dist = dist
        self.options = options
        self._fields = fields  # rows (has a fit, xo, the parameters, log-lik, aic, aicc, converged)
        self._raws = raws
        self._known = known  # the compiled part's exact fits of the rows, which the whole analyses take

    def values(self, k):
        if self._ends is None:
            return self._flat
        return self._flat[(self._ends[k - 1] if k else 0):self._ends[k]]

    def name(self, k):
        return None if self._names is None else self._names[k]

    def questions(self, k, dist, asked):
        """The record (a dict) of sample k fitted by dist with the batch's options, the questions
        `asked` ({"life": [...]} or {"at": [...]}) in place of the ones given."""
        options = {**self.options, "life": [], "at": [], **asked}
        name = self.name(k) if self.name(k) is not None else "values"
        if self._intervals is not None:
            raws = _velmora.fit_intervals(*self._intervals, name, dist, options)
        else:
            raws = _velmora.fit_values(self.values(k), name, dist, options)
        return raws[0][Fit._RECORD].to_dict()

    def raw(self, k):
        if self._raws is not None and self._raws[k] is not None:
            return self._raws[k]
        row = self._fields[k].tolist()
        family = _BY_OPTION[self._dist]
        loglik, aic, aicc, converged = row[-4:]
        return (family.display, None, None, True, row[1], tuple(row[2:2 + len(family.parameters)]), loglik, aic,
                aicc, converged != 0)

    def record(self, k):
        """The record tuple of the whole analysis of sample k, run with those of every sample
        of the batch still without one."""
        raws = self._raws
        if raws is None:
            self.analyse(list(range(self._count())))
        elif raws[k] is None or raws[k][Fit._RECORD] is None:
            self.analyse([j for j, raw in enumerate(raws) if raw is None or raw[Fit._RECORD] is None])
        return self._raws[k]

    def _count(self):
        return len(self._fields) if self._fields is not None else len(self._raws)

    def analyse(self, ks):
        """Runs the whole analyses of the samples ks in one call."""
        o = self.options
        if self._raws is None:
            self._raws = [None] * self._count()
        names = (["values"] * len(ks) if self._names is None else
                 [n if n is not None else "values" for n in map(self.name, ks)])
        if self._ends is None:  # one sample: its records without a fleet's arrays
            records = _velmora.fit_values(self._flat, names[0], self._dist, o, self._known, 0)[:1]
        else:
            _, records, _ = _velmora.fit_list([self.values(j) for j in ks], self._dist, o, names, self._known,
                                           ks if self._known is not None else [], self._workers)
        for j, r in zip(ks, records):
            self._raws[j] = r


def _paths(paths):
    if isinstance(paths, (str, bytes, os.PathLike)):
        paths = [paths]
    try:
        out = [os.fsdecode(os.fspath(p)) for p in paths]
    except TypeError:
        raise TypeError(f"paths must be a path or a sequence of paths, not {paths!r}") from None
    return out


def _analyzed(paths, dist, xo, confidence, percentile, errors, questions=()):
    """The compiled part's records of the files; with errors="raise", the first error raised (OSError for a
    file that cannot be read, ValueError for the rest, as the compiled part chooses by the error's kind)."""
    if errors not in ("record", "raise"):
        raise ValueError(f"errors must be 'record' or 'raise', not {errors!r}")
    options = _options(xo, confidence, percentile, *questions)
    records = [raw[Fit._RECORD] for raw in _velmora.analyze_paths(_paths(paths), _distribution(dist, True), options)]
    if errors == "raise":
        for record in records:
            record.raise_error()
    return records


def analyze(paths, dist="weibull", *, xo=None, confidence=75, percentile=5, errors="record", bounds=None,
            sides=None, shape=None, life=None, at=None):
    """Analyses data files: the records of ``velmora analyze --format=json`` as dicts.

    Args:
        paths: a data file (``*.DAT``, read as the direct path reads it) or
            CSV file (``*.csv``, one observation per row), or a sequence of them.
        dist: one of ``DISTRIBUTIONS`` or "all" (``--dist``).
        xo, confidence, percentile, bounds, sides, shape, life, at: as for ``fit``.
        errors: "record" (as the command line: a file that cannot be
            analysed gives records holding its "error") or "raise" (OSError
            for a file that cannot be read, ValueError for bad data).

    Returns:
        One dict per file and distribution, in the order of the paths.
    """
    return [record.to_dict() for record in _analyzed(paths, dist, xo, confidence, percentile, errors,
                                                     (bounds, sides, shape, life, at))]


def analyze_csv(paths, dist="weibull", *, xo=None, confidence=75, percentile=5, header=True,
                errors="record", bounds=None, sides=None, shape=None, life=None, at=None):
    """Analyses data files as ``analyze`` does: the text of ``velmora analyze --format=csv``.

    With ``header=False`` the rows alone, for joining the parts of a fleet.
    """
    rows = "".join(record.csv_row() for record in _analyzed(paths, dist, xo, confidence, percentile, errors,
                                                            (bounds, sides, shape, life, at)))
    return (_velmora.csv_header() if header else "") + rows


def read_data(path):
    """The values of a data file or CSV file, in the file's order, suspended units negative.

    Returns a 1-D float64 array (each value the one its digits give: 17.88,
    not the single-precision 17.8799991607666). Raises OSError when the file
    cannot be read, ValueError when its contents are refused.
    """
    return _velmora.read_data(os.fsdecode(os.fspath(path)))


# --- DataFrames: a table of part, age, state in, a frame of fits out (velmora/frames.py) -----------

from velmora.frames import fit_frame, fit_group  # noqa: E402  (they call back into this module)

__all__ += ["fit_frame", "fit_group"]


# --- Repairable systems: reliability growth and the mean cumulative function ---

import json as _json

__all__ += ["crow_amsaa", "duane", "mcf"]


def _growth_times(times):
    array = np.asarray(times, dtype=np.float64)
    if array.ndim != 1:
        raise ValueError("times must be one-dimensional")
    return [float(t) for t in array]


def _growth_confidence(confidence):
    if isinstance(confidence, bool) or not isinstance(confidence, numbers.Real) or not 50 <= confidence <= 99:
        raise ValueError(f"confidence must be a percentage from 50 to 99, not {confidence!r}")
    return float(confidence) / 100


def crow_amsaa(times, end=None, *, confidence=90, target_mtbf=None):
    """Crow-AMSAA (the power-law process) of one system's cumulative failure times.

    ``end`` None: failure-terminated at the last failure; else the test ran to
    ``end``. Returns the record of ``velmora growth --format=json`` as a dict:
    parameters beta (chi-square bounds) and lambda, mtbf cumulative and
    instantaneous (Fisher bounds on ln M), growthRate, trend (Laplace) and,
    with ``target_mtbf``, timeToTarget. Bounds are two-sided at
    ``confidence`` %. Raises ValueError for bad data (times out of order,
    fewer than 3, an end before the last failure).
    """
    return _json.loads(_velmora.crow_amsaa(_growth_times(times), None if end is None else float(end),
                                           _growth_confidence(confidence),
                                           None if target_mtbf is None else float(target_mtbf)))


def duane(times, *, end=None, target_mtbf=None):
    """Duane's least-squares fit of ln(cumulative MTBF) on ln t: a dict as crow_amsaa's.

    parameters alpha and A (cumulative MTBF t^alpha / A), the two MTBFs at
    the end of the test, growthRate (alpha), trend and timeToTarget.
    """
    # Duane's fit has no bounds; the confidence only sets the trend test's
    # level, which the record does not carry.
    return _json.loads(_velmora.duane(_growth_times(times), None if end is None else float(end), 0.9,
                                      None if target_mtbf is None else float(target_mtbf)))


def mcf(systems, times, events, *, confidence=95):
    """The mean cumulative function of a fleet of repairable systems, as a pandas DataFrame.

    One row per event: its system, time and event, "F" a failure or "E" the
    end of that system's observation. Columns t, atRisk, events, mcf,
    variance (Nelson's, equal to R's survfit(..., id = system, robust =
    TRUE)), lower and upper (log bounds, two-sided at ``confidence`` %), a row
    per distinct failure time. ``attrs`` holds "variance" ("nelson"),
    "bounds" ("log"), "confidence" and "parametric" (the power-law process
    of all systems: shape, scale with bounds, and its curve), or None.
    Raises ValueError for bad data, naming the row (counted from 1).
    """
    import pandas as pd  # only this function needs it
    systems = [str(s) for s in systems]
    times = _growth_times(times)
    events = [str(e) for e in events]
    if not len(systems) == len(times) == len(events):
        raise ValueError("systems, times and events must have the same length")
    record = _json.loads(_velmora.mcf(systems, times, events, _growth_confidence(confidence)))
    frame = pd.DataFrame(record["rows"], columns=["t", "atRisk", "events", "mcf", "variance", "lower", "upper"])
    for key in ("variance", "bounds", "confidence", "parametric"):
        frame.attrs[key] = record[key]
    return frame


# ---------------------------------------------------------------------------
# Accelerated life tests
# ---------------------------------------------------------------------------

__all__ += ["fit_alt"]


def fit_alt(values, stress, *, model="all", dist="all", use=None, life=None, at=None, confidence=95,
            sides="two", stress_unit=None):
    """Life-stress models fitted to units run at several stresses, as ``velmora alt --format=json``.

    The life L (Weibull scale, Lognormal median, Exponential mean) follows
    the stress S: ``power`` L = a S^n, ``arrhenius`` L = b e^(a/S),
    ``eyring`` L = (1/S) e^-(c - a/S) (S in kelvin for the last two), with
    one shape (or sigma) at every stress, by maximum likelihood.

    Args:
        values: failure times, suspended units as minus their running time.
        stress: the stress each unit ran at, as long as values.
        model: "power", "arrhenius", "eyring" or "all".
        dist: "weibull", "lognormal", "exponential" or "all".
        use: the use stress: its lives (``life``, default 10 %), mean life,
            reliabilities (``at``) and the acceleration factors.
        life, at: a number or a sequence of them (percentages failed;
            times), answered at ``use``.
        confidence: of the bounds (Fisher, the delta method), 50 to 99.
        sides: "two", "lower" or "upper".
        stress_unit: "celsius" to take stresses and ``use`` in degrees
            Celsius (Arrhenius and Eyring add 273.15), or None.

    Returns:
        One dict per distribution and model in increasing AICc, with
        ``distribution``, ``lifeStress``, ``mle`` (``parameters`` each
        ``{estimate, se, lower, upper}``, ``logLikelihood``, ``fit``
        ``{aicc, bic}``), ``use``, ``accelerationFactors`` and
        ``commonShapeTest`` ``{statistic, df, p}``. Raises ValueError for
        bad data or options.
    """
    import json

    times = _array("values", values)
    stresses = _array("stress", stress)
    options = [f"--model={model}", f"--dist={dist}", f"--sides={sides}"]
    if isinstance(confidence, bool) or not isinstance(confidence, numbers.Integral):
        raise ValueError(f"confidence must be a whole number from 50 to 99, not {confidence!r}")
    options.append(f"--confidence={int(confidence)}")
    if use is not None:
        options.append(f"--use={_numbers('use', use)[0]!r}")
    if life is not None:
        options.append("--life=" + ",".join(repr(x) for x in _numbers("life", life)))
    if at is not None:
        options.append("--at=" + ",".join(repr(x) for x in _numbers("at", at)))
    if stress_unit is not None:
        options.append(f"--stress-unit={stress_unit}")
    return [json.loads(text) for text in _velmora.fit_alt(times, stresses, options)]


# --- The nonparametric view and the comparison of groups ---------------------
# velmora.kaplan_meier, velmora.nelson_aalen and velmora.compare: the records
# of `velmora survival` and `velmora compare` read from their JSON text.

import json as _json

__all__ += ["kaplan_meier", "nelson_aalen", "compare"]

_SURVIVAL_BOUNDS = ("plain", "log", "loglog")


def _survival_frame(values, failures, right_censored, bounds, confidence, nelson_aalen):
    import pandas as pd

    array, parts = _values(values, failures, right_censored)
    for argument, part, positive in parts:
        _refuse_values(argument, part, positive)
    if bounds not in _SURVIVAL_BOUNDS:
        raise ValueError(f"bounds must be one of {', '.join(_SURVIVAL_BOUNDS)}, not {bounds!r}")
    confidence = _whole("confidence", confidence, 50, 99)
    record = _json.loads(_velmora.survival_table(array, nelson_aalen, bounds, confidence))
    columns = ["t", "atRisk", "failed", "censored", "R", "lower", "upper"] + (["H"] if nelson_aalen else [])
    frame = pd.DataFrame(record["rows"], columns=columns, dtype=float)
    frame.attrs = {key: record[key] for key in ("method", "bounds", "confidence")}
    return frame


def kaplan_meier(values=None, *, failures=None, right_censored=None, bounds="loglog", confidence=95):
    """The Kaplan-Meier table of a sample (suspended units negative): a pandas DataFrame.

    One row per time at which a unit failed or was suspended, with the
    columns of ``velmora survival --format=json``: t, atRisk, failed,
    censored, R (just after t), lower, upper. bounds: "plain" (R +- z se,
    Greenwood's variance, clipped to [0, 1]), "log" (exp(ln R +- z se)) or
    "loglog" (the exponential Greenwood bounds, default); confidence: two-sided,
    in per cent, 50 to 99. NaN where a bound does not exist (log-log where R is
    1; every scale once the last unit failed). ``frame.attrs`` names the
    method, the bounds and the confidence.
    """
    return _survival_frame(values, failures, right_censored, bounds, confidence, False)


def nelson_aalen(values=None, *, failures=None, right_censored=None, bounds="loglog", confidence=95):
    """The Nelson-Aalen table of a sample: kaplan_meier's columns and H.

    H = sum d / r, R = exp(-H), and the bounds from Var H = sum d / r^2 on the
    scale asked for.
    """
    return _survival_frame(values, failures, right_censored, bounds, confidence, True)


def compare(values, groups, *, dist="weibull", confidence=95):
    """Whether groups of a sample share one fitted distribution: the record of ``velmora compare``.

    values: the sample (suspended units negative); groups: the group of each
    value (any labels, two or more distinct). Returns a dict with the fit of
    each group and of all together, "equalParameters" and "equalShape" (the
    likelihood-ratio tests, each {statistic, df, p}; equalShape None for
    one-parameter families), "logRank" and "contoursOverlap" (whether the
    groups' likelihood regions at ``confidence`` per cent meet). Raises
    ValueError for a group without a failure or one group only.
    """
    array = _sample("values", values, False)
    labels = [str(g) for g in groups]
    if len(labels) != array.size:
        raise ValueError(f"groups must name the group of each value: {len(labels)} groups for {array.size} values")
    family = _distribution(dist, False)
    confidence = _whole("confidence", confidence, 50, 99)
    record = _json.loads(_velmora.compare(array, labels, family, confidence))
    del record["file"]
    return record


# ---------------------------------------------------------------------------
# Failure modes: two-Weibull mixtures and competing risks
# (``velmora analyze --model=mixture|competing``). ``fit`` takes model= and
# modes= here and hands every other call to the single-distribution fit.
# ---------------------------------------------------------------------------

import inspect as _inspect  # noqa: E402  (this block's own)
import json as _json  # noqa: E402

FAILURE_MODELS = ("mixture", "competing")

_fit_one_distribution = fit


def _failure_mode_rows(values, failures, right_censored, left_censored, intervals, counts):
    """The sample as rows (lower, upper, count) in the order given: values (suspended units
    negative) in their order, else failures, right_censored, left_censored and intervals."""
    if values is not None:
        if any(a is not None for a in (failures, right_censored, left_censored, intervals, counts)):
            raise TypeError("give values, or failures=, right_censored=, left_censored= and intervals=, not both")
        array, parts = _values(values, None, None)
        if not np.isfinite(array).all() or (array == 0).any():
            _refuse_values("values", array, positive=False)
        times = np.abs(array)
        upper = np.where(array > 0, times, math.inf)
        return times, upper, np.ones(times.size)
    return _inspection(failures, right_censored, left_censored, intervals, counts)


def _fit_failure_modes(values, dist, model, modes, failures=None, right_censored=None, left_censored=None,
                       intervals=None, counts=None, confidence=75, name=None, bounds=None, sides=None,
                       life=None, at=None, xo=None, shape=None, percentile=5):
    if model not in FAILURE_MODELS:
        raise ValueError(f"model must be 'mixture' or 'competing', not {model!r}")
    if dist != "weibull":
        raise ValueError(f"model={model!r} fits Weibull modes: dist must be 'weibull', not {dist!r}")
    if xo is not None or shape is not None:
        raise ValueError(f"model={model!r} fits at location 0 with both shapes free: no xo= or shape=")
    if bounds not in (None, "fisher"):
        raise ValueError(f"model={model!r} bounds by the Fisher matrix only, not {bounds!r}")
    if name is not None and not isinstance(name, str):
        raise TypeError(f"name must be a string, not {name!r}")
    _whole("percentile", percentile, *_PERCENTILE_RANGE)
    questions = _questions(None, sides, None, life, at)
    lower, upper, weight = _failure_mode_rows(values, failures, right_censored, left_censored, intervals, counts)
    modes = _failure_modes_of(modes, model, lower.size)
    text = _velmora.fit_failure_modes(lower, upper, weight, modes, model, name if name is not None else "values",
                                      _whole("confidence", confidence, *_CONFIDENCE_RANGE), questions["sides"],
                                      questions["life"], questions["at"])
    records = [_json.loads(line) for line in text.splitlines()]
    result = records[-1]
    if len(records) > 1:
        result["modeFits"] = records[:-1]
    return result


def plot_failure_modes(values=None, *, model, modes=None, failures=None, right_censored=None, left_censored=None,
                       intervals=None, counts=None, name=None):
    """The probability page of a failure-mode fit as SVG text, the page of ``velmora analyze
    --model=... --plots``: the data on Weibull paper with the fitted mixture or system curve,
    each mode's line and the points in their most likely mode's colour. The sample and
    model= and modes= as ``fit`` takes them; ValueError for data without a fit."""
    if model not in FAILURE_MODELS:
        raise ValueError(f"model must be 'mixture' or 'competing', not {model!r}")
    if name is not None and not isinstance(name, str):
        raise TypeError(f"name must be a string, not {name!r}")
    lower, upper, weight = _failure_mode_rows(values, failures, right_censored, left_censored, intervals, counts)
    return _velmora.failure_mode_plot_svg(lower, upper, weight, _failure_modes_of(modes, model, lower.size),
                                          model, name if name is not None else "values")


def _failure_modes_of(modes, model, units):
    """modes= as the compiled part takes them: a string for each unit ("" for a suspension), or None."""
    if modes is None:
        return None
    if model != "competing":
        raise ValueError("modes= goes with model='competing'")
    modes = ["" if m is None else str(m).strip() for m in modes]
    if len(modes) != units:
        raise ValueError(f"modes must give one mode for each of the {units} units, not {len(modes)}")
    return modes


__all__ += ["plot_failure_modes"]


def fit(values=None, dist="weibull", *, model=None, modes=None, **keywords):
    if model is None:
        if modes is not None:
            raise TypeError("modes= goes with model='competing'")
        return _fit_one_distribution(values, dist, **keywords)
    return _fit_failure_modes(values, dist, model, modes, **keywords)


# The signature shown is the single-distribution fit's, and model= and modes=.
fit.__signature__ = _inspect.signature(_fit_one_distribution).replace(parameters=[
    *_inspect.signature(_fit_one_distribution).parameters.values(),
    _inspect.Parameter("model", _inspect.Parameter.KEYWORD_ONLY, default=None),
    _inspect.Parameter("modes", _inspect.Parameter.KEYWORD_ONLY, default=None)])
fit.__doc__ = (_fit_one_distribution.__doc__ or "") + """
    Failure modes (``velmora analyze --model``):
        model: None (one distribution, as above), "mixture" (two Weibull
            modes, S = p S1 + (1 - p) S2, five parameters) or "competing"
            (S = S1 S2): with ``modes``, each mode fitted with the other
            modes' failures as suspensions and the system's S the product;
            without, two Weibull hazards that add (four parameters).
        modes: with model="competing", the mode of each unit in the order
            of the values (None or "" for a suspension).

    With ``model`` the result is the record as a dict (the fields of
    ``velmora analyze --model=... --format=json``): ``mle`` with
    ``parameters`` (scale1, shape1, scale2, shape2, proportion1, each with
    estimate, se, lower, upper), ``life``, ``reliability`` and ``fit``
    (aicc, bic), ``weibull`` (one Weibull's log-likelihood, AICc, BIC) and
    ``failures`` (each failure's probability of mode 1 and 2); with known
    modes the system's record, its ``modeFits`` the records of the modes.
    Bad data (fewer than 5 failures, a mode for a suspension, all failures
    of one mode) raise ValueError.
"""
