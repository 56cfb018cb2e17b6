#include "support/forecast_stand_in.h"

#include <httplib.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "portal/mapping/beijing_clock.h"
#include "portal/mapping/civil_time.h"

namespace qc::test {
namespace {

using nlohmann::json;

// "17:15": the service's current block steps by 15 minutes.
std::string QuarterHourNow() {
  // The minute is rounded down to a multiple of 15, so 09:59 gives "09:45".
  const portal::mapping::CivilTime now = portal::mapping::BeijingNow();
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", now.hour % 24, now.minute / 15 * 15 % 60);
  return text;
}

// The variables the service knows (a subset of its documentation: all the portal may ask for).
const std::set<std::string> kHourlyNames = {"temperature_2m",
                                            "relative_humidity_2m",
                                            "apparent_temperature",
                                            "precipitation",
                                            "rain",
                                            "showers",
                                            "snowfall",
                                            "weather_code",
                                            "cloud_cover",
                                            "wind_speed_10m",
                                            "wind_direction_10m",
                                            "wind_gusts_10m",
                                            "is_day",
                                            "uv_index",
                                            "visibility",
                                            "precipitation_probability"};
// The names the daily parameter accepts; the hourly and current parameters are both checked
// against kHourlyNames.
const std::set<std::string> kDailyNames = {"weather_code",
                                           "temperature_2m_max",
                                           "temperature_2m_min",
                                           "apparent_temperature_max",
                                           "apparent_temperature_min",
                                           "sunrise",
                                           "sunset",
                                           "daylight_duration",
                                           "sunshine_duration",
                                           "uv_index_max",
                                           "precipitation_sum",
                                           "rain_sum",
                                           "showers_sum",
                                           "snowfall_sum",
                                           "precipitation_hours",
                                           "precipitation_probability_max",
                                           "wind_speed_10m_max",
                                           "wind_gusts_10m_max",
                                           "wind_direction_10m_dominant"};

// std::getline gives no parts for empty text and no trailing empty part after a final separator,
// while adjacent separators give an empty part: "a,,b" yields "a", "" and "b". An absent block
// parameter therefore has no names to check.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::stringstream stream(text);
  for (std::string part; std::getline(stream, part, separator);)
    parts.push_back(part);
  return parts;
}

// Rejects the whole list when any part is empty, only partly numeric, infinite or NaN. Empty text
// gives an empty vector, which Answer then refuses. "28.2,x" fails, while "28.2," gives one value
// because Split drops the trailing part.
std::optional<std::vector<double>> Numbers(const std::string& text) {
  std::vector<double> numbers;
  for (const std::string& part : Split(text, ',')) {
    char* end = nullptr;
    double value = std::strtod(part.c_str(), &end);
    if (part.empty() || *end != '\0' || !std::isfinite(value))
      return std::nullopt;
    numbers.push_back(value);
  }
  return numbers;
}

double Round1(double value) {
  // Rounds to one decimal, halves away from zero: 2.25 → 22.5 → 23 → 2.3.
  return std::round(value * 10) / 10;
}

// Days after `date` ("2026-12-13") as "YYYY-MM-DD", through the portal's own calendar.
std::string DatePlus(const std::string& date, int days) {
  namespace mapping = portal::mapping;
  // An unparseable date comes back unchanged, so every day would then carry that same date.
  const std::optional<mapping::CivilDate> parsed = mapping::ParseDate(date);
  if (!parsed)
    return date;
  // Counting in day numbers lets months and years roll over.
  return mapping::DateText(mapping::DateOfDayNumber(mapping::DayNumber(*parsed) + days));
}

// One place's made-up weather: the same coordinates always give the same answer. Temperatures
// fall to the north, every place gets its own mix of sky, rain, snow, fog and thunder, wind and
// sun, so that the mapping meets them all across a few places.
json PlaceObject(double latitude, double longitude, const std::string& today,
                 const std::string& clock, int days, bool nulls, double shift) {
  // The seed uses absolute coordinates in hundredths, so places mirrored across the equator or the
  // meridian, and coordinates that agree to two decimals, share a seed.
  const unsigned seed = static_cast<unsigned>(std::lround(std::fabs(latitude) * 100) * 7919 +
                                              std::lround(std::fabs(longitude) * 100) * 104729);
  // 24° at latitude 18, falling 0.9° per degree north, with a seed-dependent −2 to +2 and the
  // winter shift. At latitude 28 that gives 15° before those two.
  const double base = 24 - 0.9 * (latitude - 18) + static_cast<double>(seed % 5) - 2 + shift;
  const double swing = 3 + static_cast<double>(seed % 5);
  // Per half-day: 0 clear, 1 partly cloudy, 2 overcast, 3 light rain, 4 moderate rain, 5 showers,
  // 6 thunder, 7 fog.
  auto scenario = [&](int half) { return static_cast<int>((seed / 7 + half * 5 + seed % 3) % 8); };

  json hourly = {{"time", json::array()}};
  for (const std::string& name : kHourlyNames)
    hourly[name] = json::array();
  for (int d = 0; d < days; ++d) {
    const std::string date = DatePlus(today, d);
    for (int h = 0; h < 24; ++h) {
      char time[32];
      std::snprintf(time, sizeof time, "%sT%02d:00", date.c_str(), h);
      // Hours 0–7 belong to the previous night (d·2−1), hours 8–19 to the day (d·2) and hours
      // 20–23 to the coming night (d·2+1). The +2 below keeps the half-day index non-negative, so
      // for d = 0 and h = 3 it is 1.
      const int half = h < 8 ? d * 2 - 1 : (h < 20 ? d * 2 : d * 2 + 1);
      const int kind = scenario(half + 2);
      // The daily curve peaks at 15:00 and bottoms out at 03:00, and each later day is 0.4°
      // cooler.
      const double temperature =
          Round1(base + swing * std::sin((h - 9) / 24.0 * 2 * M_PI) - 0.4 * d);
      const bool cold = temperature < 1;
      // Kinds 0, 1 and 2 give codes 0, 2 and 3; every other kind starts at 0 and the switch sets
      // its code.
      int code = kind <= 2 ? kind + (kind > 0 ? 1 : 0) : 0;
      double rain = 0, showers = 0, snow = 0;
      switch (kind) {
        case 3:
          code = cold ? 71 : 61;
          (cold ? snow : rain) = 0.3;
          break;
        case 4:
          code = cold ? 73 : 63;
          (cold ? snow : rain) = 1.2;
          break;
        case 5:
          code = cold ? 85 : 80;
          (cold ? snow : showers) = 0.5;
          break;
        case 6:
          code = 95;
          rain = 2.0;
          break;
        case 7:
          code = 45;
          break;
        default:
          break;
      }
      const double precipitation = Round1(rain + showers + snow);
      const double uv =
          h >= 8 && h < 17 ? Round1((seed % 7 + 1) * std::sin((h - 7) / 10.0 * M_PI)) : 0;
      hourly["time"].push_back(time);
      // In Nulls mode every value becomes JSON null, while the time arrays are still filled, so
      // the body keeps its shape.
      auto put = [&](const char* name, json value) {
        hourly[name].push_back(nulls ? json() : value);
      };
      put("temperature_2m", temperature);
      put("relative_humidity_2m", 55 + static_cast<int>((seed + h) % 40));
      put("apparent_temperature", Round1(temperature - 2));
      put("precipitation", precipitation);
      put("rain", rain);
      put("showers", showers);
      put("snowfall", Round1(snow * 0.7));
      put("weather_code", code);
      put("cloud_cover", kind == 0 ? 10 : kind == 1 ? 50 : 95);
      put("wind_speed_10m", Round1(1.5 + (seed % 6) + std::sin(h / 3.0)));
      put("wind_direction_10m", static_cast<int>((seed % 12) * 30 + h) % 360);
      put("wind_gusts_10m", Round1(4 + (seed % 6)));
      put("is_day", h >= 7 && h < 17 ? 1 : 0);
      put("uv_index", uv);
      put("visibility", kind == 7 ? 400 : 24000);
      put("precipitation_probability", precipitation > 0 ? 80 : 5);
    }
  }
  json daily = {{"time", json::array()}};
  for (const std::string& name : kDailyNames)
    daily[name] = json::array();
  for (int d = 0; d < days; ++d) {
    const std::string date = DatePlus(today, d);
    char sunrise[32], sunset[32];
    // Sunrise shifts with latitude and by one minute on alternate days; at latitude 28 it is 07:24
    // or 07:25, with sunset at 17:36.
    const int riseMinute = 10 + static_cast<int>(latitude / 2) % 40 + d % 2;
    const int setMinute = 50 - static_cast<int>(latitude / 2) % 40;
    std::snprintf(sunrise, sizeof sunrise, "%sT07:%02d", date.c_str(), riseMinute);
    std::snprintf(sunset, sizeof sunset, "%sT17:%02d", date.c_str(), setMinute);
    auto put = [&](const char* name, json value) { daily[name].push_back(nulls ? json() : value); };
    daily["time"].push_back(date);
    put("weather_code", 3);
    put("temperature_2m_max", Round1(base + swing - 0.4 * d));
    put("temperature_2m_min", Round1(base - swing - 0.4 * d));
    put("apparent_temperature_max", Round1(base + swing - 2));
    put("apparent_temperature_min", Round1(base - swing - 2));
    put("sunrise", sunrise);
    put("sunset", sunset);
    // Daylight in seconds between the two clock times: 07:24 to 17:36 is 612 minutes, which gives
    // 36720.
    put("daylight_duration", ((17 * 60 + setMinute) - (7 * 60 + riseMinute)) * 60.0);
    put("sunshine_duration", 20000.0);
    put("uv_index_max", Round1(seed % 7 + 1));
    put("precipitation_sum", 1.5);
    put("rain_sum", 1.5);
    put("showers_sum", 0.0);
    put("snowfall_sum", 0.0);
    put("precipitation_hours", 3.0);
    put("precipitation_probability_max", 60);
    put("wind_speed_10m_max", 6.0);
    put("wind_gusts_10m_max", 9.0);
    put("wind_direction_10m_dominant", 45);
  }
  // The current block carries the served date and quarter hour, and an interval of 900 seconds,
  // which is the same 15-minute step.
  json current = {{"time", today + "T" + clock}, {"interval", 900}};
  // The current temperature is the hourly curve at 07:30, whatever clock is served.
  const double now = base + swing * std::sin((7.5 - 9) / 24.0 * 2 * M_PI);
  current["temperature_2m"] = nulls ? json() : json(Round1(now));
  current["apparent_temperature"] = nulls ? json() : json(Round1(now - 2.5));
  current["relative_humidity_2m"] = nulls ? json() : json(50 + static_cast<int>(seed % 45));
  current["weather_code"] = nulls ? json() : json(3);
  current["wind_speed_10m"] = nulls ? json() : json(3.0);
  current["wind_direction_10m"] = nulls ? json() : json(45);
  // Coordinates come back as Round1(value × 8) / 8, so 28.23 → 225.84 → 225.8 → 28.225.
  return json{{"latitude", Round1(latitude * 8) / 8},
              {"longitude", Round1(longitude * 8) / 8},
              {"generationtime_ms", 0.31},
              {"utc_offset_seconds", 28800},
              {"timezone", "Asia/Shanghai"},
              {"timezone_abbreviation", "GMT+8"},
              {"elevation", 54.0},
              {"current_units", {{"time", "iso8601"}, {"interval", "seconds"}}},
              {"current", current},
              {"hourly_units", {{"time", "iso8601"}}},
              {"hourly", hourly},
              {"daily_units", {{"time", "iso8601"}, {"sunrise", "iso8601"}}},
              {"daily", daily}};
}

// The error body shape: {"error": true, "reason": ...}.
json ErrorObject(const std::string& reason) {
  return json{{"error", true}, {"reason", reason}};
}

// How much colder a winter is than the made-up year: enough that everything north of about 35°
// stays below freezing all day, so its rain and showers all fall as snow.
constexpr double kWinterDrop = 15;

}  // namespace

