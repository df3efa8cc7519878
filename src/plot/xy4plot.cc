#include "plot/xy4plot.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/number_format.h"
#include "platform/program_error.h"

namespace velmora {
namespace {

// Frame edges by mode, from the cell size cw x ch: right = last column - 5 cw
// + 1, bottom = last row - 3 ch (4 ch in mode 9), top = ch + 2, left = 80.
constexpr PlotGeometry kGeometries[] = {
    {2, 25, 12, 8, 8, 80.0f, 600.0f, 175.0f, 10.0f},
    {3, 25, 12, 9, 14, 80.0f, 675.0f, 305.0f, 16.0f},
    {9, 43, 21, 8, 8, 80.0f, 600.0f, 317.0f, 10.0f},
};

constexpr float kXTarget = 6.5f;  // divisions aimed at on the x axis
constexpr float kYTarget = 5.5f;
constexpr int kCircleRadius = 4;  // pixels, horizontally
constexpr int kCurvePointsPerInterval = 6;
constexpr const char* kValuePicture = "##.##";
constexpr const char* kFactorPicture = "(##.##^^^^ )";
constexpr int kXFactorColumn = 67;
constexpr int kYTitleColumn = 2;
constexpr int kZoneWidth = 14;  // print zones of the plot-file records

// Common logarithm as natural log over natural log of 10, in single precision;
// the log of zero or of a negative number is an Illegal function call.
float log10Single(float value, int32_t location) {
  if (!(value > 0.0f)) raiseError(err::kIllegalFunctionCall, location);
  return std::log(value) / std::log(10.0f);
}

// 10 to an integral power, rounded once to single.
float pow10Single(float exponent) {
  const float e = std::clamp(exponent, -60.0f, 60.0f);
  return static_cast<float>(std::pow(10.0L, static_cast<int>(e)));
}

int floorToInt(float value) { return static_cast<int>(std::clamp(std::floor(value), -32768.0f, 32767.0f)); }

// A pixel coordinate becomes an integer as a drawing statement rounds it.
int pixelCoordinate(float value) {
  return static_cast<int>(roundHalfEven(std::clamp(value, -32768.0f, 32767.0f)));
}

// Texts stay on the screen even where a long title would start left of it.
void printCells(GraphicsAdapter& graphics, int row, int col, const std::string& text) {
  if (text.empty()) return;
  graphics.printAt(std::clamp(row, 1, graphics.textRows()), std::max(col, 1), text);
}

int colourNumber(float value) { return static_cast<int>(roundHalfEven(value)); }

float pixelX(float x, const PlotParams& p) {
  return std::floor(p(2) - (p(2) - p(1)) * (p(6) - x / p(9)) / (p(6) - p(5)) + 0.5f);
}

float pixelY(float y, const PlotParams& p) {
  return std::floor(p(4) - (p(4) - p(3)) * (p(8) - y / p(11)) / (p(8) - p(7)) + 0.5f);
}

int regionCode(float x, float y, const PlotFrame& f) {
  int code = 0;
  if (x < f.left) {
    code = 1;
  } else if (x > f.right) {
    code = 2;
  }
  if (y < f.top) {
    code += 4;
  } else if (y > f.bottom) {
    code += 8;
  }
  return code;
}

// Number of points that may be read: nPoints, which must fit the arrays.
int pointCount(int16_t nPoints, const std::vector<float>& xValues, const std::vector<float>& yValues) {
  const int n = std::max<int>(nPoints, 0);
  if (static_cast<size_t>(n) > xValues.size() || static_cast<size_t>(n) > yValues.size()) {
    raiseError(err::kSubscriptOutOfRange, loc::kPlotPointCount);
  }
  return n;
}

void drawUnclippedPolyline(int n, const std::vector<float>& xs, const std::vector<float>& ys,
                           const PlotParams& p, GraphicsAdapter& graphics) {
  for (int i = 2; i <= n; ++i) {
    graphics.line(pixelCoordinate(pixelX(xs[i - 2], p)), pixelCoordinate(pixelY(ys[i - 2], p)),
                  pixelCoordinate(pixelX(xs[i - 1], p)), pixelCoordinate(pixelY(ys[i - 1], p)),
                  graphics.foreground());
  }
}

void drawClippedPolyline(int n, const std::vector<float>& xs, const std::vector<float>& ys,
                         const PlotParams& p, GraphicsAdapter& graphics) {
  const PlotFrame frame{p(1), p(2), p(4), p(3)};
  for (int i = 2; i <= n; ++i) {
    float x0 = pixelX(xs[i - 2], p), y0 = pixelY(ys[i - 2], p);
    float x1 = pixelX(xs[i - 1], p), y1 = pixelY(ys[i - 1], p);
    if (clipSegment(x0, y0, x1, y1, frame)) {
      graphics.line(pixelCoordinate(x0), pixelCoordinate(y0), pixelCoordinate(x1), pixelCoordinate(y1),
                    graphics.foreground());
    }
  }
}

// A point on a frame edge counts as inside.
void drawCircles(int n, const std::vector<float>& xs, const std::vector<float>& ys, const PlotParams& p,
                 GraphicsAdapter& graphics) {
  for (int i = 1; i <= n; ++i) {
    const float x = pixelX(xs[i - 1], p), y = pixelY(ys[i - 1], p);
    if (x >= p(1) && x <= p(2) && y >= p(4) && y <= p(3)) {
      graphics.circle(pixelCoordinate(x), pixelCoordinate(y), kCircleRadius, graphics.foreground());
    }
  }
}

// One plot-file point record: x, the next print zone, y, line end.
void writePointRecord(std::string& file, float x, float y) {
  std::string record = generalNumber(x);
  const int column = static_cast<int>(record.size()) + 1;
  const int next = ((column - 1) / kZoneWidth + 1) * kZoneWidth + 1;
  record.append(static_cast<size_t>(next - column), ' ');
  record += generalNumber(y);
  record += "\r\n";
  file += record;
}

// Coefficients (t^3, t^2, t, 1) of interval k of the curve through n points,
// separately for x and y. Entries 0 are skipped, so the first interval never
// reads a point before the first nor the last one past the last. Two points
// have one interval, for which the last-interval matrix would need a point
// before the first: that interval is the straight line between them.
void intervalCoefficients(int k, int n, const std::vector<float>& xs, const std::vector<float>& ys,
                          std::array<float, 4>& cx, std::array<float, 4>& cy) {
  if (n == 2) {
    cx = {0.0f, 0.0f, xs[1] - xs[0], xs[0]};
    cy = {0.0f, 0.0f, ys[1] - ys[0], ys[0]};
    return;
  }
  const int matrix = k == n - 1 ? kLastInterval : k == 1 ? kFirstInterval : kInteriorInterval;
  const auto& basis = splineBasis[matrix];
  for (int power = 0; power < 4; ++power) {
    float sx = 0.0f, sy = 0.0f;
    for (int r = 0; r < 4; ++r) {
      const int16_t entry = basis[r][power];
      if (entry == 0) continue;
      const int point = k - 1 + r;  // numbered from 1
      sx += xs[point - 1] * static_cast<float>(entry);
      sy += ys[point - 1] * static_cast<float>(entry);
    }
    cx[power] = sx / 6.0f;
    cy[power] = sy / 6.0f;
  }
}

// Replaces the n points by 6 (n - 1) curve points, written from the back so
// that no interval reads a point an earlier one overwrote (interval k reads up
// to point k + 2 and writes only positions 6k - 5 .. 6k).
int smoothPoints(int n, std::vector<float>& xs, std::vector<float>& ys, std::string* file1) {
  if (n < 2) return 0;
  // The new count must fit the 16-bit nPoints.
  if (n > 32767 / kCurvePointsPerInterval + 1) raiseError(err::kOverflow, loc::kPlotCurveCount);
  const int total = kCurvePointsPerInterval * (n - 1);
  if (xs.size() < static_cast<size_t>(total)) xs.resize(total);
  if (ys.size() < static_cast<size_t>(total)) ys.resize(total);
  int q = total;
  for (int k = n - 1; k >= 1; --k) {
    std::array<float, 4> cx{}, cy{};
    intervalCoefficients(k, n, xs, ys, cx, cy);
    // t = 1, 0.8, ..., 0 stepped in single precision; the last t is 3e-8, not
    // 0, and the count of 6 caps the loop should rounding ever differ.
    int steps = 0;
    for (float t = 1.0f; t >= 0.0f && steps < kCurvePointsPerInterval; t -= 0.2f, ++steps) {
      const float x = ((cx[0] * t + cx[1]) * t + cx[2]) * t + cx[3];
      const float y = ((cy[0] * t + cy[1]) * t + cy[2]) * t + cy[3];
      xs[q - 1] = x;
      ys[q - 1] = y;
      if (file1 != nullptr) writePointRecord(*file1, x, y);
      --q;
    }
  }
  return total;
}

void frameSetUp(int n, const std::vector<float>& xs, const std::vector<float>& ys,
                const std::string& topTitle, const std::string& xTitle, const std::string& yTitle,
                PlotParams& p, Xy4PlotState& kept, GraphicsAdapter& graphics) {
  const PlotGeometry& geo = plotGeometry(static_cast<int>(roundHalfEven(p(13))));
  const PlotTextLayout text = plotTextLayout(geo);

  float xLow = 0.0f, xHigh = 0.0f, yLow = 0.0f, yHigh = 0.0f;
  if (n > 0) {
    xLow = xHigh = xs[0];
    yLow = yHigh = ys[0];
  }
  for (int i = 1; i < n; ++i) {
    xLow = std::min(xLow, xs[i]);
    xHigh = std::max(xHigh, xs[i]);
    yLow = std::min(yLow, ys[i]);
    yHigh = std::max(yHigh, ys[i]);
  }
  const AxisScale x = scaleAxis(xLow, xHigh, kXTarget);
  kept.lastAxisFactor = x.factor;
  const AxisScale y = scaleAxis(yLow, yHigh, kYTarget);
  kept.lastAxisFactor = y.factor;

  const bool colour = geo.mode == 9;
  const int textColour = colour ? colourNumber(p(14)) : graphics.foreground();
  const int gridColour = colour ? colourNumber(p(15)) : graphics.foreground();
  if (colour) graphics.setForeground(textColour);

  const auto titleLength = static_cast<float>(topTitle.size());
  printCells(graphics, text.titleRow, floorToInt(46.0f - titleLength / 2.0f), topTitle);
  if (y.factor != 1.0f) printCells(graphics, text.titleRow, 1, pictureNumber(kFactorPicture, y.factor));

  const int lastRow = geo.textRows;
  const auto xTitleLength = static_cast<float>(xTitle.size());
  const float rB = static_cast<float>(text.bottomValueRow);
  const float rT = static_cast<float>(text.titleRow);
  for (int i = 0; i <= y.divisions; ++i) {
    const float fi = static_cast<float>(i);
    const float ny = static_cast<float>(y.divisions);
    const int row = i == 0 ? text.bottomValueRow : floorToInt(rB - fi * (rB - rT) / ny + 1.0f);
    printCells(graphics, row, text.valueColumn, pictureNumber(kValuePicture, fi * y.step + y.minimum));
    const int pixelRow = pixelCoordinate(geo.bottom - fi * (geo.bottom - geo.top + 1.0f) / ny);
    graphics.line(pixelCoordinate(geo.left), pixelRow, pixelCoordinate(geo.right), pixelRow, gridColour);
    if (i >= 1) {
      printCells(graphics, lastRow, floorToInt(40.0f - xTitleLength / 2.0f), xTitle);
      if (x.factor != 1.0f) {
        printCells(graphics, lastRow, kXFactorColumn, pictureNumber(kFactorPicture, x.factor));
      }
    }
  }

  const float cL = static_cast<float>(text.valueColumn), cR = static_cast<float>(text.lastColumn);
  for (int i = 0; i <= x.divisions; ++i) {
    const float fi = static_cast<float>(i);
    const float nx = static_cast<float>(x.divisions);
    const int row = text.bottomValueRow + (i % 2 == 0 ? 2 : 1);
    const int col = floorToInt(fi * (cR - cL) / nx + cL + 1.0f + 0.5f);
    printCells(graphics, row, col, pictureNumber(kValuePicture, fi * x.step + x.minimum));
    const int pixelColumn = pixelCoordinate(geo.left + fi * (geo.right - geo.left + 1.0f) / nx);
    graphics.line(pixelColumn, pixelCoordinate(geo.bottom), pixelColumn, pixelCoordinate(geo.top),
                  gridColour);
  }

  const auto yTitleLength = static_cast<float>(yTitle.size());
  const int firstRow = floorToInt(static_cast<float>(geo.middleRow) - yTitleLength / 2.0f);
  for (size_t r = 0; r < yTitle.size(); ++r) {
    printCells(graphics, firstRow + static_cast<int>(r), kYTitleColumn, yTitle.substr(r, 1));
  }

  p(1) = geo.left;
  p(2) = geo.right;
  p(3) = geo.bottom;
  p(4) = geo.top;
  p(5) = x.minimum;
  p(6) = x.maximum;
  p(7) = y.minimum;
  p(8) = y.maximum;
  p(9) = x.factor;
  p(10) = x.step;
  p(11) = y.factor;
  p(12) = y.step;
}

}  // namespace

const PlotGeometry& plotGeometry(int mode) {
  for (const auto& g : kGeometries) {
    if (g.mode == mode) return g;
  }
  raiseError(err::kIllegalFunctionCall, loc::kPlotScreenMode);
}

PlotTextLayout plotTextLayout(const PlotGeometry& g) {
  const auto cw = static_cast<float>(g.cellWidth), ch = static_cast<float>(g.cellHeight);
  const float half = (ch + 2.0f) / (2.0f * ch);  // rounds a pixel row to the text row below
  PlotTextLayout t{};
  t.titleRow = floorToInt(g.top / ch + 0.5f);
  t.bottomValueRow = floorToInt(g.bottom / ch + half);
  t.valueColumn = floorToInt(g.left / cw - cw / 2.0f);
  t.lastColumn = floorToInt((g.right - g.left) / cw + half) - 1 + (t.valueColumn + 1);
  return t;
}

// Tidy axis: the step is 1, 2, 5 or 10 times a power of ten, chosen so that
// the range divides into about `target` steps; a value within 2.5 % of a step
// of a division line counts as on it.
AxisScale scaleAxis(float low, float high, float target) {
  constexpr float kTolerance = 0.025f;
  const float big = std::max(std::fabs(low), std::fabs(high));
  if (!std::isfinite(big)) raiseError(err::kOverflow, loc::kScaleAxisFactor);
  float factor = pow10Single(std::floor(log10Single(big, loc::kScaleAxisFactor)));
  AxisScale s{};
  // Each pass multiplies the factor by 10 and shrinks the scaled range the
  // same way, so a few passes bring it below 10; 80 passes span every single.
  for (int pass = 0; pass < 80; ++pass) {
    const float a = low / factor, b = high / factor;
    const float d = (b - a) / target;
    const float nearLine = d * kTolerance;
    const float e = std::floor(log10Single(d, loc::kScaleAxisStep));
    const float power = pow10Single(e);
    const float m = d / power;
    float f = 10.0f;
    if (m < std::sqrt(50.0f)) f = 5.0f;
    if (m < std::sqrt(10.0f)) f = 2.0f;
    if (m < std::sqrt(2.0f)) f = 1.0f;
    const float step = f * power;
    float lowLine = std::floor(a / step);
    if (std::fabs(1.0f - a / step + lowLine) < nearLine) lowLine += 1.0f;
    float highLine = std::floor(b / step) + 1.0f;
    if (std::fabs(b / step + 1.0f - highLine) < nearLine) highLine -= 1.0f;
    s.factor = factor;
    s.minimum = lowLine * step;
    s.maximum = highLine * step;
    s.step = step;
    s.divisions = static_cast<int16_t>(roundHalfEven(highLine - lowLine));
    if (std::fabs(s.maximum) < 10.0f && std::fabs(s.minimum) < 10.0f) break;
    factor *= 10.0f;
  }
  return s;
}

bool clipSegment(float& xs, float& ys, float& xe, float& ye, const PlotFrame& frame) {
  int endCode = regionCode(xe, ye, frame);
  // Every move puts the start on a boundary and clears that boundary's bit,
  // so a segment is settled after at most four moves; 8 leaves room.
  for (int moves = 0; moves < 8; ++moves) {
    int startCode = regionCode(xs, ys, frame);
    if ((startCode & endCode) != 0) return false;
    if (startCode == 0 && endCode == 0) return true;
    if (startCode == 0) {
      std::swap(xs, xe);
      std::swap(ys, ye);
      std::swap(startCode, endCode);
    }
    if (startCode & 8) {
      xs = xs + (xe - xs) * (frame.bottom - ys) / (ye - ys);
      ys = frame.bottom;
    } else if (startCode & 4) {
      xs = xs + (xe - xs) * (frame.top - ys) / (ye - ys);
      ys = frame.top;
    } else if (startCode & 2) {
      ys = ys + (ye - ys) * (frame.right - xs) / (xe - xs);
      xs = frame.right;
    } else {
      ys = ys + (ye - ys) * (frame.left - xs) / (xe - xs);
      xs = frame.left;
    }
  }
  return false;
}

void XY4PLOT(int16_t& nPoints, std::vector<float>& xValues, std::vector<float>& yValues, int16_t& Qflg,
             const std::string& topTitle, const std::string& xTitle, const std::string& yTitle,
             PlotParams& plotParams, Xy4PlotState& kept, GraphicsAdapter& graphics, std::string* file1) {
  if (Qflg <= 1) {
    const int n = pointCount(nPoints, xValues, yValues);
    frameSetUp(n, xValues, yValues, topTitle, xTitle, yTitle, plotParams, kept, graphics);
    if (Qflg <= 0) drawUnclippedPolyline(n, xValues, yValues, plotParams, graphics);
    return;
  }
  if (!(kept.lastAxisFactor > 0.0f)) {
    graphics.print(kNoGridMessage);
    graphics.newline();
    return;
  }
  const int n = pointCount(nPoints, xValues, yValues);
  if (Qflg == 2) {
    drawClippedPolyline(n, xValues, yValues, plotParams, graphics);
    return;
  }
  drawCircles(n, xValues, yValues, plotParams, graphics);
  if (Qflg == 3) return;
  const int curvePoints = smoothPoints(n, xValues, yValues, Qflg == 5 ? file1 : nullptr);
  Qflg = 2;
  nPoints = static_cast<int16_t>(curvePoints);
  drawClippedPolyline(curvePoints, xValues, yValues, plotParams, graphics);
}

}  // namespace velmora
