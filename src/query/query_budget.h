#pragma once
// One time budget for a whole query: the page and every icon it asks for share it, so a portal
// that stalls or drips holds a query for seconds, not minutes. After an icon request times out
// the query downloads no more icons; their places stay empty, as for any icon that failed, and
// the next query asks again. Outside a query nothing is bounded by it.

#include <chrono>
#include <optional>

namespace qc {

inline constexpr std::chrono::milliseconds kQueryBudget{15000};

// Opens the budget of one query for its lifetime; QueryCity holds one.
class QueryBudget {
 public:
  QueryBudget();
  ~QueryBudget();
  QueryBudget(const QueryBudget&) = delete;
  QueryBudget& operator=(const QueryBudget&) = delete;
};

// When the running query's transfers must end; none outside a query.
std::optional<std::chrono::steady_clock::time_point> QueryDeadline();

void StopIconDownloads();
bool IconDownloadsStopped();

// Tests and the probe shorten the budget; the program uses kQueryBudget.
void SetQueryBudget(std::chrono::milliseconds budget);

}  // namespace qc
