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

#include "frontend/headless_frontend.h"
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

  // Key-script notation, as the headless front end reads it (parseKeyScript):
  // tokens separated by white space, "#" to the end of the line is a comment,
  // "<Name>" is one named key, anything else is typed byte by byte.
  void script(std::string_view text) {
    for (const ScriptKey& k : parseKeyScript(text)) {
      if (k.printScreen) {
        pushPrintScreen();
      } else {
        push(k.key);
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
        machine.printer.copyScreen(machine.shownScreen());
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
  void postStatus(std::string_view message) override { statuses.emplace_back(message); }
  void postHint(std::string_view hint) override { hints.emplace_back(hint); }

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
  std::vector<std::string> statuses;  // status messages, in order
  std::vector<std::string> hints;     // key hints, in order
  int waits = 0, bells = 0, buzzes = 0, discards = 0, presents = 0, printScreens = 0;
  // Called at every wait, before the key is taken (for looking at the
  // screen the user sees at that moment).
  std::function<void(Machine&, WaitKind)> onWait;
};

}  // namespace velmora
