#include "platform/hpgl_interpreter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace velmora {
namespace {

// Defaults of the HP 7475A on A-size paper: the scaling points after IN,
// character size 0.75 % by 1.5 % of their distances, line patterns 4 % of
// their diagonal, arcs in chords of 5 degrees.
constexpr PlotPoint kDefaultP1{250, 596};
constexpr PlotPoint kDefaultP2{10250, 7796};
constexpr double kDefaultRelativeWidth = 0.75;
constexpr double kDefaultRelativeHeight = 1.5;
constexpr double kDefaultPatternPercent = 4;
constexpr double kDefaultChordDegrees = 5;
constexpr double kMinChordDegrees = 0.5;
constexpr double kMaxChordDegrees = 180;
// Parameters beyond the plotter's number range are clamped to it.
constexpr double kNumberLimit = 1073741823;  // 2^30 - 1
// A character space is 1.5 character widths, a line 2 character heights.
constexpr double kSpacePerWidth = 1.5;
constexpr double kLinePerHeight = 2;
constexpr double kUnitsPerCentimetre = 400;
// Patterns shorter than this are drawn solid: the pen cannot draw them.
constexpr double kMinPatternLength = 1;
constexpr size_t kMaxWarningTexts = 10;

constexpr char kEtx = '\x03';
constexpr char kEsc = '\x1b';
constexpr int kSolidLine = -1;
constexpr int kDotsAtPoints = 0;

// Line patterns 1 to 6 as pen-down and pen-up lengths in per cent of the
// pattern, starting with the pen down; a length of 0 is a dot.
constexpr std::array<std::array<double, 6>, 7> kPatterns = {{
    {},
    {0, 100},
    {50, 50},
    {70, 30},
    {80, 10, 0, 10},
    {70, 10, 10, 10},
    {50, 10, 10, 10, 10, 10},
}};
constexpr std::array<size_t, 7> kPatternSizes = {0, 2, 2, 2, 4, 4, 6};

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
bool isSeparator(char c) { return c == ' ' || c == ',' || c == '\t' || c == '\r' || c == '\n'; }
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

PlotPoint operator+(PlotPoint a, PlotPoint b) { return {a.x + b.x, a.y + b.y}; }
PlotPoint operator-(PlotPoint a, PlotPoint b) { return {a.x - b.x, a.y - b.y}; }
PlotPoint operator*(double k, PlotPoint a) { return {k * a.x, k * a.y}; }

// The visible part [t0, t1] of the segment a + t (b - a), 0 <= t <= 1,
// inside the window (Liang and Barsky); false when none is.
bool clipSegment(PlotPoint a, PlotPoint b, const PlotWindow& w, double& t0, double& t1) {
  t0 = 0;
  t1 = 1;
  if (w.left > w.right || w.bottom > w.top) return false;
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x - w.left, w.right - a.x, a.y - w.bottom, w.top - a.y};
  for (int k = 0; k < 4; ++k) {
    if (p[k] == 0) {
      if (q[k] < 0) return false;
      continue;
    }
    const double r = q[k] / p[k];
    if (p[k] < 0) {
      t0 = std::max(t0, r);
    } else {
      t1 = std::min(t1, r);
    }
    if (t0 > t1) return false;
  }
  return true;
}

// Character geometry in force for one label or symbol.
struct CharacterFrame {
  double width = 0, height = 0;
  PlotPoint along;  // unit vector of the baseline
  PlotPoint up;     // unit vector from the baseline to the cap line
  double slant = 0;
};

class Interpreter {
 public:
  Interpreter(std::string_view stream, const HersheyFont* font) : s_(stream), font_(font) { initialise(); }

