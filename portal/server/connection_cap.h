#pragma once
// The server's bound on open connections, kept so that a newcomer always gets in: at the bound,
// the connection idle the longest gives way, or else the one that has spent the longest on its
// head. Connections being answered are never chosen. It closes nothing itself: it hands back the
// chosen connection's closer.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <unordered_map>

namespace qc::portal {

enum class ConnectionState { ReadingHead, Idle, Answering };

class ConnectionCap {
 public:
  using Id = std::uint64_t;
  using Clock = std::chrono::steady_clock;

  explicit ConnectionCap(std::size_t maxConnections);

  struct Admission {
    bool admitted = false;
    std::function<void()> closeGivingWay;  // empty when no one has to give way
  };
  // Registers a new connection, reading its first head. Not admitted when every connection is
  // being answered.
  Admission Admit(Id id, std::function<void()> close);
  void Mark(Id id, ConnectionState state);
  void Remove(Id id);
  std::size_t Count() const;

 private:
  struct Entry {
    ConnectionState state = ConnectionState::ReadingHead;
    Clock::time_point since;
    std::function<void()> close;
    bool givingWay = false;
  };

  const std::size_t max_;
  mutable std::mutex mutex_;
  std::unordered_map<Id, Entry> entries_;
  std::size_t givingWay_ = 0;
};

}  // namespace qc::portal
