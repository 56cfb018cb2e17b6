/*
 * Keeps one query's deadline and icon-stop flag in file globals: a QueryBudget sets them on
 * construction and clears both on destruction.
 */
#include "query/query_budget.h"

namespace qc {
namespace {

std::chrono::milliseconds g_budget = kQueryBudget;
std::optional<std::chrono::steady_clock::time_point> g_deadline;
bool g_iconsStopped = false;

}  // namespace

QueryBudget::QueryBudget() {
  // The budget is read here, so SetQueryBudget takes effect from the next query on.
  g_deadline = std::chrono::steady_clock::now() + g_budget;
  g_iconsStopped = false;
}

QueryBudget::~QueryBudget() {
  g_deadline.reset();
  g_iconsStopped = false;
}

std::optional<std::chrono::steady_clock::time_point> QueryDeadline() {
  return g_deadline;
}

void StopIconDownloads() {
  g_iconsStopped = true;
}

bool IconDownloadsStopped() {
  return g_iconsStopped;
}

void SetQueryBudget(std::chrono::milliseconds budget) {
  g_budget = budget;
}

}  // namespace qc
