// The store under the faults a long-running portal meets: a slow disk, a crowd asking for one
// place, a hung or failing service, a clock step, a restart, the whole table asked for, and the
// leftovers of a crash. The provider is a fake that answers from memory when the test lets it.
#include "portal/store/forecast_store.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <future>
#include <iterator>
#include <thread>

#include "store/fake_provider.h"
#include "support/test_folder.h"

namespace qc::portal::store {
namespace {

using namespace std::chrono_literals;

// Clocks the test moves by hand; they start anywhere.
struct HandClocks {
  std::atomic<long long> monotonicMs{5'000'000};
  std::atomic<long long> wallSeconds{1'765'580'000};

  StoreClock Clock() {
    return {
        [this] {
          return std::chrono::steady_clock::time_point(
              std::chrono::milliseconds(monotonicMs.load()));
        },
        [this] {
          return std::chrono::system_clock::time_point(std::chrono::seconds(wallSeconds.load()));
        }};
  }
};

StoredPlace Place(int i) {
  return {"place" + std::to_string(i) + "_" + std::to_string(i) + ".000_100.000",
          {static_cast<double>(i), 100.0}};
}

std::vector<StoredPlace> Places(int from, int count) {
  std::vector<StoredPlace> places;
  for (int i = from; i < from + count; ++i)
    places.push_back(Place(i));
  return places;
}

std::string Label(const PageForecasts& forecasts) {
  return forecasts.own ? forecasts.own->series.current.time : "";
}

class ForecastStoreTest : public ::testing::Test {
 protected:
  StoreOptions Options() { return {.folder = folder_, .clock = clocks_.Clock()}; }

