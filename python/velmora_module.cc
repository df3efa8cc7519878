// The compiled part of the Python module `velmora`, the module _velmora
// beside velmora.py (which holds the Fit class, the argument checks and the
// documentation): the calls into the adapter with the GIL released, numpy
// arrays in and out, records as objects whose fields become dictionaries,
// the adapter's errors raised by their kind (OSError for files, ValueError
// for the rest), and the scan of a sample's values for one it cannot hold,
// done without the GIL (velmora.py words its message).
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "alt_bindings.h"
#include "distribution_functions.h"
#include "fleet_bindings.h"
#include "growth_bindings.h"
#include "report_bindings.h"
#include "sample_workers.h"
#include "velmora_adapter.h"

namespace py = pybind11;
void bindSurvival(pybind11::module_& m);  // survival_bindings.cc
// Failure modes: mixtures and competing risks (failure_modes_bindings.cc).
void bindFailureModes(py::module_& m);
using velmora::python::AdapterError;
using velmora::python::FitOptions;
using velmora::python::FitRecord;

namespace {

using DoubleArray = py::array_t<double, py::array::c_style | py::array::forcecast>;

// The options velmora.py checked: confidence, percentile, xo (the location
// answer's text, empty for none), bounds and sides (None or their word),
// shape (None or a number), life and at (lists of numbers).
// `ranks`: the module's percentile-bound ranks, which every request shares.
FitOptions fitOptions(const std::string& dist, const py::dict& o,
                      std::shared_ptr<const velmora::PercentileRankCache> ranks) {
  FitOptions f;
  f.percentileRanks = std::move(ranks);
  f.distribution = dist;
  f.confidence = o["confidence"].cast<int>();
  f.percentile = o["percentile"].cast<int>();
  f.xo = o["xo"].cast<std::string>();
  if (!o["bounds"].is_none()) f.bounds = o["bounds"].cast<std::string>();
  if (!o["sides"].is_none()) f.sides = o["sides"].cast<std::string>();
  if (!o["shape"].is_none()) f.shape = o["shape"].cast<double>();
  f.lives = o["life"].cast<std::vector<double>>();
  f.times = o["at"].cast<std::vector<double>>();
  return f;
}

std::vector<double> valuesOf(const DoubleArray& values) {
  const py::buffer_info info = values.request();
  if (info.ndim != 1) throw py::value_error("values must be one-dimensional");
  const double* data = static_cast<const double*>(info.ptr);
  return std::vector<double>(data, data + info.shape[0]);
}

// A number as json.loads gives the record's JSON text of it: an int where
// the text is a whole number's digits, else the float of the text (for a
// single, of its shortest single digits). A double with a fraction is its
// own float and needs no text.
py::object numberObject(double value, bool single) {
  if (!single && value != std::floor(value))
    return py::reinterpret_steal<py::object>(PyFloat_FromDouble(value));
  char buffer[64];
  const auto [end, ec] = single
                             ? std::to_chars(buffer, buffer + sizeof buffer - 1, static_cast<float>(value))
                             : std::to_chars(buffer, buffer + sizeof buffer - 1, value);
  if (ec != std::errc()) return py::float_(value);
  const std::string_view text(buffer, static_cast<size_t>(end - buffer));
  if (text.find_first_not_of("-0123456789") == std::string_view::npos) {
    long long whole = 0;
    if (text.size() < 19 && std::from_chars(buffer, end, whole).ec == std::errc())
      return py::reinterpret_steal<py::object>(PyLong_FromLongLong(whole));
    *end = '\0';
    return py::reinterpret_steal<py::object>(PyLong_FromString(buffer, nullptr, 10));
  }
  double shortest = value;
  if (single) std::from_chars(buffer, end, shortest);
  return py::reinterpret_steal<py::object>(PyFloat_FromDouble(shortest));
}

// The record's keys as Python strings, made once: a record has some 150,
// every record the same ones, nearly all string literals of the fields'
// walk. A slot is found by where the key's characters lie and holds their
// copy, so that a key of a temporary text (a life's percentage) that lands
// on a slot is matched by its characters, never by its place alone. Used
// with the GIL held; the strings are never freed (they outlive the
// interpreter's teardown order).
PyObject* keyObject(std::string_view key) {
  struct Slot {
    const char* data = nullptr;
    std::string text;
    PyObject* str = nullptr;
  };
  constexpr size_t kSlots = 1024;
  static auto* slots = new std::vector<Slot>(kSlots);
  const size_t at = ((reinterpret_cast<std::uintptr_t>(key.data()) >> 2) ^ key.size()) % kSlots;
  Slot& slot = (*slots)[at];
  if (slot.str && slot.data == key.data() && slot.text == key) return slot.str;
  PyObject* made = PyUnicode_FromStringAndSize(key.data(), static_cast<Py_ssize_t>(key.size()));
  if (!made) throw py::error_already_set();
  Py_XDECREF(slot.str);
  slot = {key.data(), std::string(key), made};
  return made;
}

// The record's fields as Python dicts and lists: the dict json.loads makes
// of the record's JSON text.
class DictSink : public velmora::RecordSink {
 public:
  DictSink() { stack_.push_back(py::dict()); }
  py::dict take() { return py::reinterpret_borrow<py::dict>(stack_.front()); }

