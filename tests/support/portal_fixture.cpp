/*
 * Each PortalTest starts a FaultServer and points the program's portal host at it. Teardown
 * destroys the server, then restores the default HTTP limits.
 */
#include "support/portal_fixture.h"

#include "query/http_get.h"
#include "query/portal_host.h"

namespace qc::test {

void PortalTest::SetUp() {
  ProgramTest::SetUp();
  portal_ = std::make_unique<portal::FaultServer>(0);
  SetPortalHost(portal_->Host());
}

void PortalTest::TearDown() {
  portal_.reset();
  SetHttpLimits(HttpLimits{});
  ProgramTest::TearDown();
}

}  // namespace qc::test
