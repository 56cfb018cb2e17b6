/*
 * Implements ForecastServiceTest against a separately running service, whose base URL and mode
 * file are named by environment variables. SetUp fails the test when either variable is missing,
 * and otherwise writes Normal into the mode file. SetMode passes every mode by rewriting that
 * file, and TearDown writes Normal again.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/forecast_service.h"

namespace qc::test {
namespace {

// An unset variable gives an empty string, so a single emptiness check covers both unset and
// empty.
std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

}  // namespace

struct ForecastServiceTest::Service {
  std::string baseUrl;
  std::string modeFile;
};

void ForecastServiceTest::SetUp() {
  service_ = std::make_shared<Service>();
  service_->baseUrl = Environment("QC_TEST_FORECAST");
  service_->modeFile = Environment("QC_TEST_FORECAST_MODE");
  ASSERT_FALSE(service_->baseUrl.empty() || service_->modeFile.empty())
      << "QC_TEST_FORECAST and QC_TEST_FORECAST_MODE must name the running stand-in for the "
         "forecast service and its mode file (scripts/test windows sets them)";
  // Every test starts in Normal, whatever an earlier run left in the file.
  SetMode(StandInMode::Normal);
}

void ForecastServiceTest::TearDown() {
  // When SetUp failed before the mode file was known, there is nothing to write back.
  if (service_ && !service_->modeFile.empty())
    SetMode(StandInMode::Normal);
}

std::string ForecastServiceTest::BaseUrl() const {
  return service_->baseUrl;
}

void ForecastServiceTest::SetMode(StandInMode mode) {
  // The stand-in reads the file before every answer.
  std::ofstream(std::filesystem::path(service_->modeFile), std::ios::binary | std::ios::trunc)
      << StandInModeName(mode) << "\n";
}

}  // namespace qc::test
