#include "batch/ordered_jobs.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace velmora {
namespace {

// One piece's result and whether it is there; a cache line each, so that
// workers finishing neighbouring pieces do not contend.
struct alignas(64) Slot {
  std::atomic<bool> done{false};
  JobOutput output;
};

}  // namespace

void runOrderedJobs(size_t count, int threads, const std::function<JobOutput(size_t)>& work,
                    const std::function<void(size_t, const JobOutput&)>& emit) {
  runOrderedJobs(count, threads, work, emit, [](bool) {});
}

void runOrderedJobs(size_t count, int threads, const std::function<JobOutput(size_t)>& work,
                    const std::function<void(size_t, const JobOutput&)>& emit,
                    const std::function<void(bool willWait)>& idle) {
  const size_t workers = std::min<size_t>(static_cast<size_t>(std::max(threads, 1)), count);
  if (workers <= 1) {
    for (size_t i = 0; i < count; ++i) {
      if (i > 0) idle(false);
      emit(i, work(i));
    }
    idle(true);
    return;
  }
  // Each worker takes the next piece and marks its slot done; the calling
  // thread emits the slots in order, sleeping only on a slot not yet done
  // (a worker wakes it only then).
  const std::unique_ptr<Slot[]> slots(new Slot[count]);
  std::atomic<size_t> next{0};
  {
    std::vector<std::jthread> pool;
    pool.reserve(workers);
    for (size_t w = 0; w < workers; ++w) {
      pool.emplace_back([&] {
        for (size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < count;) {
          slots[i].output = work(i);
          slots[i].done.store(true, std::memory_order_release);
          slots[i].done.notify_one();
        }
      });
    }
    for (size_t i = 0; i < count; ++i) {
      Slot& slot = slots[i];
      if (!slot.done.load(std::memory_order_acquire)) {
        idle(true);
        slot.done.wait(false, std::memory_order_acquire);
      }
      emit(i, slot.output);
      slot.output = JobOutput{};
    }
  }
  idle(true);
}

}  // namespace velmora
