/*
 * Gives a record two JSON forms from a single walk over its fields: text written straight into a
 * string, or a JsonValue tree. The walk (writeRecordFields or writeMleReportFields) calls a
 * RecordSink for each opening, closing and leaf, and the two sinks here turn those calls into
 * output. Both keep a stack of the containers still open, so opens and closes must balance and
 * come in document order. A field added to the walk reaches both forms without a change here.
 */
#include "report/json_record.h"

#include <vector>

#include "report/record_fields.h"

namespace velmora {
namespace {

// Writes the text as the fields come: a comma before every member but the
// first of its object or array.
class JsonTextSink : public RecordSink {
 public:
  explicit JsonTextSink(std::string& out) : out_(out) {}

  void openObject(std::string_view key) override { open(key, '{'); }
  void openArray(std::string_view key) override { open(key, '['); }
  void close() override {
    out_ += closers_.back();
    closers_.pop_back();
    // The container just closed is itself a member of its parent, so the next member needs a
    // comma, even when the closed one was empty.
    first_ = false;
  }
  void null(std::string_view key) override { leaf(key, "null"); }
  void boolean(std::string_view key, bool v) override { leaf(key, v ? "true" : "false"); }
  void number(std::string_view key, double v, bool single) override {
    // The value must be finite, because appendJsonNumber requires it; the tree sink turns one that
    // is not into null.
    member(key);
    appendJsonNumber(out_, v, single);
  }
  void text(std::string_view key, std::string_view v) override {
    member(key);
    appendJsonString(out_, v);
  }

 private:
  void member(std::string_view key) {
    if (first_) first_ = false;
    else out_ += ',';
    // Inside an array the key is dropped, since JSON elements have no names.
    if (!closers_.empty() && closers_.back() == '}') {
      appendJsonString(out_, key);
      out_ += ':';
    }
  }
  void leaf(std::string_view key, const char* text) {
    member(key);
    out_ += text;
  }
  void open(std::string_view key, char opener) {
    member(key);
    out_ += opener;
    closers_.push_back(opener == '{' ? '}' : ']');
    first_ = true;
  }

  std::string& out_;
  // Starts as if an object were open, because the caller writes the outer braces; without this
  // entry the top fields would lose their keys.
  std::vector<char> closers_ = {'}'};
  bool first_ = true;
};

// Builds the tree.
class JsonTreeSink : public RecordSink {
 public:
  // The root stays at the bottom of the stack under an unused key, so add() has a parent from the
  // first field on.
  JsonTreeSink() { stack_.push_back({"", JsonValue::object()}); }
  JsonValue take() { return std::move(stack_.front().second); }

  void openObject(std::string_view key) override {
    stack_.push_back({std::string(key), JsonValue::object()});
  }
  void openArray(std::string_view key) override {
    stack_.push_back({std::string(key), JsonValue::array()});
  }
  void close() override {
    // Moved out before the pop destroys it; only after the pop is the parent at the back, where
    // add() looks for it.
    auto [key, value] = std::move(stack_.back());
    stack_.pop_back();
    add(key, std::move(value));
  }
  void null(std::string_view key) override { add(key, JsonValue()); }
  void boolean(std::string_view key, bool v) override { add(key, JsonValue(v)); }
  void number(std::string_view key, double v, bool single) override {
    add(key, single ? JsonValue::single(static_cast<float>(v)) : JsonValue::number(v));
  }
  void text(std::string_view key, std::string_view v) override { add(key, JsonValue(std::string(v))); }

 private:
  void add(std::string_view key, JsonValue v) {
    JsonValue& parent = stack_.back().second;
    if (parent.isObject()) parent.set(std::string(key), std::move(v));
    else parent.push(std::move(v));
  }

  std::vector<std::pair<std::string, JsonValue>> stack_;
};

}  // namespace

void appendJsonRecordText(std::string& out, const SampleRecord& sample, const DistributionRecord& record) {
  out += '{';
  JsonTextSink sink(out);
  writeRecordFields(sample, record, sink);
  out += '}';
}

std::string jsonRecordText(const SampleRecord& sample, const DistributionRecord& record) {
  std::string out;
  appendJsonRecordText(out, sample, record);
  return out;
}

JsonValue jsonRecordTree(const SampleRecord& sample, const DistributionRecord& record) {
  JsonTreeSink sink;
  writeRecordFields(sample, record, sink);
  return sink.take();
}

JsonValue jsonMleReportTree(const MleReport& report) {
  JsonTreeSink sink;
  writeMleReportFields(report, sink);
  return sink.take();
}

}  // namespace velmora
