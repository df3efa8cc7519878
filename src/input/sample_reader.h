// Samples from the bytes of a data file, without a machine: the items of the
// file, a value list or pre-ranked points read from them, and the sample the
// analyses take. The interactive loaders and the batch command both read
// through here.
//
// A data file is text; items are separated by commas or line ends (CR LF, LF
// or CR), blanks before an item are skipped and blank lines hold no item; a
// Ctrl-Z ends the file. A value list holds one number per item, a negative
// one being a unit suspended at its absolute value; a pre-ranked file holds
// pairs x, F.
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/program_state.h"

namespace velmora {

class InputFile;

// Contents that cannot be analysed: the file as the caller named it, and
// what is wrong, from the item and its line where there is one (" line 2:
// "abc" is not a number", " holds no value"). The message fits one screen
// row.
class BadData : public std::runtime_error {
 public:
  explicit BadData(const std::string& message) : std::runtime_error(message), detail_(message) {}
  BadData(const std::string& file, const std::string& detail, bool overLimit = false)
      : std::runtime_error(file + detail), file_(file), detail_(detail), overLimit_(overLimit) {}
  std::string message() const { return what(); }
  // The file's name as the message gives it; empty for a message of its own.
  const std::string& file() const { return file_; }
  // The message after the file's name.
  const std::string& detail() const { return detail_; }
  // The file holds more items than the read takes and was refused whole.
  bool overLimit() const { return overLimit_; }

 private:
  std::string file_, detail_;
  bool overLimit_ = false;
};

// How many items a read takes, and whether a file holding more is refused
// (batch) instead of read up to the limit (the file menu).
struct ReadLimit {
  size_t items = kMaxReadItems;
  bool refuseMore = false;
};

// The texts of the first `count` items (fewer where the file ends first), for
// the data entry form; `more` tells whether the file holds items after them.
// Throws BadData for an item longer than `width` characters and for a
// number beyond the single range.
std::vector<std::string> readItemTexts(InputFile& file, const std::string& shownName, size_t count,
                                       size_t width, bool& more);

struct ItemAt {
  std::string text;  // without the blanks around it
  int line = 1;      // where it starts
};
// The k-th item of the file (from 1), with its line; none where the file
// ends before it.
std::optional<ItemAt> nthItem(InputFile& file, size_t k);

// An item as a message quotes it: cut short, control bytes as "?".
std::string quotedItem(const std::string& text);

// The numbers of a value list, and what the read noticed in them that it
// still read as the format says: each warning a message naming the file and
// the line ("F.DAT: line 3: ..."), at most one a file.
struct ValueList {
  std::vector<float> values;
  std::vector<std::string> warnings;
};

// The first `limit.items` numbers of a value list, zero included. Throws
// BadData (naming the file `shownName`) for an item that is not a number in
// the single range or is too long for one, and, with refuseMore, for a file
// holding more items than the limit (checked before its items' numbers).
// With `written`, each value also as the file writes it, in double precision.
// Warns of the first two numbers joined by a comma with no blank on either
// side, a whole number and digits ("17,88"): the comma separates them, but
// a file written with decimal commas looks so.
ValueList readValueList(InputFile& file, const std::string& shownName, ReadLimit limit,
                        std::vector<double>* written = nullptr);

struct PreRankedPoints {
  std::vector<float> x, F;
  float sampleSize = 0;  // N, inverted from the first fraction
};

// Points x, F up to `limit.items` points and up to the first one past the
// right-censor limits (a value above rightCensor when it is positive, or a
// fraction above rightCensorFrac). Throws BadData for an item that is not a
// number, an F outside (0, 1], a point without its F, no point at all, a
// first F implying more observations than a count holds, and with
// refuseMore a file of more than 2 x limit.items items.
PreRankedPoints readPreRankedPoints(InputFile& file, const std::string& shownName, float rightCensor,
                                    float rightCensorFrac, ReadLimit limit);

// Whether N values read and the options' units not in the file make no sample.
bool valueListIsEmpty(size_t fileValues, const AnalysisOptions& options);

// The sample of a value list with the units not in the file appended:
// `extraCount` units suspended at `censorValue` when both are positive; not
// yet ranked.
Sample valueListSample(std::vector<float> values, const AnalysisOptions& options);

// The single a data file's item of v's shortest digits (to_chars) reads
// as, for a value in memory; nothing where that item would be refused (v
// not finite, beyond the single range). REQUIRES nothing of v.
std::optional<float> shortestItemSingle(double v);

// The ranked sample of a value list with the options' units not in the
// file, and `written`, the values as written (in file order, the units not
// in the file suspended at the censor value), for the exact fit. Throws
// BadData naming `shownName` when there is no value at all.
Sample rankedValueSample(std::vector<float> values, std::vector<double> written,
                         const std::string& shownName, const AnalysisOptions& options);

// The sample of pre-ranked points, as ranking would leave it.
Sample preRankedSample(PreRankedPoints points);

}  // namespace velmora
