// Finding a place by what a person types: a short name, pinyin, traditional characters, a
// name under two qualifiers, an unknown name, and the longest run of qualifiers the query
// limit lets through (the worst case of the qualifier search).
#include <benchmark/benchmark.h>

#include <string>

#include "portal/places/place_lookup.h"
#include "portal/places/query_text.h"

namespace {

void Find(benchmark::State& state, const std::string& query) {
  qc::portal::places::FindPlace(query);  // builds the index outside the timing
  for (auto _ : state)
    benchmark::DoNotOptimize(qc::portal::places::FindPlace(query));
}

std::string QualifierRun() {
  std::string text;
  while (text.size() + 6 <= qc::portal::places::kMaxQueryBytes)
    text += "吉林";
  return text;
}

}  // namespace

BENCHMARK_CAPTURE(Find, ShortName, std::string("平江"));
BENCHMARK_CAPTURE(Find, Pinyin, std::string("Ping Jiang"));
BENCHMARK_CAPTURE(Find, Traditional, std::string("廣州"));
BENCHMARK_CAPTURE(Find, TwoQualifiers, std::string("湖南省岳阳市平江县"));
BENCHMARK_CAPTURE(Find, Unknown, std::string("火星基地"));
BENCHMARK_CAPTURE(Find, QualifierRun, QualifierRun());
