"""Reliability analysis of life and strength data: the engine of ``velmora analyze``."""

import os
from typing import Any, Literal, Sequence, overload

import numpy as np
import numpy.typing as npt
import pandas as pd

_Values = Sequence[float] | npt.NDArray[np.floating[Any]] | npt.NDArray[np.integer[Any]]
_Path = str | bytes | os.PathLike[str] | os.PathLike[bytes]
_Location = None | Literal["search"] | float | str
# The option names of the program's distribution table (DISTRIBUTIONS).
_Distribution = Literal["weibull", "normal", "lognormal", "exponential", "loglogistic", "logistic", "gumbel", "gamma"]

__version__: str
"""The program's version, the number velmora --version prints."""

# A confidence as a fraction (0.9) or a whole percentage (90), 50 % to 99 %.
_Confidence = float | int

DISTRIBUTIONS: tuple[str, ...]
"""The distributions fit takes as dist=: the option names of the program's table, in its order."""

class Fit:
    """One distribution fitted to a sample, as one record of ``velmora analyze``."""

    distribution: Literal[
        "Weibull", "Normal", "Lognormal", "Exponential", "Loglogistic", "Logistic", "Gumbel", "Gamma"
    ]
    """The record's name of the distribution."""
    parameters: dict[str, float | None]
    """The exact fit by the record's names (mle.parameters), after xo for the distributions of times:
    Weibull xo, shape, scale; Normal xmean, sigx; Lognormal xo, lnMean, lnSigma; Exponential xo, mean;
    Loglogistic xo, scale, shape; Logistic and Gumbel mu, sigma; Gamma xo, shape, scale."""
    log_likelihood: float | None
    """Log-likelihood of the exact fit (densities of failures, survival of suspended units)."""
    aic: float | None
    """2 k - 2 log_likelihood; k the fitted parameters, one more when xo="search" chose the location."""
    aicc: float | None
    """The AIC corrected for small samples (infinite for n <= k + 1); fit_all ranks by it."""
    converged: bool
    """Whether the exact fit converged."""
    graph: dict[str, Any] | None
    """The GRAPH fit (probability-paper regression) of the record."""
    maxllhd: dict[str, Any] | None
    """The MAXLLHD fit of the result screen."""
    percentile: dict[str, Any] | None
    """The percentile estimate with its distribution-free lower confidence bound."""
    nonparametric: dict[str, Any] | None
    """Inspection data's Turnbull estimate (steps, converged, estimate: [{left, right, F}]); None for
    exact data."""
    error: str | None
    """Why the screens' analysis stopped (GRAPH, MAXLLHD and percentile are then None; the exact
    fit may still stand), else None. Computed with the rest of the record on first use."""
    name: str | None
    """The name given to fit (the record's "file")."""

    def to_dict(self) -> dict[str, Any]:
        """The record of ``velmora analyze --format=json`` for the same data and options."""
    @overload
    def cdf(self, t: float) -> float: ...
    @overload
    def cdf(self, t: npt.ArrayLike) -> npt.NDArray[np.float64]:
        """F(t), the fraction failed by t."""
    @overload
    def reliability(self, t: float, bounds: Literal[False] = False) -> float: ...
    @overload
    def reliability(self, t: npt.ArrayLike, bounds: Literal[False] = False) -> npt.NDArray[np.float64]: ...
    @overload
    def reliability(self, t: float, bounds: Literal[True]) -> tuple[float, float, float]: ...
    @overload
    def reliability(
        self, t: npt.ArrayLike, bounds: Literal[True]
    ) -> tuple[npt.NDArray[np.float64], npt.NDArray[np.float64], npt.NDArray[np.float64]]:
        """R(t) = 1 - F(t), the fraction surviving t; with bounds=True (estimate, lower, upper), the
        exact fit's bounds at the fit's confidence and sides (NaN for a side not asked for)."""
    @overload
    def quantile(self, p: float) -> float: ...
    @overload
    def quantile(self, p: npt.ArrayLike) -> npt.NDArray[np.float64]:
        """The t with F(t) = p, p a fraction from 0 to 1."""
    @overload
    def life(self, p: float, bounds: Literal[False] = False) -> float: ...
    @overload
    def life(self, p: npt.ArrayLike, bounds: Literal[False] = False) -> npt.NDArray[np.float64]: ...
    @overload
    def life(self, p: float, bounds: Literal[True]) -> tuple[float, float, float]: ...
    @overload
    def life(
        self, p: npt.ArrayLike, bounds: Literal[True]
    ) -> tuple[npt.NDArray[np.float64], npt.NDArray[np.float64], npt.NDArray[np.float64]]:
        """The B-life: the t by which p percent have failed (life(10) is B10); with bounds=True
        (estimate, lower, upper), the exact fit's bounds at the fit's confidence and sides."""
    bic: float | None
    """k ln n - 2 log_likelihood of the exact fit."""
    anderson_darling: float | None
    """The exact fit's Anderson-Darling statistic, adjusted for censoring (None for inspection data)."""
    covariance: pd.DataFrame | None
    """The covariance of the exact fit's estimates, labelled by the record's names (ln(scale), ...)."""
    def summary(self) -> pd.DataFrame:
        """The parameters indexed by name, with the columns estimate, se, lower, upper."""
    def plot_svg(self) -> str:
        """The plotter's page of the probability plot, as SVG text (Weibull, Normal and Lognormal
        only: ValueError for the others)."""
    def _repr_html_(self) -> str:
        """A small table of the fit for notebooks, and its probability paper as inline SVG."""
    # The report's plots of the exact fit.
    def plot(self, kind: Literal["probability", "reliability", "hazard"] = "probability", ax: Any = None) -> Any:
        """Draws the exact fit (probability paper, R(t) or h(t) with bands) with matplotlib; returns the axes."""