  void openObject(std::string_view key) override { open(key, py::dict()); }
  void openArray(std::string_view key) override { open(key, py::list()); }
  void close() override { stack_.pop_back(); }
  void null(std::string_view key) override { add(key, py::none()); }
  void boolean(std::string_view key, bool value) override { add(key, py::bool_(value)); }
  void number(std::string_view key, double value, bool single) override {
    add(key, numberObject(value, single));
  }
  void text(std::string_view key, std::string_view value) override {
    add(key, py::str(value.data(), value.size()));
  }

 private:
  void add(std::string_view key, const py::object& value) {
    const py::object& parent = stack_.back();
    if (PyList_Check(parent.ptr())) {
      if (PyList_Append(parent.ptr(), value.ptr()) != 0) throw py::error_already_set();
    } else {
      if (PyDict_SetItem(parent.ptr(), keyObject(key), value.ptr()) != 0) throw py::error_already_set();
    }
  }
  void open(std::string_view key, py::object container) {
    add(key, container);
    stack_.push_back(std::move(container));
  }

  std::vector<py::object> stack_;
};

// The exact fits of one exact_fit_list call, kept for the whole analyses
// that may follow (fit_list takes them by the samples' places in the call).
struct ExactFits {
  std::vector<std::optional<velmora::KnownExactFit>> fits;
};

// A record as the tuple velmora.py reads: (distribution, record, error,
// fitted, xo, parameters, log_likelihood, aic, aicc, converged), the
// parameters a tuple in the row's order; the record an object of the class
// _Record, None for an exact fit alone.
py::tuple recordTuple(const FitRecord& r) {
  const velmora::python::ExactParameters& m = r.mle;
  return py::make_tuple(r.distribution, r.sample ? py::cast(r) : py::object(py::none()),
                        r.error ? py::object(py::str(r.error->message())) : py::object(py::none()),
                        m.fitted, m.xo, py::tuple(py::cast(m.parameters)), m.logLikelihood, m.aic, m.aicc,
                        m.converged);
}

// The first value a sample cannot hold: not finite, 0, or beyond the
// single range either way (as velmora.py's checks, here without the GIL and
// in one pass for a whole fleet).
std::optional<size_t> firstUnfitValue(std::span<const double> values) {
  constexpr double kSingleMax = std::numeric_limits<float>::max();
  constexpr double kSingleTiny = std::numeric_limits<float>::min();
  for (size_t i = 0; i < values.size(); ++i) {  // one pass over the values
    const double magnitude = std::fabs(values[i]);
    if (!(magnitude >= kSingleTiny && magnitude <= kSingleMax)) return i;
  }
  return std::nullopt;
}

// The samples of a list (numpy arrays, as velmora.py makes each) copied
// into one run of doubles with the GIL held. Each array's data and size are
// read only in `copy`, which calls nothing that could hand the GIL to
// another thread: a thread resizing an array (numpy lets resize move an
// exported buffer when refcheck is off) finds it whole before or after the
// copy, never under it. The copy costs a memcpy against fits that cost far
// more; the fits then read only the run, without the GIL.
struct SampleRun {
  std::vector<py::array> arrays;  // each sample as C-contiguous doubles: its own array or a converted copy
  std::optional<size_t> refused;  // a sample that is not a 1-D array of numbers holding a value
  std::vector<double> values;     // after copy(): every sample's values in turn
  std::vector<size_t> ends;       // after copy(): the ends of the samples in the run

