#include "batch/ordered_jobs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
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

// idle comes on the calling thread once all that is done was emitted: with
// one thread before each further piece, and once after the last emit.
TEST(OrderedJobs, IdleAfterWhatIsDoneAndOnceAtTheEnd) {
  for (int threads : {1, 4}) {
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<std::string> events;
    runOrderedJobs(
        6, threads,
        [&](size_t i) {
          if (threads > 1 && i == 3) std::this_thread::sleep_for(std::chrono::milliseconds(20));
          return JobOutput{std::to_string(i), "", true};
        },
        [&](size_t i, const JobOutput&) { events.push_back("emit" + std::to_string(i)); },
        [&](bool willWait) {
          EXPECT_EQ(std::this_thread::get_id(), caller);
          events.push_back(willWait ? "wait" : "next");
        });
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), "wait") << threads << " threads";
    if (threads == 1) {
      EXPECT_EQ(events, (std::vector<std::string>{"emit0", "next", "emit1", "next", "emit2", "next", "emit3",
                                                  "next", "emit4", "next", "emit5", "wait"}));
    } else {
      // The slow fourth piece is waited for after the three before it.
      const auto emit3 = std::find(events.begin(), events.end(), "emit3");
      ASSERT_NE(emit3, events.end());
      EXPECT_EQ(*(emit3 - 1), "wait");
      EXPECT_EQ(std::count(events.begin(), events.end(), "next"), 0);
    }
  }
}

}  // namespace
}  // namespace velmora
