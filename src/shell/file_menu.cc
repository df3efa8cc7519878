#include "shell/file_menu.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/file_choice.h"
#include "platform/line_input.h"
#include "platform/machine.h"
#include "platform/number_format.h"
#include "platform/program_error.h"

namespace velmora {
namespace {

constexpr int kNameWidth = 8;
constexpr std::string_view kDataExtension = "dat";

// Directory listing: path on row 1, then four 18-character cells a row.
constexpr int kListingPathRow = 1;
constexpr int kListingFirstRow = 2;
constexpr int kListingLastRow = 24;
constexpr int kCellWidth = 18;
constexpr std::array<int, 4> kCellColumns = {1, 19, 37, 55};

// Menu display: 5 columns of 15 entries.
constexpr int kMenuTitleRow = 2;
constexpr int kMenuFirstEntryRow = 4;
constexpr int kEntriesPerColumn = 15;
constexpr int kEntryColumnStep = 15;
constexpr int kMenuLeftColumn = 2;
constexpr int kNotListedRow = 19;
constexpr int kPromptRow = 21;

constexpr std::string_view kMenuTitle = "These files are available : ";
constexpr std::string_view kPrompt =
    "File number or 99 for a NEW file or 0 to END (add 100 if over 140 pts):";

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
           return lower(x) == lower(y);
         });
}

std::string lowerAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return text;
}

struct DataFile {
  std::string base;  // code page 437, 1..8 characters
  std::string extension;
  std::string realName;
};

bool hasDataExtension(const std::string& realName) {
  const size_t dot = realName.rfind('.');
  return dot != std::string::npos &&
         equalsIgnoringCase(std::string_view(realName).substr(dot + 1), kDataExtension);
}

// A data file when the extension is "dat" in any case and the base name fits
// the 8-character slot of the menu without a blank.
std::optional<DataFile> asDataFile(const std::string& realName) {
  if (!hasDataExtension(realName)) return std::nullopt;
  const size_t dot = realName.rfind('.');
  const std::string extension = realName.substr(dot + 1);
  auto base = cp437FileName(std::string_view(realName).substr(0, dot));
  if (!base || base->empty() || base->size() > static_cast<size_t>(kNameWidth)) return std::nullopt;
  // 0x00 and 0xFF show as blanks too, and a blank in the slot would end the
  // gathering or be cut off as padding.
  if (base->find_first_of(std::string_view(" \x00\xFF", 3)) != std::string::npos) {
    return std::nullopt;
  }
  return DataFile{*base, extension, realName};
}

std::string padded(std::string text, size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

}  // namespace

int gatherFileList(ProgramState& state, Machine& machine) {
  TextScreen& screen = machine.text;
  screen.setRows(25);
  screen.clear();
  state.fileCount = 0;
  state.fileNames.clear();
  state.fileRealNames.clear();

  std::vector<DataFile> found;
  int unshown = 0;
  for (const std::string& name : machine.files.listFiles(loc::kDirectoryListing)) {
    if (auto file = asDataFile(name)) {
      found.push_back(std::move(*file));
    } else if (hasDataExtension(name)) {
      ++unshown;
    }
  }
  // Files the menu cannot show still lead to the menu, which counts them.
  if (found.empty() && unshown == 0) raiseError(err::kFileNotFound, loc::kDirectoryListing);

  // Name order as a user reads it: case ignored, the real name breaking ties.
  std::sort(found.begin(), found.end(), [](const DataFile& a, const DataFile& b) {
    const std::string la = lowerAscii(a.base), lb = lowerAscii(b.base);
    return la != lb ? la < lb : a.realName < b.realName;
  });
  for (const DataFile& file : found) state.fileRealNames.push_back(file.realName);

  // The listing. Files past the menu's places are left out of it, so that
  // the names read back below are exactly the ones the menu can show.
  const size_t listed = std::min(found.size(), static_cast<size_t>(kMaxMenuFiles));
  const size_t perRow = kCellColumns.size();
  screen.writeText(kListingPathRow, 1, shownPath(machine.files.currentPath()));
  for (size_t i = 0; i < listed; ++i) {
    const std::string cell = padded(found[i].base, kNameWidth) + padded("." + found[i].extension, 4);
    screen.writeText(kListingFirstRow + static_cast<int>(i / perRow), kCellColumns[i % perRow],
                     padded(cell, kCellWidth));
  }
  const int freeRow = kListingFirstRow + static_cast<int>((listed + perRow - 1) / perRow);
  screen.writeText(freeRow, 1, " " + std::to_string(machine.files.freeSpace()) + " Bytes free");

  // Read the names back from the cells; the first blank cell start (the
  // free-space line begins with one) ends the list.
  for (int row = kListingFirstRow; row <= kListingLastRow; ++row) {
    for (int col : kCellColumns) {
      if (screen.charAt(row, col) == ' ' || state.fileCount == kMaxMenuFiles) return unshown;
      std::string name;
      for (int k = 0; k < kNameWidth; ++k) name.push_back(static_cast<char>(screen.charAt(row, col + k)));
      state.fileNames.push_back(name);
      ++state.fileCount;
    }
  }
  return unshown;
}

namespace {

void showMenu(const ProgramState& state, Machine& machine, int unshownFiles) {
  TextScreen& screen = machine.text;
  screen.setRows(25);
  screen.clear();
  screen.locate(kMenuTitleRow, kMenuLeftColumn);
  screen.print(kMenuTitle);
  for (int n = 1; n <= state.fileCount; ++n) {
    screen.locate(kMenuFirstEntryRow + (n - 1) % kEntriesPerColumn,
                  kMenuLeftColumn + kEntryColumnStep * ((n - 1) / kEntriesPerColumn));
    screen.print(pictureNumber("##) ", n) + state.fileNames[n - 1]);
  }
  const size_t notListed = state.fileRealNames.size() > static_cast<size_t>(state.fileCount)
                               ? state.fileRealNames.size() - state.fileCount
                               : 0;
  if (notListed > 0) {
    screen.locate(kNotListedRow, kMenuLeftColumn);
    screen.print(std::to_string(notListed) +
                 (notListed == 1 ? " more data file is" : " more data files are") +
                 " not listed: the menu holds " + std::to_string(kMaxMenuFiles) + " names.");
  }
  if (unshownFiles > 0) {
    screen.locate(notListed > 0 ? kNotListedRow + 1 : kNotListedRow, kMenuLeftColumn);
    screen.print(std::to_string(unshownFiles) +
                 (unshownFiles == 1 ? " data file has a name" : " data files have names") +
                 " the menu cannot show");
  }
}

}  // namespace

MenuResult showMenuAndChoose(ProgramState& state, Machine& machine, int unshownFiles) {
  // Asks until a reply is valid; each refusal waits for the user's next line.
  for (;;) {
    showMenu(state, machine, unshownFiles);
    machine.text.locate(kPromptRow, kMenuLeftColumn);
    state.fileChoice = inputNumber(machine, kPrompt);
    if (state.fileChoice == 0) {
      machine.text.clear();
      return MenuResult::End;
    }
    if (state.fileChoice == kNewFileReply || chosenFileEntry(state) != 0) return MenuResult::Chosen;
    machine.bell();
  }
}

}  // namespace velmora
