// libFuzzer target: `velmora analyze` on arbitrary bytes in memory (data
// files and both CSV layouts), records and plots included.
#include <cstddef>
#include <cstdint>

#include "analyze_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  velmora::fuzz::analyzeBytes(data, size);
  return 0;
}
