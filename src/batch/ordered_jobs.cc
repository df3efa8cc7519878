#include "batch/ordered_jobs.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace velmora {

void runOrderedJobs(size_t count, int threads, const std::function<JobOutput(size_t)>& work,
                    const std::function<void(size_t, const JobOutput&)>& emit) {
  const size_t workers = std::min<size_t>(static_cast<size_t>(std::max(threads, 1)), count);
  if (workers <= 1) {
    for (size_t i = 0; i < count; ++i) emit(i, work(i));
    return;
  }
  std::vector<std::optional<JobOutput>> done(count);
  std::mutex mutex;
  std::condition_variable ready;
  std::atomic<size_t> next{0};
  std::vector<std::jthread> pool;
  pool.reserve(workers);
  for (size_t w = 0; w < workers; ++w) {
    pool.emplace_back([&] {
      for (size_t i; (i = next++) < count;) {
        JobOutput output = work(i);
        std::lock_guard lock(mutex);
        done[i] = std::move(output);
        ready.notify_one();
      }
    });
  }
  for (size_t i = 0; i < count; ++i) {
    JobOutput output;
    {
      std::unique_lock lock(mutex);
      ready.wait(lock, [&] { return done[i].has_value(); });
      output = std::move(*done[i]);
      done[i].reset();
    }
    emit(i, output);
  }
}

}  // namespace velmora
