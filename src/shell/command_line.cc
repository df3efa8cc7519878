#include "shell/command_line.h"

#include "platform/machine_helpers.h"

namespace velmora {

namespace {

bool takeValue(const std::string& arg, const char* name, std::string& value) {
  const std::string prefix = std::string(name) + "=";
  if (arg.rfind(prefix, 0) != 0) return false;
  value = arg.substr(prefix.size());
  return true;
}

}  // namespace

std::optional<std::string> parseCommandLine(const std::vector<std::string>& args, CommandLine& out) {
  for (const std::string& arg : args) {
    if (arg.rfind("--", 0) != 0) {
      if (!out.text.empty()) out.text += ' ';
      out.text += arg;
      continue;
    }
    if (arg == "--help") {
      out.help = true;
    } else if (arg == "--version") {
      out.version = true;
    } else if (arg == "--headless") {
      out.headless = true;
    } else if (takeValue(arg, "--adapter", out.adapter)) {
      if (!isKnownAdapter(out.adapter))
        return "unknown adapter '" + out.adapter +
               "' (vga, ega, cga, hercules, hgcplus, incolor, mcga, mda or none)";
    } else if (takeValue(arg, "--gfx", out.gfx)) {
      if (out.gfx != "auto" && out.gfx != "sixel" && out.gfx != "kitty" && out.gfx != "symbols")
        return "unknown --gfx value '" + out.gfx + "' (auto, sixel, kitty or symbols)";
    } else if (std::string pens; takeValue(arg, "--pens", pens)) {
      if (auto problem = parsePenTable(pens, out.pens)) return "--pens: " + *problem;
    } else if (takeValue(arg, "--printer", out.printerDir) || takeValue(arg, "--print-command", out.printCommand) ||
               takeValue(arg, "--com1", out.com1) || takeValue(arg, "--keys", out.keysPath) ||
               takeValue(arg, "--screen-log", out.screenLogPath)) {
    } else {
      return "unknown option '" + arg + "'";
    }
  }
  if (out.headless && (out.keysPath.empty() || out.screenLogPath.empty()))
    return "--headless needs --keys=FILE and --screen-log=FILE";
  return std::nullopt;
}

std::string usageText() {
  return "Usage: velmora [(cc,cc,cc,cc,cc,cc)] [options]\n"
         "Statistical analysis of life and strength data: Normal, Lognormal and\n"
         "three-parameter Weibull fits with confidence bounds and plots.\n"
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
         "                        run without a terminal from a key script\n"
         "  --help, --version\n";
}

}  // namespace velmora
