// A JSON value built in order (objects keep the order of their keys), its
// one-line text, and its flattening into named columns for CSV rows.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace velmora {

class JsonValue {
 public:
  using Object = std::vector<std::pair<std::string, JsonValue>>;
  using Array = std::vector<JsonValue>;

  JsonValue() = default;  // null
  JsonValue(bool value) : value_(value) {}
  JsonValue(int value) : value_(Number{static_cast<double>(value), false}) {}
  JsonValue(const char* text) : value_(std::string(text)) {}
  JsonValue(std::string text) : value_(std::move(text)) {}
  // A single-precision result: written with the fewest digits that read
  // back as the same single. Not finite: null.
  static JsonValue single(float value) { return fromNumber(value, true); }
  // A double: the fewest digits that read back as the same double.
  static JsonValue number(double value) { return fromNumber(value, false); }
  static JsonValue object() { return JsonValue(Object{}); }
  static JsonValue array() { return JsonValue(Array{}); }

  // Adds a key (objects; a key already there gets the new value in its
  // place) or an element (arrays); returns *this.
  JsonValue& set(std::string key, JsonValue value);
  JsonValue& push(JsonValue value);

  bool isNull() const { return std::holds_alternative<std::monostate>(value_); }
  bool isObject() const { return std::holds_alternative<Object>(value_); }
  // The number of a number value; nothing for any other kind.
  std::optional<double> asNumber() const {
    if (const auto* n = std::get_if<Number>(&value_)) return n->value;
    return std::nullopt;
  }
  // The members of an object and the elements of an array, in order;
  // nothing for any other kind (the HTML report walks a record with them).
  const Object* members() const { return std::get_if<Object>(&value_); }
  const Array* elements() const { return std::get_if<Array>(&value_); }
  // The value under a key of an object; null when absent.
  const JsonValue& operator[](const std::string& key) const;
  // Element i (from 0) of an array; null past its end or for other kinds.
  const JsonValue& element(size_t i) const;
  size_t size() const;

  // The value as JSON text on one line.
  std::string text() const;
  // The value as a CSV field's text: strings plain, null empty, numbers and
  // booleans as in JSON.
  std::string plainText() const;

  // Leaves of nested objects and arrays under dotted names ("graph.shape",
  // "location_search.3.cc"; arrays counted from 1).
  std::map<std::string, std::string> flattened() const;

 private:
  struct Number {
    double value;
    bool single;
  };
  explicit JsonValue(Object o) : value_(std::move(o)) {}
  explicit JsonValue(Array a) : value_(std::move(a)) {}
  static JsonValue fromNumber(double value, bool single);
  void flattenInto(const std::string& prefix, std::map<std::string, std::string>& out) const;

  std::variant<std::monostate, bool, Number, std::string, Array, Object> value_;
};

// A string in JSON's quotes, control characters escaped, appended to out.
void appendJsonString(std::string& out, std::string_view s);
// A number in the fewest digits that give back the double (or, `single`,
// the single), appended to out. REQUIRES: finite.
void appendJsonNumber(std::string& out, double value, bool single);

// One CSV field: quoted when it holds a comma, a quote or a line end.
std::string csvField(const std::string& text);
// The same field appended to out.
void appendCsvField(std::string& out, std::string_view text);

}  // namespace velmora