  PlotPage run() {
    while (i_ < s_.size()) {  // every pass consumes at least one byte
      const char c = s_[i_];
      if (isBlank(c) || c == ';') {
        ++i_;
      } else if (c == kEsc) {
        skipDeviceControl();
      } else if (isLetter(c) && i_ + 1 < s_.size() && isLetter(s_[i_ + 1])) {
        const std::string mnemonic{upper(c), upper(s_[i_ + 1])};
        const size_t start = i_;
        i_ += 2;
        const bool keepsLabel = mnemonic == "LB" || mnemonic == "CP";
        if (!keepsLabel) labelOpen_ = false;
        instruction(mnemonic, start);
      } else {
        skipStray();
      }
    }
    return std::move(page_);
  }

 private:
  // ---- stream ------------------------------------------------------------

  void warn(const std::string& what, size_t at) {
    ++page_.skippedInstructions;
    if (page_.warnings.size() < kMaxWarningTexts)
      page_.warnings.push_back(what + " at byte " + std::to_string(at));
  }

  bool atMnemonic() const { return i_ + 1 < s_.size() && isLetter(s_[i_]) && isLetter(s_[i_ + 1]); }

  // Bytes that begin no instruction: skipped up to the next one.
  void skipStray() {
    const size_t start = i_;
    while (i_ < s_.size() && !atMnemonic() && s_[i_] != ';' && s_[i_] != kEsc) ++i_;
    if (i_ < s_.size() && s_[i_] == ';') ++i_;
    warn("stray characters", start);
  }

  // Device-control sequences (ESC . letter, parameters, ":") do not draw.
  void skipDeviceControl() {
    ++i_;
    if (i_ < s_.size() && s_[i_] == '.') {
      i_ += 2;
      size_t j = i_;
      while (j < s_.size() &&
             (isSeparator(s_[j]) || s_[j] == ';' || s_[j] == '.' || (s_[j] >= '0' && s_[j] <= '9')))
        ++j;
      if (j < s_.size() && s_[j] == ':') i_ = j + 1;
    }
    i_ = std::min(i_, s_.size());
  }

  bool atNumber() const {
    if (i_ >= s_.size()) return false;
    const char c = s_[i_];
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
  }

  // A number: optional sign, digits, optional point and fraction digits.
  bool readNumber(double& value) {
    size_t j = i_;
    bool negative = false;
    if (s_[j] == '+' || s_[j] == '-') negative = s_[j++] == '-';
    const size_t digits = j;
    while (j < s_.size() && s_[j] >= '0' && s_[j] <= '9') ++j;
    if (j < s_.size() && s_[j] == '.') {
      ++j;
      while (j < s_.size() && s_[j] >= '0' && s_[j] <= '9') ++j;
    }
    std::string_view text = s_.substr(digits, j - digits);
    i_ = j;
    if (text.find_first_of("0123456789") == std::string_view::npos) return false;
    std::string plain(text);
    if (plain.front() == '.') plain.insert(0, "0");
    double magnitude = 0;
    auto result = std::from_chars(plain.data(), plain.data() + plain.size(), magnitude);
    if (result.ec == std::errc::result_out_of_range) magnitude = kNumberLimit;
    magnitude = std::min(magnitude, kNumberLimit);
    value = negative ? -magnitude : magnitude;
    return true;
  }

  // The numeric parameters of an instruction up to its terminator (";" or
  // the next instruction). False when something else stands in them: the
  // instruction is then skipped up to its terminator.
  bool readParameters(std::vector<double>& values) {
    values.clear();
    for (;;) {  // every pass reads one number or ends
      while (i_ < s_.size() && isSeparator(s_[i_])) ++i_;
      if (!atNumber()) break;
      double v = 0;
      if (!readNumber(v)) return skipToTerminator();
      values.push_back(v);
    }
    if (i_ >= s_.size() || atMnemonic() || s_[i_] == kEsc) return true;
    if (s_[i_] == ';') {
      ++i_;
      return true;
    }
    return skipToTerminator();
  }

  bool skipToTerminator() {
    while (i_ < s_.size() && s_[i_] != ';' && !atMnemonic()) ++i_;
    if (i_ < s_.size() && s_[i_] == ';') ++i_;
    return false;
  }

  // ---- instructions --------------------------------------------------------

