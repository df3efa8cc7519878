#include "platform/plot_page_svg.h"

#include <charconv>
#include <cmath>

#include "platform/cp437.h"
#include "platform/xml_escape.h"

namespace velmora {
namespace {

// Coordinates to a hundredth of a plotter unit (0.25 micrometre).
void appendNumber(std::string& out, double value) {
  value = std::round(value * 100) / 100;
  if (value == 0) value = 0;  // no "-0"
  char text[32];
  auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
  std::string_view digits(text, static_cast<size_t>(result.ptr - text));
  while (digits.back() == '0') digits.remove_suffix(1);
  if (digits.back() == '.') digits.remove_suffix(1);
  out += digits;
}

void appendStroke(std::string& d, const PlotStroke& stroke) {
  for (size_t k = 0; k < stroke.points.size(); ++k) {
    d += k == 0 ? 'M' : 'L';
    appendNumber(d, stroke.points[k].x);
    d += ' ';
    appendNumber(d, stroke.points[k].y);
  }
}

// Text of the page (code page 437 bytes) as XML character data.
std::string xmlText(std::string_view cp437) { return xmlEscaped(cp437ToUtf8(cp437)); }

void appendPath(std::string& out, int pen, const PenTable& pens, const std::string& d) {
  if (d.empty()) return;
  out += "<path stroke=\"" + penColourText(pens[static_cast<size_t>(pen)]) + "\" d=\"" + d + "\"/>\n";
}

}  // namespace

std::string plotPageSvg(const PlotPage& page, const PenTable& pens, std::string_view title) {
  const double left = (kSheetWidth - kPlotAreaWidth) / 2;
  const double top = kSheetHeight - (kSheetHeight - kPlotAreaHeight) / 2;
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"279.4mm\" height=\"215.9mm\" viewBox=\"0 0 ";
  appendNumber(out, kSheetWidth);
  out += ' ';
  appendNumber(out, kSheetHeight);
  out += "\">\n<title>" + xmlText(title) + "</title>\n";
  if (page.skippedInstructions > 0) {
    out += "<desc>" + std::to_string(page.skippedInstructions) + " HP-GL instruction(s) skipped";
    for (const std::string& warning : page.warnings) out += "; " + xmlText(warning);
    out += "</desc>\n";
  }
  out += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
  // Plotter units with y upwards, the plotting area centred on the sheet.
  out += "<g transform=\"matrix(1 0 0 -1 ";
  appendNumber(out, left);
  out += ' ';
  appendNumber(out, top);
  out += ")\" fill=\"none\" stroke-width=\"";
  appendNumber(out, kPenWidth);
  out += "\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n";

  size_t nextLabel = 0;
  size_t k = 0;
  while (k < page.strokes.size() || nextLabel < page.labels.size()) {  // one path or label per pass
    if (nextLabel < page.labels.size() && page.labels[nextLabel].firstStroke <= k) {
      const PlotLabel& label = page.labels[nextLabel++];
      out += "<g class=\"label\"><title>" + xmlText(label.text) + "</title>\n";
      std::string d;
      for (size_t j = label.firstStroke; j < label.firstStroke + label.strokeCount; ++j)
        appendStroke(d, page.strokes[j]);
      appendPath(out, label.pen, pens, d);
      out += "</g>\n";
      k = label.firstStroke + label.strokeCount;
      continue;
    }
    // Strokes up to the next label, one path per run of one pen.
    const size_t end =
        nextLabel < page.labels.size() ? page.labels[nextLabel].firstStroke : page.strokes.size();
    std::string d;
    int pen = page.strokes[k].pen;
    for (; k < end; ++k) {
      if (page.strokes[k].pen != pen) {
        appendPath(out, pen, pens, d);
        d.clear();
        pen = page.strokes[k].pen;
      }
      appendStroke(d, page.strokes[k]);
    }
    appendPath(out, pen, pens, d);
  }
  out += "</g>\n</svg>\n";
  return out;
}

}  // namespace velmora
