#include "stats/turnbull.h"

#include <algorithm>
#include <cmath>

namespace velmora::stats {
namespace {

// An end of an observation's set on the time line. At one time the ends
// order as: the start of an exact failure (the set holds the time itself),
// then right ends (the set ends at the time, inclusive), then open starts
// (the set begins just after the time).
enum class EndKind { ClosedStart = 0, RightEnd = 1, OpenStart = 2 };

struct End {
  double t;
  EndKind kind;
};

bool before(const End& a, const End& b) {
  if (a.t != b.t) return a.t < b.t;
  return static_cast<int>(a.kind) < static_cast<int>(b.kind);
}

}  // namespace

TurnbullEstimate turnbullEstimate(std::span<const Observation> observations) {
  TurnbullEstimate e;
  if (observations.empty()) {
    e.problem = "no observation";
    return e;
  }
  std::vector<End> ends;
  ends.reserve(2 * observations.size());
  double total = 0;
  for (const Observation& o : observations) {
    if (!(o.upper >= o.lower) || std::isnan(o.lower) || !(o.weight > 0) || !std::isfinite(o.weight)) {
      e.problem = "an observation that is not an interval with a positive weight";
      return e;
    }
    ends.push_back({o.lower, o.lower == o.upper ? EndKind::ClosedStart : EndKind::OpenStart});
    ends.push_back({o.upper, EndKind::RightEnd});
    total += o.weight;
  }
  std::sort(ends.begin(), ends.end(), before);
  // Innermost intervals: a start followed directly by a right end.
  std::vector<TurnbullInterval>& cells = e.intervals;
  for (size_t k = 0; k + 1 < ends.size(); ++k) {
    if (ends[k].kind != EndKind::RightEnd && ends[k + 1].kind == EndKind::RightEnd)
      cells.push_back({ends[k].t, ends[k + 1].t, ends[k].kind == EndKind::OpenStart, 0, 0});
  }
  // Each observation covers a run of cells [first, last]: those inside its
  // set. The cells are disjoint and ordered, so the run is found by search.
  struct Cover {
    size_t first, last;
    double weight;
  };
  std::vector<Cover> covers;
  covers.reserve(observations.size());
  for (const Observation& o : observations) {
    const bool closed = o.lower == o.upper;
    // First cell whose start lies in the set: left > lower, or left == lower
    // with both closed or the cell open.
    const auto first = std::partition_point(cells.begin(), cells.end(), [&](const TurnbullInterval& c) {
      if (c.left != o.lower) return c.left < o.lower;
      return !closed && !c.leftOpen;  // a closed cell at lower is outside the open set (lower, ...]
    });
    const auto last = std::partition_point(cells.begin(), cells.end(),
                                           [&](const TurnbullInterval& c) { return c.right <= o.upper; });
    // Every set holds at least one cell: its own start and right end bracket one.
    const size_t f = static_cast<size_t>(first - cells.begin());
    const size_t l = static_cast<size_t>(last - cells.begin());
    covers.push_back({f, l == 0 ? 0 : l - 1, o.weight});
  }
  const size_t m = cells.size();
  std::vector<double> p(m, 1.0 / static_cast<double>(m)), next(m), prefix(m + 1), share(m + 1);
  for (e.passes = 1; e.passes <= kTurnbullPassCap; ++e.passes) {
    prefix[0] = 0;
    for (size_t j = 0; j < m; ++j) prefix[j + 1] = prefix[j] + p[j];
    // Each observation hands its weight to its cells in proportion to their
    // mass: share accumulates weight / (mass of its run) as a difference
    // array over the runs.
    std::fill(share.begin(), share.end(), 0.0);
    for (const Cover& c : covers) {
      const double mass = prefix[c.last + 1] - prefix[c.first];
      if (!(mass > 0)) continue;
      share[c.first] += c.weight / mass;
      share[c.last + 1] -= c.weight / mass;
    }
    double running = 0, change = 0;
    for (size_t j = 0; j < m; ++j) {
      running += share[j];
      next[j] = p[j] * running / total;
      change = std::max(change, std::fabs(next[j] - p[j]));
    }
    p.swap(next);
    if (change <= kTurnbullTolerance) {
      e.converged = true;
      break;
    }
  }
  e.passes = std::min(e.passes, kTurnbullPassCap);
  double cumulative = 0;
  for (size_t j = 0; j < m; ++j) {
    cumulative += p[j];
    cells[j].mass = p[j];
    cells[j].cdf = std::min(1.0, cumulative);
  }
  return e;
}

}  // namespace velmora::stats
