/*
 * Holds JSON values as a variant, writes them as one-line text and flattens them into dotted
 * columns. Text goes through appendJsonString and appendJsonNumber, which callers can also use
 * without building a tree, so both ways give the same digits and escapes. Lookups that find
 * nothing return one shared null, while set and push demand the right kind of value. CSV quoting
 * is separate and works on text that is already plain.
 */
#include "report/json_value.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace velmora {
namespace {

// Lives as long as the program, so lookups can return a reference to it and calls such as
// v["a"]["b"] can be chained when "a" is absent.
const JsonValue kNull;

}  // namespace

void appendJsonString(std::string& out, std::string_view s) {
  out += '"';
  for (char c : s) {
    // A plain char may be signed: bytes from 0x80 up would then be negative, pass the test below
    // 0x20 and break UTF-8 text, which is copied unchanged here.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (byte < 0x20 || byte == 0x7F) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04x", byte);
      out += buffer;
    } else {
      out += c;
    }
  }
  out += '"';
}

void appendJsonNumber(std::string& out, double value, bool single) {
  char buffer[64];
  // The cast to float matters: 0.1 held as a single prints as 0.1, but its double value would
  // print as 0.10000000149011612. to_chars writes no end mark, so the length comes from
  // result.ptr.
  const auto result = single ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value))
                             : std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

namespace {

std::string quotedString(const std::string& s) {
  std::string out;
  appendJsonString(out, s);
  return out;
}

}  // namespace

JsonValue JsonValue::fromNumber(double value, bool single) {
  // JSON has no form for infinity or NaN.
  if (!std::isfinite(value)) return JsonValue();
  JsonValue v;
  v.value_ = Number{value, single};
  return v;
}

JsonValue& JsonValue::set(std::string key, JsonValue value) {
  // Throws std::bad_variant_access when the value is not an object. The search is linear, which
  // keeps the order of insertion without an index.
  Object& object = std::get<Object>(value_);
  for (auto& [k, v] : object) {
    if (k != key) continue;
    v = std::move(value);
    return *this;
  }
  object.emplace_back(std::move(key), std::move(value));
  return *this;
}

JsonValue& JsonValue::push(JsonValue value) {
  std::get<Array>(value_).push_back(std::move(value));
  return *this;
}

// An absent key and a stored null look the same to the caller.
const JsonValue& JsonValue::operator[](const std::string& key) const {
  if (const auto* object = std::get_if<Object>(&value_))
    for (const auto& [k, v] : *object)
      if (k == key) return v;
  return kNull;
}

const JsonValue& JsonValue::element(size_t i) const {
  if (const auto* array = std::get_if<Array>(&value_))
    if (i < array->size()) return (*array)[i];
  return kNull;
}

size_t JsonValue::size() const {
  if (const auto* array = std::get_if<Array>(&value_)) return array->size();
  if (const auto* object = std::get_if<Object>(&value_)) return object->size();
  return 0;
}

std::string JsonValue::plainText() const {
  if (isNull()) return "";
  if (const auto* s = std::get_if<std::string>(&value_)) return *s;
  return text();
}

std::string JsonValue::text() const {
  struct Writer {
    std::string operator()(std::monostate) const { return "null"; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(const Number& n) const {
      std::string out;
      appendJsonNumber(out, n.value, n.single);
      return out;
    }
    std::string operator()(const std::string& s) const { return quotedString(s); }
    std::string operator()(const Array& a) const {
      std::string out = "[";
      for (size_t i = 0; i < a.size(); ++i) out += (i ? "," : "") + a[i].text();
      return out + "]";
    }
    std::string operator()(const Object& o) const {
      std::string out = "{";
      for (size_t i = 0; i < o.size(); ++i)
        out += (i ? "," : "") + quotedString(o[i].first) + ":" + o[i].second.text();
      return out + "}";
    }
  };
  return std::visit(Writer{}, value_);
}

void JsonValue::flattenInto(const std::string& prefix, std::map<std::string, std::string>& out) const {
  // The object {"a":{"b":[5,6]}} gives "a.b.1" = 5 and "a.b.2" = 6. An empty object or array
  // leaves no entry, and a lone leaf at the root gets the empty name. The map sorts by name, so
  // "a.10" comes before "a.2".
  const std::string dot = prefix.empty() ? "" : prefix + ".";
  if (const auto* object = std::get_if<Object>(&value_)) {
    for (const auto& [k, v] : *object) v.flattenInto(dot + k, out);
  } else if (const auto* array = std::get_if<Array>(&value_)) {
    for (size_t i = 0; i < array->size(); ++i) (*array)[i].flattenInto(dot + std::to_string(i + 1), out);
  } else {
    out[prefix] = plainText();
  }
}

std::map<std::string, std::string> JsonValue::flattened() const {
  std::map<std::string, std::string> out;
  flattenInto("", out);
  return out;
}

void appendCsvField(std::string& out, std::string_view text) {
  // A field without these characters is copied as it is; otherwise it is wrapped and its quotes
  // are doubled, so a"b becomes "a""b".
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += text;
    return;
  }
  out += '"';
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

std::string csvField(const std::string& text) {
  std::string out;
  appendCsvField(out, text);
  return out;
}

}  // namespace velmora
