#pragma once
// What a request asks the portal for: its head split into the request line and the headers as
// they arrived, and the city or the icon its target names. Both servers read requests with it; it
// touches no socket and answers nothing.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qc::portal {

inline constexpr std::string_view kCityPath = "/search.php";
inline constexpr std::string_view kIconPrefix = "/images/yb3/78_78/";
inline constexpr std::string_view kPageType = "text/html; charset=gb2312";

struct LoggedRequest {
  std::string line;     // the request line as received, without its line break
  std::string method;   // the request line split at its spaces
  std::string target;   // raw, not percent-decoded
  std::string version;  // "HTTP/1.0"
  std::vector<std::pair<std::string, std::string>> headers;  // in order, values trimmed
};

// A head as received, up to and without the blank line; lines may end in CRLF or LF.
LoggedRequest ParseHead(std::string_view head);

// The head as the portal's --log writes it: the request line, each header as "Name: value", then
// an empty line, every line ended by LF.
std::string LogEntry(const LoggedRequest& request);

// %XX becomes its byte; every other byte, "+" and raw GBK included, stays as it is.
std::string PercentDecode(std::string_view text);
// Whether the target's path, decoded, is the city page's.
bool IsCityTarget(std::string_view target);
// The decoded value of the first `city` key of a target's query, if there is one.
std::optional<std::string> CityValue(std::string_view target);
// The icon name of an icon request: the file name, decoded, without ".png".
std::optional<std::string> IconName(std::string_view target);

// The `city` values of the city-page requests of a log, and the names of its icon requests, in
// order.
std::vector<std::string> CityRequestsIn(const std::vector<LoggedRequest>& log);
std::vector<std::string> IconRequestsIn(const std::vector<LoggedRequest>& log);

}  // namespace qc::portal
