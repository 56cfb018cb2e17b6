// The lock on Windows: LockFileEx on the lock file's first byte. Copies of the program open the
// file sharing everything, so that the lock, not the open, is what they wait for.
#include "primitives/file_lock.h"

#include <windows.h>

#include <thread>

#include "primitives/native_path.h"

namespace qc {
namespace {

// Tries the lock once, without waiting; the polling below gives the bounded wait that
// LockFileEx itself does not have.
bool TryLock(HANDLE file) {
  OVERLAPPED at{};
  return LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at) != 0;
}

}  // namespace

FileLock::FileLock(const Text& lockPath, std::chrono::milliseconds wait) {
  if (lockPath.empty() || lockPath.find('\0') != Text::npos)
    return;
  const std::filesystem::path native = NativePath(lockPath);
  constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  HANDLE file = CreateFileW(native.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  // A lock file someone marked read-only can still be locked.
  if (file == INVALID_HANDLE_VALUE)
    file = CreateFileW(native.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return;
  // Only a file on a disk takes a lock: a device or pipe in its place is no lock file.
  if (GetFileType(file) == FILE_TYPE_DISK) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
      if (TryLock(file)) {
        handle_ = reinterpret_cast<std::intptr_t>(file);
        return;
      }
      if (GetLastError() != ERROR_LOCK_VIOLATION || std::chrono::steady_clock::now() >= deadline)
        break;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  CloseHandle(file);
}

FileLock::~FileLock() {
  if (handle_ != kNoHandle) {
    // Closing the file releases the lock.
    CloseHandle(reinterpret_cast<HANDLE>(handle_));
  }
}

}  // namespace qc
