/*
 * Turns the failure times of one system into a growth record. The request is checked first, so the
 * fits see only times that are in order, above 0 and within the test's end. The trend test and one
 * of two models follow; either model is then reduced to the same power law, from which the
 * target's times come. A last check refuses results outside a double's range.
 */
#include "analysis/growth_analysis.h"

#include <cmath>
#include <utility>

#include "platform/number_format.h"

namespace velmora {
namespace {

std::string shown(double value) { return sixDigits(value); }

Status checkRequest(const std::string& name, const GrowthRequest& r) {
  // Written as a negation, here and below, so that a NaN, for which these comparisons are false,
  // is refused as well.
  if (!(r.confidence > 0 && r.confidence < 1))
    return Status::badOptions("the confidence must lie between 0 and 1");
  if (r.targetMtbf && !(*r.targetMtbf > 0 && std::isfinite(*r.targetMtbf)))
    return Status::badOptions("the target MTBF must be above 0");
  if (r.end && !(*r.end > 0 && std::isfinite(*r.end))) return Status::badOptions("the end must be above 0");
  for (size_t i = 0; i < r.times.size(); ++i) {
    const double t = r.times[i];
    if (!(t > 0 && std::isfinite(t)))
      return Status::badData(name + ": " + growthLineName(r, i) + ": the time " + shown(t) +
                             " is not above 0");
    // Equal times pass: 10, 25, 25 is in order, while 10, 25, 20 is refused at its third time.
    if (i > 0 && t < r.times[i - 1])
      return Status::badData(name + ": " + growthLineName(r, i) + ": the time " + shown(t) +
                             " is before the one before it (" + shown(r.times[i - 1]) + ", " +
                             growthLineName(r, i - 1) + "); cumulative times increase");
  }
  if (r.times.size() < kMinGrowthFailures)
    return Status::badData(name + ": a growth fit needs at least " + std::to_string(kMinGrowthFailures) +
                           " failures, not " + std::to_string(r.times.size()));
  const size_t last = r.times.size() - 1;
  if (r.end && *r.end < r.times[last])
    return Status::badData(name + ": the end " + shown(*r.end) + " is before the last failure, " +
                           shown(r.times[last]) + " (" + growthLineName(r, last) + ")");
  // With the times in order and none past the end, a first time at the end puts all of them there,
  // as 50, 50, 50 with no end given.
  if (r.times.front() == (r.end ? *r.end : r.times[last]))
    return Status::badData(name + ": every failure is at the end of the test; there is no growth to fit");
  return {};
}

bool finite(const stats::BoundedValue& v) {
  return std::isfinite(v.estimate) && std::isfinite(v.lower) && std::isfinite(v.upper);
}

// Why the fit's numbers cannot be reported; ok when they can. Times near
// the ends of a double's range (1e300, 1e-300) take lambda = n / T^beta,
// or Duane's A, beyond it, and with them the MTBFs; a target far off takes
// its time there too.
Status reportableStatus(const GrowthRecord& record) {
  const std::string outOfRange = record.name + ": the times (up to " + shown(record.end) +
                                 ") take the fit's numbers beyond the range of a double; give them " +
                                 "in a larger or a smaller unit";
  if (const std::optional<stats::CrowAmsaaFit>& f = record.crowAmsaa) {
    // Lambda can be finite and still unusable: a T^beta that overflows leaves n / T^beta at 0,
    // which only the test above 0 catches.
    if (!finite(f->beta) || !finite(f->lambda) || !(f->lambda.estimate > 0) || !finite(f->cumulativeMtbf) ||
        !finite(f->instantaneousMtbf))
      return Status::badData(outOfRange);
  }
  if (const std::optional<stats::DuaneFit>& f = record.duane) {
    // The instantaneous MTBF is infinite when alpha >= 1, and said so.
    if (!std::isfinite(f->alpha) || !(f->A > 0 && std::isfinite(f->A)) || !std::isfinite(f->cumulativeMtbf) ||
        !(std::isfinite(f->instantaneousMtbf) || f->alpha >= 1))
      return Status::badData(outOfRange);
  }
  for (const std::optional<double>& t : {record.timeToTarget.cumulative, record.timeToTarget.instantaneous})
    if (t && !std::isfinite(*t))
      return Status::badData(record.name + ": the target MTBF " + shown(*record.request.targetMtbf) +
                             " is reached beyond the range of a double");
  return {};
}

}  // namespace

const char* growthModelName(GrowthModel model) {
  return model == GrowthModel::Duane ? "duane" : "crow-amsaa";
}

std::string growthLineName(const GrowthRequest& request, size_t i) {
  return "line " + std::to_string(i < request.lines.size() ? request.lines[i] : static_cast<int>(i + 1));
}

GrowthRecord analyzeGrowth(const std::string& name, GrowthRequest request) {
  GrowthRecord record;
  record.name = name;
  record.status = checkRequest(name, request);
  // The check has to come before the move, which may leave the parameter empty; from here on only
  // record.request is read.
  record.request = std::move(request);
  if (!record.status.ok()) return record;
  const GrowthRequest& r = record.request;
  record.timeTerminated = r.end.has_value();
  // value_or evaluates its argument even when an end is given, so back() relies on the check
  // having refused an empty list.
  record.end = r.end.value_or(r.times.back());
  record.trend = stats::laplaceTrendTest(r.times, record.end, record.timeTerminated);
  double a = 0, c = 0;  // the cumulative MTBF is t^a / c
  if (r.model == GrowthModel::Duane) {
    record.duane = stats::fitDuane(r.times, record.end);
    record.cumulativeMtbf = record.duane->cumulativeMtbf;
    record.instantaneousMtbf = record.duane->instantaneousMtbf;
    a = record.duane->alpha;
    c = record.duane->A;
  } else {
    record.crowAmsaa = stats::fitCrowAmsaa(r.times, record.end, record.timeTerminated, r.confidence);
    record.cumulativeMtbf = record.crowAmsaa->cumulativeMtbf.estimate;
    record.instantaneousMtbf = record.crowAmsaa->instantaneousMtbf.estimate;
    // Crow-AMSAA expects lambda t^beta failures by t, hence a cumulative MTBF of t^(1 - beta) /
    // lambda: beta 0.5 and lambda 0.2 give 2 failures by t = 100, and 100^0.5 / 0.2 = 50.
    a = 1 - record.crowAmsaa->beta.estimate;
    c = record.crowAmsaa->lambda.estimate;
  }
  record.growthRate = a;
  if (r.targetMtbf) record.timeToTarget = stats::growthTargetTimes(a, c, *r.targetMtbf);
  record.status = reportableStatus(record);
  return record;
}

}  // namespace velmora
