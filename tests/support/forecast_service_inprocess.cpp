/*
 * Implements ForecastServiceTest with a ForecastStandIn that each test owns, created in SetUp and
 * destroyed in TearDown, so every test starts with a new server in Normal mode.
 */
#include "support/forecast_service.h"
#include "support/forecast_stand_in.h"

namespace qc::test {

struct ForecastServiceTest::Service {
  ForecastStandIn standIn;
};

void ForecastServiceTest::SetUp() {
  service_ = std::make_shared<Service>();
}

void ForecastServiceTest::TearDown() {
  service_.reset();
}

std::string ForecastServiceTest::BaseUrl() const {
  return service_->standIn.BaseUrl();
}

void ForecastServiceTest::SetMode(StandInMode mode) {
  service_->standIn.SetMode(mode);
}

}  // namespace qc::test
