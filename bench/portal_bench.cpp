// The portal's real source on a warm cache: a page for a place whose forecast (and its
// neighbours') is fresh in memory, and the mapping of one place's forecast alone. The stand-in for
// the forecast service answers the first request only. And the memory of a portal asked for every
// place of the table once, with a disk cache: it must stay flat, far under 100 MB.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "portal/mapping/beijing_clock.h"
#include "portal/mapping/place_weather.h"
#include "portal/openmeteo/forecast_json.h"
#include "portal/openmeteo/forecast_request.h"
#include "portal/openmeteo/open_meteo_provider.h"
#include "portal/page/gbk.h"
#include "portal/page/record_pages.h"
#include "portal/places/place_lookup.h"
#include "portal/sources/open_meteo_source.h"
#include "portal/sources/real_weather_source.h"
#include "support/forecast_stand_in.h"
#include "support/test_folder.h"

namespace qc {
namespace {

void BM_RealSourcePageWarm(benchmark::State& state) {
  test::ForecastStandIn standIn;
  const auto source = portal::MakeOpenMeteoSource(standIn.BaseUrl(), {});
  portal::RecordPages pages(*source);
  const std::string name = portal::ToGbk("北京");
  if (!pages.Page(name))
    state.SkipWithError("no page");
  for (auto _ : state)
    benchmark::DoNotOptimize(pages.Page(name));
}
BENCHMARK(BM_RealSourcePageWarm)->Unit(benchmark::kMicrosecond);

void BM_MapOnePlace(benchmark::State& state) {
  test::ForecastStandIn standIn;
  const auto answers = portal::openmeteo::ParseForecastBody(
      standIn.ForecastBody({39.9}, {116.4}, portal::openmeteo::kForecastDays), 1);
  const portal::mapping::CivilTime now = portal::mapping::BeijingNow();
  for (auto _ : state)
    benchmark::DoNotOptimize(portal::mapping::MapPlaceWeather(answers->at(0).series, now));
}
BENCHMARK(BM_MapOnePlace)->Unit(benchmark::kMicrosecond);

// The resident memory of this process in kB, from /proc.
double ResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmRSS:"))
      return std::stod(line.substr(6));
  }
  return 0;
}

void BM_EveryPlaceOfTheTableOnce(benchmark::State& state) {
  for (auto _ : state) {
    test::ForecastStandIn standIn;
    const test::TemporaryFolder cache("bench-whole-table");
    // Ceilings out of the way: the pacing is not what is measured.
    portal::store::StoreOptions options{.folder = cache.path(),
                                        .ceilings = {1000000, 1000000, 1000000}};
    portal::RealWeatherSource source(
        std::make_unique<portal::openmeteo::OpenMeteoProvider>(standIn.BaseUrl()), options);
    portal::RecordPages pages(source);
    const double before = ResidentKilobytes();
    int served = 0;
    for (const portal::places::Place& place : portal::places::Places())
      served += pages.Page(portal::ToGbk(portal::places::QueryName(place))) ? 1 : 0;
    state.counters["places"] = static_cast<double>(portal::places::Places().size());
    state.counters["pages"] = served;
    state.counters["rss_before_kB"] = before;
    state.counters["rss_after_kB"] = ResidentKilobytes();
  }
}
BENCHMARK(BM_EveryPlaceOfTheTableOnce)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace qc
