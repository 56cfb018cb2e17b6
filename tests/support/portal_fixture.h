#pragma once
// A program test with the portal simulator running in-process on a free port, and the program
// pointed at it.

#include <memory>

#include "portal/simulated/fault_server.h"
#include "support/program_fixture.h"

namespace qc::test {

class PortalTest : public ProgramTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  portal::FaultServer& Portal() { return *portal_; }

 private:
  std::unique_ptr<portal::FaultServer> portal_;
};

}  // namespace qc::test
