"""Life data in tables: a pandas (or Dask) DataFrame of part, age, state in, a frame of fits out.

``fit_group`` is pure, pandas in and pandas out, so that it serves as the
function of Dask's ``groupby(...).apply`` and Spark's ``applyInPandas``
unchanged; ``fit_frame`` runs it over a whole frame, on the cluster for a
Dask DataFrame.
"""

from __future__ import annotations

import functools
import math

import numpy as np

# The words of a state column (any case): a failure or a suspended unit, as
# the CSV reader takes them.
_FAILED_WORDS = frozenset({"f", "failed", "failure", "1", "true"})
_SUSPENDED_WORDS = frozenset({"s", "suspended", "suspension", "0", "false"})


def _keys(by):
    if by is None:
        return []
    return [by] if isinstance(by, (str, int)) or not hasattr(by, "__iter__") else list(by)


def _column(frame, name, argument):
    if name not in frame.columns:
        raise KeyError(f"{argument}={name!r} is not a column of the frame (its columns: {list(frame.columns)})")
    return frame[name]


def _failed(frame, state, failed):
    """Whether each row is a failure: from a state column (F/S, failed/suspended, 1/0, booleans), a
    column of booleans (failed=), or every row a failure."""
    if state is not None and failed is not None:
        raise TypeError("give state= or failed=, not both")
    if failed is not None:
        column = _column(frame, failed, "failed")
        if column.isna().any():
            raise ValueError(f"failed={failed!r} holds a missing value at row {column.index[column.isna()][0]!r}")
        return column.to_numpy().astype(bool)
    if state is None:
        return np.ones(len(frame), dtype=bool)
    words = _column(frame, state, "state").astype(str).str.strip().str.lower().to_numpy()
    is_failed = np.isin(words, list(_FAILED_WORDS))
    unknown = ~is_failed & ~np.isin(words, list(_SUSPENDED_WORDS))
    if unknown.any():
        at = int(np.flatnonzero(unknown)[0])
        raise ValueError(f"state={state!r} holds {frame[state].iloc[at]!r} at row {frame.index[at]!r}: a state is "
                         "F or S (failed or suspended, 1 or 0)")
    return is_failed


def _values(frame, time, state, failed, count):
    """The rows as one sample's values: failures positive, suspended units negative, each row
    repeated by its count."""
    times = _column(frame, time, "time").to_numpy(dtype=float)
    bad = ~(np.isfinite(times) & (times > 0))
    if bad.any():
        at = int(np.flatnonzero(bad)[0])
        raise ValueError(f"time={time!r} holds {times[at]!r} at row {frame.index[at]!r}: times must be finite and "
                         "above 0")
    values = np.where(_failed(frame, state, failed), times, -times)
    if count is None:
        return values
    counts = _column(frame, count, "count").to_numpy(dtype=float)
    bad = ~((counts >= 1) & (counts == np.floor(counts)))
    if bad.any():
        at = int(np.flatnonzero(bad)[0])
        raise ValueError(f"count={count!r} holds {counts[at]!r} at row {frame.index[at]!r}: counts are whole "
                         "numbers from 1")
    return np.repeat(values, counts.astype(np.int64))


def _label(x):
    return f"{x:g}"


def _columns(family, life, at):
    """The result's columns after the group keys, in order."""
    columns = ["units", "failures"]
    for p in family.names:
        columns += [p] if p == "xo" else [p, f"{p}_lower", f"{p}_upper"]
    columns += ["log_likelihood", "aicc"]
    for p in life:
        columns += [f"B{_label(p)}", f"B{_label(p)}_lower", f"B{_label(p)}_upper"]
    for t in at:
        columns += [f"R({_label(t)})", f"R({_label(t)})_lower", f"R({_label(t)})_upper"]
    return columns + ["error"]


def _row(fitted, values, family, life, at):
    """The fields of one group's fit, in the order of _columns."""
    row = [int(values.size), int((values > 0).sum())]
    record = fitted.to_dict()
    mle = record.get("mle") or {}
    bounds = mle.get("parameters") or {}
    parameters = fitted.parameters
    for p in family.names:
        estimate = parameters.get(p)
        row.append(math.nan if estimate is None else estimate)
        if p != "xo":
            b = bounds.get(p) or {}
            row += [math.nan if b.get(side) is None else b[side] for side in ("lower", "upper")]
    row += [math.nan if fitted.log_likelihood is None else fitted.log_likelihood,
            math.nan if fitted.aicc is None else fitted.aicc]
    lives = {a["p"]: a for a in mle.get("life") or []}
    for p in life:
        a = lives.get(p, {})
        row += [math.nan if a.get(k) is None else a[k] for k in ("estimate", "lower", "upper")]
    reliabilities = {a["t"]: a for a in mle.get("reliability") or []}
    for t in at:
        a = reliabilities.get(t, {})
        row += [math.nan if a.get(k) is None else a[k] for k in ("R", "lower", "upper")]
    # The exact fit's note where it has none, else why the analysis stopped.
    error = fitted.error if fitted.log_likelihood is not None else (mle.get("note") or fitted.error or
                                                                  "no exact fit")
    return row + [error]


