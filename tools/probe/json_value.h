#pragma once
// A small JSON value and its indented text, for the probes' output. The text is written the way
// the Qt probe has always written it (keys sorted, four-space indent, Qt's escapes and number
// forms), so the Linux and the Windows probe produce the same bytes for the same view and the
// end-to-end tests can compare the two files directly. It does not parse JSON.

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace qc {

class JsonValue;
using JsonArray = std::vector<JsonValue>;
// Keys in UTF-8; sorted by code point, as the ordering of UTF-8 bytes gives.
using JsonObject = std::map<std::string, JsonValue>;

class JsonValue {
 public:
  JsonValue() = default;  // null
  JsonValue(std::nullptr_t) {}
  JsonValue(bool b) : value_(b) {}
  JsonValue(int i) : value_(static_cast<std::int64_t>(i)) {}
  JsonValue(std::int64_t i) : value_(i) {}
  JsonValue(double d) : value_(d) {}
  JsonValue(float f) : value_(static_cast<double>(f)) {}
  JsonValue(std::string utf8) : value_(std::move(utf8)) {}
  JsonValue(const char* utf8) : value_(std::string(utf8)) {}
  JsonValue(JsonArray array) : value_(std::make_shared<JsonArray>(std::move(array))) {}
  JsonValue(JsonObject object) : value_(std::make_shared<JsonObject>(std::move(object))) {}

  // Indented text ending in a line feed, as the probes write their files.
  std::string ToIndentedText() const;

 private:
  friend void WriteJson(std::string& out, const JsonValue& value, int indent);
  std::variant<std::nullptr_t, bool, std::int64_t, double, std::string,
               std::shared_ptr<const JsonArray>, std::shared_ptr<const JsonObject>>
      value_;
};

JsonArray JsonInts(std::initializer_list<int> values);

}  // namespace qc
