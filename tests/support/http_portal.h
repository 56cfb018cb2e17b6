#pragma once
// The portal simulator as the HTTP tests see it: where it listens and the request heads it has
// received since the fixture began, raw bytes and all: the fault server. On Linux it runs
// in-process (http_portal_inprocess.cpp). Under Wine it is the Linux program with --faults, which
// scripts/test windows starts beside the tests (http_portal_external.cpp): QC_TEST_PORTAL names
// its host:port and QC_TEST_PORTAL_LOG the file it logs request heads into; a test fails when they
// are missing.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qc::test {

struct RequestHead {
  std::string line;    // the request line as received
  std::string target;  // its second field, raw
  std::vector<std::pair<std::string, std::string>> headers;

  // The value of the first header of that name, or "<missing>".
  std::string Header(const std::string& name) const;
};

class HttpPortalTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::string Host() const;  // "127.0.0.1:PORT"
  std::vector<RequestHead> Requests() const;

 private:
  struct Portal;
  std::shared_ptr<Portal> portal_;
};

}  // namespace qc::test