  explicit SampleRun(const py::list& samples) {
    arrays.reserve(samples.size());
    for (size_t k = 0; k < samples.size() && !refused; ++k) {  // one check per sample
      if (!add(samples[k])) refused = k;
    }
  }

  bool add(const py::handle& item) {
    if (!py::isinstance<py::array>(item)) return false;
    const auto array = py::reinterpret_borrow<py::array>(item);
    const char kind = array.dtype().kind();
    if (array.ndim() != 1 || array.size() == 0 || (kind != 'f' && kind != 'i' && kind != 'u')) return false;
    if (py::isinstance<py::array_t<double, py::array::c_style>>(array)) {
      arrays.push_back(array);
    } else {
      const DoubleArray as = DoubleArray::ensure(array);
      if (!as) throw py::error_already_set();
      arrays.push_back(as);
    }
    return true;
  }

  // Copies the values into the run. REQUIRES: the GIL held.
  void copy() {
    size_t total = 0;
    for (const py::array& a : arrays) total += static_cast<size_t>(a.size());
    values.reserve(total);
    ends.reserve(arrays.size());
    for (const py::array& a : arrays) {  // one copy per sample
      const double* data = static_cast<const double*>(a.data());
      values.insert(values.end(), data, data + a.size());
      ends.push_back(values.size());
    }
  }

  // The run as a numpy array that owns it (no second copy). The run's
  // pointer stays valid: the vector is moved, never resized.
  py::array_t<double> flatArray() {
    if (values.empty()) return py::array_t<double>(0);
    auto* owned = new std::vector<double>(std::move(values));
    const py::capsule owner(owned, [](void* p) { delete static_cast<std::vector<double>*>(p); });
    return py::array_t<double>(static_cast<py::ssize_t>(owned->size()), owned->data(), owner);
  }
};

// The check for signals of a call that runs many fits without the GIL:
// every kInterval of work it takes the GIL back briefly and runs the signal
// handlers, so that Ctrl-C stops a large fleet soon instead of at its end.
// Only the main thread runs Python's handlers, so a call in another thread
// (a pool's) never takes the GIL for it. Made with the GIL held.
class SignalCheck {
 public:
  explicit SignalCheck(unsigned long mainThread) : main_(PyThread_get_thread_ident() == mainThread) {}

  // True once a handler raised: the exception is then set in this thread,
  // to be raised (py::error_already_set) with the GIL held again. Called
  // without the GIL.
  bool raised() {
    if (!main_ || raised_) return raised_;
    const auto now = std::chrono::steady_clock::now();
    if (now - last_ < kInterval) return false;
    py::gil_scoped_acquire gil;
    raised_ = PyErr_CheckSignals() != 0;
    last_ = std::chrono::steady_clock::now();
    return raised_;
  }
  // Whether raised() was true, without checking again.
  bool pending() const { return raised_; }

 private:
  static constexpr std::chrono::milliseconds kInterval{10};
  bool main_;
  bool raised_ = false;
  std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

// The GIL given up for the fit of one sample only where the fit is long
// enough to gain from it. Threads of a pool each fitting a short sample
// would otherwise hand the GIL to each other twice a fit, each hand-over
// costing more than the fit: holding it, they take turns with no more
// hand-overs than the pool's own; releasing it, the fits of long samples
// run on every core.
class ReleaseForLongFits {
 public:
  explicit ReleaseForLongFits(size_t values) {
    if (values >= kValues) release_.emplace();
  }

