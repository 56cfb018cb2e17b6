/*
 * Provides the POSIX durable write and shared read. The write goes through an exclusive temporary
 * file, an fsync and a rename. Reads use a plain descriptor, which on POSIX does not stand in the
 * way of a rename.
 */
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

#include "portal/store/durable_file.h"

namespace qc::portal::store {

bool WriteFileDurably(const std::filesystem::path& path, std::string_view bytes) {
  static std::atomic<unsigned> counter{0};
  // The process ID plus a per-process counter make temporary names unique, and O_EXCL refuses to
  // reuse a name that already exists.
  const std::string temporary = path.string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                                std::to_string(counter.fetch_add(1));
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0)
    return false;
  bool ok = true;
  for (std::size_t written = 0; ok && written < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR)
      continue;
    // A write that returns 0 counts as a failure, which keeps the loop from spinning.
    ok = n > 0;
    if (ok)
      written += static_cast<std::size_t>(n);
  }
  ok = ok && ::fsync(fd) == 0;
  // close runs even after a failed write, so the descriptor is released on every path.
  ok = ::close(fd) == 0 && ok;
  if (ok && ::rename(temporary.c_str(), path.c_str()) == 0)
    return true;
  ::unlink(temporary.c_str());
  return false;
}

SharedReader::SharedReader(const std::filesystem::path& path)
    : handle_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}

SharedReader::~SharedReader() {
  if (handle_ >= 0)
    ::close(static_cast<int>(handle_));
}

bool SharedReader::IsOpen() const {
  return handle_ >= 0;
}

std::optional<std::string> SharedReader::ReadAll(std::size_t limit) {
  if (handle_ < 0)
    return std::nullopt;
  std::string text;
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(static_cast<int>(handle_), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      return std::nullopt;
    if (n == 0)
      return text;
    // The limit is checked before appending, so the text never grows past it; a file of exactly
    // limit bytes is accepted.
    if (text.size() + static_cast<std::size_t>(n) > limit)
      return std::nullopt;
    text.append(buffer, static_cast<std::size_t>(n));
  }
}

std::optional<std::string> ReadFileShared(const std::filesystem::path& path, std::size_t limit) {
  SharedReader reader(path);
  return reader.ReadAll(limit);
}

}  // namespace qc::portal::store
