"""Reliability analysis of life and strength data: the engine of ``velmora analyze``."""

import os
from typing import Any, Literal, Sequence, overload

import numpy as np
import numpy.typing as npt

_Values = Sequence[float] | npt.NDArray[np.floating[Any]] | npt.NDArray[np.integer[Any]]
_Path = str | bytes | os.PathLike[str] | os.PathLike[bytes]
_Location = None | Literal["search"] | float | str
# The option names of the program's distribution table (DISTRIBUTIONS).
_Distribution = Literal["weibull", "normal", "lognormal", "exponential", "loglogistic", "logistic", "gumbel", "gamma"]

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
    def reliability(self, t: float) -> float: ...
    @overload
    def reliability(self, t: npt.ArrayLike) -> npt.NDArray[np.float64]:
        """R(t) = 1 - F(t), the fraction surviving t."""
    @overload
    def quantile(self, p: float) -> float: ...
    @overload
    def quantile(self, p: npt.ArrayLike) -> npt.NDArray[np.float64]:
        """The t with F(t) = p, p a fraction from 0 to 1."""
    @overload
    def life(self, p: float) -> float: ...
    @overload
    def life(self, p: npt.ArrayLike) -> npt.NDArray[np.float64]:
        """The B-life: the t by which p percent have failed (life(10) is B10)."""
    def plot_svg(self) -> str:
        """The plotter's page of the probability plot, as SVG text (Weibull, Normal and Lognormal
        only: ValueError for the others)."""
    def _repr_html_(self) -> str:
        """A small table of the fit for notebooks."""

@overload
def fit(
    values: _Values | None = None,
    dist: _Distribution = "weibull",
    *,
    failures: _Values | None = None,
    right_censored: _Values | None = None,
    xo: _Location = None,
    confidence: int = 75,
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
    confidence: 50..99, of the percentile's lower bound; percentile: 1..99;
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
    confidence: int = 75,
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
    confidence: int = 75,
    percentile: int = 5,
    names: Sequence[str] | None = None,
    bounds: Literal["fisher", "lr"] | None = None,
    sides: Literal["two", "lower", "upper"] | None = None,
    shape: float | None = None,
    life: float | Sequence[float] | None = None,
    at: float | Sequence[float] | None = None,
) -> list[Fit]:
    """Fits one distribution to each sample in one call (the GIL released once); a sample that
    cannot be fitted gives a Fit with its error. The rest of the records follow for all the
    samples at once when the first is asked for."""

def analyze(
    paths: _Path | Sequence[_Path],
    dist: _Distribution | Literal["all"] = "weibull",
    *,
    xo: _Location = None,
    confidence: int = 75,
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
    confidence: int = 75,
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
