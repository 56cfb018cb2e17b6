#include "query/query_city.h"

#include "followed/recent_list.h"
#include "primitives/pattern.h"
#include "program/form_state.h"
#include "program/window_refresh.h"
#include "query/fetched_icons.h"
#include "query/forecast_section.h"
#include "query/http_get.h"
#include "query/info_section.h"
#include "query/nearby_section.h"
#include "query/portal_host.h"
#include "query/query_budget.h"
#include "query/query_cancel.h"
#include "query/query_observer.h"
#include "query/today_font.h"
#include "query/today_section.h"

namespace qc {
namespace {

constexpr char kLoadingMarker[] = "\xD4\xD8\xC8\xEB\xD6\xD0";  // 载入中
constexpr char kAirportMarker[] =
    "\xBB\xFA\xB3\xA1\xCC\xEC\xC6\xF8\xB9\xF6\xB6\xAF";  // 机场天气滚动

QueryObserver* g_observer = nullptr;
bool g_running = false;

// A query is never entered twice: the window takes no input while a transfer waits, and a call
// that arrives all the same, from a window that let input through, is dropped.
class RunningQuery {
 public:
  RunningQuery() { g_running = true; }
  ~RunningQuery() { g_running = false; }
  RunningQuery(const RunningQuery&) = delete;
  RunningQuery& operator=(const RunningQuery&) = delete;
};

// Tells the observer of the query's end on every way out of QueryCity.
class ObservedQuery {
 public:
  explicit ObservedQuery(const Text& city) {
    if (g_observer != nullptr)
      g_observer->QueryStarted(city);
  }
  ~ObservedQuery() {
    if (g_observer != nullptr)
      g_observer->QueryFinished();
  }
  ObservedQuery(const ObservedQuery&) = delete;
  ObservedQuery& operator=(const ObservedQuery&) = delete;
};

}  // namespace

void SetQueryObserver(QueryObserver* observer) {
  g_observer = observer;
}
QueryObserver* CurrentQueryObserver() {
  return g_observer;
}

Text CityPageUrl(const Text& city) {
  // The leading space is part of the URL text as the program has always built it; HttpGet
  // skips it.
  return ConcatText({" ", "http://", PortalHost(), "/search.php?f=1&c=1&city=", city, "&dpc=1"});
}

Text CityTitle(const Text& page) {
  static const Pattern titlePattern = CompiledPattern("<h3.*?title=(.*?)>");
  const Text area = TextMid(page, 18000, 1000);
  const Text quoted = GroupText(SearchPattern(titlePattern, area), area, 1);
  // Drops the quotation marks around the attribute value.
  return TextMid(quoted, 2, TextLength(quoted) - 2);
}

Text CityNameOf(const Text& title) {
  return TextLeft(title, FindText(title, "(") - 1);
}

Text ContentSliceOf(const Text& page) {
  const int p1 = FindText(page, kLoadingMarker);
  const int p2 = FindText(page, kAirportMarker);
  return TextMid(page, p1, p2 - p1);
}

namespace {

enum class QueryKind { Asked, Refresh };

// The page is used only when it is whole: a refresh that fails must not blank a window that
// showed weather, as a user's query of an unknown city may.
bool Acceptable(const Text& page, QueryKind kind) {
  if (TextLength(page) <= kShortestPage)
    return false;
  return kind == QueryKind::Asked || (!CityTitle(page).empty() && !ContentSliceOf(page).empty());
}

void RunQuery(const Text& city, QueryKind kind) {
  if (g_running)
    return;
  const RunningQuery running;
  const ObservedQuery observed(city);
  const QueryBudget budget;
  const CancellableQuery cancellable;
  const FetchedIcons fetched;
  FormState& form = Form();
  form.searchBox.Set(Text());

  // A page cut short by the budget is used as far as it came, like any page a failed read cut;
  // one cut by a cancel is not: the window is closing, and what it shows stays as it was.
  const Text page = BytesToText(
      HttpFetch(CityPageUrl(city), HttpCallBounds{std::nullopt, QueryDeadline(), QueryCancelFlag()})
          .body);
  if (QueryCancelled() || !Acceptable(page, kind))
    return;

  const Text title = CityTitle(page);
  form.titleLabel.Set(title);
  const Text name = CityNameOf(title);
  RecordRecentCity(name);
  // The recorded name queries the page again; a title without one leaves the name as asked.
  NoteCityShown(name.empty() ? city : name);

  form.mainPanel.SetFont(TodayFont(12));
  form.mainPanel.SetTextColour(Rgb(0xFFFFFF));
  // The headings of the today panel (top 30 rows) and of the information panel (top 40 rows)
  // were drawn at start-up and stay.
  form.mainPanel.ClearRect(0, 30, 300, 180);
  form.infoPanel.ClearRect(0, 40, 168, 80);
  form.infoPanel.ClearRect(0, 100, 168, 100);
  form.infoPanel.ClearRect(0, 135, 168, 80);
  form.forecastPanel.ClearRect();

  // A cancel arrives while an icon downloads; the section under way ends without its icons, and
  // the sections after it are not drawn.
  const Text content = ContentSliceOf(page);
  for (void (*section)(const Text&) :
       {DrawNearbySection, DrawTodaySection, DrawInfoSection, DrawForecastSection}) {
    if (QueryCancelled())
      return;
    section(content);
  }
}

}  // namespace

void QueryCity(const Text& city) {
  RunQuery(city, QueryKind::Asked);
}

void RefreshCity(const Text& city) {
  RunQuery(city, QueryKind::Refresh);
}

bool QueryRunning() {
  return g_running;
}

}  // namespace qc
