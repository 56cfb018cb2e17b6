/*
 * Turns a JsonValue into indented text. WriteJson visits the value's variant: scalars are written
 * directly, and arrays and objects recurse one indent level deeper, with WriteString and
 * WriteNumber giving the escaped and numeric forms. Objects come out in the map's key order, so
 * their members are sorted by key bytes whatever order they were built in. ToIndentedText starts
 * at indent zero and adds the final line feed.
 */
#include "probe/json_value.h"

#include <charconv>
#include <cmath>

namespace qc {
namespace {

void Indent(std::string& out, int indent) {
  out.append(static_cast<std::size_t>(4 * indent), ' ');
}

void WriteString(std::string& out, const std::string& utf8) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (const char c : utf8) {
    const auto u = static_cast<unsigned char>(c);
    switch (u) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (u < 0x20) {
          out += "\\u00";
          out += kHex[u >> 4];
          out += kHex[u & 0xF];
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

void WriteNumber(std::string& out, double d) {
  // Infinities and NaN have no JSON form and are written as null.
  if (!std::isfinite(d)) {
    out += "null";
    return;
  }
  char buffer[32];
  // Whole numbers within the exact range of a double are written without a fraction.
  if (d == std::floor(d) && std::fabs(d) < 9007199254740992.0) {
    // For example 3.0 is written as 3 and -0.0 as 0, while a value of 2^53 or more goes to the
    // double form of to_chars below.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(d));
    out.append(buffer, result.ptr);
    return;
  }
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, d);
  out.append(buffer, result.ptr);
}

}  // namespace

void WriteJson(std::string& out, const JsonValue& value, int indent) {
  struct Visitor {
    std::string& out;
    int indent;
    void operator()(std::nullptr_t) const { out += "null"; }
    void operator()(bool b) const { out += b ? "true" : "false"; }
    void operator()(std::int64_t i) const { out += std::to_string(i); }
    void operator()(double d) const { WriteNumber(out, d); }
    void operator()(const std::string& s) const { WriteString(out, s); }
    void operator()(const std::shared_ptr<const JsonArray>& array) const {
      // An empty array still gets its line feed, so it is written as an opening bracket with the
      // closing bracket on the next line at the current indent.
      out += "[\n";
      for (std::size_t i = 0; i < array->size(); ++i) {
        Indent(out, indent + 1);
        WriteJson(out, (*array)[i], indent + 1);
        out += i + 1 < array->size() ? ",\n" : "\n";
      }
      Indent(out, indent);
      out += ']';
    }
    void operator()(const std::shared_ptr<const JsonObject>& object) const {
      out += "{\n";
      std::size_t i = 0;
      for (const auto& [key, member] : *object) {
        Indent(out, indent + 1);
        WriteString(out, key);
        out += ": ";
        WriteJson(out, member, indent + 1);
        out += ++i < object->size() ? ",\n" : "\n";
      }
      Indent(out, indent);
      out += '}';
    }
  };
  std::visit(Visitor{out, indent}, value.value_);
}

std::string JsonValue::ToIndentedText() const {
  std::string out;
  WriteJson(out, *this, 0);
  out += '\n';
  return out;
}

JsonArray JsonInts(std::initializer_list<int> values) {
  return JsonArray(values.begin(), values.end());
}

}  // namespace qc
