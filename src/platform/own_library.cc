#include "platform/own_library.h"

#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace velmora {
namespace {

// The path of the mapped file whose mapping holds address, from
// /proc/self/maps: the program's file for code linked into it, the shared
// object's for code of a loaded module (such as the Python module).
std::string mappedFileOf(const void* address) {
  std::FILE* maps = std::fopen("/proc/self/maps", "re");
  if (maps == nullptr) return {};
  const auto target = reinterpret_cast<uintptr_t>(address);
  std::string path;
  char line[4096 + 128];
  while (std::fgets(line, sizeof line, maps) != nullptr) {
    unsigned long start = 0, end = 0;
    int pathAt = 0;
    if (std::sscanf(line, "%lx-%lx %*s %*s %*s %*s %n", &start, &end, &pathAt) < 2) continue;
    if (target < start || target >= end || pathAt <= 0) continue;
    path = line + pathAt;
    while (!path.empty() && (path.back() == '\n' || path.back() == ' ')) path.pop_back();
    break;
  }
  std::fclose(maps);
  // A file replaced while the process runs, or an anonymous mapping: no folder.
  if (path.empty() || path.front() != '/' || path.ends_with(" (deleted)")) return {};
  return path;
}

}  // namespace

std::string ownFolder() {
  const std::string file = mappedFileOf(reinterpret_cast<const void*>(&ownFolder));
  const size_t slash = file.rfind('/');
  return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

void* ownLibrarySymbol(const char* fileName, const char* symbol, std::string* why) {
  const std::string folder = ownFolder();
  if (folder.empty()) {
    if (why != nullptr) *why = "the program's folder cannot be found";
    return nullptr;
  }
  const std::string path = folder + fileName;
  // Every symbol now, so that a library that does not fit fails here and
  // not in the middle of a run; never unloaded (what it made lives on).
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (handle == nullptr) {
    if (why != nullptr) {
      const char* error = dlerror();
      *why = error != nullptr ? error : path + ": cannot be loaded";
    }
    return nullptr;
  }
  void* address = dlsym(handle, symbol);
  if (address == nullptr && why != nullptr) *why = path + ": no " + symbol;
  return address;
}

}  // namespace velmora
