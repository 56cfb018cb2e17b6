// Replacing a cache file whole, on each platform's file functions: no temporary file is left,
// whether the write succeeds or not, also in a folder with a Chinese name such as the default
// cache folder on Windows.
#include "portal/openmeteo/durable_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "support/test_folder.h"

namespace qc::portal::openmeteo {
namespace {

std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::size_t Entries(const std::filesystem::path& folder) {
  return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

TEST(DurableFile, ReplacesAFileWholeAndLeavesNothingBeside) {
  const std::filesystem::path folder = test::FreshFolder("durable-file") / u8"晴窗缓存";
  std::filesystem::create_directories(folder);
  const std::filesystem::path path = folder / "yueyang_29.370_113.130.json";
  ASSERT_TRUE(WriteFileDurably(path, "a longer first version"));
  EXPECT_EQ(Read(path), "a longer first version");
  ASSERT_TRUE(WriteFileDurably(path, std::string("second\0with a zero", 17)));
  EXPECT_EQ(Read(path), std::string("second\0with a zero", 17));
  EXPECT_EQ(Entries(folder), 1u);
}

TEST(DurableFile, AFailedWriteLeavesTheFolderAsItWas) {
  const std::filesystem::path folder = test::FreshFolder("durable-file");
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

}  // namespace
}  // namespace qc::portal::openmeteo
