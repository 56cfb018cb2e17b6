/*
 * Table tests for three URL helpers. SplitHttpUrl breaks an http or https URL into secure flag,
 * host, port and request target. RedirectTarget resolves a Location header against the URL that
 * answered. CodePageIndependentTarget percent-escapes the bytes of a target that would not read
 * the same under every code page. Failures name the row's URL or rule.
 */
#include "query/request_target.h"

#include <gtest/gtest.h>

#include <optional>

#include "support/gbk_literal.h"

namespace qc {
namespace {

using test::Gbk;

TEST(RequestTargetTest, SplitsHttpUrls) {
  struct Row {
    const char* url;
    bool secure;
    const char* host;
    unsigned port;
    const char* target;
  };
  // The scheme is matched case-insensitively and the host keeps its case. An absent or empty port
  // falls back to 80 or 443. A missing path becomes "/", even in front of a query, and brackets
  // around an IPv6 host are dropped.
  const Row rows[] = {
      {"http://127.0.0.1:8765/search.php?f=1", false, "127.0.0.1", 8765, "/search.php?f=1"},
      {"HTTP://Portal.Example", false, "Portal.Example", 80, "/"},
      {"https://h/x", true, "h", 443, "/x"},
      {"http://h?q=1", false, "h", 80, "/?q=1"},
      {"http://[::1]:81/a", false, "::1", 81, "/a"},
      {"http://h:/a", false, "h", 80, "/a"},
      {"http://h:65535", false, "h", 65535, "/"},
  };
  for (const Row& row : rows) {
    const std::optional<UrlParts> parts = SplitHttpUrl(row.url);
    ASSERT_TRUE(parts) << row.url;
    EXPECT_EQ(parts->secure, row.secure) << row.url;
    EXPECT_EQ(parts->host, row.host) << row.url;
    EXPECT_EQ(parts->port, row.port) << row.url;
    EXPECT_EQ(parts->target, row.target) << row.url;
  }
  // Refused: other schemes, no scheme, an empty host, user info, port 0 or above 65535, a
  // non-numeric port and unbalanced or misplaced brackets.
  for (const char* refused : {"ftp://h/", "h/search.php", "http://", "http:///a", "http://:80/",
                              "http://user:pw@h/", "http://h:0/", "http://h:65536/", "http://h:x/",
                              "http://[::1/", "http://[::1]x/", "http://a]b/"})
    EXPECT_FALSE(SplitHttpUrl(refused)) << refused;
}

TEST(RequestTargetTest, ResolvesRedirectLocations) {
  struct Row {
    const char* from;
    const char* location;
    std::optional<Text> to;
  };
  // Absolute locations are kept as written, scheme case included. Scheme-relative ones take the
  // source's scheme, and absolute paths keep its host and port. A relative path replaces the last
  // path segment, ignoring a slash inside the query ("q=/c" still resolves under /a/). A non-http
  // location or source gives no target.
  const Row rows[] = {
      {"http://h:1/a/b?q", "http://x/y", "http://x/y"},
      {"http://h:1/a/b?q", "HTTPS://x", "HTTPS://x"},
      {"http://h:1/a/b?q", "//x/y", "http://x/y"},
      {"https://h/a", "//x", "https://x"},
      {"http://h:1/a/b?q", "/z?w", "http://h:1/z?w"},
      {"http://h:1/a/b?q=/c", "c?d", "http://h:1/a/c?d"},
      {"http://h", "c", "http://h/c"},
      {"http://h:1/a/b", "ftp://x/y", std::nullopt},
      {"http://h:1/a/b", "file:///etc/passwd", std::nullopt},
      {"ftp://h/a", "/b", std::nullopt},
  };
  for (const Row& row : rows)
    EXPECT_EQ(RedirectTarget(row.from, row.location), row.to) << row.from << " " << row.location;
}

TEST(RequestTargetTest, KeepsOnlyBytesThatEveryCodePageCarries) {
  // Stands for the Windows tables, which leave a few codes unassigned.
  const GbkPairCheck exceptA2AB = [](unsigned char lead, unsigned char trail) {
    return !(lead == 0xA2 && trail == 0xAB);
  };
  struct Row {
    const char* rule;
    Text target;
    Text sent;
  };
  // A double-byte character is kept only when the check accepts its pair and its trail is not
  // 0x5C. A lead byte with no valid trail is escaped on its own, so it cannot absorb the byte
  // after it. Spaces, control bytes and DEL are escaped as in ASCII.
  const Row rows[] = {
      {"ASCII stays", "/search.php?f=1&c=1&city=a%41~&dpc=1",
       "/search.php?f=1&c=1&city=a%41~&dpc=1"},
      {"GBK characters stay", "/?city=" + Gbk("岳阳"), "/?city=" + Gbk("岳阳")},
      {"trail bytes below 0x80 stay", "/\x81\x40\x81\x7E\xFE\x5B", "/\x81\x40\x81\x7E\xFE\x5B"},
      {"a trail byte 0x5C takes its lead along", "/" + Gbk("乗") + "x", "/%81%5Cx"},
      {"a lone backslash", "/a\\b", "/a%5Cb"},
      {"a lone lead byte would swallow the &", "/?city=\x81&dpc=1", "/?city=%81&dpc=1"},
      {"a lead byte at the end", "/?city=\xB0", "/?city=%B0"},
      {"a lead byte before a byte that is no trail", "/\x81\x7F\x81\x30", "/%81%7F%810"},
      {"bytes that start no character", "/\x80\xFF", "/%80%FF"},
      {"an unassigned character", "/\xA2\xAB\xA2\xAC", "/%A2%AB\xA2\xAC"},
      {"space, control and DEL", "/a b\x01\x7F", "/a%20b%01%7F"},
  };
  for (const Row& row : rows)
    EXPECT_EQ(CodePageIndependentTarget(row.target, exceptA2AB), row.sent) << row.rule;
  // With a check that accepts no pair, each byte of the GBK city name is escaped on its own, and
  // so are the lone lead byte and the backslash.
  EXPECT_EQ(CodePageIndependentTarget("/?city=" + Gbk("岳阳") + "&x=\x81\\",
                                      [](unsigned char, unsigned char) { return false; }),
            "/?city=%D4%C0%D1%F4&x=%81%5C");
}

}  // namespace
}  // namespace qc
