#pragma once
// A stand-in for the public forecast service, for tests that must not reach the internet: a local
// HTTP server that answers /v1/forecast in the service's own format, for one place or several,
// with weather made up from the coordinates (the same every time), and that misbehaves on request
// the ways the real service or the network can.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "support/stand_in_mode.h"

namespace qc::test {

class ForecastStandIn {
 public:
  // Listens on 127.0.0.1 at a free port (or at `port`).
  explicit ForecastStandIn(int port = 0);
  ~ForecastStandIn();
  ForecastStandIn(const ForecastStandIn&) = delete;
  ForecastStandIn& operator=(const ForecastStandIn&) = delete;

  std::string BaseUrl() const;  // "http://127.0.0.1:PORT"
  int Port() const;
  // A stalled answer (StandInMode::Stall) ends, with a 503, when the mode changes.
  void SetMode(StandInMode mode);
  // Reads the mode's name ("normal", "server-error", "too-many", "bad-request", "garbage",
  // "wrong-shape", "nulls", "huge", "cut", "stall") from this file before every answer, for a
  // stand-in running as a program of its own. A missing or unknown name keeps the last mode.
  void SetModeFile(std::string path);
  // The day the made-up data starts at and the time of its "current" block; by default today and
  // the quarter hour of now in Beijing, as the service answers.
  void SetNow(std::string date, std::string clock);
  // Every temperature 15 degrees lower, as in a northern winter: the north's rain turns to snow.
  void SetWinter(bool winter);
  int Requests() const;
  std::vector<std::string> Targets() const;  // the request targets, in order

  // The body a Normal answer gives for these coordinates, as the service would send it.
  std::string ForecastBody(const std::vector<double>& latitudes,
                           const std::vector<double>& longitudes, int days) const;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace qc::test
