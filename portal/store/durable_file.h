#pragma once
// Files the store keeps: replaced whole through a temporary file beside them (a reader or a power
// cut sees the old file or the new one, never a part), and read while such a replacement may
// happen. One implementation per platform.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qc::portal::store {

// Writes the bytes to "NAME.tmp-PID-N" beside the file, flushes them to the disk and renames the
// temporary file over the old one. False when anything failed; the old file is then as it was and
// no temporary file is left (a crash may leave one: see IsWriteLeftover).
bool WriteFileDurably(const std::filesystem::path& path, std::string_view bytes);

// The whole file, or nullopt when it is missing, unreadable or longer than `limit`. The file is
// opened so that a concurrent WriteFileDurably can still rename over it.
std::optional<std::string> ReadFileShared(const std::filesystem::path& path, std::size_t limit);

// A file open for reading that never stands in the way of a rename or a removal of its name (on
// Windows: opened with delete sharing); it keeps reading what it opened.
class SharedReader {
 public:
  explicit SharedReader(const std::filesystem::path& path);
  ~SharedReader();
  SharedReader(const SharedReader&) = delete;
  SharedReader& operator=(const SharedReader&) = delete;

  bool IsOpen() const;
  // The rest of the file, or nullopt on an error or when it is longer than `limit`.
  std::optional<std::string> ReadAll(std::size_t limit);

 private:
  std::intptr_t handle_;
};

// Whether a file name is one WriteFileDurably left behind when its process died: its temporary
// file, or (on Windows) an old file it moved aside because a reader held it.
bool IsWriteLeftover(std::string_view fileName);

}  // namespace qc::portal::store
