#include "platform/page_encoders.h"

#include "platform/own_library.h"

namespace velmora {
namespace {

using TableFunction = const PageEncoders* (*)();

const PageEncoders* loadPageEncoders() {
  auto* table = reinterpret_cast<TableFunction>(ownLibrarySymbol(kPageLibraryFile, kPageEncodersSymbol));
  if (table == nullptr) return nullptr;
  const PageEncoders* encoders = table();
  if (encoders == nullptr || encoders->layout != kPageEncodersLayout) return nullptr;
  return encoders;
}

}  // namespace

const PageEncoders* pageEncoders() {
  // The library is the process's once loaded; this is its table, not state.
  static const PageEncoders* const encoders = loadPageEncoders();
  return encoders;
}

}  // namespace velmora
