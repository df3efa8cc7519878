#include "frontend/headless_frontend.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/cp437.h"
#include "platform/machine.h"
#include "platform/machine_helpers.h"
#include "platform/png_writer.h"

namespace velmora {

namespace {

struct NamedKey {
  std::string_view name;
  PcKey key;
};

constexpr NamedKey kNamedKeys[] = {
    {"Enter", keys::kEnter},
    {"Esc", keys::kEsc},
    {"Tab", keys::kTab},
    {"S-Tab", keys::extended(keys::kShiftTab)},
    {"BS", keys::kBackspace},
    {"Space", keys::ascii(' ')},
    {"F1", keys::extended(keys::kF1)},
    {"F2", keys::extended(keys::kF2)},
    {"F3", keys::extended(keys::kF3)},
    {"F4", keys::extended(keys::kF4)},
    {"F5", keys::extended(keys::kF5)},
    {"F6", keys::extended(keys::kF6)},
    {"F7", keys::extended(keys::kF7)},
    {"F8", keys::extended(keys::kF8)},
    {"F9", keys::extended(keys::kF9)},
    {"F10", keys::extended(keys::kF10)},
    {"Up", keys::extended(keys::kUp)},
    {"Down", keys::extended(keys::kDown)},
    {"Left", keys::extended(keys::kLeft)},
    {"Right", keys::extended(keys::kRight)},
    {"Home", keys::extended(keys::kHome)},
    {"End", keys::extended(keys::kEnd)},
    {"Ins", keys::extended(keys::kIns)},
    {"Del", keys::extended(keys::kDel)},
    {"C-End", keys::extended(keys::kCtrlEnd)},
    {"Lt", keys::ascii('<')},
};

ScriptKey namedKey(std::string_view name) {
  if (name == "PrtSc") return ScriptKey{PcKey{}, true};
  for (const auto& entry : kNamedKeys)
    if (entry.name == name) return ScriptKey{entry.key, false};
  if (name.size() == 3 && name[0] == 'A' && name[1] == '-' &&
      std::isupper(static_cast<unsigned char>(name[2])))
    return ScriptKey{keys::extended(keys::altLetterScan(name[2])), false};
  throw std::invalid_argument("unknown key <" + std::string(name) + "> in key script");
}

void typeToken(std::string_view token, std::vector<ScriptKey>& out) {
  size_t i = 0;
  while (i < token.size()) {
    if (token[i] == '<') {
      const size_t close = token.find('>', i + 1);
      if (close != std::string_view::npos && close > i + 1) {
        out.push_back(namedKey(token.substr(i + 1, close - i - 1)));
        i = close + 1;
        continue;
      }
    }
    // The script is UTF-8; characters outside ASCII are typed as their
    // code-page-437 codes.
    const auto lead = static_cast<unsigned char>(token[i]);
    if (lead < 0x80) {
      out.push_back(ScriptKey{keys::ascii(lead), false});
      ++i;
      continue;
    }
    int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    char32_t ch = lead & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
    for (int k = 1; k < length && i + k < token.size(); ++k)
      ch = (ch << 6) | (static_cast<unsigned char>(token[i + k]) & 0x3F);
    const int code = unicodeToCp437(ch);
    if (code > 0) out.push_back(ScriptKey{keys::ascii(static_cast<uint8_t>(code)), false});
    i += static_cast<size_t>(length);
  }
}

}  // namespace

std::vector<ScriptKey> parseKeyScript(std::string_view script) {
  std::vector<ScriptKey> out;
  size_t i = 0;
  while (i < script.size()) {
    const char c = script[i];
    if (c == '#') {
      while (i < script.size() && script[i] != '\n') ++i;
      continue;
    }
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < script.size() && !std::isspace(static_cast<unsigned char>(script[end])) &&
           script[end] != '#')
      ++end;
    typeToken(script.substr(i, end - i), out);
    i = end;
  }
  return out;
}

std::optional<std::string> readKeyScript(const std::string& path, std::string& text) {
  std::ifstream script(path, std::ios::binary);
  if (!script) return "cannot read key script " + path;
  text.assign(kMaxKeyScriptBytes + 1, '\0');
  script.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(script.gcount()));
  if (text.size() > kMaxKeyScriptBytes)
    return "key script " + path + " is longer than " + std::to_string(kMaxKeyScriptBytes) + " bytes";
  if (script.bad()) return "cannot read key script " + path;
  return std::nullopt;
}

HeadlessFrontend::HeadlessFrontend(std::vector<ScriptKey> keys, std::string screenLogPath)
    : keys_(keys.begin(), keys.end()), logPath_(std::move(screenLogPath)) {
  log_.open(logPath_, std::ios::binary | std::ios::trunc);
}

void HeadlessFrontend::logScreen(const Machine& machine) {
  ++screenNumber_;
  if (machine.graphicsShown()) {
    log_ << "=== screen " << screenNumber_ << " graphics mode " << machine.graphics.mode() << "\n";
    const GraphicsAdapter& graphics = machine.graphics;
    std::vector<uint8_t> pixels = graphics.indexedPixels();
    const std::array<uint32_t, 16> palette = graphics.palette();
    // A screen that has not changed since the last snapshot (a key that drew
    // nothing) gets the same bytes without compressing them again.
    if (lastPng_.empty() || pixels != lastPixels_ || palette != lastPalette_ ||
        graphics.width() != lastWidth_) {
      lastPng_ = encodePng(graphics.width(), graphics.height(), pixels, palette);
      lastPixels_ = std::move(pixels);
      lastPalette_ = palette;
      lastWidth_ = graphics.width();
    }
    const std::string pngPath = logPath_ + "." + std::to_string(screenNumber_) + ".png";
    const int error = writePngFile(pngPath, lastPng_);
    if (error != 0 && imageFailure_.empty()) imageFailure_ = pngPath + ": " + std::strerror(error);
  } else {
    const TextScreen& text = machine.text;
    log_ << "=== screen " << screenNumber_ << " text 80x" << text.rows() << "\n";
    for (int row = 1; row <= text.rows(); ++row) {
      std::string line = cp437ToUtf8(text.rowText(row));
      while (!line.empty() && line.back() == ' ') line.pop_back();
      log_ << line << "\n";
    }
  }
  log_.flush();
  checkLog();
}

void HeadlessFrontend::checkLog() {
  if (log_.good() || !logFailure_.empty()) return;
  // The stream keeps no reason; the failed write's errno is the last one.
  const int error = errno;
  logFailure_ = logPath_ + ": " + (error != 0 ? std::strerror(error) : "write failed");
}

PcKey HeadlessFrontend::waitKey(Machine& machine, WaitKind kind) {
  if (kind != WaitKind::LineMore) logScreen(machine);
  if (!logFailure_.empty()) throw ScreenLogFailed();
  for (;;) {
    if (keys_.empty()) {
      if (kind == WaitKind::LineMore) logScreen(machine);
      throw ScriptExhausted();
    }
    const ScriptKey next = keys_.front();
    keys_.pop_front();
    if (next.printScreen) {
      printScreen(machine);
      continue;
    }
    return next.key;
  }
}

void HeadlessFrontend::logLine(std::string_view kind, std::string_view text) {
  log_ << "--- " << kind;
  if (!text.empty()) log_ << ' ';
  // A control character in a path must not start a line of its own.
  for (char c : text) log_ << (static_cast<unsigned char>(c) < 0x20 ? '?' : c);
  log_ << '\n';
  log_.flush();
  checkLog();
}

void HeadlessFrontend::bell() { logLine("bell"); }

void HeadlessFrontend::buzz() { logLine("buzz"); }

}  // namespace velmora
