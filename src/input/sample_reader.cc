#include "input/sample_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/file_system.h"
#include "platform/number_format.h"
#include "ranking/ranking.h"

namespace velmora {
namespace {

constexpr int kPlotArrayMinimum = 100;
// Longest item quoted in a message, so that the message fits one row.
constexpr size_t kQuotedItemMax = 20;
constexpr char kEndOfFileMark = 0x1A;  // Ctrl-Z, which DOS editors put at the end
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// The inverse of the median-rank plotting position F = (i - 0.3) / (n + 0.4)
// at i = 1 gives n = 0.7 / F - 0.4.
constexpr float kMedianRankFirst = 0.7f;
constexpr float kMedianRankOffset = 0.4f;
// Counts of observations are 16-bit integers in the analyses.
constexpr long kMaxObservations = 32767;

// Bytes taken from the file at a time, and the longest item kept: a reader
// holds no more than these, whatever the size of the file.
constexpr size_t kReadPiece = 64 * 1024;
constexpr size_t kLongestItem = 4096;

// Bytes that end an item: its separators and the end mark.
bool endsItem(char c) { return c == ',' || c == '\r' || c == '\n' || c == kEndOfFileMark; }

struct Item {
  std::string text;       // leading and trailing blanks removed
  int line = 1;           // line of the file where the item starts
  bool cutShort = false;  // longer than kLongestItem: text holds its start
  // The comma before the item touches both it and the item before: no
  // blank, no line end between them ("17,88").
  bool joinedToPrevious = false;
};

// Items of a data file in order: separated by commas or line ends, blanks
// before an item and blank lines skipped. The file is read piece by piece as
// the items are asked for.
class ItemReader {
 public:
  // The piece is written by each read before it is looked at: no need to
  // clear it.
  explicit ItemReader(InputFile& file)
      : file_(file), piece_(std::make_unique_for_overwrite<char[]>(kReadPiece)) {}

  // The next item; none at the end of the file.
  std::optional<Item> next() {
    if (atStart_) skipByteOrderMark();
    skipSeparatorsBeforeItem();
    if (peek() < 0) return std::nullopt;
    ++items_;
    Item item;
    item.line = line_;
    item.joinedToPrevious = commaJoins_;
    commaJoins_ = false;
    // The item's bytes run by run, a run ending at a separator, at the end
    // mark or at the end of the piece; every pass takes a run or ends.
    while (peek() >= 0) {
      const char* begin = piece_.get() + pos_;
      const char* end = piece_.get() + length_;
      const char* stop = std::find_if(begin, end, endsItem);
      const auto run = static_cast<size_t>(stop - begin);
      const size_t room = kLongestItem - item.text.size();
      if (run > room) item.cutShort = true;
      item.text.append(begin, std::min(run, room));
      pos_ += run;
      if (stop != end) break;
    }
    const bool endsInBlank = item.text.empty() || item.text.back() == ' ' || item.text.back() == '\t';
    item.text.erase(item.text.find_last_not_of(" \t") + 1);
    if (peek() == ',') {
      advance();
      // Joins the next item unless a blank or a line end comes first.
      commaJoins_ = !endsInBlank;
    }
    return item;
  }

  // Items returned so far.
  size_t itemsRead() const { return items_; }

  // Whether another item follows, found without reading it.
  bool hasMore() {
    if (atStart_) skipByteOrderMark();
    skipSeparatorsBeforeItem();
    return peek() >= 0;
  }

 private:
  // The next byte, or -1 at the end of the file (or at its end mark).
  int peek() {
    if (pos_ == length_ && !ended_) {
      length_ = file_.read(piece_.get(), kReadPiece);
      pos_ = 0;
      ended_ = length_ == 0;
    }
    if (ended_ || piece_[pos_] == kEndOfFileMark) return -1;
    return static_cast<unsigned char>(piece_[pos_]);
  }
  void advance() { ++pos_; }

  // A UTF-8 byte-order mark that an editor put at the start is no item.
  void skipByteOrderMark() {
    atStart_ = false;
    peek();
    if (length_ - pos_ >= kByteOrderMark.size() &&
        std::string_view(piece_.get() + pos_, kByteOrderMark.size()) == kByteOrderMark) {
      pos_ += kByteOrderMark.size();
    }
  }

