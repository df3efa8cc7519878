// Runs independent pieces of work on several threads and hands their results
// on in the order of the pieces, each as soon as it and all before it are
// done.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace velmora {

struct JobOutput {
  std::string out;  // for standard output
  std::string err;  // for standard error
  bool ok = true;
};

// Calls work(i) for i = 0 .. count - 1 on `threads` threads (at least 1) and
// emit(i, output) on the calling thread in the order of i. work must not
// throw; it shares nothing but what it reads.
void runOrderedJobs(size_t count, int threads, const std::function<JobOutput(size_t)>& work,
                    const std::function<void(size_t, const JobOutput&)>& emit);

// The same, and idle(willWait) on the calling thread whenever it has emitted
// all that is done: before it waits for a piece other threads are still at
// (true) or, with one thread, before it runs the next piece itself (false);
// and once after the last piece (true). A caller that gathers what emit
// gets writes it out there.
void runOrderedJobs(size_t count, int threads, const std::function<JobOutput(size_t)>& work,
                    const std::function<void(size_t, const JobOutput&)>& emit,
                    const std::function<void(bool willWait)>& idle);

}  // namespace velmora
