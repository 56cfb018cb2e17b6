// Replacing a cache file whole, on each platform's file functions: no temporary file is left,
// whether the write succeeds or not, also in a folder with a Chinese name such as the default
// cache folder on Windows; a reader holding the file never makes the replacement fail.
#include "portal/store/durable_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "support/test_folder.h"

namespace qc::portal::store {
namespace {

std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::size_t Entries(const std::filesystem::path& folder) {
  return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

TEST(DurableFile, ReplacesAFileWholeAndLeavesNothingBeside) {
  const test::TemporaryFolder root("durable-file");
  const std::filesystem::path folder = root.path() / u8"晴窗缓存";
  std::filesystem::create_directories(folder);
  const std::filesystem::path path = folder / "yueyang_29.370_113.130.json";
  ASSERT_TRUE(WriteFileDurably(path, "a longer first version"));
  EXPECT_EQ(Read(path), "a longer first version");
  ASSERT_TRUE(WriteFileDurably(path, std::string("second\0with a zero", 17)));
  EXPECT_EQ(Read(path), std::string("second\0with a zero", 17));
  EXPECT_EQ(Entries(folder), 1u);
}

TEST(DurableFile, AFailedWriteLeavesTheFolderAsItWas) {
  const test::TemporaryFolder root("durable-file");
  const std::filesystem::path& folder = root.path();
  std::filesystem::create_directories(folder / "a folder");
  std::ofstream(folder / "a folder" / "inside") << "kept";
  struct Row {
    const char* rule;
    std::filesystem::path path;
  };
  const Row rows[] = {
      {"its folder is missing", folder / "missing" / "entry.json"},
      {"a folder is in the way", folder / "a folder"},
  };
  for (const Row& row : rows) {
    EXPECT_FALSE(WriteFileDurably(row.path, "bytes")) << row.rule;
    EXPECT_EQ(Entries(folder), 1u) << row.rule;
    EXPECT_EQ(Read(folder / "a folder" / "inside"), "kept") << row.rule;
  }
}

TEST(DurableFile, AReaderHoldingTheFileNeitherBlocksAReplacementNorSeesHalfOfIt) {
  const test::TemporaryFolder root("durable-file");
  const std::filesystem::path& folder = root.path();
  const std::filesystem::path path = folder / "beijing_39.900_116.400.json";
  ASSERT_TRUE(WriteFileDurably(path, "the old forecast"));
  {
    SharedReader reader(path);
    ASSERT_TRUE(reader.IsOpen());
    EXPECT_TRUE(WriteFileDurably(path, "the new forecast"));
    EXPECT_EQ(reader.ReadAll(1024), "the old forecast");
    EXPECT_EQ(ReadFileShared(path, 1024), "the new forecast");
  }
  EXPECT_FALSE(ReadFileShared(path, 10));  // longer than the limit
  EXPECT_FALSE(ReadFileShared(folder / "missing.json", 1024));
  EXPECT_EQ(Entries(folder), 1u);  // the old file went with its last reader
}

TEST(DurableFile, KnowsItsOwnLeftoversByName) {
  struct Row {
    const char* name;
    bool leftover;
  };
  const Row rows[] = {
      {"beijing_39.900_116.400.json.tmp-4242-0", true},
      {"pacing.txt.tmp-1-17", true},
      {"beijing_39.900_116.400.json.old-4242-3", true},
      {"beijing_39.900_116.400.json", false},
      {".tmp-1-2", false},
      {"notes.tmp-abc-1", false},
      {"x.tmp-12-", false},
  };
  for (const Row& row : rows)
    EXPECT_EQ(IsWriteLeftover(row.name), row.leftover) << row.name;
}

}  // namespace
}  // namespace qc::portal::store
