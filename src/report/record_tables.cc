/*
 * Turns the JSON tree of a record into HTML tables by the shape of its values, not by a list of
 * fields. TableWalk goes down the tree: an object of bounded values and an array of objects become
 * tables of their own, and other leaves become rows of one summary. It gathers both in strings, so
 * walk comes first and finish then puts the summary ahead of the rest. The dotted path built on
 * the way gives the labels and the field attribute of number cells.
 */
#include "report/record_tables.h"

#include <cctype>
#include <utility>
#include <vector>

#include "report/html_parts.h"
#include "report/html_report.h"
#include "report/markup_text.h"

namespace velmora {
namespace {

std::string joined(const std::string& path, const std::string& key) {
  return path.empty() ? key : path + "." + key;
}

// A bounded value's object: {estimate, ...} of numbers.
bool isBounded(const JsonValue& v) {
  // Goes by the first key alone, so whoever writes a bounded value must put estimate first.
  const JsonValue::Object* o = v.members();
  return o && !o->empty() && o->front().first == "estimate";
}

std::string captionWords(const std::string& path) {
  // The test below includes the space: mle.parameters becomes "ML fit: parameters", while mle
  // alone becomes "Mle".
  std::string words = fieldWords(path);
  // The exact fit's object of a record.
  if (words.starts_with("mle ")) words = "ML fit: " + words.substr(4);
  // The cast matters because toupper is undefined for a negative char, which a UTF-8 byte can be.
  if (!words.empty()) words[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(words[0])));
  return words;
}

bool isLeaf(const JsonValue& v) { return !v.members() && !v.elements(); }

std::string leafCell(const JsonValue& v, const std::string& path) {
  // A null takes the number cell as well, where it shows as a dash.
  if (v.asNumber() || v.isNull()) return recordNumberCell(v, path);
  return "<td>" + markupEscaped(v.plainText()) + "</td>";
}

// The leaves under a value with their paths relative to it.
void leaves(const JsonValue& v, const std::string& path, const std::set<std::string>& leftOut,
            std::vector<std::pair<std::string, const JsonValue*>>& out) {
  // The pairs point into the tree, which has to outlive them. An empty object or array adds
  // nothing.
  if (const JsonValue::Object* o = v.members()) {
    for (const auto& [key, x] : *o)
      if (!leftOut.contains(key)) leaves(x, joined(path, key), leftOut, out);
  } else if (const JsonValue::Array* a = v.elements()) {
    for (size_t i = 0; i < a->size(); ++i) leaves((*a)[i], joined(path, std::to_string(i)), leftOut, out);
  } else {
    out.push_back({path, &v});
  }
}

class TableWalk {
 public:
  // Only a reference to the style is kept, so it must outlive the walk.
  explicit TableWalk(const RecordTablesStyle& style)
      : style_(style), row_("<tr data-record=\"" + std::to_string(style.record) + "\">") {}

  void walk(const JsonValue& v, const std::string& path) {
    if (const JsonValue::Object* o = v.members()) {
      // The first member speaks for the whole object, and leftOut is not applied inside it.
      if (!o->empty() && isBounded(o->front().second)) return boundedTable(*o, path);
      for (const auto& [key, x] : *o)
        if (!style_.leftOut.contains(key)) walk(x, joined(path, key));
    } else if (const JsonValue::Array* a = v.elements()) {
      // Here the first element decides. An array of arrays is walked by index instead, so a matrix
      // lands in the summary with paths such as mle.covariance.matrix.0.1.
      if (!a->empty() && (*a)[0].members()) return rowsTable(*a, path);
      for (size_t i = 0; i < a->size(); ++i) walk((*a)[i], joined(path, std::to_string(i)));
    } else {
      plain_ += row_ + "<th scope=\"row\">" + markupEscaped(fieldWords(path)) + "</th>" + leafCell(v, path) +
                "</tr>\n";
    }
  }

  std::string finish() {
    std::string out;
    if (!plain_.empty()) out += table("", {"Field", "Value"}, plain_);
    return out + tables_;
  }

