// Text as XML (and HTML) character data or an attribute value.
#pragma once

#include <string>
#include <string_view>

namespace velmora {

// UTF-8 text with & < > " escaped.
std::string xmlEscaped(std::string_view text);

}  // namespace velmora