@overload
def fit(
    values: _Values | None = None,
    dist: _Distribution = "weibull",
    *,
    failures: _Values | None = None,
    right_censored: _Values | None = None,
    xo: _Location = None,
    confidence: _Confidence = 75,
    percentile: int = 5,
    name: str | None = None,
    bounds: Literal["fisher", "lr"] | None = None,
    sides: Literal["two", "lower", "upper"] | None = None,
    shape: float | None = None,
    life: float | Sequence[float] | None = None,
    at: float | Sequence[float] | None = None,
    left_censored: _Values | None = None,
    intervals: Sequence[tuple[float, float]] | None = None,
    counts: _Values | None = None,
) -> Fit:
    """Fits one distribution to a sample (failures positive, suspended units negative).

    values: the sample, or failures= (positive) with right_censored= (positive);
    dist: one of DISTRIBUTIONS; xo: None (location 0), "search" or a number;
    confidence: 0.5..0.99 or 50..99, of the percentile's lower bound and the bounds; percentile: 1..99;
    name: the record's "file"; bounds: "fisher" or "lr", the exact fit's bounds; sides: two,
    lower or upper; shape: Weibull's shape fixed (Weibayes); life: percentages for B-lives;
    at: times for R(t); left_censored: units found failed at their first inspection;
    intervals: (start, end) pairs of failures in (start, end], with counts: units per pair
    (inspection data: the exact fit alone). Raises ValueError for bad data, TypeError for bad types.
    """

def fit_all(
    values: _Values | None = None,
    *,
    failures: _Values | None = None,
    right_censored: _Values | None = None,
    xo: _Location = None,
    confidence: _Confidence = 75,
    percentile: int = 5,
    name: str | None = None,
    bounds: Literal["fisher", "lr"] | None = None,
    sides: Literal["two", "lower", "upper"] | None = None,
    life: float | Sequence[float] | None = None,
    at: float | Sequence[float] | None = None,
) -> list[Fit]:
    """Fits every distribution of DISTRIBUTIONS: the fits by AICc, best first (the order of
    ``velmora analyze --dist=all``'s table), those without a finite AICc last."""

