#include "primitives/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "primitives/native_path.h"

namespace qc {

FileLock::FileLock(const Text& lockPath, std::chrono::milliseconds wait) {
  if (lockPath.empty() || lockPath.find('\0') != Text::npos)
    return;
  const std::filesystem::path native = NativePath(lockPath);
  // A lock file someone made read-only can still be locked; O_NONBLOCK keeps a FIFO in its
  // place from hanging the open.
  int fd = ::open(native.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0)
    fd = ::open(native.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    return;
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      handle_ = fd;
      return;
    }
    if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= deadline)
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ::close(fd);
}

FileLock::~FileLock() {
  if (handle_ != kNoHandle) {
    // Closing the file releases the lock.
    ::close(static_cast<int>(handle_));
  }
}

}  // namespace qc
