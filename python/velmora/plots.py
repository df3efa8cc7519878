"""The plots of a velmora fit: the report's probability paper, R(t) and h(t).

``velmora.Fit.plot`` and ``Fit._repr_html_`` call these with the compiled
record of a fit. The SVG is the one ``velmora report`` puts in its page; the
matplotlib axes draw the same paper (time on a log axis for the families of
times, percent failed at the report's ticks), the exact fit's line with its
confidence band, the data's points and the B-lives marked.
"""

from __future__ import annotations

import itertools

import _velmora

KINDS = ("probability", "reliability", "hazard")

# The Okabe-Ito colours of the report's SVG, with the same line styles and
# marker shapes, so that the plots stay apart without colour vision.
_FIT, _BAND, _DATA, _LIFE = "#0072B2", "#56B4E9", "#D55E00", "#009E73"

_ids = itertools.count(1)


def chart_svg(record, kind="probability", name="fit"):
    """The plot of a compiled record as an inline <svg> element (ids unique in a notebook)."""
    return _velmora.life_chart_svg(record, kind, name, f"velmora-fit-{next(_ids)}")


def _finite(xs, ys):
    pairs = [(x, y) for x, y in zip(xs, ys) if x == x and y == y and abs(y) != float("inf")]
    return [p[0] for p in pairs], [p[1] for p in pairs]


def plot(record, kind="probability", ax=None, name=None):
    """Draws a compiled record's plot on matplotlib axes (new ones when ax is None); returns the axes."""
    if kind not in KINDS:
        raise ValueError(f"kind must be probability, reliability or hazard, not {kind!r}")
    c = _velmora.life_curves(record)
    if ax is None:
        import matplotlib.pyplot as plt
        _, ax = plt.subplots(figsize=(7, 5))
    sides = {"two": "two-sided", "lower": "lower one-sided", "upper": "upper one-sided"}[c["sides"]]
    method = {"fisher": "Fisher matrix", "lr": "likelihood ratio", "weibayes": "Weibayes chi-square"}[c["cdf_band"]]
    band = f"{100 * c['confidence']:g} % {sides} band ({method})"
    title = f"{c['distribution']} {kind} plot" if name is None else f"{name}: {c['distribution']} {kind} plot"
    if kind == "probability":
        curve = c["paper_curve"]
        shift = c["xo"] if c["log_time"] else 0.0
        t = [v - shift for v in curve["t"]]
        ax.plot(*_finite(t, curve["paper"]), color=_FIT, linewidth=2, label=f"exact ML fit, {c['distribution']}")
        ax.plot(*_finite(t, curve["paper_lower"]), color=_FIT, linestyle="--", linewidth=1, label=band)
        ax.plot(*_finite(t, curve["paper_upper"]), color=_FIT, linestyle="--", linewidth=1)
        ax.plot([v - shift for v in c["points_t"]], c["points_paper"], "o", markerfacecolor="white",
                markeredgecolor=_DATA, label="data: " + c["points_name"])
        for life in c["lives"]:
            ax.plot([life["estimate"] - shift], [life["paper"]], "D", color=_LIFE, markeredgecolor="black",
                    label=f"B{life['p']:g} = {life['estimate']:.6g}")
            if life["lower"] is not None and life["upper"] is not None:
                ax.plot([life["lower"] - shift, life["upper"] - shift], [life["paper"]] * 2, color=_LIFE,
                        linewidth=2)
        if c["log_time"]:
            from matplotlib import ticker
            ax.set_xscale("log")
            # The report's 1-2-5 ticks, in plain numbers.
            ax.xaxis.set_major_locator(ticker.LogLocator(subs=(1.0, 2.0, 5.0)))
            ax.xaxis.set_major_formatter(ticker.FuncFormatter(lambda v, _: f"{v:g}"))
            ax.xaxis.set_minor_formatter(ticker.NullFormatter())
        ticks = c["percent_ticks"]
        ax.set_yticks([y for _, y in ticks])
        ax.set_yticklabels([f"{p:g}" for p, _ in ticks])
        ax.set_ylim(ticks[0][1], ticks[-1][1])
        ax.set_ylabel("Percent failed")
        ax.set_xlabel("Time above x0 = %.6g" % c["xo"] if c["log_time"] and c["xo"] else "Time")
    else:
        curve = c["time_curve"]
        hazard = kind == "hazard"
        if hazard:
            y, lo, hi = curve["hazard"], curve["hazard_lower"], curve["hazard_upper"]
        else:
            y = [1 - v for v in curve["cdf"]]
            lo = [1 - v for v in curve["cdf_upper"]]
            hi = [1 - v for v in curve["cdf_lower"]]
        ax.plot(curve["t"], y, color=_FIT, linewidth=2, label=f"exact ML fit, {c['distribution']}")
        ax.plot(*_finite(curve["t"], lo), color=_FIT, linestyle="--", linewidth=1,
                label=f"{100 * c['confidence']:g} % band (Fisher matrix)" if hazard else band)
        ax.plot(*_finite(curve["t"], hi), color=_FIT, linestyle="--", linewidth=1)
        ax.set_xlabel("Time")
        ax.set_ylabel("Hazard h(t)" if hazard else "Reliability R(t)")
        ax.set_ylim(bottom=0)
    ax.set_title(title)
    ax.grid(True, color="#C8C8C8", linewidth=0.6)
    ax.legend(fontsize="small")
    return ax