  void skipSeparatorsBeforeItem() {
    for (;;) {  // every pass takes one separator byte or returns
      const int c = peek();
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r') commaJoins_ = false;
      if (c == ' ' || c == '\t') {
        advance();
      } else if (c == '\n') {
        advance();
        ++line_;
      } else if (c == '\r') {
        advance();
        if (peek() == '\n') advance();
        ++line_;
      } else {
        return;
      }
    }
  }

  InputFile& file_;
  std::unique_ptr<char[]> piece_;
  size_t pos_ = 0;
  size_t length_ = 0;
  bool ended_ = false;
  int line_ = 1;
  size_t items_ = 0;
  bool atStart_ = true;
  bool commaJoins_ = false;  // the last item ended at a comma right after its text
};

// An item as a message shows it: cut short, control bytes as "?".
std::string shownItem(const std::string& text) {
  std::string shown = text.size() > kQuotedItemMax ? text.substr(0, kQuotedItemMax - 3) + "..." : text;
  for (char& c : shown) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) c = '?';
  }
  return shown;
}

std::string quoted(const std::string& text) { return "\"" + shownItem(text) + "\""; }

std::string lineOf(const Item& item) { return " line " + std::to_string(item.line) + ": "; }

// The number of an item; BadData when the item is not one decimal number in
// the single range (a number beyond it cannot be analysed).
float numberOf(const Item& item, const std::string& file) {
  if (item.cutShort) throw BadData(file, lineOf(item) + quoted(item.text) + " is too long for a number");
  const ItemNumber number = readItemNumber(item.text);
  switch (number.kind) {
    case ItemNumberKind::Overflow:
      throw BadData(file, lineOf(item) + shownItem(item.text) + " is out of range");
    case ItemNumberKind::NotNumber:
      throw BadData(file, lineOf(item) + quoted(item.text) + " is not a number");
    case ItemNumberKind::Number: break;
  }
  return number.value;
}

// The value of an item that numberOf took, in double precision as the text
// writes it (the single is the item's own rounding, not this double's).
double writtenValue(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t+");
  double value = 0;
  if (first == std::string::npos) return 0;
  const std::string_view digits = std::string_view(text).substr(first);
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc()) return 0;
  (void)end;
  return value;
}

bool isDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A whole number and digits joined by a comma, as a decimal comma writes a
// number: the warning for it, or none.
std::optional<std::string> decimalCommaWarning(const Item& before, const Item& item,
                                               const std::string& file) {
  if (!item.joinedToPrevious) return std::nullopt;
  std::string_view whole = before.text;
  if (!whole.empty() && (whole.front() == '-' || whole.front() == '+')) whole.remove_prefix(1);
  if (!isDigits(whole) || !isDigits(item.text)) return std::nullopt;
  return file + ":" + lineOf(before) + quoted(before.text + "," + item.text) + " reads as two values, " +
         shownItem(before.text) + " and " + shownItem(item.text) +
         " (the comma separates values; write decimals with a point)";
}

// Runs `read` over the file's items. With limit.refuseMore the items are
// counted to the end (or one past `cap`) first in effect: a file holding
// more than `cap` items is refused as such, whatever else is wrong with it.
template <class Read>
void readRefusingMore(ItemReader& reader, const std::string& file, size_t cap, const ReadLimit& limit,
                      const std::string& overLimitDetail, Read read) {
  std::exception_ptr refused;
  try {
    read();
  } catch (const BadData&) {
    if (!limit.refuseMore) throw;
    refused = std::current_exception();
  }
  if (limit.refuseMore) {
    while (reader.itemsRead() <= cap && reader.next()) {
    }
    if (reader.itemsRead() > cap) throw BadData(file, overLimitDetail, true);
  }
  if (refused) std::rethrow_exception(refused);
}

}  // namespace

std::optional<ItemAt> nthItem(InputFile& file, size_t k) {
  ItemReader reader(file);
  std::optional<Item> item;
  for (size_t i = 1; i <= k; ++i) {  // k items at most
    item = reader.next();
    if (!item) return std::nullopt;
  }
  if (!item) return std::nullopt;
  return ItemAt{item->text, item->line};
}

