#include "portal/store/forecast_store.h"

#include <algorithm>
#include <system_error>

#include "portal/store/cache_folder.h"
#include "portal/store/entry_file.h"

namespace qc::portal::store {
namespace {

// Requests under way at once: a hung service holds a few threads, never the pages.
constexpr int kFetchThreads = 3;
// A place file holds one answer and its first line.
constexpr std::size_t kLongestEntryFile = kMaxAnswerBytes + 256;
constexpr std::string_view kPacingFile = "pacing.txt";
constexpr std::size_t kLongestPacingFile = 1024 * 1024;

std::string SlotName(std::string_view key, Detail detail) {
  std::string name(key);
  if (detail == Detail::Nearby)
    name += ".nearby";
  return name;
}

std::string FileNameOfSlot(const std::string& name) {
  return name + ".json";
}

}  // namespace

std::atomic<std::uint64_t> ForecastStore::nextVersion_{1};

ForecastStore::ForecastStore(ForecastProvider& provider, StoreOptions options)
    : provider_(provider), options_(std::move(options)), pacing_(options_.ceilings) {
  if (!options_.folder.empty()) {
    TidyCacheFolder(options_.folder, options_.knownKeys);
    if (std::optional<std::string> saved =
            ReadFileShared(options_.folder / kPacingFile, kLongestPacingFile))
      pacing_.Restore(*saved, options_.clock.monotonic(), options_.clock.wall());
  }
  for (int i = 0; i < kFetchThreads; ++i)
    workers_.emplace_back([this] { Work(); });
}

ForecastStore::~ForecastStore() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  queued_.notify_all();
  changed_.notify_all();
  for (std::thread& worker : workers_)
    worker.join();
}

int ForecastStore::RequestsSent() const {
  std::lock_guard lock(mutex_);
  return requestsSent_;
}

std::size_t ForecastStore::ForecastsInMemory() const {
  std::lock_guard lock(mutex_);
  std::size_t held = 0;
  for (const auto& [name, slot] : slots_)
    held += slot.forecast ? 1 : 0;
  return held;
}

ForecastStore::Slot& ForecastStore::Touch(const std::string& name) {
  auto [found, added] = slots_.try_emplace(name);
  if (added) {
    recent_.push_front(name);
  } else {
    recent_.splice(recent_.begin(), recent_, found->second.recent);
  }
  found->second.recent = recent_.begin();
  return found->second;
}

ForecastStore::Slot* ForecastStore::Find(const std::string& name) {
  auto found = slots_.find(name);
  return found == slots_.end() ? nullptr : &found->second;
}

// The least recently used slots go, save those being fetched (a claim must stay visible) and those
// whose file is not written yet (the disk could not give them back).
void ForecastStore::Evict() {
  auto it = recent_.end();
  while (slots_.size() > options_.forecastsInMemory && it != recent_.begin()) {
    --it;
    auto slot = slots_.find(*it);
    if (slot->second.fetching || slot->second.unwritten)
      continue;
    slots_.erase(slot);
    it = recent_.erase(it);
  }
}

bool ForecastStore::IsFresh(const Slot& slot, Monotonic::time_point now,
                            std::chrono::system_clock::time_point wallNow) const {
  if (!slot.forecast)
    return false;
  if (slot.fetchedAt)
    return now - *slot.fetchedAt < options_.freshFor;
  // Read from disk: its age on the wall clock. One from the future (a clock set back) is not
  // trusted to be fresh.
  const auto age = wallNow - slot.forecast->fetched;
  return age >= std::chrono::minutes(-5) && age < options_.freshFor;
}

