#include "batch/ordered_jobs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace velmora {
namespace {

// Later pieces finish first; the results still come in order, each once,
// and the work really spreads over the threads.
TEST(OrderedJobs, EmitInOrderWhateverFinishesFirst) {
  for (int threads : {1, 4, 16}) {
    std::mutex mutex;
    std::set<std::thread::id> workers;
    std::vector<size_t> order;
    runOrderedJobs(
        40, threads,
        [&](size_t i) {
          std::this_thread::sleep_for(std::chrono::milliseconds((40 - i) % 7));
          std::lock_guard lock(mutex);
          workers.insert(std::this_thread::get_id());
          return JobOutput{std::to_string(i), "", i % 2 == 0};
        },
        [&](size_t i, const JobOutput& output) {
          EXPECT_EQ(output.out, std::to_string(i));
          EXPECT_EQ(output.ok, i % 2 == 0);
          order.push_back(i);
        });
    std::vector<size_t> expected(40);
    for (size_t i = 0; i < 40; ++i) expected[i] = i;
    EXPECT_EQ(order, expected) << threads << " threads";
    if (threads > 1) {
      EXPECT_GT(workers.size(), 1u) << threads << " threads";
    }
  }
}

}  // namespace
}  // namespace velmora