  void instruction(const std::string& m, size_t at) {
    if (m == "LB") return label(at);
    if (m == "DT") return labelTerminator();
    if (m == "SM") return symbolMode();
    if (!isKnown(m)) {
      // Its parameters may be anything (text, encoded data): up to the
      // instruction's end or the line's.
      while (i_ < s_.size() && s_[i_] != ';' && s_[i_] != '\r' && s_[i_] != '\n' && s_[i_] != kEsc) ++i_;
      if (i_ < s_.size() && s_[i_] == ';') ++i_;
      return warn("unknown instruction " + m, at);
    }
    std::vector<double> p;
    if (!readParameters(p)) return warn("malformed " + m, at);
    const size_t n = p.size();
    auto wrongCount = [&] { warn("bad parameters of " + m, at); };

    if (m == "IN") {
      initialise();
    } else if (m == "DF") {
      defaults();
    } else if (m == "IP") {
      if (n == 0) {
        p1_ = kDefaultP1;
        p2_ = kDefaultP2;
      } else if (n == 2 || n == 4) {
        const PlotPoint distance = p2_ - p1_;
        p1_ = {p[0], p[1]};
        p2_ = n == 4 ? PlotPoint{p[2], p[3]} : p1_ + distance;
      } else {
        wrongCount();
      }
    } else if (m == "IW") {
      if (n == 0) {
        window_ = PlotWindow{};
      } else if (n == 4) {
        window_ = {std::max(0.0, std::min(p[0], p[2])), std::max(0.0, std::min(p[1], p[3])),
                   std::min(kPlotAreaWidth, std::max(p[0], p[2])),
                   std::min(kPlotAreaHeight, std::max(p[1], p[3]))};
      } else {
        wrongCount();
      }
      breakStroke();
    } else if (m == "SC") {
      if (n == 0) {
        scaled_ = false;
      } else if (n == 4 && p[0] != p[1] && p[2] != p[3]) {
        scaled_ = true;
        xmin_ = p[0];
        xmax_ = p[1];
        ymin_ = p[2];
        ymax_ = p[3];
      } else {
        wrongCount();
      }
    } else if (m == "SP") {
      const double pen = n == 0 ? 0 : std::nearbyint(p[0]);
      if (n > 1 || pen < 0 || pen > kPlotterPenCount) return wrongCount();
      pen_ = static_cast<int>(pen);
      breakStroke();
    } else if (m == "PU" || m == "PD") {
      penDown_ = m == "PD";
      if (!penDown_) {
        breakStroke();
        phase_ = 0;
      }
      plotPoints(p, at, m);
    } else if (m == "PA" || m == "PR") {
      relative_ = m == "PR";
      plotPoints(p, at, m);
    } else if (m == "LT") {
      if (n == 0) {
        lineType_ = kSolidLine;
      } else if (n <= 2 && p[0] >= 0 && p[0] <= 6 && (n == 1 || p[1] > 0)) {
        lineType_ = static_cast<int>(std::nearbyint(p[0]));
        if (n == 2) patternPercent_ = std::min(p[1], 100.0);
      } else {
        return wrongCount();
      }
      phase_ = 0;
    } else if (m == "CI") {
      if (n < 1 || n > 2) return wrongCount();
      circle(p[0], n == 2 ? p[1] : kDefaultChordDegrees);
    } else if (m == "AA" || m == "AR") {
      if (n < 3 || n > 4) return wrongCount();
      const PlotPoint centre = m == "AA" ? toPlotter(p[0], p[1]) : pos_ + toPlotterDelta(p[0], p[1]);
      arc(centre, p[2], n == 4 ? p[3] : kDefaultChordDegrees);
    } else if (m == "CP") {
      characterPlot(p, at);
    } else if (m == "DI" || m == "DR") {
      if (n == 0) {
        run_ = 1;
        rise_ = 0;
        relativeDirection_ = false;
      } else if (n == 2 && (p[0] != 0 || p[1] != 0)) {
        run_ = p[0];
        rise_ = p[1];
        relativeDirection_ = m == "DR";
      } else {
        wrongCount();
      }
    } else if (m == "SI" || m == "SR") {
      if (n == 0) {
        relativeSize_ = true;
        sizeWidth_ = kDefaultRelativeWidth;
        sizeHeight_ = kDefaultRelativeHeight;
        if (m == "SI") {
          // The absolute default is the relative one on the default page.
          relativeSize_ = false;
          sizeWidth_ = 0.19;
          sizeHeight_ = 0.27;
        }
      } else if (n == 2) {
        relativeSize_ = m == "SR";
        sizeWidth_ = p[0];
        sizeHeight_ = p[1];
      } else {
        wrongCount();
      }
    } else if (m == "SL") {
      if (n > 1) return wrongCount();
      slant_ = n == 0 ? 0 : p[0];
    }
    // The rest (speed, the output instructions) leave the page as it is.
  }

