/*
 * Parses request heads into LoggedRequest values and reads from targets what the server routes on:
 * whether the path is the city page, the city name and the icon name. The head parser never fails;
 * parts it cannot find stay empty. Percent-decoding is shared by all of these, and the list
 * helpers pick the city and icon requests out of a log.
 */
#include "portal/server/portal_request.h"

namespace qc::portal {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  return -1;
}

std::string_view PathOf(std::string_view target) {
  return target.substr(0, target.find('?'));
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
    text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

}  // namespace

// Rebuilds the head as text: the request line, one "name: value" line per header, and a closing
// blank line.
std::string LogEntry(const LoggedRequest& request) {
  std::string entry = request.line + "\n";
  for (const auto& [name, value] : request.headers)
    entry += name + ": " + value + "\n";
  return entry + "\n";
}

std::string PercentDecode(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A '%' without two hex digits after it is copied as is: "%4" and "%zz" stay unchanged, while
    // "%41" becomes "A".
    if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
        HexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

bool IsCityTarget(std::string_view target) {
  // Only the path before '?' is decoded and compared, so an encoded path that decodes to kCityPath
  // matches, and the query plays no part.
  return PercentDecode(PathOf(target)) == kCityPath;
}

std::optional<std::string> CityValue(std::string_view target) {
  std::size_t question = target.find('?');
  if (question == std::string_view::npos)
    return std::nullopt;
  std::string_view query = target.substr(question + 1);
  while (!query.empty()) {
    std::size_t amp = query.find('&');
    std::string_view pair = query.substr(0, amp);
    // The first city= pair wins. Its value is percent-decoded, but '+' is not read as a blank, and
    // an empty value gives an empty string rather than nullopt.
    if (pair.starts_with("city="))
      return PercentDecode(pair.substr(5));
    if (amp == std::string_view::npos)
      break;
    query.remove_prefix(amp + 1);
  }
  return std::nullopt;
}

std::optional<std::string> IconName(std::string_view target) {
  std::string path = PercentDecode(PathOf(target));
  if (!std::string_view(path).starts_with(kIconPrefix))
    return std::nullopt;
  std::string name = path.substr(kIconPrefix.size());
  // One .png suffix is removed: "sun.png" gives "sun", and "a.png.png" gives "a.png".
  if (std::string_view(name).ends_with(".png"))
    name.resize(name.size() - 4);
  return name;
}

LoggedRequest ParseHead(std::string_view head) {
  LoggedRequest request;
  std::size_t lineEnd = head.find('\n');
  std::string_view line = head.substr(0, lineEnd);
  if (line.ends_with('\r'))
    line.remove_suffix(1);
  request.line = std::string(line);
  // The line is split at its first and last blank: "GET /a b HTTP/1.1" gives the target "/a b".
  // With only one blank there is no version, and with none the whole line is the method.
  std::size_t first = line.find(' ');
  std::size_t last = line.rfind(' ');
  request.method = std::string(line.substr(0, first));
  if (first != std::string_view::npos) {
    if (last > first) {
      request.target = std::string(line.substr(first + 1, last - first - 1));
      request.version = std::string(line.substr(last + 1));
    } else {
      request.target = std::string(line.substr(first + 1));
    }
  }
  std::string_view rest = lineEnd == std::string_view::npos ? "" : head.substr(lineEnd + 1);
  while (!rest.empty()) {
    std::size_t end = rest.find('\n');
    std::string_view header = rest.substr(0, end);
    rest = end == std::string_view::npos ? "" : rest.substr(end + 1);
    // Headers end at the first blank line; a line without a colon is kept as a name with an empty
    // value.
    if (Trim(header).empty())
      break;
    std::size_t colon = header.find(':');
    if (colon == std::string_view::npos)
      request.headers.emplace_back(std::string(Trim(header)), "");
    else
      request.headers.emplace_back(std::string(Trim(header.substr(0, colon))),
                                   std::string(Trim(header.substr(colon + 1))));
  }
  return request;
}

std::vector<std::string> CityRequestsIn(const std::vector<LoggedRequest>& log) {
  std::vector<std::string> cities;
  for (const LoggedRequest& request : log) {
    // A city request without a city value is recorded as an empty name, so every city request has
    // exactly one entry.
    if (IsCityTarget(request.target))
      cities.push_back(CityValue(request.target).value_or(""));
  }
  return cities;
}

std::vector<std::string> IconRequestsIn(const std::vector<LoggedRequest>& log) {
  std::vector<std::string> names;
  for (const LoggedRequest& request : log) {
    if (std::optional<std::string> name = IconName(request.target))
      names.push_back(std::move(*name));
  }
  return names;
}

}  // namespace qc::portal