def fit_many(
    samples: Sequence[_Values],
    dist: _Distribution = "weibull",
    *,
    xo: _Location = None,
    confidence: _Confidence = 75,
    percentile: int = 5,
    names: Sequence[str] | None = None,
    bounds: Literal["fisher", "lr"] | None = None,
    sides: Literal["two", "lower", "upper"] | None = None,
    shape: float | None = None,
    life: float | Sequence[float] | None = None,
    at: float | Sequence[float] | None = None,
    workers: int | None = None,
) -> list[Fit]:
    """Fits one distribution to each sample in one call (the GIL released once, the samples shared
    out among `workers` threads: None one per core); a sample that cannot be fitted gives a Fit
    with its error. The rest of the records follow for all the samples at once when the first is
    asked for."""

def analyze(
    paths: _Path | Sequence[_Path],
    dist: _Distribution | Literal["all"] = "weibull",
    *,
    xo: _Location = None,
    confidence: _Confidence = 75,
    percentile: int = 5,
    errors: Literal["record", "raise"] = "record",
    bounds: Literal["fisher", "lr"] | None = None,
    sides: Literal["two", "lower", "upper"] | None = None,
    shape: float | None = None,
    life: float | Sequence[float] | None = None,
    at: float | Sequence[float] | None = None,
) -> list[dict[str, Any]]:
    """The records of ``velmora analyze --format=json`` for data or CSV files."""

def analyze_csv(
    paths: _Path | Sequence[_Path],
    dist: _Distribution | Literal["all"] = "weibull",
    *,
    xo: _Location = None,
    confidence: _Confidence = 75,
    percentile: int = 5,
    header: bool = True,
    errors: Literal["record", "raise"] = "record",
    bounds: Literal["fisher", "lr"] | None = None,
    sides: Literal["two", "lower", "upper"] | None = None,
    shape: float | None = None,
    life: float | Sequence[float] | None = None,
    at: float | Sequence[float] | None = None,
) -> str:
    """The text of ``velmora analyze --format=csv`` for data or CSV files."""

def read_data(path: _Path) -> npt.NDArray[np.float64]:
    """The values of a data or CSV file, suspended units negative."""

# --- DataFrames --------------------------------------------------------------------------------

def fit_group(
    frame: pd.DataFrame,
    *,
    time: str,
    state: str | None = None,
    failed: str | None = None,
    count: str | None = None,
    by: str | Sequence[str] | None = None,
    dist: _Distribution = "weibull",
    xo: _Location = None,
    confidence: _Confidence = 75,
    percentile: int = 5,
    bounds: Literal["fisher", "lr"] | None = None,
    sides: Literal["two", "lower", "upper"] | None = None,
    shape: float | None = None,
    life: float | Sequence[float] | None = None,
    at: float | Sequence[float] | None = None,
    workers: int | None = None,
) -> pd.DataFrame:
    """A row per group of the frame's rows (by the columns `by`): the keys, units, failures, each
    parameter with its bounds (scale, scale_lower, scale_upper, ...), log_likelihood, aicc, each
    life (B10, B10_lower, B10_upper) and reliability (R(100), ...) asked, and error. Pure, pandas
    in and out: the function of Dask's groupby().apply and Spark's applyInPandas."""

def fit_frame(
    frame: Any,
    *,
    time: str,
    state: str | None = None,
    failed: str | None = None,
    count: str | None = None,
    by: str | Sequence[str] | None = None,
    dist: _Distribution = "weibull",
    xo: _Location = None,
    confidence: _Confidence = 75,
    percentile: int = 5,
    bounds: Literal["fisher", "lr"] | None = None,
    sides: Literal["two", "lower", "upper"] | None = None,
    shape: float | None = None,
    life: float | Sequence[float] | None = None,
    at: float | Sequence[float] | None = None,
    workers: int | None = None,
) -> pd.DataFrame:
    """fit_group over a pandas DataFrame, or over a Dask DataFrame on its cluster: the same
    pandas frame, sorted by the keys."""

# --- Repairable systems: reliability growth and the mean cumulative function ---

def crow_amsaa(
    times: Sequence[float] | npt.ArrayLike,
    end: float | None = None,
    *,
    confidence: float = 90,
    target_mtbf: float | None = None,
) -> dict[str, Any]:
    """Crow-AMSAA of one system's cumulative failure times: the growth record."""

def duane(
    times: Sequence[float] | npt.ArrayLike, *, end: float | None = None, target_mtbf: float | None = None
) -> dict[str, Any]:
    """Duane's least-squares growth fit: the growth record."""