// Disk reads happen outside the lock, so a page whose data is in memory never waits for them.
void ForecastStore::LoadFromDisk(const std::vector<std::string>& names) {
  std::vector<std::string> unread;
  {
    std::lock_guard lock(mutex_);
    for (const std::string& name : names) {
      Slot& slot = Touch(name);
      if (!slot.forecast && !slot.diskRead)
        unread.push_back(name);
    }
  }
  if (unread.empty())
    return;
  std::vector<std::shared_ptr<StoredForecast>> loaded;
  for (const std::string& name : unread) {
    std::shared_ptr<StoredForecast> forecast;
    if (!options_.folder.empty()) {
      const std::optional<std::string> text =
          ReadFileShared(options_.folder / FileNameOfSlot(name), kLongestEntryFile);
      const std::optional<EntryText> entry = text ? ReadEntryText(*text) : std::nullopt;
      if (entry) {
        if (std::optional<mapping::ForecastSeries> series = provider_.Read(entry->raw))
          forecast = std::make_shared<StoredForecast>(
              StoredForecast{std::move(*series), entry->fetched, entry->detail, nextVersion_++});
      }
    }
    loaded.push_back(std::move(forecast));
  }
  std::lock_guard lock(mutex_);
  for (std::size_t i = 0; i < unread.size(); ++i) {
    Slot& slot = Touch(unread[i]);
    slot.diskRead = true;
    if (!slot.forecast && loaded[i])
      slot.forecast = std::move(loaded[i]);
  }
}

void ForecastStore::Claim(std::vector<const StoredPlace*> places, Detail detail,
                          CallPriority priority, Monotonic::time_point now) {
  if (places.empty() || stopping_)
    return;
  const int calls = provider_.CountedCalls(places.size(), detail);
  if (!pacing_.MayFetch(now, calls, priority))
    return;
  pacing_.Sent(now, calls);
  ++requestsSent_;
  Job job{.places = {}, .detail = detail, .priority = priority};
  for (const StoredPlace* place : places) {
    Touch(SlotName(place->key, detail)).fetching = true;
    job.places.push_back(*place);
  }
  // A person's own place goes before any neighbours waiting for a thread.
  if (priority == CallPriority::Own) {
    auto firstNeighbour = std::find_if(jobs_.begin(), jobs_.end(), [](const Job& queued) {
      return queued.priority == CallPriority::Neighbour;
    });
    jobs_.insert(firstNeighbour, std::move(job));
  } else {
    jobs_.push_back(std::move(job));
  }
  queued_.notify_all();
}

PageForecasts ForecastStore::ForPage(const StoredPlace& place,
                                     std::span<const StoredPlace> neighbours) {
  // A real wait, on the real clock: the injectable one decides freshness and pacing only.
  const Monotonic::time_point deadline = Monotonic::now() + options_.firstFetchWait;
  const std::string own = SlotName(place.key, Detail::Full);
  std::vector<std::string> names{own};
  for (const StoredPlace& neighbour : neighbours)
    names.push_back(SlotName(neighbour.key, Detail::Nearby));
  LoadFromDisk(names);

  std::unique_lock lock(mutex_);
  const Monotonic::time_point now = options_.clock.monotonic();
  const auto wallNow = options_.clock.wall();
  // Staleness is decided and the fetch claimed under one lock: two requests never both fetch.
  if (Slot& slot = Touch(own); !slot.fetching && !IsFresh(slot, now, wallNow))
    Claim({&place}, Detail::Full, CallPriority::Own, now);
  std::vector<const StoredPlace*> staleNeighbours;
  for (const StoredPlace& neighbour : neighbours) {
    const Slot* full = Find(SlotName(neighbour.key, Detail::Full));
    const Slot& nearby = Touch(SlotName(neighbour.key, Detail::Nearby));
    const bool fresh =
        (full != nullptr && IsFresh(*full, now, wallNow)) || IsFresh(nearby, now, wallNow);
    if (!fresh && !nearby.fetching && !(full != nullptr && full->fetching))
      staleNeighbours.push_back(&neighbour);
  }
  Claim(std::move(staleNeighbours), Detail::Nearby, CallPriority::Neighbour, now);

  // Only a place without any data waits, and not past the deadline: until its fetch has brought
  // data (its files may still be on the way to the disk) or failed, and then for its neighbours.
  auto arrived = [&](const std::string& name) {
    const Slot* slot = Find(name);
    return slot == nullptr || slot->forecast || !slot->fetching;
  };
  auto settled = [&] {
    if (stopping_ || !arrived(own))
      return stopping_;
    const Slot* slot = Find(own);
    if (slot == nullptr || !slot->forecast)
      return true;
    return std::all_of(names.begin() + 1, names.end(), arrived);
  };
  const Slot* ownSlot = Find(own);
  if (ownSlot == nullptr || !ownSlot->forecast)
    changed_.wait_until(lock, deadline, settled);

  PageForecasts forecasts;
  if (const Slot* slot = Find(own))
    forecasts.own = slot->forecast;
  for (const StoredPlace& neighbour : neighbours) {
    const Slot* full = Find(SlotName(neighbour.key, Detail::Full));
    const Slot* nearby = Find(SlotName(neighbour.key, Detail::Nearby));
    std::shared_ptr<const StoredForecast> a = full ? full->forecast : nullptr;
    std::shared_ptr<const StoredForecast> b = nearby ? nearby->forecast : nullptr;
    forecasts.neighbours.push_back(!a || (b && b->fetched > a->fetched) ? b : a);
  }
  Evict();
  return forecasts;
}

