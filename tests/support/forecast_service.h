#pragma once
// The stand-in for the forecast service as the fetch tests reach it: its address and how it
// answers. On Linux it runs in-process (forecast_service_inprocess.cpp). Under Wine it is the
// Linux program qingchuang-forecast-stand-in that scripts/test windows starts beside the tests
// (forecast_service_external.cpp): QC_TEST_FORECAST names its address and QC_TEST_FORECAST_MODE
// the file it reads its mode from; a test fails when they are missing.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/stand_in_mode.h"

namespace qc::test {

class ForecastServiceTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;  // back to Normal

  std::string BaseUrl() const;  // "http://127.0.0.1:PORT"
  void SetMode(StandInMode mode);

 private:
  struct Service;
  std::shared_ptr<Service> service_;
};

}  // namespace qc::test
