/*
 * Backs HttpPortalTest with a FaultServer built on port 0 inside this process for each test.
 * Requests copies the server's logged heads, and TearDown destroys the server before restoring the
 * default HTTP limits.
 */
#include "portal/simulated/fault_server.h"
#include "query/http_get.h"
#include "support/http_portal.h"

namespace qc::test {

struct HttpPortalTest::Portal {
  portal::FaultServer server{0};
};

void HttpPortalTest::SetUp() {
  portal_ = std::make_shared<Portal>();
}

void HttpPortalTest::TearDown() {
  portal_.reset();
  SetHttpLimits(HttpLimits{});
}

std::string HttpPortalTest::Host() const {
  return portal_->server.Host();
}

std::vector<RequestHead> HttpPortalTest::Requests() const {
  std::vector<RequestHead> heads;
  for (const portal::LoggedRequest& request : portal_->server.Requests())
    heads.push_back(RequestHead{request.line, request.target, request.headers});
  return heads;
}

}  // namespace qc::test
