#pragma once
// A provider for the store's tests: it answers from memory, can hold every request until the test
// lets it go, can fail, and records what it was asked. Its series carry a label in current.time
// ("PLACE-KEY#N", N counting the answers), and a raw answer is that label.

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "portal/store/forecast_provider.h"

namespace qc::portal::store {

class FakeProvider final : public ForecastProvider {
 public:
  struct Asked {
    std::vector<Coordinates> places;
    Detail detail;
  };

  ProviderResult Fetch(std::span<const Coordinates> places, Detail detail) override {
    std::unique_lock lock(mutex_);
    asked_.push_back({{places.begin(), places.end()}, detail});
    changed_.notify_all();
    changed_.wait(lock, [&] { return !holding_; });
    ProviderResult result;
    if (failing_)
      return result;
    result.answers.emplace();
    for (const Coordinates& place : places) {
      ProviderAnswer answer;
      answer.raw = std::to_string(place.latitude) + "#" + std::to_string(++answered_);
      answer.series.current.time = answer.raw;
      result.answers->push_back(std::move(answer));
    }
    return result;
  }
  int CountedCalls(std::size_t places, Detail detail) const override {
    return static_cast<int>(places) * (detail == Detail::Full ? 3 : 1);
  }
  std::optional<mapping::ForecastSeries> Read(std::string_view raw) const override {
    if (raw.find('#') == std::string_view::npos)
      return std::nullopt;
    mapping::ForecastSeries series;
    series.current.time = std::string(raw);
    return series;
  }
  std::string_view Credit() const override { return ""; }

  void Hold(bool holding) {
    std::lock_guard lock(mutex_);
    holding_ = holding;
    changed_.notify_all();
  }
  void Fail(bool failing) {
    std::lock_guard lock(mutex_);
    failing_ = failing;
  }
  // Waits until at least `count` requests have arrived; false after `patience`.
  bool AwaitAsked(std::size_t count,
                  std::chrono::milliseconds patience = std::chrono::seconds(10)) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, patience, [&] { return asked_.size() >= count; });
  }
  std::vector<Asked> AskedSoFar() const {
    std::lock_guard lock(mutex_);
    return asked_;
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool holding_ = false;
  bool failing_ = false;
  int answered_ = 0;
  std::vector<Asked> asked_;
};

}  // namespace qc::portal::store
