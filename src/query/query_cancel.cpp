/*
 * CancellableQuery opens and clears the cancel state, and CancelRunningQuery raises the atomic
 * cancel flag only while a query is open.
 */
#include "query/query_cancel.h"

namespace qc {
namespace {

bool g_open = false;
std::atomic<bool> g_cancelled = false;

}  // namespace

CancellableQuery::CancellableQuery() {
  g_cancelled = false;
  g_open = true;
}

CancellableQuery::~CancellableQuery() {
  g_open = false;
  g_cancelled = false;
}

void CancelRunningQuery() {
  if (g_open)
    g_cancelled = true;
}

bool QueryCancelled() {
  return g_cancelled;
}

const std::atomic<bool>* QueryCancelFlag() {
  return g_open ? &g_cancelled : nullptr;
}

}  // namespace qc
