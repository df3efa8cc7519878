// The entry of the page library: its table of encoders.
#include "platform/page_encoders.h"

namespace velmora {
namespace {

const PageEncoders kEncoders{kPageEncodersLayout, &pages::encodePng, &pages::plotPagePdf, &pages::sheetPdf};

}  // namespace
}  // namespace velmora

extern "C" __attribute__((visibility("default"))) const velmora::PageEncoders* velmora_page_encoders() {
  return &velmora::kEncoders;
}