  qc::test::TemporaryFolder root_{"forecast-store"};
  std::filesystem::path folder_ = root_.path() / "cache";
  HandClocks clocks_;
  FakeProvider provider_;
};

TEST_F(ForecastStoreTest, AFreshPlaceIsAnsweredWhileAnotherPlacesFilesWaitForASlowDisk) {
  std::mutex gateMutex;
  std::condition_variable gateChanged;
  bool writing = false;
  bool open = false;
  StoreOptions options = Options();
  // The disk takes as long as the test wants for the second place's files.
  options.writeFile = [&](const std::filesystem::path& path, std::string_view bytes) {
    if (path.filename().string().starts_with("place2_")) {
      std::unique_lock lock(gateMutex);
      writing = true;
      gateChanged.notify_all();
      gateChanged.wait(lock, [&] { return open; });
    }
    return WriteFileDurably(path, bytes);
  };
  ForecastStore store(provider_, options);
  ASSERT_TRUE(store.ForPage(Place(1), {}).own);

  auto second = std::async(std::launch::async, [&] { return store.ForPage(Place(2), {}); });
  {
    std::unique_lock lock(gateMutex);
    ASSERT_TRUE(gateChanged.wait_for(lock, 10s, [&] { return writing; }));
  }
  auto fresh = std::async(std::launch::async, [&] { return store.ForPage(Place(1), {}); });
  EXPECT_EQ(fresh.wait_for(300ms), std::future_status::ready);
  // The fetching request is answered from memory too, before its files are on the disk.
  EXPECT_EQ(second.wait_for(300ms), std::future_status::ready);
  {
    std::lock_guard lock(gateMutex);
    open = true;
  }
  gateChanged.notify_all();
  EXPECT_TRUE(fresh.get().own);
  EXPECT_TRUE(second.get().own);
}

TEST_F(ForecastStoreTest, ACrowdAskingForOnePlaceMakesOneRequest) {
  ForecastStore store(provider_, Options());
  provider_.Hold(true);
  std::vector<std::future<PageForecasts>> pages;
  for (int i = 0; i < 8; ++i)
    pages.push_back(std::async(std::launch::async, [&] { return store.ForPage(Place(1), {}); }));
  ASSERT_TRUE(provider_.AwaitAsked(1));
  provider_.Hold(false);
  for (auto& page : pages)
    EXPECT_EQ(Label(page.get()), "1.000000#1");
  EXPECT_EQ(provider_.AskedSoFar().size(), 1u);
}

TEST_F(ForecastStoreTest, OldDataIsAnsweredAtOnceAndRefreshedBehindTheAnswer) {
  ForecastStore store(provider_, Options());
  ASSERT_EQ(Label(store.ForPage(Place(1), {})), "1.000000#1");
  clocks_.monotonicMs += 31 * 60 * 1000;
  provider_.Hold(true);  // a service that accepts and says nothing
  auto stale = std::async(std::launch::async, [&] { return store.ForPage(Place(1), {}); });
  ASSERT_EQ(stale.wait_for(1s), std::future_status::ready);
  EXPECT_EQ(Label(stale.get()), "1.000000#1");
  ASSERT_TRUE(provider_.AwaitAsked(2));
  provider_.Hold(false);
  // The refresh lands behind the answer; the next request sees it.
  std::string label;
  for (auto until = std::chrono::steady_clock::now() + 10s;
       label != "1.000000#2" && std::chrono::steady_clock::now() < until;) {
    std::this_thread::sleep_for(1ms);
    label = Label(store.ForPage(Place(1), {}));
  }
  EXPECT_EQ(label, "1.000000#2");
}

TEST_F(ForecastStoreTest, APlaceNeverFetchedWaitsForItsFetchNoLongerThanTheLimit) {
  StoreOptions options = Options();
  options.firstFetchWait = 300ms;
  ForecastStore store(provider_, options);
  provider_.Hold(true);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(store.ForPage(Place(1), Places(10, 5)).own);
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, 300ms);
  EXPECT_LT(waited, 3s);
  provider_.Hold(false);
}

TEST_F(ForecastStoreTest, ThePlaceGoesAloneAndItsNeighboursTogetherWithLessDetail) {
  ForecastStore store(provider_, Options());
  const PageForecasts forecasts = store.ForPage(Place(1), Places(10, 5));
  ASSERT_TRUE(forecasts.own);
  ASSERT_EQ(forecasts.neighbours.size(), 5u);
  for (const auto& neighbour : forecasts.neighbours) {
    ASSERT_TRUE(neighbour);
    EXPECT_EQ(neighbour->detail, Detail::Nearby);
  }
  std::vector<FakeProvider::Asked> asked = provider_.AskedSoFar();
  ASSERT_EQ(asked.size(), 2u);
  if (asked[0].detail == Detail::Nearby)
    std::swap(asked[0], asked[1]);  // two threads: either may reach the service first
  EXPECT_EQ(asked[0].detail, Detail::Full);
  EXPECT_EQ(asked[0].places.size(), 1u);
  EXPECT_EQ(asked[1].detail, Detail::Nearby);
  EXPECT_EQ(asked[1].places.size(), 5u);
  // A neighbour that was a page of its own serves its row from its full forecast.
  ASSERT_TRUE(store.ForPage(Place(20), {}).own);
  EXPECT_EQ(store.ForPage(Place(1), Places(19, 2)).neighbours.at(1)->detail, Detail::Full);
}

TEST_F(ForecastStoreTest, NeighboursNeverKeepAPersonsOwnPlaceFromBeingFetched) {
  StoreOptions options = Options();
  // Ten calls a minute: a place costs three here, five neighbours five.
  options.ceilings = {.perMinute = 10, .perHour = 1000, .perDay = 1000};
  ForecastStore store(provider_, options);
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(store.ForPage(Place(i), Places(100 + 10 * i, 5)).own) << i;
  EXPECT_FALSE(store.ForPage(Place(3), Places(130, 5)).own);  // the minute's ceiling
  for (const FakeProvider::Asked& asked : provider_.AskedSoFar())
    EXPECT_EQ(asked.detail, Detail::Full);
  clocks_.monotonicMs += 61 * 1000;
  EXPECT_TRUE(store.ForPage(Place(3), Places(130, 5)).own);
}

TEST_F(ForecastStoreTest, NeighboursHeldByAHungServiceLeaveAThreadForAPersonsPlace) {
  ForecastStore store(provider_, Options());
  for (int i = 1; i <= 3; ++i)
    ASSERT_TRUE(store.ForPage(Place(i), {}).own);
  provider_.Hold(true);
  // Three pages with data, each sending its neighbours' request; the service keeps them all.
  for (int i = 1; i <= 3; ++i)
    EXPECT_TRUE(store.ForPage(Place(i), Places(10 * i, 5)).own);
  ASSERT_TRUE(provider_.AwaitAsked(3 + 2));
  EXPECT_FALSE(provider_.AwaitAsked(3 + 3, 300ms));  // the third waits for a thread
  auto fresh = std::async(std::launch::async, [&] { return store.ForPage(Place(4), {}); });
  ASSERT_TRUE(provider_.AwaitAsked(3 + 2 + 1));
  EXPECT_EQ(provider_.AskedSoFar().back().detail, Detail::Full);
  provider_.Hold(false);
  EXPECT_TRUE(fresh.get().own);
}

TEST_F(ForecastStoreTest, BackOffRunsOnTheMonotonicClockAndSurvivesARestart) {
  provider_.Fail(true);
  {
    ForecastStore store(provider_, Options());
    EXPECT_FALSE(store.ForPage(Place(1), {}).own);
    // Left alone for 30 s after the failure, whatever the wall clock does: a step back of eight
    // hours (local time in the hardware clock, then corrected) changes nothing.
    clocks_.wallSeconds -= 8 * 3600;
    clocks_.monotonicMs += 10 * 1000;
    EXPECT_FALSE(store.ForPage(Place(1), {}).own);
    EXPECT_EQ(store.RequestsSent(), 1);
    clocks_.monotonicMs += 21 * 1000;
    EXPECT_FALSE(store.ForPage(Place(1), {}).own);
    EXPECT_EQ(store.RequestsSent(), 2);
  }
  // A restart within the back-off (now a minute) keeps it: another boot's monotonic clock, the
  // same wall clock.
  provider_.Fail(false);
  clocks_.monotonicMs = 77;
  clocks_.wallSeconds += 20;
  {
    ForecastStore restarted(provider_, Options());
    EXPECT_FALSE(restarted.ForPage(Place(1), {}).own);
    EXPECT_EQ(restarted.RequestsSent(), 0);
    clocks_.monotonicMs += 41 * 1000;
    EXPECT_TRUE(restarted.ForPage(Place(1), {}).own);
  }
}

TEST_F(ForecastStoreTest, ASavedPacingThatIsGarbageIsIgnored) {
  const std::string garbage[] = {
      "",
      std::string(5000, '\xFF'),
      "qingchuang-pacing 1\nsaved x\nblocked 99999999999999999999999\n",
      "qingchuang-pacing 1\nsaved 1765580000\nsent -5 3\nsent 10 -1\nblocked -3\nfailures\n",
      "qingchuang-pacing 1\nblocked 1000\n",  // no time of saving: nothing to age it by
  };
  for (const std::string& text : garbage) {
    std::filesystem::create_directories(folder_);
    std::ofstream(folder_ / "pacing.txt", std::ios::binary) << text;
    {
      ForecastStore store(provider_, Options());
      EXPECT_TRUE(store.ForPage(Place(1), {}).own) << text;
    }
    std::filesystem::remove_all(folder_);
  }
}

TEST_F(ForecastStoreTest, MemoryHoldsTheRecentPlacesAndTheDiskTheRest) {
  StoreOptions options = Options();
  options.forecastsInMemory = 4;
  ForecastStore store(provider_, options);
  for (int i = 0; i < 20; ++i)
    ASSERT_TRUE(store.ForPage(Place(i), {}).own) << i;
  EXPECT_LE(store.ForecastsInMemory(), 4u);
  // The first place comes back from the disk, as it was, without a request.
  EXPECT_EQ(Label(store.ForPage(Place(0), {})), "0.000000#1");
  EXPECT_EQ(store.RequestsSent(), 20);
}

// A file of the cache folder that is not a whole entry counts as none: the place is fetched.
TEST_F(ForecastStoreTest, ReadsItsOwnFilesAndTakesAnythingElseForNone) {
  const std::string now = std::to_string(clocks_.wallSeconds.load());
  struct Row {
    const char* rule;
    std::string contents;
    bool kept;
  };
  const Row rows[] = {
      {"an entry", "qingchuang-forecast 2 " + now + " full\n1.000000#7", true},
      {"an entry of the first version", "qingchuang-forecast 1 " + now + "\n1.000000#7", true},
      {"empty", "", false},
      {"no first line", "1.000000#7", false},
      {"a bad time", "qingchuang-forecast 2 soon full\n1.000000#7", false},
      {"an unknown detail", "qingchuang-forecast 2 " + now + " some\n1.000000#7", false},
      {"not the provider's answer", "qingchuang-forecast 2 " + now + " full\n{\"a\":1}", false},
      {"cut in its first line", "qingchuang-forecast 2 17", false},
  };
  for (const Row& row : rows) {
    std::filesystem::create_directories(folder_);
    std::ofstream(folder_ / "place1_1.000_100.000.json", std::ios::binary) << row.contents;
    {
      ForecastStore store(provider_, Options());
      const std::string label = Label(store.ForPage(Place(1), {}));
      EXPECT_EQ(label == "1.000000#7", row.kept) << row.rule << ": " << label;
      EXPECT_TRUE(label.starts_with("1.000000#")) << row.rule;
      EXPECT_EQ(store.RequestsSent(), row.kept ? 0 : 1) << row.rule;
    }
    std::filesystem::remove_all(folder_);
  }
}

TEST_F(ForecastStoreTest, AtStartCrashLeftoversAndPlacesNoLongerKnownAreRemoved) {
  std::filesystem::create_directories(folder_);
  const char* kept[] = {"place1_1.000_100.000.json", "place1_1.000_100.000.nearby.json",
                        "pacing.txt", "notes.txt", "my.json"};
  const char* removed[] = {"place1_1.000_100.000.json.tmp-4242-0", "pacing.txt.tmp-17-3",
                           "gone_5.000_5.000.json", "gone_5.000_5.000.nearby.json"};
  for (const char* name : kept)
    std::ofstream(folder_ / name) << "x";
  for (const char* name : removed)
    std::ofstream(folder_ / name) << "x";
  StoreOptions options = Options();
  options.knownKeys = {"place1_1.000_100.000"};
  ForecastStore store(provider_, options);
  for (const char* name : kept)
    EXPECT_TRUE(std::filesystem::exists(folder_ / name)) << name;
  for (const char* name : removed)
    EXPECT_FALSE(std::filesystem::exists(folder_ / name)) << name;
}

}  // namespace
}  // namespace qc::portal::store