 private:
  static std::string table(const std::string& what, const std::vector<std::string>& header,
                           const std::string& rows) {
    return htmlTable(what.empty() ? "Summary" : what, header, rows);
  }

  // Values with bounds: a row each, a column per part.
  void boundedTable(const JsonValue::Object& o, const std::string& path) {
    std::vector<std::string> parts;
    // The first value sets the columns and their order; the others are read by those names.
    for (const auto& [part, x] : *o.front().second.members()) parts.push_back(part);
    std::string rows;
    for (const auto& [name, x] : o) {
      rows += row_ + "<th scope=\"row\">" + markupEscaped(name) + "</th>";
      for (const std::string& part : parts) rows += leafCell(x[part], joined(path, name + "." + part));
      rows += "</tr>\n";
    }
    std::vector<std::string> header{""};
    for (const std::string& p : parts) header.push_back(fieldWords(p));
    tables_ += table(captionWords(path), header, rows);
  }

  // An array of objects: a row each, a column per leaf of the first.
  void rowsTable(const JsonValue::Array& a, const std::string& path) {
    std::vector<std::pair<std::string, const JsonValue*>> first;
    // Columns come from the first element alone: a leaf that only later elements have is not
    // shown.
    leaves(a[0], "", style_.leftOut, first);
    std::vector<std::string> header;
    for (const auto& [name, x] : first) header.push_back(fieldWords(name));
    std::string rows;
    for (size_t i = 0; i < a.size(); ++i) {
      rows += row_;
      const std::string at = joined(path, std::to_string(i));
      for (const auto& [name, x] : first) {
        // Each row's leaf under the first row's name.
        const JsonValue* leaf = &a[i];
        size_t from = 0;
        // Follows the dotted name a key at a time, so a key must not hold a dot itself. For
        // "a.0.b" it takes a member, an index and a member. Reaching a plain value too early makes
        // leaf null and ends the loop.
        while (leaf && from <= name.size()) {
          const size_t dot = name.find('.', from);
          const std::string key = name.substr(from, dot == std::string::npos ? std::string::npos : dot - from);
          leaf = leaf->members() ? &(*leaf)[key]
                                 : leaf->elements() ? &leaf->element(std::stoul(key)) : nullptr;
          if (dot == std::string::npos) break;
          from = dot + 1;
        }
        // A dash also stands where this row has an object or array in place of the first row's
        // leaf.
        rows += leaf && isLeaf(*leaf) ? leafCell(*leaf, joined(at, name)) : "<td>-</td>";
      }
      rows += "</tr>\n";
    }
    tables_ += table(captionWords(path), header, rows);
  }

  const RecordTablesStyle& style_;
  const std::string row_;
  std::string plain_, tables_;
};

}  // namespace

std::string recordNumberCell(const JsonValue& value, const std::string& path) {
  if (value.members() || value.elements()) return "<td class=\"num\">-</td>";
  const std::optional<double> n = value.asNumber();
  if (!n) return "<td class=\"num\">-</td>";
  // data-value takes the value's own text, while the reader sees six digits.
  return std::string("<td class=\"num\" ") + kHtmlFieldAttribute + "=\"" + markupEscaped(path) +
         "\" data-value=\"" + value.text() + "\">" + markupEscaped(shownNumber(*n)) + "</td>";
}

// A capital starts a new word only after a character that is not a capital or a space:
// logLikelihood becomes "log likelihood", while BIC and the R in life.R stay as they are.
std::string fieldWords(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == '.') out += ' ';
    else if (std::isupper(static_cast<unsigned char>(c)) && !out.empty() && out.back() != ' ' &&
             !std::isupper(static_cast<unsigned char>(out.back())))
      out += std::string(" ") + static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    else out += c;
  }
  return out;
}

std::string recordTables(const JsonValue& record, const RecordTablesStyle& style) {
  TableWalk walk(style);
  walk.walk(record, "");
  return walk.finish();
}

}  // namespace velmora
