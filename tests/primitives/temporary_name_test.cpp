/*
 * Checks that TemporaryName builds a hidden ".<name>.tmp-<a>-<b>" name and that WriterOfTemporary
 * recovers the first number from such a name.
 */
#include "primitives/temporary_name.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace qc {
namespace {

TEST(TemporaryNameTest, NamesTellTheirWriter) {
  EXPECT_EQ(TemporaryName("Configuration.ini", 42, 7), ".Configuration.ini.tmp-42-7");
  // A 300-byte base name and the largest 32-bit numbers still give a name of at most 255 bytes,
  // and the first number stays recoverable.
  const std::string longName = TemporaryName(std::string(300, 'x'), 4294967295u, 4294967295u);
  EXPECT_LE(longName.size(), 255u);
  EXPECT_EQ(WriterOfTemporary(longName), 4294967295u);

  struct Row {
    const char* name;
    std::optional<std::uint32_t> writer;
  };
  // Rejected forms include names without the leading dot, zero, leading zeros, values above
  // 4294967295 and trailing junk.
  const Row rows[] = {
      {".qing.PNG.tmp-12-0", 12},   {".a.tmp-1.tmp-34-5", 34},  // the last mark counts
      {"qing.PNG.tmp-12-0", {}},                                // not hidden: not one of ours
      {".notes.tmp-x-1", {}},       {".a.tmp-12-", {}},          {".a.tmp--1", {}},
      {".a.tmp-0-1", {}},           {".a.tmp-4294967296-1", {}},  // more than any process id
      {".a.tmp-04294967295-1", {}}, {".a.tmp-12-3x", {}},        {"Configuration.ini", {}},
  };
  for (const Row& row : rows)
    EXPECT_EQ(WriterOfTemporary(row.name), row.writer) << row.name;
}

}  // namespace
}  // namespace qc
