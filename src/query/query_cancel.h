#pragma once
// Cancelling the running query, for a window that is asked to close while a query waits: the
// transfers still running end at once (HttpGet watches the flag), and the query ends at its next
// step without drawing the rest of its result; a query cancelled before its page arrived whole
// records and stores nothing. A cancel outside a query does nothing, so it never reaches a later
// one. The query itself is ended here, not the window: closing stays the window's.

#include <atomic>

namespace qc {

// What the window calls when it is asked to close during a query (the Qt window's transfer
// wait, the Win32 window's close), on the user-interface thread.
void CancelRunningQuery();
bool QueryCancelled();
// The flag the running query's transfers watch, from their own thread; nullptr outside a query.
const std::atomic<bool>* QueryCancelFlag();

// Opens one query to cancelling for its lifetime; QueryCity holds one.
class CancellableQuery {
 public:
  CancellableQuery();
  ~CancellableQuery();
  CancellableQuery(const CancellableQuery&) = delete;
  CancellableQuery& operator=(const CancellableQuery&) = delete;
};

}  // namespace qc
