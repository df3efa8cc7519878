#include "shell/command_line.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/machine_helpers.h"
#include "platform/serial_port.h"

namespace velmora {

namespace {

// The commands that the dispatcher runs without the interactive program.
constexpr std::string_view kCommandNames[] = {"analyze", "import", "plan", "report", "growth",
                                               "mcf",     "alt",    "survival", "compare"};

bool takeValue(const std::string& arg, const char* name, std::string& value) {
  const std::string prefix = std::string(name) + "=";
  if (arg.rfind(prefix, 0) != 0) return false;
  value = arg.substr(prefix.size());
  return true;
}

bool isColourWord(const std::string& word) { return word.find_first_of("()") != std::string::npos; }

}  // namespace

bool isCommandName(std::string_view word) {
  for (std::string_view name : kCommandNames)
    if (word == name) return true;
  return false;
}

std::optional<std::string> parseCommandLine(const std::vector<std::string>& args, CommandLine& out) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "-h" || arg == "--help") {
      out.help = true;
      continue;
    }
    if (arg.rfind("--", 0) != 0) {
      if (i == 0 && isCommandName(arg)) {
        // The rest belongs to the command.
        out.command = arg;
        out.commandArgs.assign(args.begin() + 1, args.end());
        return std::nullopt;
      } else if (isColourWord(arg)) {
        if (!out.text.empty()) out.text += ' ';
        out.text += arg;
      } else if (arg.rfind("-", 0) == 0) {
        return "unknown option '" + arg + "'";
      } else {
        return "unexpected argument '" + arg +
               "' (data files are chosen from the menu of the current folder)";
      }
      continue;
    }
    std::string printCommand;
    if (arg == "--version") {
      out.version = true;
    } else if (arg == "--headless") {
      out.headless = true;
    } else if (takeValue(arg, "--adapter", out.adapter)) {
      if (!isKnownAdapter(out.adapter))
        return "unknown adapter '" + out.adapter +
               "' (vga, ega, cga, hercules, hgcplus, incolor, mcga, mda or none)";
    } else if (std::string gfx; takeValue(arg, "--gfx", gfx)) {
      const std::optional<GfxMode> mode = parseGfxMode(gfx);
      if (!mode) return "unknown --gfx value '" + gfx + "' (auto, sixel, kitty or symbols)";
      out.gfx = *mode;
    } else if (std::string pens; takeValue(arg, "--pens", pens)) {
      if (auto problem = parsePenTable(pens, out.pens)) return "--pens: " + *problem;
    } else if (takeValue(arg, "--print-command", printCommand)) {
      auto words = splitCommandWords(printCommand);
      if (!words) return "--print-command: a quote is not closed in: " + printCommand;
      out.printCommand = std::move(*words);
    } else if (takeValue(arg, "--printer", out.printerDir)) {
      out.printerDirGiven = true;
    } else if (takeValue(arg, "--com1", out.com1) || takeValue(arg, "--keys", out.keysPath) ||
               takeValue(arg, "--screen-log", out.screenLogPath)) {
    } else {
      return "unknown option '" + arg + "'";
    }
  }
  if (out.headless && (out.keysPath.empty() || out.screenLogPath.empty()))
    return "--headless needs --keys=FILE and --screen-log=FILE";
  return std::nullopt;
}

std::optional<std::vector<std::string>> splitCommandWords(std::string_view command) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  size_t i = 0;
  while (i < command.size()) {  // every pass consumes at least one character
    const char c = command[i];
    if (c == ' ' || c == '\t' || c == '\n') {
      if (inWord) words.push_back(std::move(word));
      word.clear();
      inWord = false;
      ++i;
      continue;
    }
    inWord = true;
    if (c == '\'') {
      const size_t close = command.find('\'', i + 1);
      if (close == std::string_view::npos) return std::nullopt;
      word.append(command.substr(i + 1, close - i - 1));
      i = close + 1;
    } else if (c == '"') {
      ++i;
      for (;;) {  // up to the closing quote
        if (i >= command.size()) return std::nullopt;
        const char d = command[i];
        if (d == '"') break;
        if (d == '\\' && i + 1 < command.size() &&
            std::string_view("\"\\$`\n").find(command[i + 1]) != std::string_view::npos) {
          if (command[i + 1] != '\n') word += command[i + 1];
          i += 2;
          continue;
        }
        word += d;
        ++i;
      }
      ++i;
    } else if (c == '\\') {
      // A backslash before a line end joins the lines; at the very end it stays.
      if (i + 1 >= command.size()) {
        word += c;
      } else if (command[i + 1] != '\n') {
        word += command[i + 1];
      }
      i += 2;
    } else {
      word += c;
      ++i;
    }
  }
  if (inWord) words.push_back(std::move(word));
  return words;
}

