/*
 * Stores forecasts with ForecastCache and reads them back through a second instance over the same
 * folder, as after a restart. An entry file holds a header line ending in the fetch time in
 * seconds, followed by the service's JSON. Files with no header, a bad time, a cut body or JSON of
 * another shape give no entry. When the disk refuses a write, the entry is still served from
 * memory. PlaceKey turns a name and coordinates into a file name.
 */
#include "portal/openmeteo/forecast_cache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/test_folder.h"

namespace qc::portal::openmeteo {
namespace {

const std::string kPlace = R"({"hourly":{"time":["2026-12-13T00:00"],"temperature_2m":[7.5]},)"
                           R"("daily":{"time":["2026-12-13"]}})";

// The hour's 7.5 degrees appear only in the JSON text, not in the series set here. A reload that
// reports 7.5 must therefore have parsed the stored JSON again.
CachedForecast Entry(std::chrono::seconds fetched) {
  CachedForecast entry;
  entry.json = kPlace;
  entry.series.hourTimes = {"2026-12-13T00:00"};
  entry.series.hours.resize(1);
  entry.fetched = std::chrono::system_clock::time_point(fetched);
  return entry;
}

TEST(ForecastCache, ARestartFindsWhatWasStoredWithItsTime) {
  const std::filesystem::path cache = test::FreshFolder("forecast-cache") / "cache" / "deeper";
  // This cache is destroyed at the end of the statement, so anything found later came from disk.
  // Neither folder level exists yet, so Put has to create both.
  ForecastCache(cache).Put("yueyang_29.370_113.130", Entry(std::chrono::seconds(1765580000)));

  ForecastCache restarted(cache);
  std::shared_ptr<const CachedForecast> found = restarted.Get("yueyang_29.370_113.130");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->fetched.time_since_epoch(), std::chrono::seconds(1765580000));
  EXPECT_EQ(found->series.hours.at(0).temperature, 7.5);
  // A key that was never stored gives a null pointer, not an empty entry.
  EXPECT_FALSE(restarted.Get("changsha_28.200_112.970"));
  // Only the entry is left in the folder: no temporary files.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(cache), {}), 1);
}

TEST(ForecastCache, IgnoresFilesThatAreNotEntries) {
  const std::filesystem::path folder = test::FreshFolder("forecast-cache");
  const std::pair<const char*, std::string> files[] = {
      {"empty", ""},
      {"no header", kPlace},
      {"bad time", "qingchuang-forecast 1 soon\n" + kPlace},
      {"cut body", "qingchuang-forecast 1 1765580000\n" + kPlace.substr(0, 30)},
      {"not the service's shape", "qingchuang-forecast 1 1765580000\n{\"a\":1}"},
  };
  // Each file is named after its key and read by a new cache, so nothing held in memory can hide a
  // rejected file.
  for (const auto& [key, contents] : files) {
    std::ofstream(folder / (std::string(key) + ".json"), std::ios::binary) << contents;
    EXPECT_FALSE(ForecastCache(folder).Get(key)) << key;
  }
}

TEST(ForecastCache, ServesFromMemoryWhenTheDiskRefusesTheWrite) {
  const std::filesystem::path blocked = test::FreshFolder("forecast-cache") / "cache";
  // A plain file at the cache folder's path makes every write under it fail.
  std::ofstream(blocked) << "a file where the folder should be";
  ForecastCache cache(blocked);
  cache.Put("beijing_39.900_116.400", Entry(std::chrono::seconds(100)));
  EXPECT_TRUE(cache.Get("beijing_39.900_116.400"));
}

TEST(ForecastCache, KeysAreSafeFileNames) {
  EXPECT_EQ(PlaceKey("yueyang", 29.37, 113.13), "yueyang_29.370_113.130");
  // Slashes, dots and blanks are dropped and letters lowered, so no key can climb out of the
  // folder. Coordinates always get three decimals, so 0 becomes 0.000.
  EXPECT_EQ(PlaceKey("../Ha Er/bin", -1.5, 0), "haerbin_-1.500_0.000");
}

}  // namespace
}  // namespace qc::portal::openmeteo
