// The fuzz targets are built into the tests too, so that they always
// compile against the program, and every seed of their corpora runs through
// them here (under the sanitizers in the sanitizer build).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "../../fuzz/analyze_inputs.h"
#include "../../fuzz/command_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace velmora {
namespace {

TEST(FuzzSeeds, EverySeedRunsThePipeline) {
  const std::filesystem::path corpus = std::filesystem::path(VELMORA_SOURCE_DIR) / "fuzz" / "corpus";
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
    ++seeds;
  }
  EXPECT_GE(seeds, 10);
}

TEST(FuzzSeeds, EverySeedRunsTheAnalyzePath) {
  const std::filesystem::path corpus =
      std::filesystem::path(VELMORA_SOURCE_DIR) / "fuzz" / "analyze_corpus";
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fuzz::analyzeBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ++seeds;
  }
  EXPECT_GE(seeds, 8);
}

TEST(FuzzSeeds, EverySeedRunsItsCommand) {
  const std::filesystem::path corpus =
      std::filesystem::path(VELMORA_SOURCE_DIR) / "fuzz" / "command_corpus";
  bool commands[fuzz::kCommandCount] = {};
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fuzz::commandBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    if (!bytes.empty()) commands[static_cast<uint8_t>(bytes[0]) % fuzz::kCommandCount] = true;
  }
  // Every command has a seed of its own.
  for (bool seeded : commands) EXPECT_TRUE(seeded);
}

}  // namespace
}  // namespace velmora