// Own places are queued ahead of neighbours, and neighbours never take the last thread: a slow
// service answering neighbours cannot hold up the place a person asked for.
void ForecastStore::Work() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      auto runnable = [&] {
        return !jobs_.empty() && (jobs_.front().priority == CallPriority::Own ||
                                  neighboursRunning_ < kFetchThreads - 1);
      };
      queued_.wait(lock, [&] { return stopping_ || runnable(); });
      if (stopping_)
        return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
      if (job.priority == CallPriority::Neighbour)
        ++neighboursRunning_;
    }
    Run(job);
    if (job.priority == CallPriority::Neighbour) {
      std::lock_guard lock(mutex_);
      --neighboursRunning_;
    }
    queued_.notify_all();
  }
}

void ForecastStore::Run(Job& job) {
  std::vector<Coordinates> coordinates;
  for (const StoredPlace& place : job.places)
    coordinates.push_back(place.at);
  ProviderResult result = provider_.Fetch(coordinates, job.detail);

  // Good answers replace what was kept; anything else leaves it as it was.
  const auto fetched = options_.clock.wall();
  bool allGood = result.answers && result.answers->size() == job.places.size();
  std::vector<std::shared_ptr<StoredForecast>> good(job.places.size());
  if (allGood) {
    for (std::size_t i = 0; i < job.places.size(); ++i) {
      auto forecast = std::make_shared<StoredForecast>(StoredForecast{
          std::move((*result.answers)[i].series), fetched, job.detail, nextVersion_++});
      if (options_.accept && !options_.accept(*forecast)) {
        allGood = false;
        continue;
      }
      good[i] = std::move(forecast);
    }
  }

  std::uint64_t sequence = 0;
  std::string pacing;
  {
    std::lock_guard lock(mutex_);
    const Monotonic::time_point now = options_.clock.monotonic();
    for (std::size_t i = 0; i < job.places.size(); ++i) {
      Slot& slot = Touch(SlotName(job.places[i].key, job.detail));
      slot.fetching = false;
      if (!good[i])
        continue;
      slot.forecast = good[i];
      slot.fetchedAt = now;
      slot.diskRead = true;
      slot.unwritten = !options_.folder.empty();
    }
    if (allGood)
      pacing_.Succeeded();
    else
      pacing_.Failed(now, result.retryAfter);
    if (!options_.folder.empty()) {
      sequence = ++pacingSequence_;
      pacing = pacing_.Saved(now, options_.clock.wall());
    }
    Evict();
  }
  // The data is served from memory from here on, and the place may be fetched again; the disk is
  // written without the lock.
  changed_.notify_all();

  if (!options_.folder.empty()) {
    std::lock_guard disk(diskMutex_);
    std::error_code ignored;
    std::filesystem::create_directories(options_.folder, ignored);
    for (std::size_t i = 0; i < job.places.size(); ++i) {
      if (!good[i])
        continue;
      // A later fetch of the same place may have written already: the newer file stays.
      const std::string name = EntryFileName(job.places[i].key, job.detail);
      std::uint64_t& written = writtenVersions_[name];
      if (written > good[i]->version)
        continue;
      written = good[i]->version;
      options_.writeFile(options_.folder / name,
                         EntryFileText(fetched, job.detail, (*result.answers)[i].raw));
    }
    if (sequence > pacingWritten_) {
      pacingWritten_ = sequence;
      options_.writeFile(options_.folder / kPacingFile, pacing);
    }
  }
  std::lock_guard lock(mutex_);
  for (std::size_t i = 0; i < job.places.size(); ++i) {
    Slot* slot = good[i] ? Find(SlotName(job.places[i].key, job.detail)) : nullptr;
    if (slot != nullptr && slot->forecast == good[i])
      slot->unwritten = false;
  }
  Evict();
}

}  // namespace qc::portal::store
