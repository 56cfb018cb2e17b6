#include "query/fetched_icons.h"

#include <map>

namespace qc {
namespace {

// A query resolves two icons for today and two per forecast day, each of at most
// kLargestIconSide pixels square: the memory stays small without a limit of its own.
bool g_open = false;
std::map<Text, DecodedPicture>& Fetched() {
  static auto* fetched = new std::map<Text, DecodedPicture>;
  return *fetched;
}

}  // namespace

FetchedIcons::FetchedIcons() {
  Fetched().clear();
  g_open = true;
}

FetchedIcons::~FetchedIcons() {
  Fetched().clear();
  g_open = false;
}

void NoteFetchedIcon(const Text& path, DecodedPicture unstored) {
  if (g_open)
    Fetched()[path] = std::move(unstored);
}

bool FetchedInThisQuery(const Text& path) {
  return Fetched().contains(path);
}

const DecodedPicture* UnstoredIcon(const Text& path) {
  const auto found = Fetched().find(path);
  return found == Fetched().end() || found->second.IsNull() ? nullptr : &found->second;
}

}  // namespace qc
