/*
 * Walks a record in a fixed order and hands each field to a sink, which alone decides the output
 * form. writeRecordFields leads: the sample and its options, the counts, the fits, then method,
 * version, note and error. It splits on whether the family has an exact fit only, but both ways
 * write xo, graph, maxllhd, percentile and mle, with null where there is nothing to tell. The
 * order of the calls is the order of the fields, so moving a call changes the output.
 */
#include "report/record_fields.h"

#include <cmath>

#include "analysis/analysis_notices.h"
#include "analysis/interval_analysis.h"
#include "stats/percentile_bound.h"

namespace velmora {
namespace {

// The sink with the record's conveniences: numbers that are not finite as
// null, an empty note as null, nested parts written by a function.
class Fields {
 public:
  explicit Fields(RecordSink& sink) : sink_(sink) {}

  void null(std::string_view key) { sink_.null(key); }
  void boolean(std::string_view key, bool v) { sink_.boolean(key, v); }
  void integer(std::string_view key, int v) { sink_.number(key, v, false); }
  void number(std::string_view key, double v) {
    if (std::isfinite(v)) sink_.number(key, v, false);
    else sink_.null(key);
  }
  // The flag tells the sink that the double began as a float. Without it, a float of 0.1 would be
  // written from its widened value, 0.10000000149.
  void single(std::string_view key, float v) {
    if (std::isfinite(v)) sink_.number(key, v, true);
    else sink_.null(key);
  }
  void optionalSingle(std::string_view key, const std::optional<float>& v) {
    if (v) single(key, *v);
    else null(key);
  }
  void text(std::string_view key, std::string_view v) { sink_.text(key, v); }
  // Null when empty.
  void note(std::string_view key, std::string_view v) {
    if (v.empty()) null(key);
    else text(key, v);
  }
  // The close comes after the body, and a return inside the body leaves only the lambda. Writers
  // can therefore stop early, as those of failed fits do, and the sink still sees each object
  // closed.
  template <typename F>
  void object(std::string_view key, F&& body) {
    sink_.openObject(key);
    body();
    sink_.close();
  }
  template <typename F>
  void array(std::string_view key, F&& body) {
    sink_.openArray(key);
    body();
    sink_.close();
  }

