/*
 * Wraps text in table and figure markup, escaping captions and column names through
 * markupEscaped().
 */
#include "report/html_parts.h"

#include "report/markup_text.h"

namespace velmora {

std::string htmlHeaderRow(const std::vector<std::string>& names) {
  std::string row = "<tr>";
  for (const std::string& n : names) row += "<th scope=\"col\">" + markupEscaped(n) + "</th>";
  return row + "</tr>\n";
}

// The rows are inserted as they stand, so the caller escapes their text; no rows gives an empty
// body.
std::string htmlTable(const std::string& caption, const std::vector<std::string>& header,
                      const std::string& rows) {
  return "<table>\n<caption>" + markupEscaped(caption) + "</caption>\n<thead>" + htmlHeaderRow(header) +
         "</thead>\n<tbody>\n" + rows + "</tbody>\n</table>\n";
}

// The SVG is inserted unchanged.
std::string htmlFigure(const std::string& svg, const std::string& caption) {
  return "<figure>\n" + svg + "<figcaption>" + markupEscaped(caption) + "</figcaption>\n</figure>\n";
}

}  // namespace velmora