  static bool isKnown(const std::string& m) {
    static constexpr std::array<std::string_view, 34> kKnown = {
        "IN", "DF", "IP", "IW", "SC", "SP", "PU", "PD", "PA", "PR", "LT", "CI",
        "AA", "AR", "CP", "DI", "DR", "SI", "SR", "SL", "VS", "OA", "OC", "OD",
        "OE", "OF", "OH", "OI", "OO", "OP", "OS", "OW", "IM", "LB"};
    return std::find(kKnown.begin(), kKnown.end(), m) != kKnown.end();
  }

  void initialise() {
    p1_ = kDefaultP1;
    p2_ = kDefaultP2;
    penDown_ = false;
    defaults();
    crPoint_ = pos_;
  }

  // What DF resets: everything but the scaling points, the pen and its place.
  void defaults() {
    relative_ = false;
    scaled_ = false;
    window_ = PlotWindow{};
    relativeSize_ = true;
    sizeWidth_ = kDefaultRelativeWidth;
    sizeHeight_ = kDefaultRelativeHeight;
    relativeDirection_ = false;
    run_ = 1;
    rise_ = 0;
    slant_ = 0;
    terminator_ = kEtx;
    lineType_ = kSolidLine;
    patternPercent_ = kDefaultPatternPercent;
    phase_ = 0;
    symbol_ = 0;
    breakStroke();
  }

  // ---- coordinates and lines -------------------------------------------------

  PlotPoint toPlotter(double u, double v) const {
    if (!scaled_) return {u, v};
    return {p1_.x + (u - xmin_) * (p2_.x - p1_.x) / (xmax_ - xmin_),
            p1_.y + (v - ymin_) * (p2_.y - p1_.y) / (ymax_ - ymin_)};
  }

  PlotPoint toPlotterDelta(double du, double dv) const {
    if (!scaled_) return {du, dv};
    return {du * (p2_.x - p1_.x) / (xmax_ - xmin_), dv * (p2_.y - p1_.y) / (ymax_ - ymin_)};
  }

  PlotPoint toUserDelta(PlotPoint d) const {
    if (!scaled_) return d;
    const double kx = (p2_.x - p1_.x) / (xmax_ - xmin_), ky = (p2_.y - p1_.y) / (ymax_ - ymin_);
    return {kx != 0 ? d.x / kx : 0, ky != 0 ? d.y / ky : 0};
  }

  void plotPoints(const std::vector<double>& p, size_t at, const std::string& m) {
    if (p.size() % 2 != 0) warn("odd coordinate count of " + m, at);
    for (size_t k = 0; k + 1 < p.size(); k += 2) {
      const PlotPoint to = relative_ ? pos_ + toPlotterDelta(p[k], p[k + 1]) : toPlotter(p[k], p[k + 1]);
      lineTo(to);
      crPoint_ = pos_;
      if (symbol_ != 0) drawSymbol(pos_);
    }
  }

  void lineTo(PlotPoint to) {
    if (penDown_ && pen_ != 0) {
      drawSegment(pos_, to);
    } else {
      breakStroke();
    }
    pos_ = to;
  }

