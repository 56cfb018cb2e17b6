// Replacing a file whole on Windows: a temporary file beside it, flushed, then moved over the old
// one with write-through, so the rename itself is on the disk before this returns. Readers open
// with delete sharing: without it a reader holding the file makes the move fail, and with it the
// held file can at least be moved aside.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <string>

#include "portal/store/durable_file.h"

namespace qc::portal::store {
namespace {

class FileHandle {
 public:
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  ~FileHandle() { Close(); }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  bool Close() {
    if (!valid())
      return true;
    const bool closed = CloseHandle(handle_) != 0;
    handle_ = INVALID_HANDLE_VALUE;
    return closed;
  }

 private:
  HANDLE handle_;
};

HANDLE HandleOf(std::intptr_t handle) {
  return reinterpret_cast<HANDLE>(handle);
}

// A name whose file a reader holds open (with delete sharing) cannot be replaced, but the file
// can be moved away: it goes to "NAME.old-PID-N", the new file takes the name, and the old one
// is deleted, which Windows completes when the reader closes it. False, with the old file back
// under its name, when a step fails.
bool ReplaceHeldFile(const std::wstring& temporary, const std::wstring& path) {
  // Only a file is moved aside: anything else in the way stays, and the write fails.
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return false;
  static std::atomic<unsigned> counter{0};
  const std::wstring aside = path + L".old-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                             std::to_wstring(counter.fetch_add(1));
  if (MoveFileExW(path.c_str(), aside.c_str(), MOVEFILE_WRITE_THROUGH) == 0)
    return false;
  if (MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH) == 0) {
    MoveFileExW(aside.c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH);
    return false;
  }
  DeleteFileW(aside.c_str());
  return true;
}

}  // namespace

bool WriteFileDurably(const std::filesystem::path& path, std::string_view bytes) {
  static std::atomic<unsigned> counter{0};
  const std::wstring temporary = path.wstring() + L".tmp-" +
                                 std::to_wstring(GetCurrentProcessId()) + L"-" +
                                 std::to_wstring(counter.fetch_add(1));
  FileHandle file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid())
    return false;
  bool ok = true;
  for (std::size_t written = 0; ok && written < bytes.size();) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - written, 1 << 20));
    DWORD wrote = 0;
    ok = WriteFile(file.get(), bytes.data() + written, chunk, &wrote, nullptr) != 0 && wrote > 0;
    written += wrote;
  }
  ok = ok && FlushFileBuffers(file.get()) != 0;
  ok = file.Close() && ok;
  if (ok && (MoveFileExW(temporary.c_str(), path.wstring().c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0 ||
             ReplaceHeldFile(temporary, path.wstring())))
    return true;
  DeleteFileW(temporary.c_str());
  return false;
}

SharedReader::SharedReader(const std::filesystem::path& path)
    : handle_(reinterpret_cast<std::intptr_t>(
          CreateFileW(path.wstring().c_str(), GENERIC_READ,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr))) {}

SharedReader::~SharedReader() {
  if (IsOpen())
    CloseHandle(HandleOf(handle_));
}

bool SharedReader::IsOpen() const {
  return HandleOf(handle_) != INVALID_HANDLE_VALUE;
}

std::optional<std::string> SharedReader::ReadAll(std::size_t limit) {
  if (!IsOpen())
    return std::nullopt;
  std::string text;
  char buffer[64 * 1024];
  for (;;) {
    DWORD read = 0;
    if (!ReadFile(HandleOf(handle_), buffer, sizeof buffer, &read, nullptr))
      return std::nullopt;
    if (read == 0)
      return text;
    if (text.size() + read > limit)
      return std::nullopt;
    text.append(buffer, read);
  }
}

std::optional<std::string> ReadFileShared(const std::filesystem::path& path, std::size_t limit) {
  SharedReader reader(path);
  return reader.ReadAll(limit);
}

}  // namespace qc::portal::store
