// The portal's real source on a warm cache: a page for a place whose forecast (and its
// neighbours') is fresh in memory, and the mapping of one place's forecast alone. The stand-in for
// the forecast service answers the first request only.
#include <benchmark/benchmark.h>

#include "portal/mapping/place_weather.h"
#include "portal/openmeteo/forecast_json.h"
#include "portal/openmeteo/forecast_request.h"
#include "portal/page/gbk.h"
#include "portal/page/record_pages.h"
#include "portal/sources/open_meteo_source.h"
#include "support/forecast_stand_in.h"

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
  for (auto _ : state)
    benchmark::DoNotOptimize(portal::mapping::MapPlaceWeather(answers->at(0).series));
}
BENCHMARK(BM_MapOnePlace)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qc
