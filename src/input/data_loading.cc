#include "input/data_loading.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/file_choice.h"
#include "platform/machine.h"
#include "platform/number_format.h"
#include "platform/program_error.h"

namespace velmora {
namespace {

constexpr int kFirstDataField = 3;
constexpr int kPlotArrayMinimum = 100;
constexpr int kMessageRow = 2;
constexpr int kKeyHintRow = 4;
constexpr int kMessageColumn = 2;
// Longest item quoted in a message, so that the message fits one row.
constexpr size_t kQuotedItemMax = 20;
constexpr char kEndOfFileMark = 0x1A;  // Ctrl-Z, which DOS editors put at the end
// The inverse of the median-rank plotting position F = (i - 0.3) / (n + 0.4)
// at i = 1 gives n = 0.7 / F - 0.4.
constexpr float kMedianRankFirst = 0.7f;
constexpr float kMedianRankOffset = 0.4f;
// Counts of observations are 16-bit integers in the analyses.
constexpr long kMaxObservations = 32767;

constexpr std::string_view kKeyHint = "Press any key for the file menu";

// Bytes taken from the file at a time, and the longest item kept: a reader
// holds no more than these, whatever the size of the file.
constexpr size_t kReadPiece = 64 * 1024;
constexpr size_t kLongestItem = 4096;

struct Item {
  std::string text;       // leading and trailing blanks removed
  int line = 1;           // line of the file where the item starts
  bool cutShort = false;  // longer than kLongestItem: text holds its start
};

// Items of a data file in order: separated by commas or line ends, blanks
// before an item and blank lines skipped. The file is read piece by piece as
// the items are asked for.
class ItemReader {
 public:
  explicit ItemReader(InputFile& file) : file_(file), piece_(kReadPiece, '\0') {}

  // The next item; none at the end of the file.
  std::optional<Item> next() {
    skipSeparatorsBeforeItem();
    if (peek() < 0) return std::nullopt;
    Item item;
    item.line = line_;
    for (int c = peek(); c >= 0 && c != ',' && c != '\r' && c != '\n'; c = peek()) {
      if (item.text.size() < kLongestItem) {
        item.text.push_back(static_cast<char>(c));
      } else {
        item.cutShort = true;
      }
      advance();
    }
    item.text.erase(item.text.find_last_not_of(" \t") + 1);
    if (peek() == ',') advance();
    return item;
  }

  // Whether another item follows, found without reading it.
  bool hasMore() {
    skipSeparatorsBeforeItem();
    return peek() >= 0;
  }

 private:
  // The next byte, or -1 at the end of the file (or at its end mark).
  int peek() {
    if (pos_ == length_ && !ended_) {
      length_ = file_.read(piece_.data(), piece_.size());
      pos_ = 0;
      ended_ = length_ == 0;
    }
    if (ended_ || piece_[pos_] == kEndOfFileMark) return -1;
    return static_cast<unsigned char>(piece_[pos_]);
  }
  void advance() { ++pos_; }