 private:
  RecordSink& sink_;
};

// The parameters of a screen fit under their printed names.
void screenParameters(Fields& f, Distribution distribution, const FitValues& fit) {
  // Normal has none of xo, shape and scale, and Lognormal has its log parameters in place of the
  // last two. These keys are left out, not null, so the set of keys depends on the distribution.
  if (distribution != Distribution::Normal) f.single("xo", fit.xo);
  if (distribution == Distribution::Lognormal) {
    f.single("lnMean", fit.lnMean);
    f.single("lnSigma", fit.lnSigma);
  } else if (distribution != Distribution::Normal) {
    f.single("shape", fit.shape);
    f.single("scale", fit.scale);
  }
  // The three keys are written either way, null without moments. covx may be missing by itself
  // while the mean and sigma are there.
  if (fit.moments) {
    f.single("xmean", fit.moments->xmean);
    f.single("sigx", fit.moments->sigx);
    f.optionalSingle("covx", fit.moments->covx);
  } else {
    f.null("xmean");
    f.null("sigx");
    f.null("covx");
  }
}

void graphFields(Fields& f, const DistributionRecord& a) {
  if (!a.result.graph) return f.null("graph");
  f.object("graph", [&] {
    screenParameters(f, a.distribution, *a.result.graph);
    f.single("cc", a.result.graph->cc);
    f.note("note", a.result.graph->momentsNote);
  });
}

// The outcome decides the form: null when not run, an object without parameters when failed, the
// parameters and then the status otherwise. A reader has to look at the status before it expects a
// shape or an xmean.
void maxllhdFields(Fields& f, const DistributionRecord& a) {
  const MaxLikelihoodFit& m = a.result.maxllhd;
  if (m.status == MaxLikelihoodStatus::NotRun) return f.null("maxllhd");
  // NotRun has returned above, so it cannot fall into the last branch and be called failed.
  const char* status = m.status == MaxLikelihoodStatus::ClosedForm ? "closed form"
                       : m.status == MaxLikelihoodStatus::Iterated ? "iterated"
                                                                   : "failed";
  f.object("maxllhd", [&] {
    if (m.status == MaxLikelihoodStatus::Failed) {
      f.text("status", status);
      f.integer("passes", m.passes);
      f.boolean("stoppingRuleMet", false);
      f.text("note", notice::kMaxLikelihoodFailed);
      return;
    }
    screenParameters(f, a.distribution, m);
    if (a.distribution != Distribution::Normal) {
      if (m.moments) f.single("meanFraction", m.moments->meanFraction);
      else f.null("meanFraction");
    }
    f.text("status", status);
    f.integer("passes", m.passes);
    // A closed form has no passes to stop, so it counts as meeting the rule whatever converged
    // holds; an iterated fit reports its own flag.
    f.boolean("stoppingRuleMet", m.status == MaxLikelihoodStatus::ClosedForm || m.converged);
    f.note("note", m.momentsNote);
  });
}

void percentileFields(Fields& f, const DistributionRecord& a) {
  if (!a.result.percentile) return f.null("percentile");
  const PercentileResult& p = *a.result.percentile;
  // Just these two kinds have their bound written, and then only beside an estimate in range.
  // Otherwise the bound is null and the note has to say why.
  const bool bounded = p.kind == BoundKind::Interpolated || p.kind == BoundKind::FractionalRank;
  f.object("percentile", [&] {
    f.integer("p", a.options.percentile);
    f.integer("confidence", a.options.confidencePct);
    if (p.estimateInRange) f.single("estimate", p.estimate);
    else f.null("estimate");
    if (bounded && p.estimateInRange) f.single("bound", p.bound);
    else f.null("bound");
    f.note("note", percentileNote(p));
  });
}

// The exact fit's parameters with their bounds, covariance, bounds
// settings, lives, reliabilities and measures of fit.
void reportFields(Fields& f, const MleReport& r) {
  // The keys are the names of the parameters, so they change with the family.
  f.object("parameters", [&] {
    for (const auto& p : r.parameters) {
      f.object(p.name, [&] {
        f.number("estimate", p.value.estimate);
        f.number("se", p.value.se);
        f.number("lower", p.value.lower);
        f.number("upper", p.value.upper);
      });
    }
  });
  // The names go out ahead of the matrix, in stored order; rows and columns carry no names of
  // their own and are matched by position.
  f.object("covariance", [&] {
    f.array("names", [&] {
      for (const auto& n : r.covariance.names) f.text("", n);
    });
    f.array("matrix", [&] {
      for (const auto& row : r.covariance.matrix)
        f.array("", [&] {
          for (double v : row) f.number("", v);
        });
    });
  });
  f.object("bounds", [&] {
    f.text("method", stats::boundMethodName(r.settings.method));
    f.number("confidence", r.settings.confidence);
    f.text("sides", stats::boundSidesName(r.settings.sides));
  });
  f.array("life", [&] {
    for (const auto& l : r.lives)
      f.object("", [&] {
        f.number("p", l.percent);
        f.number("estimate", l.estimate);
        f.number("lower", l.lower);
        f.number("upper", l.upper);
      });
  });
  f.array("reliability", [&] {
    for (const auto& a : r.reliabilities)
      f.object("", [&] {
        f.number("t", a.t);
        f.number("R", a.reliability);
        f.number("F", a.unreliability);
        f.number("lower", a.lower);
        f.number("upper", a.upper);
      });
  });
  f.object("fit", [&] {
    f.number("aicc", r.criteria.aicc);
    f.number("bic", r.criteria.bic);
    f.number("andersonDarling", r.andersonDarling);
  });
}

// The exact fit of the screens' three distributions in the fields of their
// screen fits, then its report.
void mleFields(Fields& f, const DistributionRecord& a, const MleQuestions& questions) {
  // Without a report, a problem text is what tells a failed fit from one with nothing to record:
  // the first is an object with a note, the second is null.
  const bool failed = !a.mleReport && !a.mleProblem.empty();
  if (!a.mleReport && !failed) return f.null("mle");
  f.object("mle", [&] {
    // Null for a failed fit. The arguments of value are computed before it is called, so each one
    // has to test m itself; the 0 given in its place is a filler that value turns into null.
    const MleReport* m = a.mleReport ? &*a.mleReport : nullptr;
    auto value = [&](std::string_view key, double v) {
      if (m) f.number(key, v);
      else f.null(key);
    };
    // Written for a failed fit too, then from the screens' location.
    if (a.distribution != Distribution::Normal) f.number("xo", m ? m->xo : a.result.xo);
    if (a.distribution == Distribution::Lognormal) {
      value("lnMean", m ? m->mu : 0);
      value("lnSigma", m ? m->sigma : 0);
    } else if (a.distribution != Distribution::Normal) {
      // Weibayes: the shape as given, not the reciprocal of its sigma.
      const bool fixed = questions.fixedShape && a.fitted == FittedDistribution::Weibull;
      // Sigma belongs to the log of time, so a fitted sigma of 0.5 is a shape of 2.
      value("shape", m ? (fixed ? *questions.fixedShape : 1 / m->sigma) : 0);
      // exp(mu) is measured from the location; adding xo puts the scale on the data's own axis.
      // With exp(mu) = 100 and xo = 20 the scale is 120.
      value("scale", m ? std::exp(m->mu) + m->xo : 0);
    }
    // A report can lack moments. The NAN below then becomes null on its way through number, where
    // a 0 would read as a result.
    const bool moments = m && m->moments;
    value("xmean", moments ? m->moments->xmean : NAN);
    value("sigx", moments ? m->moments->sigx : NAN);
    value("covx", moments ? m->moments->covx : NAN);
    value("logLikelihood", m ? m->criteria.logLikelihood : 0);
    value("aic", m ? m->criteria.aic : 0);
    f.integer("iterations", m ? m->iterations : 0);
    f.boolean("converged", m && m->converged);
    f.note("note", m ? "" : a.mleProblem);
    if (m) reportFields(f, *m);
  });
}

// The exact fit of a family without screens in the fields of the other
// fits' `mle`: the location (families of times), the mean, standard
// deviation and their ratio (Exponential: the mean life, location
// included, and theta).
void exactOnlyMleFields(Fields& f, const DistributionRecord& a) {
  // A failed fit gives an object with its note alone here, whereas mleFields keeps the parameter
  // keys as nulls.
  if (!a.mleReport) {
    if (a.mleProblem.empty()) return f.null("mle");
    return f.object("mle", [&] { f.text("note", a.mleProblem); });
  }
  const MleReport& m = *a.mleReport;
  // A family that is not limited to positive values gets no xo key in this object, while the xo of
  // the record itself is null for it.
  const bool located = stats::distributionEntry(a.fitted).positiveSupport;
  f.object("mle", [&] {
    if (located) f.number("xo", m.xo);
    if (a.fitted == FittedDistribution::Exponential) {
      // Relies on the mean life being the first parameter of the report. A mean of 120 with xo =
      // 20 gives theta = 100 and a ratio of 100 / 120, about 0.833.
      const double mean = m.parameters.front().value.estimate;
      const double theta = mean - m.xo;
      f.number("xmean", mean);
      f.number("sigx", theta);
      // A mean of zero or below has no useful ratio, and a NaN fails the test as well; both give
      // null.
      if (mean > 0) f.number("covx", theta / mean);
      else f.null("covx");
    } else if (m.moments) {
      f.number("xmean", m.moments->xmean);
      f.number("sigx", m.moments->sigx);
      f.number("covx", m.moments->covx);
    } else {
      f.null("xmean");
      f.null("sigx");
      f.null("covx");
    }
    f.number("logLikelihood", m.criteria.logLikelihood);
    f.number("aic", m.criteria.aic);
    f.integer("iterations", m.iterations);
    f.boolean("converged", m.converged);
    f.null("note");
    reportFields(f, m);
  });
}

void locationFields(Fields& f, const DistributionRecord& a) {
  if (!a.result.location) return f.null("location_search");
  const LocationGrid& g = *a.result.location;
  f.array("location_search", [&] {
    // A step without a cc still gets its entry, with null, so an entry's place in the array is its
    // step number.
    for (int k = 0; k < kLocationSteps; ++k)
      f.object("", [&] {
        f.single("xo", g.xo[k]);
        f.optionalSingle("cc", g.cc[k]);
      });
  });
}

// Turnbull's estimate of inspection data: each innermost interval that
// holds mass, (left, right] (left = right an exact time, left -inf before
// the first inspection: null), with F just after it.
void nonparametricFields(Fields& f, const stats::TurnbullEstimate& estimate) {
  f.object("nonparametric", [&] {
    // Counted in a pass of its own because steps is written ahead of the array. The threshold must
    // stay the same as in the loop below, or steps would not match the number of entries.
    int steps = 0;
    for (const stats::TurnbullInterval& c : estimate.intervals) steps += c.mass >= kTurnbullEmptyMass;
    f.integer("steps", steps);
    f.boolean("converged", estimate.converged);
    f.array("estimate", [&] {
      for (const stats::TurnbullInterval& c : estimate.intervals) {
        if (c.mass < kTurnbullEmptyMass) continue;
        f.object("", [&] {
          f.number("left", c.left);
          f.number("right", c.right);
          f.number("F", c.cdf);
        });
      }
    });
  });
}

// Empty leaves the switch and gives an empty string, which the record's xo option shows as text,
// not as null. Without a default, a compiler that checks enums can point out a choice added later.
std::string locationOption(const AnalysisRequest& request) {
  switch (request.location) {
    case LocationChoice::Search: return "search";
    case LocationChoice::Value: return request.locationAnswer;
    case LocationChoice::Empty: break;
  }
  return "";
}

}  // namespace

void writeRecordFields(const SampleRecord& sample, const DistributionRecord& a, RecordSink& sink) {
  Fields f(sink);
  const AnalysisRequest& request = sample.request;
  // This one depends on the family, whatever the sample; screensLeftOut below is a matter of this
  // record.
  const bool exactOnly = exactFitOnly(a.fitted);
  // A sample beyond the screens: their fits are null, the exact fit whole.
  const bool screensLeftOut = a.screensLeftOut;
  f.text("file", sample.path);
  // Left out altogether when there is no group, as nonparametric is further down; most other
  // absent values are written as null.
  if (!sample.group.empty()) f.text("group", sample.group);
  f.text("distribution", fittedName(a.fitted));
  f.object("options", [&] {
    f.integer("confidence", a.options.confidencePct);
    f.integer("percentile", a.options.percentile);
    f.single("extra", a.options.extraCount);
    f.single("censor_value", a.options.censorValue);
    f.single("right_censor", a.options.rightCensor);
    // Rounded to a whole percent, halves away from zero: 12.5 is written as 13.
    f.integer("right_censor_pct", static_cast<int>(std::lround(request.choices.rightCensorPct)));
    f.text("xo", locationOption(request));
    f.boolean("pre_ranked", request.choices.mode == AnalysisMode::PreRanked);
  });
  const bool loaded = sample.status.ok();
  f.object("counts", [&] {
    // Nulls tell a sample that did not load from one that was read and holds zero units.
    if (!loaded) {
      f.null("observed");
      f.null("failed");
      f.null("suspended");
      return;
    }
    f.single("observed", a.result.observed);
    f.single("failed", a.result.failed);
    f.single("suspended", a.result.observed - a.result.failed);
  });
  locationFields(f, a);
  if (exactOnly) {
    if (a.mleReport && stats::distributionEntry(a.fitted).positiveSupport) f.number("xo", a.mleReport->xo);
    else f.null("xo");
    f.null("graph");
    f.null("maxllhd");
    f.null("percentile");
    exactOnlyMleFields(f, a);
  } else {
    // The location comes from the graph fit if there is one, as a single. With the screens left
    // out it is the exact fit's double, except for Normal, which has no location there.
    if (a.result.graph) f.single("xo", a.result.xo);
    else if (screensLeftOut && a.mleReport && a.distribution != Distribution::Normal)
      f.number("xo", a.mleReport->xo);
    else f.null("xo");
    graphFields(f, a);
    maxllhdFields(f, a);
    percentileFields(f, a);
    mleFields(f, a, request.questions);
  }
  if (sample.nonparametric) nonparametricFields(f, *sample.nonparametric);
  f.object("method", [&] {
    f.text("graph", kGraphMethod);
    f.text("maxllhd", kMaxllhdMethod);
  });
  f.text("version", VELMORA_VERSION);
  // Two notes can apply at once; the "; " goes in only when both have text.
  std::string noteText = holdsExactFitOnly(a) ? exactFitOnlyNote(a) : "";
  const std::string more = recordNote(a);
  if (!more.empty()) noteText += (noteText.empty() ? "" : "; ") + more;
  f.note("note", noteText);
  // An empty message is written as null, so the error key is present in every record.
  const Status status = recordStatus(sample, a);
  f.note("error", status.message());
}

void writeMleReportFields(const MleReport& report, RecordSink& sink) {
  Fields f(sink);
  reportFields(f, report);
}

}  // namespace velmora
