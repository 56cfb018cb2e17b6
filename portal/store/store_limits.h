#pragma once
// Every limit of the real-weather path in one place: how long a page may wait for the forecast
// service, how long its data counts as fresh, how much is kept in memory and how many calls the
// service may get. Numbers only; the store and the provider read them.

#include <chrono>
#include <cstddef>

namespace qc::portal::store {

// The program gives up on a silent portal after 5 s. A place with any data, however old, is
// answered at once and refreshed behind the answer; a place never fetched waits at most this long
// for its fetch (its neighbours' included), and is then answered with whatever has arrived.
inline constexpr std::chrono::milliseconds kFirstFetchWait{4000};
// One transfer from the service, connection included. It may outlast kFirstFetchWait: what it
// brings then serves the next request.
inline constexpr std::chrono::milliseconds kTransferLimit{6000};
inline constexpr std::chrono::milliseconds kConnectLimit{3000};
// An answer bigger than this is refused: six places of six days come to about 150 KB.
inline constexpr std::size_t kMaxAnswerBytes = 4 * 1024 * 1024;

// Data younger than this is served without asking the service again.
inline constexpr std::chrono::minutes kFreshFor{30};
// Forecasts kept in memory (about 40 KB each); the least recently used go first, and come back
// from the disk when asked for again.
inline constexpr std::size_t kForecastsInMemory = 300;

// The free service allows 600 calls a minute, 5,000 an hour and 10,000 a day; one portal stays
// below. A call is what the service counts: each place of a request, times each block of ten
// variables.
struct CallCeilings {
  int perMinute = 300;
  int perHour = 3000;
  int perDay = 6000;
};
// Neighbours (the nearby rows) may use only this share of each ceiling, so that a person's own
// places always find the rest.
inline constexpr int kNeighbourSharePercent = 50;

}  // namespace qc::portal::store
