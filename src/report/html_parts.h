// The pieces of HTML the report's sections share: a table with its caption
// and header row, and a figure of an inline SVG chart with its caption.
#pragma once

#include <string>
#include <vector>

namespace velmora {

// The row of column headings.
std::string htmlHeaderRow(const std::vector<std::string>& names);

// A table: its caption, its column headings and its body's rows (each a
// whole <tr>...</tr>).
std::string htmlTable(const std::string& caption, const std::vector<std::string>& header,
                      const std::string& rows);

// A chart's <svg> element in a figure with its caption.
std::string htmlFigure(const std::string& svg, const std::string& caption);

}  // namespace velmora
