// The bytes that WinINet puts on the wire for a path, under the ANSI code page this run has:
// scripts/test windows runs the suite under code page 1252 (C.UTF-8), 936 (zh_CN.UTF-8) and 932
// (ja_JP.UTF-8). The same table holds under 1252 and 936. Under 932, which reads many GBK
// byte pairs as its own characters and would change them, a path goes either unchanged or
// with every byte above 0x7F percent-encoded, never altered.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "query/http_get.h"
#include "support/gbk_literal.h"
#include "support/http_portal.h"

namespace qc {
namespace {

using test::Gbk;

class HttpWireTest : public test::HttpPortalTest {};

Text HighBytesEncoded(const Text& wire) {
  Text encoded;
  for (unsigned char c : wire) {
    char escaped[4];
    std::snprintf(escaped, sizeof escaped, "%%%02X", c);
    encoded += c >= 0x80 ? Text(escaped) : Text(1, static_cast<char>(c));
  }
  return encoded;
}

TEST_F(HttpWireTest, PathBytesDoNotDependOnTheCodePage) {
  const char* expected = std::getenv("QC_TEST_CODE_PAGE");
  ASSERT_NE(expected, nullptr) << "QC_TEST_CODE_PAGE names the code page this run must have";
  ASSERT_EQ(std::to_string(GetACP()), expected);

  struct Row {
    const char* rule;
    Text path;
    Text wire;
  };
  std::vector<Row> rows = {
      {"GBK city names go raw", "/search.php?f=1&c=1&city=" + Gbk("岳阳") + "&dpc=1",
       "/search.php?f=1&c=1&city=" + Gbk("岳阳") + "&dpc=1"},
      // Under 1252 a lone 0x5C is "\", which becomes "/".
      {"a trail byte 0x5C", "/?city=" + Gbk("乗") + "&dpc=1", "/?city=%81%5C&dpc=1"},
      // Under 936 the lead byte and the "&" become one unknown character.
      {"a lone lead byte before &", "/?city=\x81&dpc=1", "/?city=%81&dpc=1"},
      {"a lead byte at the end", "/?city=\xB0", "/?city=%B0"},
      {"bytes that start no character", "/?city=\x80\xFF", "/?city=%80%FF"},
      {"bytes 1252 leaves undefined, as GBK characters", "/?city=\x81\x81\x8D\x8D\x8F\x90\x9D\xA1",
       "/?city=\x81\x81\x8D\x8D\x8F\x90\x9D\xA1"},
      {"the full-width space", "/?city=\xA1\xA1", "/?city=\xA1\xA1"},
  };
  // Every ASCII trail byte but 0x5C stands alone under 1252 and must pass unchanged.
  Text asciiTrails = "/?city=";
  for (int trail = 0x40; trail <= 0x7E; ++trail) {
    if (trail != 0x5C)
      asciiTrails += Text{'\x81', static_cast<char>(trail)};
  }
  rows.push_back({"GBK characters with ASCII trail bytes", asciiTrails, asciiTrails});

  // 岳阳 before "&" is the case that breaks under 932: D1 F4 would be read with the "&".
  if (GetACP() == 932)
    rows.push_back({"GBK before & under 932", "/?city=" + Gbk("岳阳") + "&dpc=1",
                    "/?city=%D4%C0%D1%F4&dpc=1"});
  for (const Row& row : rows) {
    HttpGet(" http://" + Host() + row.path);
    const auto requests = Requests();
    ASSERT_FALSE(requests.empty()) << row.rule;
    const std::string& sent = requests.back().target;
    if (GetACP() == 936 || GetACP() == 1252)
      EXPECT_EQ(sent, row.wire) << row.rule;
    else
      EXPECT_TRUE(sent == row.wire || sent == HighBytesEncoded(row.wire))
          << row.rule << ": " << sent;
  }
}

// Nothing is served from a cache: the same URL twice is two requests at the portal.
TEST_F(HttpWireTest, EveryRequestReachesThePortal) {
  const std::string url =
      " http://" + Host() + "/search.php?f=1&c=1&city=" + Gbk("北京") + "&dpc=1";
  const Bytes first = HttpGet(url);
  const Bytes second = HttpGet(url);
  EXPECT_EQ(first, second);
  EXPECT_EQ(Requests().size(), 2u);
}

}  // namespace
}  // namespace qc
