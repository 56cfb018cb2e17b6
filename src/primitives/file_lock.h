#pragma once
// An advisory lock on a lock file, held by one object from its construction to its
// destruction, so that copies of the program running side by side take turns at a
// read-modify-write of a file they share. Only processes that ask for the same lock wait for
// each other; the lock keeps nobody from reading or writing anything. The lock file is made
// when missing and left in place afterwards. One implementation per platform
// (file_lock_posix.cpp with flock, file_lock_win32.cpp with LockFileEx).

#include <chrono>
#include <cstdint>

#include "primitives/text.h"

namespace qc {

class FileLock {
 public:
  // Waits at most `wait` for the lock. Without it (the lock file cannot be made or opened, or
  // another process keeps the lock longer) the object holds nothing and the caller goes on
  // unguarded, as it would without a second copy of the program.
  FileLock(const Text& lockPath, std::chrono::milliseconds wait);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  bool Held() const { return handle_ != kNoHandle; }

 private:
  static constexpr std::intptr_t kNoHandle = -1;
  std::intptr_t handle_ = kNoHandle;  // the open lock file while the lock is held
};

}  // namespace qc