def mcf(
    systems: Sequence[str], times: Sequence[float] | npt.ArrayLike, events: Sequence[str], *, confidence: float = 95
) -> Any:
    """The mean cumulative function as a pandas DataFrame (Nelson's variance, log bounds)."""

# Accelerated life tests

def fit_alt(
    values: npt.ArrayLike,
    stress: npt.ArrayLike,
    *,
    model: Literal["power", "arrhenius", "eyring", "all"] = "all",
    dist: Literal["weibull", "lognormal", "exponential", "all"] = "all",
    use: float | None = None,
    life: float | Sequence[float] | None = None,
    at: float | Sequence[float] | None = None,
    confidence: int = 95,
    sides: Literal["two", "lower", "upper"] = "two",
    stress_unit: Literal["celsius"] | None = None,
) -> list[dict[str, Any]]:
    """Life-stress models fitted to units at several stresses, ranked by AICc."""

# --- The nonparametric view and the comparison of groups ---------------------

import pandas as _pd

def kaplan_meier(
    values: Sequence[float] | npt.ArrayLike | None = None,
    *,
    failures: Sequence[float] | npt.ArrayLike | None = None,
    right_censored: Sequence[float] | npt.ArrayLike | None = None,
    bounds: Literal["plain", "log", "loglog"] = "loglog",
    confidence: int = 95,
) -> _pd.DataFrame:
    """The Kaplan-Meier table: t, atRisk, failed, censored, R, lower, upper."""

def nelson_aalen(
    values: Sequence[float] | npt.ArrayLike | None = None,
    *,
    failures: Sequence[float] | npt.ArrayLike | None = None,
    right_censored: Sequence[float] | npt.ArrayLike | None = None,
    bounds: Literal["plain", "log", "loglog"] = "loglog",
    confidence: int = 95,
) -> _pd.DataFrame:
    """The Nelson-Aalen table: kaplan_meier's columns and H."""

def compare(
    values: Sequence[float] | npt.ArrayLike,
    groups: Sequence[Any],
    *,
    dist: str = "weibull",
    confidence: int = 95,
) -> dict[str, Any]:
    """The record of ``velmora compare``: equalParameters, equalShape, logRank, contoursOverlap."""

# Failure modes: two-Weibull mixtures and competing risks (velmora analyze --model).
FAILURE_MODELS: tuple[str, ...]

@overload
def fit(
    values: _Values | None = None,
    dist: Literal["weibull"] = "weibull",
    *,
    failures: _Values | None = None,
    right_censored: _Values | None = None,
    xo: None = None,
    confidence: int = 75,
    percentile: int = 5,
    name: str | None = None,
    bounds: Literal["fisher"] | None = None,
    sides: Literal["two", "lower", "upper"] | None = None,
    shape: None = None,
    life: float | Sequence[float] | None = None,
    at: float | Sequence[float] | None = None,
    left_censored: _Values | None = None,
    intervals: Sequence[tuple[float, float]] | None = None,
    counts: _Values | None = None,
    model: Literal["mixture", "competing"],
    modes: Sequence[str | None] | None = None,
) -> dict[str, Any]:
    """Two Weibull failure modes: model="mixture" (S = p S1 + (1-p) S2) or "competing"
    (S = S1 S2; modes= the mode of each unit, None for a suspension, else two hazards that
    add). The record as a dict: mle.parameters scale1, shape1, scale2, shape2[, proportion1]
    with estimate, se, lower, upper; life, reliability; weibull (one Weibull's criteria);
    failures with each one's probability of mode 1 and 2; known modes: the system's record
    with modeFits, the modes' records. Raises ValueError for bad data."""

def plot_failure_modes(
    values: _Values | None = None,
    *,
    model: Literal["mixture", "competing"],
    modes: Sequence[str | None] | None = None,
    failures: _Values | None = None,
    right_censored: _Values | None = None,
    left_censored: _Values | None = None,
    intervals: Sequence[tuple[float, float]] | None = None,
    counts: _Values | None = None,
    name: str | None = None,
) -> str:
    """The probability page of a failure-mode fit as SVG text (velmora analyze --model --plots)."""