 private:
  // Values whose exact fit (some 50 µs) a pool of threads gains from
  // giving the GIL up for; below them the hand-overs cost more.
  static constexpr size_t kValues = 500;
  std::optional<py::gil_scoped_release> release_;
};

py::list recordList(const std::vector<FitRecord>& records) {
  py::list out;
  for (const FitRecord& r : records) out.append(recordTuple(r));
  return out;
}

// One of the distribution functions over an array of any shape: the row of
// option name `dist` at the reported parameters and location xo.
template <double (*F)(const velmora::python::FittedDistribution&, double)>
py::array_t<double> overArray(const std::string& dist, double xo, const std::vector<double>& parameters,
                              const DoubleArray& in) {
  const std::optional<velmora::python::FittedDistribution> d =
      velmora::python::fittedDistribution(dist, xo, parameters);
  if (!d)
    throw py::value_error("no distribution " + dist + " of " + std::to_string(parameters.size()) +
                          " parameters");
  py::array_t<double> out(std::vector<py::ssize_t>(in.shape(), in.shape() + in.ndim()));
  // The values copied into out with the GIL held, then mapped in place
  // without it: another thread may resize `in` once the GIL is given up.
  const py::ssize_t n = out.size();
  if (in.size() != n) throw py::value_error("the array was resized during the call");
  double* dst = out.mutable_data();
  std::copy(in.data(), in.data() + n, dst);
  {
    py::gil_scoped_release release;
    for (py::ssize_t i = 0; i < n; ++i) dst[i] = F(*d, dst[i]);
  }
  return out;
}

}  // namespace

PYBIND11_MODULE(_velmora, m) {
  m.doc() = "The compiled part of velmora; use the module velmora.";
  // The percentile bound's ranks, searched once per sample size and options
  // for every fit the module makes.
  const auto ranks = std::make_shared<const velmora::PercentileRankCache>();
  bindAlt(m);
  bindSurvival(m);
  // The thread that runs Python's signal handlers, for SignalCheck.
  const auto mainThread =
      py::module_::import("threading").attr("main_thread")().attr("ident").cast<unsigned long>();
  py::register_exception_translator([](std::exception_ptr p) {
    try {
      if (p) std::rethrow_exception(p);
    } catch (const AdapterError& e) {
      PyErr_SetString(e.kind() == velmora::StatusKind::kFileError ? PyExc_OSError : PyExc_ValueError,
                      e.what());
    }
  });

  py::class_<ExactFits>(m, "_ExactFits");
  velmora::bindReport(m);
  bindFailureModes(m);

  py::class_<FitRecord>(m, "_Record")
      .def("to_dict",
           [](const FitRecord& r) {
             DictSink sink;
             velmora::python::walkRecord(r, sink);
             return sink.take();
           })
      .def("json_text", &velmora::python::recordJson)
      .def("csv_row", &velmora::python::recordCsvRow)
      .def("raise_error",
           [](const FitRecord& r) {
             if (r.error) throw AdapterError(*r.error);
           })
      .def("plot_svg", [](const FitRecord& r) {
        std::string svg;
        {
          py::gil_scoped_release release;
          svg = velmora::python::probabilityPageSvg(r);
        }
        return svg;
      });

  m.def(
      "fit_values",
      [ranks](const DoubleArray& values, const std::string& name, const std::string& dist,
              const py::dict& o, const ExactFits* known, size_t place) {
        const std::vector<double> v = valuesOf(values);
        const FitOptions options = fitOptions(dist, o, ranks);
        // The exact fit exact_fit_one or exact_fit_list made of these values.
        const velmora::KnownExactFit* fit = nullptr;
        if (known) {
          if (place >= known->fits.size()) throw py::index_error("a known exact fit out of range");
          if (known->fits[place]) fit = &*known->fits[place];
        }
        std::vector<FitRecord> records;
        std::optional<size_t> bad;
        {
          const ReleaseForLongFits release(v.size());
          bad = firstUnfitValue(v);
          if (!bad) records = velmora::python::fitValues(v, name, options, fit);
        }
        // velmora.py words the message for the value.
        if (bad) return py::object(py::int_(*bad));
        return py::object(recordList(records));
      },
      py::arg("values"), py::arg("name"), py::arg("dist"), py::arg("options"),
      py::arg("known") = py::none(), py::arg("place") = 0);

  m.def(
      "fit_intervals",
      [ranks](const DoubleArray& lower, const DoubleArray& upper, const DoubleArray& counts,
              const std::string& name, const std::string& dist, const py::dict& o) {
        const std::vector<double> l = valuesOf(lower), u = valuesOf(upper), c = valuesOf(counts);
        const FitOptions options = fitOptions(dist, o, ranks);
        std::vector<FitRecord> records;
        {
          py::gil_scoped_release release;
          records = velmora::python::fitIntervals(l, u, c, name, options);
        }
        return recordList(records);
      },
      py::arg("lower"), py::arg("upper"), py::arg("counts"), py::arg("name"), py::arg("dist"),
      py::arg("options"));

  m.def(
      "exact_fit_list",
      [mainThread](const py::list& samples, const std::string& dist, unsigned workers) {
        SampleRun in(samples);
        if (in.refused) return py::object(py::make_tuple(*in.refused));
        in.copy();
        const std::vector<size_t> ends = std::move(in.ends);
        const py::array_t<double> flat = in.flatArray();
        // A row per sample: has an exact fit (1 or 0), xo, the parameters in
        // the row's order (the unused columns 0), log-likelihood, aic, aicc,
        // converged (1 or 0).
        constexpr size_t kParameters = velmora::stats::kMaxDistributionParameters;
        constexpr size_t kFields = 6 + kParameters;
        py::array_t<double> fields(
            {static_cast<py::ssize_t>(ends.size()), static_cast<py::ssize_t>(kFields)});
        double* rows = fields.mutable_data();
        auto known = std::make_unique<ExactFits>();
        known->fits.resize(ends.size());
        std::optional<size_t> bad;
        SignalCheck signals(mainThread);
        {
          py::gil_scoped_release release;
          const std::span<const double> v(flat.data(), static_cast<size_t>(flat.size()));
          bad = firstUnfitValue(v);
          // Each sample's row and fit are its own: the threads share nothing else.
          auto fitOne = [&](size_t k) {
            const size_t begin = k ? ends[k - 1] : 0;
            velmora::KnownExactFit fit;
            const std::optional<FitRecord> r =
                velmora::python::exactFitOfValues(v.subspan(begin, ends[k] - begin), dist, &fit);
            double* row = rows + k * kFields;
            std::fill(row, row + kFields, 0.0);
            if (r) {
              known->fits[k] = std::move(fit);
              const velmora::python::ExactParameters& m = r->mle;
              row[0] = 1;
              row[1] = m.xo;
              std::copy(m.parameters.begin(), m.parameters.end(), row + 2);
              const double rest[] = {m.logLikelihood, m.aic, m.aicc, m.converged ? 1.0 : 0.0};
              std::copy(std::begin(rest), std::end(rest), row + 2 + kParameters);
            }
          };
          if (!bad)
            velmora::python::forEachSample(ends.size(),
                                           velmora::python::sampleThreads(ends.size(), v.size(), workers),
                                           fitOne, [&] { return signals.raised(); });
        }
        if (signals.pending()) throw py::error_already_set();
        std::vector<int64_t> ends64(ends.begin(), ends.end());
        // velmora.py words the message for the value, from the copy checked.
        if (bad)
          return py::object(py::make_tuple(
              *bad, flat, py::array_t<int64_t>(static_cast<py::ssize_t>(ends64.size()), ends64.data())));
        return py::object(py::make_tuple(
            flat, py::array_t<int64_t>(static_cast<py::ssize_t>(ends64.size()), ends64.data()), fields,
            py::cast(std::move(known))));
      },
      py::arg("samples"), py::arg("dist"), py::arg("workers") = 1);

  m.def(
      "exact_fit_one",
      [](const DoubleArray& values, const std::string& dist) {
        // One sample (velmora.py's checked 1-D float64 array): its copy, the
        // record tuple of its exact fit (None without one) and the fit kept.
        const std::vector<double> v = valuesOf(values);
        auto known = std::make_unique<ExactFits>();
        known->fits.resize(1);
        std::optional<FitRecord> r;
        std::optional<size_t> bad;
        {
          const ReleaseForLongFits release(v.size());
          bad = firstUnfitValue(v);
          velmora::KnownExactFit fit;
          if (!bad) r = velmora::python::exactFitOfValues(v, dist, &fit, true);
          if (r) known->fits[0] = std::move(fit);
        }
        // velmora.py words the message for the value.
        if (bad) return py::object(py::int_(*bad));
        return py::object(py::make_tuple(py::array_t<double>(static_cast<py::ssize_t>(v.size()), v.data()),
                                         r ? py::object(recordTuple(*r)) : py::object(py::none()),
                                         py::cast(std::move(known))));
      },
      py::arg("values"), py::arg("dist"));

  m.def(
      "fit_list",
      [mainThread, ranks](const py::list& samples, const std::string& dist, const py::dict& o,
                          const std::vector<std::string>& names, const ExactFits* known,
                          const std::vector<size_t>& places, unsigned workers) {
        SampleRun in(samples);
        if (in.refused) return py::object(py::make_tuple(*in.refused));
        in.copy();
        const std::vector<size_t> ends = std::move(in.ends);
        const py::array_t<double> flat = in.flatArray();
        const FitOptions options = fitOptions(dist, o, ranks);
        // Sample k's exact fit, made by exact_fit_list, is known->fits[places[k]].
        std::vector<const velmora::KnownExactFit*> fits;
        if (known) {
          for (const size_t place : places) {
            if (place >= known->fits.size()) throw py::index_error("a known exact fit out of range");
            fits.push_back(known->fits[place] ? &*known->fits[place] : nullptr);
          }
        }
        std::vector<std::vector<FitRecord>> records;
        std::optional<size_t> bad;
        SignalCheck signals(mainThread);
        {
          py::gil_scoped_release release;
          const std::span<const double> v(flat.data(), static_cast<size_t>(flat.size()));
          bad = firstUnfitValue(v);
          // The options checked once, before any thread starts (no samples: no records).
          velmora::python::fitSamples(v, {}, names, options);
          if (!bad) {
            records.resize(ends.size());
            const std::string unnamed = "values";
            velmora::python::forEachSample(
                ends.size(), velmora::python::sampleThreads(ends.size(), v.size(), workers),
                [&](size_t k) {
                  const size_t begin = k ? ends[k - 1] : 0;
                  records[k] = velmora::python::fitValues(v.subspan(begin, ends[k] - begin),
                                                          k < names.size() ? names[k] : unnamed, options,
                                                          k < fits.size() ? fits[k] : nullptr);
                },
                [&] { return signals.raised(); });
          }
        }
        if (signals.pending()) throw py::error_already_set();
        std::vector<int64_t> ends64(ends.begin(), ends.end());
        // velmora.py words the message for the value, from the copy checked.
        if (bad)
          return py::object(py::make_tuple(
              *bad, flat, py::array_t<int64_t>(static_cast<py::ssize_t>(ends64.size()), ends64.data())));
        py::list out(records.size());
        for (size_t k = 0; k < records.size(); ++k) out[k] = recordTuple(records[k].front());
        return py::object(
            py::make_tuple(flat, std::move(out),
                           py::array_t<int64_t>(static_cast<py::ssize_t>(ends64.size()), ends64.data())));
      },
      py::arg("samples"), py::arg("dist"), py::arg("options"),
      py::arg("names") = std::vector<std::string>{}, py::arg("known") = py::none(),
      py::arg("places") = std::vector<size_t>{}, py::arg("workers") = 1);

  m.def(
      "analyze_paths",
      [ranks](const std::vector<std::string>& paths, const std::string& dist, const py::dict& o) {
        const FitOptions options = fitOptions(dist, o, ranks);
        std::vector<FitRecord> records;
        {
          py::gil_scoped_release release;
          records = velmora::python::analyzePaths(paths, options);
        }
        return recordList(records);
      },
      py::arg("paths"), py::arg("dist"), py::arg("options"));

  m.def("csv_header", &velmora::python::csvHeaderLine);

  m.def(
      "read_data",
      [](const std::string& path) {
        std::vector<double> values;
        {
          py::gil_scoped_release release;
          values = velmora::python::readData(path);
        }
        return py::array_t<double>(static_cast<py::ssize_t>(values.size()), values.data());
      },
      py::arg("path"));

  m.def("distributions", [] {
    py::list out;
    for (const velmora::python::DistributionInfo& d : velmora::python::distributionInfos())
      out.append(py::make_tuple(d.optionName, d.displayName, py::tuple(py::cast(d.parameters)),
                                d.positiveSupport, d.screens));
    return out;
  });

  velmora::python::bindFleet(m);

  // The program's version, as `velmora --version` prints it.
  m.def("version", [] { return std::string(VELMORA_VERSION); });

  m.def("cdf", &overArray<velmora::python::cdf>);
  m.def("survival", &overArray<velmora::python::survival>);
  m.def("quantile", &overArray<velmora::python::quantile>);
  bindGrowth(m);
}