  void skipSeparatorsBeforeItem() {
    for (;;) {  // every pass takes one separator byte or returns
      const int c = peek();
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
  std::string piece_;
  size_t pos_ = 0;
  size_t length_ = 0;
  bool ended_ = false;
  int line_ = 1;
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

std::string where(const std::string& file, const Item& item) {
  return file + " line " + std::to_string(item.line) + ": ";
}

// A number beyond the single range cannot be analysed (and would end the
// program when read); it is refused as the file is read.
void refuseOutOfRange(const Item& item, const std::string& file) {
  if (numericValueOverflows(item.text))
    throw BadData(where(file, item) + shownItem(item.text) + " is out of range");
}

// The number of an item; BadData when the item is not one decimal number in
// the single range.
float numberOf(const Item& item, const std::string& file) {
  if (item.cutShort) throw BadData(where(file, item) + quoted(item.text) + " is too long for a number");
  refuseOutOfRange(item, file);
  if (item.text.empty() || !isNumericReply(item.text)) {
    throw BadData(where(file, item) + quoted(item.text) + " is not a number");
  }
  return numericValue(item.text);
}

// The file that `fileChoice` names in the direct and pre-ranked paths.
int directFileEntry(const ProgramState& state) {
  const int entry = state.fileChoice > 100 ? chosenFileEntry(state) : 0;
  if (entry == 0 || static_cast<size_t>(entry) > state.fileRealNames.size()) {
    raiseError(err::kSubscriptOutOfRange, loc::kLoadNoFileEntry);
  }
  return entry;
}

void showProgress(Machine& machine, int row, std::string_view text) {
  machine.text.clear();
  machine.text.locate(row, 1);
  machine.text.print(text);
  machine.text.newline();
}

// Replaces the sample with the N values read and the units not in the file:
// `extraCount` units suspended at `censorValue` when both are positive.
void storeValueList(ProgramState& state, std::vector<float> values) {
  const AnalysisOptions& options = state.options;
  size_t total = values.size();
  if (options.censorValue > 0 && options.extraCount > 0) {
    total += static_cast<size_t>(std::max(0L, roundHalfEven(options.extraCount)));
  }
  Sample& sample = state.sample;
  sample = Sample{};
  sample.dataValues = std::move(values);
  sample.dataValues.resize(total, -options.censorValue);
  sample.pointValues.assign(total, 0.0f);
  sample.pointRanks.assign(total, 0.0f);
  const size_t plotEntries = std::max(total, static_cast<size_t>(kPlotArrayMinimum));
  sample.plotX.assign(plotEntries, 0.0f);
  sample.plotY.assign(plotEntries, 0.0f);
  sample.sampleSize = static_cast<float>(total);
}

bool valueListIsEmpty(const ProgramState& state, size_t fileValues) {
  return fileValues == 0 && !(state.options.censorValue > 0 && roundHalfEven(state.options.extraCount) > 0);
}

}  // namespace

bool readFileIntoForm(ProgramState& state, Machine& machine, const std::string& realFileName) {
  const std::unique_ptr<InputFile> content =
      machine.files.openForReading(realFileName, loc::kReadFileIntoForm);
  std::vector<std::string> fields(DATA_CAPACITY, std::string(kFormValueWidth, ' '));
  ItemReader reader(*content);
  for (std::string& field : fields) {
    const std::optional<Item> item = reader.next();
    if (!item) break;
    if (item->text.size() > static_cast<size_t>(kFormValueWidth)) {
      throw BadData(where(shownFileName(state, realFileName), *item) + quoted(item->text) +
                    " is longer than " + std::to_string(kFormValueWidth) + " characters");
    }
    refuseOutOfRange(*item, shownFileName(state, realFileName));
    field.replace(0, item->text.size(), item->text);
  }
  std::copy(fields.begin(), fields.end(), state.formValues.begin() + kFirstDataField);
  return reader.hasMore();
}

void convertFormToSample(ProgramState& state, Machine& machine) {
  showProgress(machine, 1, " Reading and Ranking data ...");
  std::vector<float> values;
  for (int i = 1; i <= DATA_CAPACITY; ++i) {
    const float x = numericValue(state.formValues[i + kFirstDataField - 1]);
    if (x == 0) break;
    values.push_back(x);
  }
  if (valueListIsEmpty(state, values.size())) {
    std::string name = state.formValues[2];
    name.erase(name.find_last_not_of(' ') + 1);
    throw BadData((name.empty() ? std::string("The form") : name + ".DAT: the form") +
                  " holds no value before its first blank or 0 field");
  }
  storeValueList(state, std::move(values));
}

void loadDirect(ProgramState& state, Machine& machine) {
  const int entry = directFileEntry(state);
  const std::string& realName = state.fileRealNames[entry - 1];
  showProgress(machine, 2, " Reading and Ranking data ...");
  const std::unique_ptr<InputFile> content = machine.files.openForReading(realName, loc::kReadDirect);
  const std::string file = shownFileName(state, realName);

  std::vector<float> values;
  ItemReader reader(*content);
  while (values.size() < static_cast<size_t>(MAX_READ)) {
    const std::optional<Item> item = reader.next();
    if (!item) break;
    values.push_back(numberOf(*item, file));
  }
  if (valueListIsEmpty(state, values.size())) throw BadData(file + " holds no value");
  state.formValues[2] = state.fileNames[entry - 1];
  storeValueList(state, std::move(values));
}

void loadPreRanked(ProgramState& state, Machine& machine) {
  if (state.fileChoice < 100) {
    const int entry = chosenFileEntry(state);
    throw BadData(entry > 0 ? shownFileName(state, state.fileRealNames[entry - 1]) +
                                  ": choose the file number plus 100 to read pre-ranked points"
                            : "Choose a listed file number plus 100 to read pre-ranked points");
  }
  const int entry = directFileEntry(state);
  const std::string& realName = state.fileRealNames[entry - 1];
  showProgress(machine, 2, " Reading data ...");
  const std::unique_ptr<InputFile> content = machine.files.openForReading(realName, loc::kReadPreRanked);
  const std::string file = shownFileName(state, realName);
  const AnalysisOptions& options = state.options;

  std::vector<float> xs, fs;
  ItemReader reader(*content);
  std::optional<Item> firstRefused;
  std::optional<Item> firstFraction;
  while (xs.size() < static_cast<size_t>(MAX_READ)) {
    const std::optional<Item> xItem = reader.next();
    if (!xItem) break;
    const float x = numberOf(*xItem, file);
    const std::optional<Item> fItem = reader.next();
    if (!fItem) throw BadData(where(file, *xItem) + quoted(xItem->text) + " has no fraction F after it");
    const float f = numberOf(*fItem, file);
    if (!(f > 0 && f <= 1)) {
      throw BadData(where(file, *fItem) + "F " + quoted(fItem->text) + " is outside 0 < F <= 1");
    }
    // Points after the first one past the right-censor limits are not read.
    if ((options.rightCensor > 0 && x > options.rightCensor) || f > options.rightCensorFrac) {
      firstRefused = xItem;
      break;
    }
    if (xs.empty()) firstFraction = fItem;
    xs.push_back(x);
    fs.push_back(f);
  }
  if (xs.empty()) {
    throw BadData(firstRefused
                      ? where(file, *firstRefused) + "the first point lies past the right-censor limits"
                      : file + " holds no point");
  }

  // The first fraction gives the count of observations, which the analyses
  // hold as a 16-bit count.
  const float n = kMedianRankFirst / fs.front() - kMedianRankOffset;
  if (roundHalfEven(n) > kMaxObservations) {
    throw BadData(where(file, *firstFraction) + "F " + quoted(firstFraction->text) + " implies more than " +
                  std::to_string(kMaxObservations) + " observations");
  }

  const size_t m = xs.size();
  Sample& sample = state.sample;
  sample = Sample{};
  sample.dataValues.assign(m, 0.0f);
  sample.dataValues[0] = xs[0];
  sample.pointValues = std::move(xs);
  sample.pointRanks = std::move(fs);
  const size_t plotEntries = std::max(m, static_cast<size_t>(kPlotArrayMinimum));
  sample.plotX.assign(plotEntries, 0.0f);
  sample.plotY.assign(plotEntries, 0.0f);
  sample.pointCount = static_cast<float>(m);
  // A first fraction above 0.7 / (M + 0.4) would give fewer observations than
  // points (0 for F = 0.8, and "-2 suspended" in the report): the sample holds
  // at least its M points.
  sample.sampleSize = static_cast<float>(std::max<long>(roundHalfEven(n), static_cast<long>(m)));
  state.formValues[2] = state.fileNames[entry - 1];
}

void reportBadData(Machine& machine, const std::string& message) {
  TextScreen& screen = machine.text;
  screen.setRows(25);
  screen.clear();
  screen.locate(kMessageRow, kMessageColumn);
  screen.print(message);
  screen.locate(kKeyHintRow, kMessageColumn);
  screen.print(kKeyHint);
  machine.bell();
  machine.waitKey();
}

}  // namespace velmora