  void breakStroke() { strokeOpen_ = false; }

  double patternLength() const {
    const PlotPoint d = p2_ - p1_;
    return patternPercent_ / 100 * std::hypot(d.x, d.y);
  }

  // A drawn vector in the current line type.
  void drawSegment(PlotPoint a, PlotPoint b) {
    if (lineType_ == kDotsAtPoints) return addDot(b);
    const double pattern = patternLength();
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    if (lineType_ == kSolidLine || pattern < kMinPatternLength || length == 0) return addClipped(a, b);
    double t0, t1;
    const double start = phase_;
    phase_ = std::fmod(phase_ + length, pattern);
    if (!clipSegment(a, b, window_, t0, t1)) return breakStroke();
    // Only the visible part is walked; the pattern stands where it would
    // stand had the pen gone the whole way.
    const auto& lengths = kPatterns[static_cast<size_t>(lineType_)];
    const size_t count = kPatternSizes[static_cast<size_t>(lineType_)];
    auto at = [&](double t) { return a + (t / length) * (b - a); };
    double t = t0 * length;
    const double end = t1 * length;
    double phi = std::fmod(start + t, pattern);
    while (end - t > 1e-9) {  // every pass moves on by a positive step
      double elementStart = 0;
      size_t element = count;
      for (size_t k = 0; k < count; ++k) {
        const double elementLength = lengths[k] / 100 * pattern;
        if (elementLength == 0) {
          if (k % 2 == 0 && std::fabs(phi - elementStart) < 1e-9) addDot(at(t));
        } else if (phi < elementStart + elementLength - 1e-12) {
          element = k;
          break;
        }
        elementStart += elementLength;
      }
      if (element == count) {  // at the very end of the pattern: wrap
        phi = 0;
        continue;
      }
      const double step = std::min(elementStart + lengths[element] / 100 * pattern - phi, end - t);
      if (element % 2 == 0) {
        addVisible(at(t), at(t + step));
      } else {
        breakStroke();
      }
      t += step;
      phi += step;
      if (phi >= pattern - 1e-9) phi = 0;
    }
  }

  void addClipped(PlotPoint a, PlotPoint b) {
    double t0, t1;
    if (!clipSegment(a, b, window_, t0, t1)) {
      clippedSomething_ = true;
      return breakStroke();
    }
    if (t0 > 0 || t1 < 1) clippedSomething_ = true;
    // Cut points are put on the window exactly, whatever the rounding.
    auto inside = [&](PlotPoint p) {
      return PlotPoint{std::clamp(p.x, window_.left, window_.right),
                       std::clamp(p.y, window_.bottom, window_.top)};
    };
    addVisible(t0 > 0 ? inside(a + t0 * (b - a)) : a, t1 < 1 ? inside(a + t1 * (b - a)) : b);
  }

  // A piece known to be inside the window: it continues the open stroke
  // when it starts where that one ends.
  void addVisible(PlotPoint a, PlotPoint b) {
    if (strokeOpen_ && !page_.strokes.empty() && page_.strokes.back().pen == pen_ &&
        page_.strokes.back().points.back() == a) {
      page_.strokes.back().points.push_back(b);
      return;
    }
    page_.strokes.push_back({pen_, window_, {a, b}});
    strokeOpen_ = true;
  }

  void addDot(PlotPoint p) {
    breakStroke();
    if (pen_ == 0) return;
    if (!window_.contains(p, 0)) {
      clippedSomething_ = true;
      return;
    }
    page_.strokes.push_back({pen_, window_, {p, p}});
  }

  // ---- circles and arcs --------------------------------------------------------

  static int chordCount(double sweepDegrees, double chordDegrees) {
    const double chord = std::clamp(std::fabs(chordDegrees), kMinChordDegrees, kMaxChordDegrees);
    return std::max(1, static_cast<int>(std::ceil(std::fabs(sweepDegrees) / chord - 1e-9)));
  }

