// libFuzzer target: growth, mcf, survival, compare, analyze --by, alt and
// report on arbitrary bytes in memory, records and plots included.
#include <cstddef>
#include <cstdint>

#include "command_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  velmora::fuzz::commandBytes(data, size);
  return 0;
}