class ForecastStandIn::Impl {
 public:
  // Handlers capture the ForecastStandIn's this and reach Impl through it, which the destructor's
  // join keeps valid until the server thread ends.
  httplib::Server server;
  std::thread thread;
  // 0 until binding; the constructor throws if no port could be bound.
  int port = 0;
  // Mutable so the const accessors can lock it. It guards every field below it, and also stopped
  // and mode.
  mutable std::mutex mutex;
  // Wakes Stall handlers when the mode changes or the server shuts down.
  std::condition_variable stopping;
  bool stopped = false;
  StandInMode mode = StandInMode::Normal;
  // As the service answers: today's date and the quarter hour of now, in Beijing time.
  std::string today = portal::mapping::DateText(portal::mapping::BeijingNow().date);
  std::string clock = QuarterHourNow();
  double shift = 0;  // degrees added to every temperature
  // The target of every request in arrival order, error answers included.
  std::vector<std::string> targets;
  // When empty, only SetMode changes the mode.
  std::string modeFile;

  void ReadModeFile();
  void Answer(const httplib::Request& req, httplib::Response& res);
};

// Reads the first whitespace-delimited word while holding the lock, so the path cannot change in
// the middle of the read. The mode changes only when StandInModeNamed yields a value.
void ForecastStandIn::Impl::ReadModeFile() {
  std::string name;
  {
    std::lock_guard lock(mutex);
    if (modeFile.empty())
      return;
    std::ifstream(modeFile) >> name;
  }
  if (std::optional<StandInMode> named = StandInModeNamed(name)) {
    std::lock_guard lock(mutex);
    mode = *named;
  }
}