  // A circle around the pen, drawn whatever the pen's state; the pen comes
  // back to the centre, lifted, and keeps its state. Radii are user units
  // when scaling is on, so unequal scales give an ellipse.
  void circle(double radius, double chordDegrees) {
    const PlotPoint centre = pos_;
    const bool down = penDown_;
    const int n = chordCount(360, chordDegrees);
    breakStroke();
    pos_ = centre + toPlotterDelta(radius, 0);
    penDown_ = true;
    phase_ = 0;
    for (int k = 1; k <= n; ++k) {
      const double a = 2 * std::numbers::pi * k / n;
      lineTo(centre + toPlotterDelta(radius * std::cos(a), radius * std::sin(a)));
    }
    breakStroke();
    pos_ = centre;
    penDown_ = down;
  }

  // An arc from the pen around the centre through the sweep (degrees,
  // counter-clockwise when positive), drawn when the pen is down.
  void arc(PlotPoint centre, double sweepDegrees, double chordDegrees) {
    const double sweep = std::clamp(sweepDegrees, -360.0, 360.0);
    const PlotPoint start = toUserDelta(pos_ - centre);
    const double radius = std::hypot(start.x, start.y);
    const double a0 = std::atan2(start.y, start.x);
    const int n = chordCount(sweep, chordDegrees);
    for (int k = 1; k <= n; ++k) {
      const double a = a0 + sweep * std::numbers::pi / 180 * k / n;
      lineTo(centre + toPlotterDelta(radius * std::cos(a), radius * std::sin(a)));
    }
    crPoint_ = pos_;
  }

  // ---- characters -------------------------------------------------------------

  CharacterFrame frame() const {
    CharacterFrame f;
    const PlotPoint span = p2_ - p1_;
    if (relativeSize_) {
      f.width = sizeWidth_ / 100 * span.x;
      f.height = sizeHeight_ / 100 * span.y;
    } else {
      f.width = sizeWidth_ * kUnitsPerCentimetre;
      f.height = sizeHeight_ * kUnitsPerCentimetre;
    }
    PlotPoint d =
        relativeDirection_ ? PlotPoint{run_ / 100 * span.x, rise_ / 100 * span.y} : PlotPoint{run_, rise_};
    const double norm = std::hypot(d.x, d.y);
    d = norm > 0 ? (1 / norm) * d : PlotPoint{1, 0};
    f.along = d;
    f.up = {-d.y, d.x};
    f.slant = slant_;
    return f;
  }

  // One glyph in the character body whose lower left corner is at origin:
  // capitals fill the body's height, the glyph is centred in its width.
  void drawGlyph(unsigned char c, PlotPoint origin, const CharacterFrame& f) {
    const HersheyGlyph* glyph = font_ ? font_->glyph(c) : nullptr;
    if (glyph == nullptr || pen_ == 0) return;
    const double centre = (glyph->left + glyph->right) / 2.0;
    const double sx = f.width / HersheyFont::kCapWidth;
    const double sy = f.height / (HersheyFont::kBaseline - HersheyFont::kCapLine);
    for (const auto& stroke : glyph->strokes) {
      breakStroke();
      PlotPoint previous{};
      for (size_t k = 0; k < stroke.size(); ++k) {
        const double ly = (HersheyFont::kBaseline - stroke[k].y) * sy;
        const double lx = f.width / 2 + (stroke[k].x - centre) * sx + f.slant * ly;
        const PlotPoint p = origin + lx * f.along + ly * f.up;
        if (stroke.size() == 1) addClipped(p, p);
        if (k > 0) addClipped(previous, p);
        previous = p;
      }
    }
    breakStroke();
  }

