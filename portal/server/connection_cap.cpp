/*
 * Tracks every open connection with its state and the time it entered that state, all under one
 * mutex. At the bound, Admit makes room by marking one entry as giving way and returning its
 * closer. That entry stops counting at once but stays in the map until Remove erases it.
 */
#include "portal/server/connection_cap.h"

namespace qc::portal {

ConnectionCap::ConnectionCap(std::size_t maxConnections) : max_(maxConnections) {}

ConnectionCap::Admission ConnectionCap::Admit(Id id, std::function<void()> close) {
  Admission admission;
  std::lock_guard lock(mutex_);
  // Entries already giving way do not count, and the search skips them, so each newcomer at the
  // bound picks a different connection.
  if (entries_.size() - givingWay_ >= max_) {
    Entry* chosen = nullptr;
    for (auto& [other, entry] : entries_) {
      if (entry.givingWay || entry.state == ConnectionState::Answering)
        continue;
      const bool idle = entry.state == ConnectionState::Idle;
      if (chosen == nullptr) {
        chosen = &entry;
        continue;
      }
      const bool chosenIdle = chosen->state == ConnectionState::Idle;
      // An idle entry beats a non-idle one; between two of the same kind, the earlier since wins.
      if (idle != chosenIdle ? idle : entry.since < chosen->since)
        chosen = &entry;
    }
    if (chosen == nullptr)
      return admission;
    chosen->givingWay = true;
    ++givingWay_;
    admission.closeGivingWay = chosen->close;
  }
  entries_[id] = Entry{ConnectionState::ReadingHead, Clock::now(), std::move(close)};
  admission.admitted = true;
  return admission;
}

void ConnectionCap::Mark(Id id, ConnectionState state) {
  std::lock_guard lock(mutex_);
  auto found = entries_.find(id);
  if (found == entries_.end())
    return;
  found->second.state = state;
  found->second.since = Clock::now();
}

void ConnectionCap::Remove(Id id) {
  std::lock_guard lock(mutex_);
  auto found = entries_.find(id);
  if (found == entries_.end())
    return;
  if (found->second.givingWay)
    --givingWay_;
  entries_.erase(found);
}

std::size_t ConnectionCap::Count() const {
  std::lock_guard lock(mutex_);
  return entries_.size() - givingWay_;
}

}  // namespace qc::portal
