/*
 * Decides how many threads a batch deserves and runs it on them. The caller and its helpers draw
 * indices from one shared counter until it runs out, or until a stop request or an exception sets
 * the shared end flag.
 */
#include "sample_workers.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace velmora::python {
namespace {

// Values whose exact fits take about as long as starting a thread and
// handing it its share (some 30 µs for 3,000 values of short samples).
constexpr size_t kValuesPerThread = 3000;

}  // namespace

unsigned sampleThreads(size_t count, size_t values, unsigned workers) {
  if (workers == 0) workers = std::max(1u, std::thread::hardware_concurrency());
  // Whole runs only: 10,000 values make 3 threads worthwhile, while 2,999 give 0, raised to 1.
  const size_t worth = std::max<size_t>(1, values / kValuesPerThread);
  return static_cast<unsigned>(std::max<size_t>(1, std::min({static_cast<size_t>(workers), count, worth})));
}

void forEachSample(size_t count, unsigned threads, const std::function<void(size_t)>& work,
                   const std::function<bool()>& stop) {
  std::atomic<size_t> next{0};
  std::atomic<bool> ended{false};
  std::exception_ptr failure;
  std::mutex failureMutex;
  auto run = [&](bool caller) {
    for (;;) {  // one sample a pass
      if (ended.load(std::memory_order_relaxed)) return;
      if (caller && stop && stop()) {
        ended = true;
        return;
      }
      // Relaxed order suffices: the counter only has to give out distinct indices.
      const size_t k = next.fetch_add(1, std::memory_order_relaxed);
      if (k >= count) return;
      try {
        work(k);
      } catch (...) {
        const std::lock_guard<std::mutex> lock(failureMutex);
        if (!failure) failure = std::current_exception();
        ended = true;
        return;
      }
    }
  };
  std::vector<std::thread> helpers;
  // The caller is one of the threads: 8 threads for 3 samples start 2 helpers.
  const unsigned extra = threads > 1 ? static_cast<unsigned>(std::min<size_t>(threads, count)) - 1 : 0;
  helpers.reserve(extra);
  for (unsigned i = 0; i < extra; ++i) helpers.emplace_back(run, false);
  run(true);
  // The helpers use this function's locals by reference, so they must finish before it returns or
  // rethrows.
  for (std::thread& t : helpers) t.join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace velmora::python
