// Sets TERM for the life of the object (the renderers choose braille or
// blocks by it) and puts the old value back.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace velmora {

class ScopedTerm {
 public:
  explicit ScopedTerm(const char* value) {
    if (const char* old = std::getenv("TERM")) saved_ = old;
    setenv("TERM", value, 1);
  }
  ~ScopedTerm() {
    if (saved_) setenv("TERM", saved_->c_str(), 1);
    else unsetenv("TERM");
  }
  ScopedTerm(const ScopedTerm&) = delete;
  ScopedTerm& operator=(const ScopedTerm&) = delete;

 private:
  std::optional<std::string> saved_;
};

}  // namespace velmora