std::optional<std::string> printCommandProblem(const std::vector<std::string>& printCommand) {
  if (printCommand.empty()) return std::nullopt;
  const std::string& program = printCommand.front();
  if (program.find('/') == std::string::npos) {
    if (findOnPath(program).empty()) return "--print-command: '" + program + "' is not found on PATH";
    return std::nullopt;
  }
  struct stat info {};
  if (::stat(program.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || ::access(program.c_str(), X_OK) != 0)
    return "--print-command: '" + program + "' is not an executable program";
  return std::nullopt;
}

std::string usageText() {
  return "Usage: velmora [(cc,cc,cc,cc,cc,cc)] [options]\n"
         "       velmora COMMAND [arguments]         (velmora COMMAND --help)\n"
         "Statistical analysis of life and strength data: Normal, Lognormal and\n"
         "three-parameter Weibull fits with confidence bounds and plots. Data files\n"
         "(*.dat) are chosen from a menu of the current folder.\n"
         "\n"
         "Commands, which run without the terminal:\n"
         "  analyze FILE...       the same analyses of data files, as text, JSON or CSV\n"
         "  analyze --model=mixture|competing FILE...\n"
         "                        failure modes: two Weibull modes mixed, or competing\n"
         "  import FILE.csv       writes a CSV sample as a data file that the menu lists\n"
         "  plan                  units to run without a failure to show a reliability\n"
         "  report FILE... --output=REPORT.html\n"
         "                        the analyses as one HTML report with its plots\n"
         "  report FILE... --analysis=survival|alt|growth|mcf --output=REPORT.html\n"
         "                        that command's analysis as an HTML report (--model\n"
         "                        and --by report failure modes and groups)\n"
         "  growth FILE           reliability growth of a repaired system (Crow-AMSAA,\n"
         "                        Duane), the Laplace trend test, time to an MTBF\n"
         "  mcf FILE.csv          mean cumulative function of a fleet of repaired\n"
         "                        systems (Nelson's variance) and its power-law fit\n"
         "  alt FILE.csv          accelerated life tests: life-stress models, the life\n"
         "                        at the use stress\n"
         "  survival FILE...      Kaplan-Meier or Nelson-Aalen table with its bounds\n"
         "  compare FILE --by=G   whether the groups of a file share one fit, one\n"
         "                        shape, one hazard (likelihood ratio, log-rank)\n"
         "\n"
         "  (cc,cc,cc,cc,cc,cc)   graph colours: background, text, grid, points,\n"
         "                        fitted line, bounds (default (01,15,10,12,14,11))\n"
         "  --adapter=NAME        display adapter: vga (default), ega, cga, hercules,\n"
         "                        hgcplus, incolor, mcga, mda, none\n"
         "  --gfx=MODE            graph screens in the terminal: auto, sixel, kitty,\n"
         "                        symbols\n"
         "  --printer=DIR         folder of printed pages (default ./printer)\n"
         "  --print-command=CMD   also hand each printed page file to CMD (e.g. lpr)\n"
         "  --com1=PATH           plotter port: a serial device or a file (default: a\n"
         "                        new plotNNN.hpgl per plot, drawn as plotNNN.svg and .pdf)\n"
         "  --pens=C1,C2,...      colours of pens 1 to 6 on the drawn plots: #rrggbb or\n"
         "                        names (default black,red,green,blue,violet,brown)\n"
         "  --headless --keys=FILE --screen-log=FILE\n"
         "                        run without a terminal from a key script: words\n"
         "                        such as 1<Enter> <F2> <A-W>, # comments (the\n"
         "                        manual's KEY SCRIPTS)\n"
         "  -h, --help, --version\n"
         "\n"
         "Keys: file menu: a file number, 99 a new file, the number + 100 to read a\n"
         "  large file directly, 0 end; then Enter.\n"
         "  Forms: Tab/Enter/Down next field, Shift-Tab/Up previous, Ins insert,\n"
         "  Del/Backspace/Ctrl-End delete, F2 continue, F4 help, F1 end the program.\n"
         "  Graph screens: F4 help, Esc continue, Alt-W/Alt-T/Alt-B plot on the whole/\n"
         "  top/bottom half page, H keep the plot file, B save the screen, T form feed.\n"
         "  Anywhere: Ctrl-P print the screen, Ctrl-C end the program.\n"
         "\n"
         "Exit status: 0 normal end, 1 error report, 2 bad command line, 3 key script\n"
         "used up, 130 Ctrl-C. The manual: man velmora (in the source tree:\n"
         "man ./velmora.1).\n";
}

}  // namespace velmora
