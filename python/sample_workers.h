// The samples of one call of the module shared out among threads: each
// thread takes the next sample not yet taken, so that a few long samples
// among many short ones do not hold one thread while the others wait.
#pragma once

#include <cstddef>
#include <functional>

namespace velmora::python {

// The threads worth starting for `count` samples of `values` values in all
// on at most `workers` threads (0: one per core): never more than the
// samples, and one for each run of values long enough to pay for starting
// it, so that a call of a few short samples stays on the calling thread.
unsigned sampleThreads(size_t count, size_t values, unsigned workers);

// Calls work(k) for k = 0 .. count - 1 on `threads` threads, the calling
// thread among them, and returns when every call has returned. `stop`, when
// given, is asked by the calling thread alone before each sample it takes:
// true ends the loop on every thread, leaving the samples not yet taken
// undone. An exception thrown by work ends the loop the same way and is
// thrown again on the calling thread (the first one, where several threw).
void forEachSample(size_t count, unsigned threads, const std::function<void(size_t)>& work,
                   const std::function<bool()>& stop = {});

}  // namespace velmora::python
