// A front end for tests: keys come from a queue filled by the test, the bell,
// the buzz and every drop of typed-ahead keys are counted and logged in order,
// and a wait on an empty queue throws ScriptExhausted (as the headless front
// end ends the program when its key script is used up).
#pragma once

#include <cctype>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/frontend.h"
#include "platform/keyboard.h"
#include "platform/machine.h"

namespace velmora {

class FakeFrontend : public Frontend {
 public:
  enum class Event { Key, Bell, Buzz, Discard, Present, PrintScreen };

  struct Entry {
    PcKey key;
    // A key already in the keyboard buffer before the previous key was
    // taken: discardPending() drops it. Keys not so marked are typed later,
    // after the program waits, and no discard can reach them.
    bool typedAhead = false;
    // The print-screen key: served here (a screen copy), never delivered.
    bool printScreen = false;
  };

  // --- filling the queue ---------------------------------------------------
  void push(PcKey key) { queue.push_back(Entry{key, false, false}); }
  void pushAhead(PcKey key) { queue.push_back(Entry{key, true, false}); }
  // Each byte of the text as a one-byte key.
  void type(std::string_view text) {
    for (unsigned char c : text) push(keys::ascii(c));
  }
  void typeAhead(std::string_view text) {
    for (unsigned char c : text) pushAhead(keys::ascii(c));
  }
  void pushPrintScreen() { queue.push_back(Entry{PcKey{}, false, true}); }

  // Key-script notation: tokens separated by white space, "#" to the end of
  // the line is a comment, "<Name>" is one named key (Enter, Esc, Tab, S-Tab,
  // BS, Space, F1..F10, Up, Down, Left, Right, Home, End, Ins, Del, C-End,
  // A-A..A-Z, PrtSc, Lt for a literal "<"); anything else is typed byte by
  // byte. Named keys may also stand inside a token ("W<Tab>90").
  void script(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
      const unsigned char c = static_cast<unsigned char>(text[i]);
      if (c == '#') {
        while (i < text.size() && text[i] != '\n') ++i;
      } else if (std::isspace(c)) {
        ++i;
      } else if (c == '<') {
        const size_t close = text.find('>', i + 1);
        if (close == std::string_view::npos) throw std::invalid_argument("unclosed <");
        pushNamed(text.substr(i + 1, close - i - 1));
        i = close + 1;
      } else {
        push(keys::ascii(c));
        ++i;
      }
    }
  }

  // --- Frontend ------------------------------------------------------------
  PcKey waitKey(Machine& machine, WaitKind kind) override {
    for (;;) {
      ++waits;
      waitKinds.push_back(kind);
      if (onWait) onWait(machine, kind);
      if (queue.empty()) throw ScriptExhausted();
      const Entry entry = queue.front();
      queue.pop_front();
      if (entry.printScreen) {
        ++printScreens;
        events.push_back(Event::PrintScreen);
        machine.printer.copyScreen(machine);
        continue;
      }
      events.push_back(Event::Key);
      delivered.push_back(entry.key);
      return entry.key;
    }
  }
  void discardPending() override {
    ++discards;
    events.push_back(Event::Discard);
    while (!queue.empty() && queue.front().typedAhead) {
      dropped.push_back(queue.front().key);
      queue.pop_front();
    }
  }
  void bell() override {
    ++bells;
    events.push_back(Event::Bell);
  }
  void buzz() override {
    ++buzzes;
    events.push_back(Event::Buzz);
  }
  void present(Machine&) override {
    ++presents;
    events.push_back(Event::Present);
  }

  // The signals only (bell, buzz, discard), in the order they came.
  std::vector<Event> signals() const {
    std::vector<Event> out;
    for (Event e : events) {
      if (e == Event::Bell || e == Event::Buzz || e == Event::Discard) out.push_back(e);
    }
    return out;
  }
  size_t remaining() const { return queue.size(); }

  std::deque<Entry> queue;
  std::vector<PcKey> delivered;  // keys handed to the program
  std::vector<PcKey> dropped;    // typed-ahead keys dropped by a discard
  std::vector<Event> events;
  std::vector<WaitKind> waitKinds;
  int waits = 0, bells = 0, buzzes = 0, discards = 0, presents = 0, printScreens = 0;
  // Called at every wait, before the key is taken (for looking at the
  // screen the user sees at that moment).
  std::function<void(Machine&, WaitKind)> onWait;

 private:
  void pushNamed(std::string_view name) {
    struct Named {
      std::string_view name;
      PcKey key;
    };
    static constexpr Named kNamed[] = {
        {"Enter", keys::kEnter},
        {"Esc", keys::kEsc},
        {"Tab", keys::kTab},
        {"S-Tab", keys::extended(keys::kShiftTab)},
        {"BS", keys::kBackspace},
        {"Space", keys::ascii(' ')},
        {"Lt", keys::ascii('<')},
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
    };
    for (const auto& n : kNamed) {
      if (n.name == name) {
        push(n.key);
        return;
      }
    }
    if (name == "PrtSc") {
      pushPrintScreen();
      return;
    }
    if (name.size() == 3 && name[0] == 'A' && name[1] == '-' &&
        std::isupper(static_cast<unsigned char>(name[2]))) {
      push(keys::extended(keys::altLetterScan(name[2])));
      return;
    }
    throw std::invalid_argument("unknown key name <" + std::string(name) + ">");
  }
};

}  // namespace velmora
