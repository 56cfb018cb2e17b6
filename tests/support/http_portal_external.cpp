/*
 * Backs HttpPortalTest with a portal simulator that runs as a separate program. SetUp reads the
 * simulator's address and log path from the environment and records how long the log already is.
 * Requests re-reads the whole log on each call but parses only what follows that point, so heads
 * logged by earlier tests are left out. TearDown only restores the default HTTP limits and stops
 * nothing.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "query/http_get.h"
#include "support/http_portal.h"

namespace qc::test {
namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

std::string LogBytes(const std::string& path) {
  std::ifstream in(std::filesystem::path(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

struct HttpPortalTest::Portal {
  std::string host;
  std::string log;
  std::size_t logStart = 0;  // where this test's requests begin in the log
};

void HttpPortalTest::SetUp() {
  portal_ = std::make_shared<Portal>();
  portal_->host = Environment("QC_TEST_PORTAL");
  portal_->log = Environment("QC_TEST_PORTAL_LOG");
  ASSERT_FALSE(portal_->host.empty() || portal_->log.empty())
      << "QC_TEST_PORTAL and QC_TEST_PORTAL_LOG must name the running portal simulator and its "
         "log (scripts/test windows sets them)";
  portal_->logStart = LogBytes(portal_->log).size();
}

void HttpPortalTest::TearDown() {
  SetHttpLimits(HttpLimits{});
}

std::string HttpPortalTest::Host() const {
  return portal_->host;
}

std::vector<RequestHead> HttpPortalTest::Requests() const {
  const std::string log = LogBytes(portal_->log);
  std::vector<RequestHead> heads;
  std::size_t at = portal_->logStart;
  // Each head in the log ends with a blank line. The block keeps the newline of its last line, so
  // the header loop below finds an end for every line.
  while (at < log.size()) {
    const std::size_t end = log.find("\n\n", at);
    if (end == std::string::npos)
      break;  // a head still being written
    const std::string block = log.substr(at, end - at + 1);
    at = end + 2;
    RequestHead head;
    std::size_t lineEnd = block.find('\n');
    head.line = block.substr(0, lineEnd);
    const std::size_t space = head.line.find(' ');
    const std::size_t space2 = head.line.find(' ', space + 1);
    // When the line has only one space, space2 is npos, and substr then takes the rest of the line
    // as the target.
    if (space != std::string::npos)
      head.target = head.line.substr(space + 1, space2 - space - 1);
    for (std::size_t pos = lineEnd + 1; pos < block.size();) {
      const std::size_t next = block.find('\n', pos);
      const std::string header = block.substr(pos, next - pos);
      const std::size_t colon = header.find(": ");
      if (colon != std::string::npos)
        head.headers.emplace_back(header.substr(0, colon), header.substr(colon + 2));
      pos = next + 1;
    }
    heads.push_back(std::move(head));
  }
  return heads;
}

}  // namespace qc::test