void ForecastStandIn::Impl::Answer(const httplib::Request& req, httplib::Response& res) {
  // Rereading first makes a mode written between two requests apply to this one.
  ReadModeFile();
  StandInMode current;
  std::string date, time;
  double degrees = 0;
  {
    // One snapshot under the lock keeps the reply consistent while setters run on other threads.
    std::lock_guard lock(mutex);
    targets.push_back(req.target);
    current = mode;
    date = today;
    time = clock;
    degrees = shift;
  }
  switch (current) {
    case StandInMode::ServerError:
      res.status = 500;
      return;
    // 429 with a Retry-After of 120 seconds and a JSON error body.
    case StandInMode::TooMany:
      res.status = 429;
      res.set_header("Retry-After", "120");
      res.set_content(ErrorObject("Too many requests").dump(), "application/json");
      return;
    case StandInMode::BadRequest:
      res.status = 400;
      res.set_content(
          ErrorObject("Cannot initialize WeatherVariable from invalid String value").dump(),
          "application/json");
      return;
    case StandInMode::Garbage:
      // Keeps the default 200 status but sends HTML.
      res.set_content("<html><body>502 Bad Gateway</body></html>", "text/html");
      return;
    case StandInMode::WrongShape:
      // Valid JSON whose fields have types that do not fit the forecast shape.
      res.set_content(R"({"latitude":[1,2],"hourly":"none","daily":{"time":7}})",
                      "application/json");
      return;
    case StandInMode::Huge:
      // 8 MiB of unbalanced '[' characters.
      res.set_content(std::string(8 * 1024 * 1024, '['), "application/json");
      return;
    case StandInMode::Cut:
      // Declares 100000 bytes, writes 13, then the provider returns false, so the connection ends
      // mid-body.
      res.set_content_provider(100000, "application/json",
                               [](size_t, size_t, httplib::DataSink& sink) {
                                 sink.write("[{\"latitude\":", 13);
                                 return false;
                               });
      return;
    case StandInMode::Stall: {
      // The wait releases the lock and ends at shutdown, at a mode change or after 60 s, and the
      // reply is then 503.
      std::unique_lock lock(mutex);
      stopping.wait_for(lock, std::chrono::seconds(60),
                        [this] { return stopped || mode != StandInMode::Stall; });
      res.status = 503;
      return;
    }
    case StandInMode::Normal:
    case StandInMode::Nulls:
      break;
  }
  std::optional<std::vector<double>> latitudes = Numbers(req.get_param_value("latitude"));
  std::optional<std::vector<double>> longitudes = Numbers(req.get_param_value("longitude"));
  // Both lists must parse, be non-empty and have the same length. A missing parameter reads as
  // empty text and is refused here.
  if (!latitudes || !longitudes || latitudes->size() != longitudes->size() || latitudes->empty()) {
    res.status = 400;
    res.set_content(ErrorObject("Parameter 'latitude' and 'longitude' must have the same number "
                                "of elements")
                        .dump(),
                    "application/json");
    return;
  }
  for (const char* block : {"hourly", "current", "daily"}) {
    // The current block is checked against the hourly names; a single unknown name fails the
    // request with a 400 that names it.
    const std::set<std::string>& known = std::string(block) == "daily" ? kDailyNames : kHourlyNames;
    for (const std::string& name : Split(req.get_param_value(block), ',')) {
      if (known.count(name) == 0) {
        res.status = 400;
        res.set_content(
            ErrorObject("Cannot initialize WeatherVariable from invalid String value " + name)
                .dump(),
            "application/json");
        return;
      }
    }
  }
  int days = 7;
  if (req.has_param("forecast_days"))
    days = std::clamp(std::atoi(req.get_param_value("forecast_days").c_str()), 1, 16);
  const bool nulls = current == StandInMode::Nulls;
  // Only the variables asked for come back, as from the service: a reader that needs another
  // finds it missing.
  auto asked = [&](const json& place) {
    json trimmed = place;
    for (const char* block : {"hourly", "current", "daily"}) {
      if (!req.has_param(block)) {
        trimmed.erase(block);
        continue;
      }
      const std::vector<std::string> names = Split(req.get_param_value(block), ',');
      json kept = json::object();
      for (const auto& [name, values] : place[block].items()) {
        if (name == "time" || name == "interval" ||
            std::find(names.begin(), names.end(), name) != names.end())
          kept[name] = values;
      }
      trimmed[block] = kept;
    }
    return trimmed;
  };
  json body;
  // A single pair gives an object, and several pairs give an array in request order.
  if (latitudes->size() == 1) {
    body = asked(PlaceObject((*latitudes)[0], (*longitudes)[0], date, time, days, nulls, degrees));
  } else {
    body = json::array();
    for (std::size_t i = 0; i < latitudes->size(); ++i)
      body.push_back(
          asked(PlaceObject((*latitudes)[i], (*longitudes)[i], date, time, days, nulls, degrees)));
  }
  res.set_content(body.dump(), "application/json");
}