std::string quotedItem(const std::string& text) { return quoted(text); }

std::vector<std::string> readItemTexts(InputFile& file, const std::string& shownName, size_t count,
                                       size_t width, bool& more) {
  std::vector<std::string> texts;
  ItemReader reader(file);
  while (texts.size() < count) {
    const std::optional<Item> item = reader.next();
    if (!item) break;
    if (item->text.size() > width) {
      throw BadData(shownName, lineOf(*item) + quoted(item->text) + " is longer than " +
                                   std::to_string(width) + " characters");
    }
    if (numericValueOverflows(item->text)) {
      throw BadData(shownName, lineOf(*item) + shownItem(item->text) + " is out of range");
    }
    texts.push_back(item->text);
  }
  more = reader.hasMore();
  return texts;
}

ValueList readValueList(InputFile& file, const std::string& shownName, ReadLimit limit,
                        std::vector<double>* written) {
  ValueList list;
  std::vector<float>& values = list.values;
  ItemReader reader(file);
  readRefusingMore(reader, shownName, limit.items, limit,
                   " holds more than " + std::to_string(limit.items) + " values, the most a file may hold",
                   [&] {
                     std::optional<Item> before;
                     while (values.size() < limit.items) {
                       std::optional<Item> item = reader.next();
                       if (!item) break;
                       values.push_back(numberOf(*item, shownName));
                       if (written) written->push_back(writtenValue(item->text));
                       if (before && list.warnings.empty()) {
                         if (auto warning = decimalCommaWarning(*before, *item, shownName))
                           list.warnings.push_back(std::move(*warning));
                       }
                       before = std::move(item);
                     }
                   });
  return list;
}

PreRankedPoints readPreRankedPoints(InputFile& file, const std::string& shownName, float rightCensor,
                                    float rightCensorFrac, ReadLimit limit) {
  PreRankedPoints points;
  ItemReader reader(file);
  std::optional<Item> firstRefused;
  std::optional<Item> firstFraction;
  readRefusingMore(
      reader, shownName, 2 * limit.items, limit,
      " holds more than " + std::to_string(limit.items) + " points, the most a file may hold", [&] {
        while (points.x.size() < limit.items) {
          const std::optional<Item> xItem = reader.next();
          if (!xItem) break;
          const float x = numberOf(*xItem, shownName);
          const std::optional<Item> fItem = reader.next();
          if (!fItem)
            throw BadData(shownName, lineOf(*xItem) + quoted(xItem->text) + " has no fraction F after it");
          const float f = numberOf(*fItem, shownName);
          if (!(f > 0 && f <= 1)) {
            throw BadData(shownName,
                          lineOf(*fItem) + "F " + quoted(fItem->text) + " is outside 0 < F <= 1");
          }
          // Points after the first one past the right-censor limits are not read.
          if ((rightCensor > 0 && x > rightCensor) || f > rightCensorFrac) {
            firstRefused = xItem;
            break;
          }
          if (points.x.empty()) firstFraction = fItem;
          points.x.push_back(x);
          points.F.push_back(f);
        }
        if (points.x.empty()) {
          throw firstRefused ? BadData(shownName, lineOf(*firstRefused) +
                                                      "the first point lies past the right-censor limits")
                             : BadData(shownName, " holds no point");
        }
        // The first fraction gives the count of observations, which the
        // analyses hold as a 16-bit count.
        const float n = kMedianRankFirst / points.F.front() - kMedianRankOffset;
        if (roundHalfEven(n) > kMaxObservations) {
          throw BadData(shownName, lineOf(*firstFraction) + "F " + quoted(firstFraction->text) +
                                       " implies more than " + std::to_string(kMaxObservations) +
                                       " observations");
        }
        // A first fraction above 0.7 / (M + 0.4) would give fewer observations
        // than points (0 for F = 0.8, and "-2 suspended" in the report): the
        // sample holds at least its M points.
        points.sampleSize =
            static_cast<float>(std::max<long>(roundHalfEven(n), static_cast<long>(points.x.size())));
      });
  return points;
}

