#include "batch/import_command.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <optional>

#include "batch/batch_files.h"
#include "input/csv_data.h"
#include "model/analysis_vocabulary.h"
#include "model/exit_status.h"
#include "platform/cp437.h"
#include "platform/file_system.h"
#include "platform/program_error.h"
#include "platform/stop_signals.h"

namespace velmora {
namespace {

// What the data entry form holds.
constexpr size_t kFormCapacity = 140;
constexpr size_t kValueWidth = 9;
constexpr size_t kNameWidth = 8;

// A base name the file menu lists: 1 to 8 letters, digits, "_" or "-".
bool isMenuName(const std::string& name) {
  return !name.empty() && name.size() <= kNameWidth && std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
  });
}

// The line of one value: the row's own text when it fits the form's field,
// else the shortest text that reads back as the same single, padded to the
// field's 9 characters.
std::string valueLine(float value, const std::string& rowText) {
  std::string text = (value < 0 ? "-" : "") + rowText;
  if (text.size() > kValueWidth) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string shortest(buffer, result.ptr);
    if (shortest.size() < text.size()) text = shortest;
  }
  if (text.size() < kValueWidth) text.append(kValueWidth - text.size(), ' ');
  return text + "\r\n";
}

// A file of the current folder whose name equals `name` but for case.
std::optional<std::string> existingFile(const std::string& name) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(".", ec)) {
    const std::string found = entry.path().filename().string();
    if (asciiUpper(found) == asciiUpper(name)) return found;
  }
  return std::nullopt;
}

}  // namespace

std::string importUsageText() {
  return "Usage: velmora import FILE.csv [NAME] [--force]\n"
         "Writes the CSV sample FILE.csv as the data file NAME.DAT in the current\n"
         "folder, one value per line, suspended units negative, so that the file\n"
         "menu lists it. NAME: at most 8 letters, digits, _ or -; default the CSV\n"
         "file's base name in capitals.\n"
         "\n"
         "FILE.csv holds one observation per row: the value, its state (F or S; also\n"
         "failed/suspended, 1/0) and an optional count of units; a header row is\n"
         "optional; fields are separated by commas or semicolons (then a decimal\n"
         "comma is read too).\n"
         "\n"
         "  --force   overwrite an existing NAME.DAT\n"
         "  --help    this text\n"
         "\n"
         "A bad row is reported with its row number and nothing is written.\n"
         "Exit status: 0 written, 1 not written, 2 a bad command line, 128 plus the\n"
         "signal's number when SIGINT, SIGTERM or SIGHUP ended it (before NAME.DAT\n"
         "was replaced, or after it was and the line that says so).\n";
}

int runImportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  PosixFileSystem files;
  return runImportCommand(args, out, err, files);
}

int runImportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     FileSystem& files) {
  bool force = false;
  std::vector<std::string> words;
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") {
      out << importUsageText();
      return kExitDone;
    }
    if (arg == "--force") {
      force = true;
    } else if (arg.starts_with("-") && arg != "-") {
      err << "velmora import: unknown option " << arg << "\nTry 'velmora import --help'\n";
      return kExitUsage;
    } else {
      words.push_back(arg);
    }
  }
  if (words.empty() || words.size() > 2) {
    err << "velmora import: " << (words.empty() ? "no CSV file given" : "too many arguments")
        << "\nTry 'velmora import --help'\n";
    return kExitUsage;
  }
  const std::string& csvPath = words[0];
  if (!isCsvFileName(csvPath)) {
    err << "velmora import: " << csvPath << " is not a .csv file\n";
    return kExitUsage;
  }
  std::string name;
  if (words.size() == 2) {
    name = words[1];
    if (name.size() > 4 && asciiUpper(name.substr(name.size() - 4)) == ".DAT") name.resize(name.size() - 4);
    if (!isMenuName(name)) {
      err << "velmora import: the name \"" << words[1] << "\" is not 1 to 8 letters, digits, _ or -\n";
      return kExitUsage;
    }
  } else {
    name = asciiUpper(std::filesystem::path(csvPath).stem().string());
    if (!isMenuName(name)) {
      err << "velmora import: " << csvPath
          << " has no base name the file menu can list; give NAME (1 to 8 letters, digits, _ or -)\n";
      return kExitUsage;
    }
  }

  std::string why;
  const std::optional<CsvSample> read = readCsvFile(csvPath, kMaxReadItems, why);
  if (!read) {
    err << "velmora import: cannot read " << csvPath << ": " << why << "\n";
    return kExitFailure;
  }
  const CsvSample& sample = *read;
  if (sample.intervals) {
    err << "velmora import: " << csvPath
        << " holds inspection intervals (start,end,count): a .DAT file cannot hold them; "
           "velmora analyze reads the CSV file itself; nothing written\n";
    return kExitFailure;
  }
  if (!sample.error.empty()) {
    err << "velmora import: " << sample.error << "; nothing written\n";
    return kExitFailure;
  }

  std::string target = name + ".DAT";
  if (const auto existing = existingFile(target)) {
    if (!force) {
      err << "velmora import: " << *existing << " exists; --force overwrites it\n";
      return kExitFailure;
    }
    target = *existing;
  }
  std::string content;
  bool longValue = false;
  for (size_t i = 0; i < sample.values.size(); ++i) {
    const std::string line = valueLine(sample.values[i], sample.texts[i]);
    longValue = longValue || line.size() > kValueWidth + 2;
    content += line;
  }
  installStopSignalHandlers();
  bool written = false;
  {
    // A stop signal either comes before the file is replaced, and nothing
    // is, or after: held back from here until the words that report the
    // write are out, it then ends the run.
    const StopSignalsHeld held;
    if (const int signal = pendingStopSignal()) return kExitSignalBase + signal;
    try {
      // As the data entry form saves: complete before it replaces, the old
      // file's mode kept, a file the user may not write refused.
      files.writeFile(target, content, 0);
      written = true;
    } catch (const ProgramError& error) {
      err << "velmora import: cannot write " << target << " (error # " << error.code()
          << "); nothing written\n";
    }
    if (written) {
      const size_t suspended = static_cast<size_t>(
          std::count_if(sample.values.begin(), sample.values.end(), [](float v) { return v < 0; }));
      out << "velmora import: wrote " << target << " (" << sample.values.size()
          << (sample.values.size() == 1 ? " value, " : " values, ") << suspended << " suspended)\n";
      if (sample.values.size() > kFormCapacity || longValue) {
        out << "velmora import: "
            << (longValue ? "some values are longer than the form's 9 characters"
                          : "the data entry form holds 140 values")
            << "; choose the file with its menu number plus 100\n";
      }
    }
    out.flush();
    err.flush();
  }
  // A signal that came meanwhile ends the run now, once its words are out:
  // the file replaced whole, or not at all.
  if (const int signal = pendingStopSignal()) return kExitSignalBase + signal;
  return written ? kExitDone : kExitFailure;
}

}  // namespace velmora