ForecastStandIn::ForecastStandIn(int port) : impl_(std::make_unique<Impl>()) {
  // An answer's head and body go out at once, not 40 ms apart (the client's delayed ACK).
  impl_->server.set_tcp_nodelay(true);
  // A stalled answer holds its thread for up to a minute. One stand-in serves every run of a
  // suite, repeated runs included: with the library's few threads the stalls would use them all
  // up, and every later request would wait behind them.
  impl_->server.new_task_queue = [] { return new httplib::ThreadPool(64); };
  impl_->server.Get("/v1/forecast", [this](const httplib::Request& req, httplib::Response& res) {
    impl_->Answer(req, res);
  });
  // Port 0 binds any free loopback port; a requested port is used as is, or the constructor
  // throws.
  impl_->port = port == 0 ? impl_->server.bind_to_any_port("127.0.0.1")
                          : (impl_->server.bind_to_port("127.0.0.1", port) ? port : -1);
  if (impl_->port <= 0)
    throw std::runtime_error("forecast stand-in: cannot listen");
  // The constructor waits until the server is running, so BaseUrl can be used as soon as it
  // returns.
  impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
  while (!impl_->server.is_running())
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Setting stopped and notifying before stop makes stalled handlers return at once instead of after
// their full minute.
ForecastStandIn::~ForecastStandIn() {
  {
    std::lock_guard lock(impl_->mutex);
    impl_->stopped = true;
  }
  impl_->stopping.notify_all();
  impl_->server.stop();
  impl_->thread.join();
}

std::string ForecastStandIn::BaseUrl() const {
  return "http://127.0.0.1:" + std::to_string(impl_->port);
}

int ForecastStandIn::Port() const {
  return impl_->port;
}

void ForecastStandIn::SetMode(StandInMode mode) {
  {
    std::lock_guard lock(impl_->mutex);
    // The notify below is sent after the lock is released; each stalled handler rechecks the mode
    // in its predicate.
    impl_->mode = mode;
  }
  // A stalled answer ends when the stall does.
  impl_->stopping.notify_all();
}

void ForecastStandIn::SetWinter(bool winter) {
  std::lock_guard lock(impl_->mutex);
  // The shift is added to every place's base temperature.
  impl_->shift = winter ? -kWinterDrop : 0;
}

void ForecastStandIn::SetModeFile(std::string path) {
  std::lock_guard lock(impl_->mutex);
  // Answer reads the file before every request from now on; an empty path turns reading off.
  impl_->modeFile = std::move(path);
}

// The date must be parseable by DatePlus for later days to advance.
void ForecastStandIn::SetNow(std::string date, std::string clock) {
  std::lock_guard lock(impl_->mutex);
  impl_->today = std::move(date);
  impl_->clock = std::move(clock);
}

// Counts all requests, whatever the answer was.
int ForecastStandIn::Requests() const {
  std::lock_guard lock(impl_->mutex);
  return static_cast<int>(impl_->targets.size());
}

std::vector<std::string> ForecastStandIn::Targets() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->targets;
}

// Builds the full body under the lock, with every variable, no nulls and no trimming, so a test
// can compare it with what was fetched. One place gives an object, and empty vectors give "[]".
// The two vectors are read as parallel lists.
std::string ForecastStandIn::ForecastBody(const std::vector<double>& latitudes,
                                          const std::vector<double>& longitudes, int days) const {
  std::lock_guard lock(impl_->mutex);
  if (latitudes.size() == 1)
    return PlaceObject(latitudes[0], longitudes[0], impl_->today, impl_->clock, days, false,
                       impl_->shift)
        .dump();
  json body = json::array();
  for (std::size_t i = 0; i < latitudes.size(); ++i)
    body.push_back(PlaceObject(latitudes[i], longitudes[i], impl_->today, impl_->clock, days, false,
                               impl_->shift));
  return body.dump();
}

}  // namespace qc::test