  void label(size_t at) {
    const size_t end = s_.find(terminator_, i_);
    const std::string_view text =
        s_.substr(i_, end == std::string_view::npos ? std::string_view::npos : end - i_);
    i_ = end == std::string_view::npos ? s_.size() : end + 1;
    if (end == std::string_view::npos) warn("label without its terminator", at);

    const CharacterFrame f = frame();
    breakStroke();
    if (pen_ != 0 && !labelOpen_) {
      PlotLabel l;
      l.pen = pen_;
      l.origin = pos_;
      l.direction = f.along;
      l.charWidth = f.width;
      l.charHeight = f.height;
      l.firstStroke = page_.strokes.size();
      page_.labels.push_back(l);
      labelOpen_ = true;
    }
    clippedSomething_ = false;
    const PlotPoint space = kSpacePerWidth * f.width * f.along;
    const PlotPoint line = kLinePerHeight * f.height * f.up;
    std::string drawn;
    for (const char ch : text) {
      const unsigned char c = static_cast<unsigned char>(ch);
      if (c == '\b') {
        pos_ = pos_ - space;
      } else if (c == '\n') {
        pos_ = pos_ - line;
        crPoint_ = crPoint_ - line;
      } else if (c == '\r') {
        pos_ = crPoint_;
      } else if (c >= ' ') {
        drawGlyph(c, pos_, f);
        drawn += ch;
        pos_ = pos_ + space;
      }
    }
    breakStroke();
    if (labelOpen_) {
      PlotLabel& l = page_.labels.back();
      l.text += drawn;
      l.strokeCount = page_.strokes.size() - l.firstStroke;
      l.clipped = l.clipped || clippedSomething_;
    }
  }

  void labelTerminator() {
    if (i_ >= s_.size() || s_[i_] == ';') {
      terminator_ = kEtx;
    } else {
      terminator_ = s_[i_];
    }
    if (i_ < s_.size()) ++i_;
    if (i_ < s_.size() && s_[i_] == ';' && terminator_ != ';') ++i_;
  }

  void symbolMode() {
    if (i_ >= s_.size() || s_[i_] == ';' || isBlank(s_[i_])) {
      symbol_ = 0;
    } else {
      symbol_ = static_cast<unsigned char>(s_[i_]);
      ++i_;
    }
    if (i_ < s_.size() && s_[i_] == ';') ++i_;
  }

  // A character drawn centred on a plotted point (symbol mode).
  void drawSymbol(PlotPoint at) {
    const CharacterFrame f = frame();
    drawGlyph(symbol_, at - (f.width / 2) * f.along - (f.height / 2) * f.up, f);
  }

  void characterPlot(const std::vector<double>& p, size_t at) {
    const CharacterFrame f = frame();
    const PlotPoint line = kLinePerHeight * f.height * f.up;
    breakStroke();
    if (p.empty()) {
      crPoint_ = crPoint_ - line;
      pos_ = crPoint_;
    } else if (p.size() == 2) {
      pos_ = pos_ + (p[0] * kSpacePerWidth * f.width) * f.along + p[1] * line;
    } else {
      warn("wrong parameter count of CP", at);
    }
  }

  std::string_view s_;
  size_t i_ = 0;
  const HersheyFont* font_;
  PlotPage page_;

  PlotPoint pos_;
  bool penDown_ = false;
  bool relative_ = false;
  int pen_ = 0;
  PlotPoint p1_, p2_;
  bool scaled_ = false;
  double xmin_ = 0, xmax_ = 1, ymin_ = 0, ymax_ = 1;
  PlotWindow window_;
  bool relativeSize_ = true;
  double sizeWidth_ = kDefaultRelativeWidth, sizeHeight_ = kDefaultRelativeHeight;
  bool relativeDirection_ = false;
  double run_ = 1, rise_ = 0;
  double slant_ = 0;
  char terminator_ = kEtx;
  PlotPoint crPoint_;
  int lineType_ = kSolidLine;
  double patternPercent_ = kDefaultPatternPercent;
  double phase_ = 0;  // plotter units into the line pattern
  unsigned char symbol_ = 0;
  bool strokeOpen_ = false;
  bool labelOpen_ = false;
  bool clippedSomething_ = false;
};

}  // namespace

PlotPage interpretHpgl(std::string_view stream, const HersheyFont* font) {
  return Interpreter(stream, font).run();
}

}  // namespace velmora