def _frame(keys, key_rows, columns, rows, dtypes=None):
    import pandas as pd

    frame = pd.DataFrame([list(k) + r for k, r in zip(key_rows, rows)], columns=keys + columns)
    numeric = [c for c in columns if c not in ("units", "failures", "error")]
    frame[numeric] = frame[numeric].astype(float)
    frame[["units", "failures"]] = frame[["units", "failures"]].astype(np.int64)
    frame["error"] = frame["error"].astype(object)
    for key, dtype in (dtypes or {}).items():
        frame[key] = frame[key].astype(dtype)
    return frame


def fit_group(frame, *, time, state=None, failed=None, count=None, by=None, dist="weibull", xo=None,
              confidence=75, percentile=5, bounds=None, sides=None, shape=None, life=None, at=None,
              workers=None):
    """Fits one distribution to each group of a pandas DataFrame's rows: a pandas DataFrame, a row a group.

    Pure, pandas in and pandas out: the function for ``groupby(by).apply`` of
    Dask and for ``applyInPandas`` of Spark, given its keywords with
    ``functools.partial``; called with one group's rows it gives that group's
    row.

    Args:
        frame: a pandas DataFrame, a row per unit (or per ``count`` units).
        time: the column of the units' times (ages, cycles; above 0).
        state: the column of their states: ``F`` or ``S`` (any case; also
            ``failed``/``suspended``, 1/0, True/False). Or:
        failed: the column of booleans, True for a failure. Without either
            every row is a failure.
        count: the column of how many units each row stands for (whole
            numbers from 1); default one.
        by: a column or a list of columns whose values name a group; None for
            the whole frame as one group.
        dist, xo, confidence, percentile, bounds, sides, shape, life, at:
            as for ``velmora.fit``, the same for every group; ``life`` and
            ``at`` add their answers with bounds as columns.
        workers: the threads of the fits, as for ``velmora.fit_many``.

    Returns:
        A pandas DataFrame sorted by the group keys, with the columns: the
        keys; ``units`` and ``failures``; each parameter of the fit (by the
        program's names, ``xo`` first for the distributions of times) with
        its bounds at ``confidence`` (``scale``, ``scale_lower``,
        ``scale_upper``, ...); ``log_likelihood``, ``aicc``; for each life p
        ``Bp``, ``Bp_lower``, ``Bp_upper``; for each time t ``R(t)``,
        ``R(t)_lower``, ``R(t)_upper``; and ``error``, None where the fit
        stands, else why the group has no fit (its numbers are then NaN).

    Raises:
        KeyError: a column named that the frame does not have.
        ValueError, TypeError: bad times, states, counts or options, naming
            the column and the row.
    """
    import velmora

    keys = _keys(by)
    for key in keys:
        _column(frame, key, "by")
    family = velmora._BY_OPTION[velmora._distribution(dist, False)]
    life_list = velmora._numbers("life", life, 0, 100) if life is not None else []
    at_list = velmora._numbers("at", at) if at is not None else []
    columns = _columns(family, life_list, at_list)
    dtypes = {k: frame[k].dtype for k in keys}
    if keys:
        grouper = keys[0] if len(keys) == 1 else keys
        groups = [(k if len(keys) > 1 else (k,), g) for k, g in frame.groupby(grouper, sort=True)]
    else:
        groups = [((), frame)] if len(frame) else []
    samples = [_values(g, time, state, failed, count) for _, g in groups]
    if not samples:
        return _frame(keys, [], columns, [], dtypes)
    options = dict(xo=xo, confidence=confidence, percentile=percentile, bounds=bounds, sides=sides, shape=shape,
                   life=life, at=at)
    fits = velmora.fit_many(samples, dist, workers=workers, **options)
    rows = [_row(f, v, family, life_list, at_list) for f, v in zip(fits, samples)]
    return _frame(keys, [k for k, _ in groups], columns, rows, dtypes)


def fit_frame(frame, *, time, state=None, failed=None, count=None, by=None, dist="weibull", xo=None,
              confidence=75, percentile=5, bounds=None, sides=None, shape=None, life=None, at=None,
              workers=None):
    """Fits one distribution to each group of a pandas or Dask DataFrame: a pandas DataFrame, a row a group.

    Takes the arguments of ``fit_group`` and gives its frame. A pandas frame
    is fitted here (``workers`` threads); for a Dask DataFrame the groups are
    fitted on its cluster (``groupby(by).apply(fit_group)``, a task a
    partition of groups after the shuffle) and the result is the same pandas
    frame, sorted by the keys. Without ``by`` a Dask frame is one group,
    gathered and fitted here.
    """
    kwargs = dict(time=time, state=state, failed=failed, count=count, by=by, dist=dist, xo=xo,
                  confidence=confidence, percentile=percentile, bounds=bounds, sides=sides, shape=shape, life=life,
                  at=at, workers=workers)
    if not _is_dask(frame):
        return fit_group(frame, **kwargs)
    keys = _keys(by)
    if not keys:
        return fit_group(frame.compute(), **kwargs)
    # The columns and types of the result: fit_group of the frame's empty meta.
    meta = fit_group(frame._meta, **kwargs)
    # Each group's rows arrive whole at one call; one thread a call, as a
    # worker runs several.
    one = functools.partial(fit_group, **{**kwargs, "workers": 1})
    result = frame.groupby(keys).apply(one, meta=meta).compute()
    return result.sort_values(keys, kind="stable").reset_index(drop=True)


def _is_dask(frame):
    return type(frame).__module__.split(".")[0] == "dask" and hasattr(frame, "compute")