bool valueListIsEmpty(size_t fileValues, const AnalysisOptions& options) {
  return fileValues == 0 && !(options.censorValue > 0 && roundHalfEven(options.extraCount) > 0);
}

Sample valueListSample(std::vector<float> values, const AnalysisOptions& options) {
  const size_t fileValues = values.size();
  size_t total = fileValues;
  if (options.censorValue > 0 && options.extraCount > 0) {
    total += static_cast<size_t>(std::max(0L, roundHalfEven(options.extraCount)));
  }
  Sample sample;
  sample.dataValues = std::move(values);
  sample.dataValues.resize(total, -options.censorValue);
  sample.pointValues.assign(total, 0.0f);
  sample.pointRanks.assign(total, 0.0f);
  // Beyond the screens' values nothing is plotted: the arrays keep their
  // least size.
  const size_t plotEntries =
      fileValues > static_cast<size_t>(kMaxReadItems) ? static_cast<size_t>(kPlotArrayMinimum)
          : std::max(total, static_cast<size_t>(kPlotArrayMinimum));
  sample.plotX.assign(plotEntries, 0.0f);
  sample.plotY.assign(plotEntries, 0.0f);
  sample.sampleSize = static_cast<float>(total);
  return sample;
}

std::optional<float> shortestItemSingle(double v) {
  const double magnitude = std::fabs(v);
  const float single = static_cast<float>(v);
  // In the normal single range, the item's single is the single nearest v:
  // the shortest digits lie within half a double's step of v, and the
  // boundaries between singles (their midpoints) are doubles, so the digits
  // round as v does, except at a midpoint itself, where they may lie on
  // either side. There, and outside the range, the item is read.
  if (magnitude >= std::numeric_limits<float>::min() && magnitude <= std::numeric_limits<float>::max()) {
    if (static_cast<double>(single) == v) return single;
    const float other = std::nextafter(single, static_cast<double>(single) < v ? INFINITY : -INFINITY);
    if ((static_cast<double>(single) + static_cast<double>(other)) / 2 != v) return single;
  }
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  if (ec != std::errc()) return std::nullopt;
  std::replace(buffer, end, 'e', 'E');  // a data file's exponent
  const ItemNumber number = readItemNumber(std::string_view(buffer, static_cast<size_t>(end - buffer)));
  if (number.kind != ItemNumberKind::Number) return std::nullopt;
  return number.value;
}

Sample rankedValueSample(std::vector<float> values, std::vector<double> written,
                         const std::string& shownName, const AnalysisOptions& options) {
  if (valueListIsEmpty(values.size(), options)) throw BadData(shownName, " holds no value");
  const bool beyondScreens = values.size() > static_cast<size_t>(kMaxReadItems);
  Sample sample = valueListSample(std::move(values), options);
  rankSample(sample, options.rightCensor, options.rightCensorFrac);
  // Only the screens read the fractions, and the failure points where
  // ranking changed no unit (the exact fit then takes the values as
  // written).
  if (beyondScreens) {
    std::vector<float>().swap(sample.pointRanks);
    if (options.rightCensor == 0 && options.rightCensorFrac == 1) std::vector<float>().swap(sample.pointValues);
  }
  // The units not in the file are suspended at the censor value.
  written.resize(sample.dataValues.size(), -static_cast<double>(options.censorValue));
  sample.writtenValues = std::move(written);
  return sample;
}

Sample preRankedSample(PreRankedPoints points) {
  const size_t m = points.x.size();
  Sample sample;
  sample.dataValues.assign(m, 0.0f);
  if (m > 0) sample.dataValues[0] = points.x[0];
  sample.pointValues = std::move(points.x);
  sample.pointRanks = std::move(points.F);
  const size_t plotEntries = std::max(m, static_cast<size_t>(kPlotArrayMinimum));
  sample.plotX.assign(plotEntries, 0.0f);
  sample.plotY.assign(plotEntries, 0.0f);
  sample.pointCount = static_cast<float>(m);
  sample.sampleSize = points.sampleSize;
  return sample;
}

}  // namespace velmora
