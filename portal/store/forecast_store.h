#pragma once
// The store between the pages and the forecast service: it keeps each place's forecast in memory
// (the most recently used ones) and on disk, decides when one is too old, and asks the provider
// for it on background threads, one request per place at a time, paced and backed off on a
// monotonic clock. A page never waits for the service when any data for its place is kept; a
// place never fetched waits at most StoreOptions::firstFetchWait. It knows places only by key and
// coordinates: no names, no mapping, no pages.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "portal/store/durable_file.h"
#include "portal/store/fetch_pacing.h"
#include "portal/store/forecast_provider.h"
#include "portal/store/store_clock.h"
#include "portal/store/store_limits.h"
#include "portal/store/stored_forecast.h"

namespace qc::portal::store {

struct StoredPlace {
  std::string key;  // file-name safe, unique per place
  Coordinates at;
};

using FileWriter = std::function<bool(const std::filesystem::path&, std::string_view)>;

struct StoreOptions {
  std::filesystem::path folder;  // empty: memory only
  std::chrono::minutes freshFor = kFreshFor;
  std::chrono::milliseconds firstFetchWait = kFirstFetchWait;
  std::size_t forecastsInMemory = kForecastsInMemory;
  CallCeilings ceilings = {};
  StoreClock clock = {};
  FileWriter writeFile = WriteFileDurably;
  // Keys of every place that may be asked about; at start, forecast files of other keys are
  // removed. Empty: none are.
  std::set<std::string> knownKeys = {};
  // Whether an answer can serve (one of nulls cannot): one that cannot is not kept, and the
  // request counts as failed. Called on a fetching thread, once per answer. Empty: all can.
  std::function<bool(const StoredForecast&)> accept = {};
};

// What the store holds for a page: the place's own full forecast and its neighbours' (full or
// nearby detail, whichever is newer), null where there is none.
struct PageForecasts {
  std::shared_ptr<const StoredForecast> own;
  std::vector<std::shared_ptr<const StoredForecast>> neighbours;
};

class ForecastStore {
 public:
  // The provider must outlive the store. Tidies the folder and takes over the saved pacing.
  ForecastStore(ForecastProvider& provider, StoreOptions options);
  // Waits for the requests under way (each bounded by the transfer limit); drops queued ones.
  ~ForecastStore();
  ForecastStore(const ForecastStore&) = delete;
  ForecastStore& operator=(const ForecastStore&) = delete;

  // The forecasts for a place's page. Starts the fetches the data's age calls for (the place
  // alone, ahead of any neighbours in the queue; its neighbours together, with fewer variables)
  // and waits for them only when the place has no data at all. Thread-safe.
  PageForecasts ForPage(const StoredPlace& place, std::span<const StoredPlace> neighbours);

  // Requests sent to the service so far, and forecasts held in memory: for the tests and the log.
  int RequestsSent() const;
  std::size_t ForecastsInMemory() const;

 private:
  using Monotonic = std::chrono::steady_clock;

  // One forecast of a place at one detail, by its file name's stem ("KEY" or "KEY.nearby").
  struct Slot {
    std::shared_ptr<const StoredForecast> forecast;
    std::optional<Monotonic::time_point> fetchedAt;  // when fetched in this run
    bool diskRead = false;
    bool fetching = false;   // claimed by a queued or running request
    bool unwritten = false;  // not on the disk yet: it must stay in memory until it is
    std::list<std::string>::iterator recent;
  };
  struct Job {
    std::vector<StoredPlace> places;
    Detail detail = Detail::Full;
    CallPriority priority = CallPriority::Own;
  };

  Slot& Touch(const std::string& name);
  Slot* Find(const std::string& name);
  void Evict();
  void LoadFromDisk(const std::vector<std::string>& names);
  bool IsFresh(const Slot& slot, Monotonic::time_point now,
               std::chrono::system_clock::time_point wallNow) const;
  // Claims the places and queues one request for them when the pacing allows it. Under the lock.
  void Claim(std::vector<const StoredPlace*> places, Detail detail, CallPriority priority,
             Monotonic::time_point now);
  void Work();
  void Run(Job& job);

  ForecastProvider& provider_;
  StoreOptions options_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;  // a fetch ended or brought data
  std::condition_variable queued_;   // a job was queued, or the store stops
  std::map<std::string, Slot> slots_;
  std::list<std::string> recent_;  // slot names, most recently used first
  std::deque<Job> jobs_;
  FetchPacing pacing_;
  std::uint64_t pacingSequence_ = 0;
  int requestsSent_ = 0;
  int neighboursRunning_ = 0;
  bool stopping_ = false;
  // Orders the writes, so that a newer file is never replaced by an older one; no page waits for
  // it. It guards the two members below.
  std::mutex diskMutex_;
  std::uint64_t pacingWritten_ = 0;
  std::map<std::string, std::uint64_t> writtenVersions_;  // by file name
  std::vector<std::thread> workers_;
  // Shared by every store, so that a version never means two forecasts.
  static std::atomic<std::uint64_t> nextVersion_;
};

}  // namespace qc::portal::store
