#include "primitives/files.h"

#include <signal.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "primitives/native_path.h"
#include "primitives/program_file.h"
#include "primitives/temporary_name.h"

namespace qc {
namespace {

namespace fs = std::filesystem;

// A zero byte would end the path early in every system call and name some other file.
bool IsUsablePath(const Text& path) {
  return !path.empty() && path.find('\0') == Text::npos;
}

bool HasWildcard(std::string_view name) {
  return name.find_first_of("*?") != std::string_view::npos;
}

// Splits a native name into characters: a well-formed UTF-8 sequence is one character, any
// other byte is one on its own, so "?" matches one Chinese character as the platform's
// search does, and names that are not UTF-8 still match byte by byte.
std::vector<std::string_view> Characters(std::string_view name) {
  std::vector<std::string_view> characters;
  size_t i = 0;
  while (i < name.size()) {
    unsigned char lead = static_cast<unsigned char>(name[i]);
    size_t length = 1;
    if (lead >= 0xC2 && lead <= 0xDF)
      length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
      length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
      length = 4;
    if (i + length > name.size())
      length = 1;
    for (size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(name[i + k]) & 0xC0) != 0x80) {
        length = 1;
        break;
      }
    }
    characters.push_back(name.substr(i, length));
    i += length;
  }
  return characters;
}

// "*" matches any run of characters, "?" exactly one; every other character, "[" and "\"
// included, is itself. fnmatch would read "[...]" as a set, and its recursion on each "*" takes
// time exponential in the stars of a hostile name; this single-backtrack walk is bounded by
// the product of the two lengths.
bool MatchesWildcard(std::string_view pattern, std::string_view name) {
  std::vector<std::string_view> p = Characters(pattern);
  std::vector<std::string_view> n = Characters(name);
  size_t pi = 0, ni = 0;
  std::optional<size_t> star;
  size_t starName = 0;
  while (ni < n.size()) {
    if (pi < p.size() && p[pi] == "*") {
      star = pi++;
      starName = ni;
    } else if (pi < p.size() && (p[pi] == "?" || p[pi] == n[ni])) {
      ++pi;
      ++ni;
    } else if (star) {
      pi = *star + 1;
      ni = ++starName;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == "*")
    ++pi;
  return pi == p.size();
}

bool AnyEntryMatches(const fs::path& folder, std::string_view pattern) {
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr)
    return false;
  bool found = false;
  // "." and ".." take part, as they do in the platform's search: "*" finds them in any folder.
  while (!found) {
    const dirent* entry = readdir(dir);
    if (entry == nullptr)
      break;
    found = MatchesWildcard(pattern, entry->d_name);
  }
  closedir(dir);
  return found;
}

bool WriteAll(int fd, const Bytes& bytes) {
  const std::uint8_t* data = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t written = ::write(fd, data, left);
    if (written < 0) {
      if (errno == EINTR)
        continue;
      return false;
    }
    data += written;
    left -= static_cast<size_t>(written);
  }
  return true;
}

// Opens a fresh temporary file beside the target (temporary_name.h). -1 with errno set when
// none can be made.
int CreateTemporary(const fs::path& folder, const std::string& targetName, fs::path& temporary) {
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = folder / TemporaryName(targetName, static_cast<std::uint32_t>(getpid()), counter++);
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST)
      return fd;
  }
  return -1;
}

// The file a path leads to once every link in its place has been followed, so that a write
// replaces that file and the links stay. None for a loop or a chain of more than 40 links.
std::optional<fs::path> LinkTarget(fs::path path) {
  for (int hops = 0; hops <= 40; ++hops) {
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
      return path;
    std::error_code error;
    const fs::path next = fs::read_symlink(path, error);
    if (error)
      return std::nullopt;
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  return std::nullopt;
}

// No write permission for anyone: the counterpart of the platform's read-only attribute, which
// binds every user, the administrator too.
bool IsMarkedReadOnly(const struct stat& info) {
  return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

bool IsUsableName(const std::string& name) {
  return !name.empty() && name != "." && name != "..";
}

// Truncates the file and writes the bytes into it. Not atomic: a crash part-way leaves the
// file cut, which is why this is only the way out when no temporary file can be made.
bool RewriteInPlace(const fs::path& target, std::initializer_list<Bytes> parts) {
  const int fd = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    return false;
  bool ok = true;
  for (const Bytes& part : parts) {
    if (ok && !part.empty())
      ok = WriteAll(fd, part);
  }
  return ::close(fd) == 0 && ok;
}

}  // namespace

void MakeCurrentDirectory(const Text& directory) {
  // The empty directory stands for the root, as "" + "\Configuration.ini" names a file there.
  fs::path native = directory.empty() ? fs::path("/") : NativePath(directory);
  std::error_code ignored;
  fs::current_path(native, ignored);
}

Text DirectoryOfProgramFile() {
  std::error_code error;
  // read_symlink grows its buffer until the whole target fits; no length limit applies.
  fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (error || !program.is_absolute()) {
    // Without /proc the program's own folder is unknown; the folder it was started in is the
    // nearest stand-in and keeps every path absolute.
    program = fs::current_path(error) / "program";
    if (error)
      return Text();
  }
  Text directory = TextPath(program.parent_path());
  // The root folder comes back as "\"; without its separator it is the empty text, which
  // still builds well-formed paths.
  if (directory == "\\")
    directory.clear();
  return directory;
}

bool FileExists(const Text& path) {
  if (!IsUsablePath(path))
    return false;
  fs::path native = NativePath(path);
  std::string name = native.filename().native();
  if (!HasWildcard(name)) {
    // lstat: the entry itself counts, as the platform's search finds a link whatever it
    // points to.
    struct stat info;
    return ::lstat(native.c_str(), &info) == 0;
  }
  return AnyEntryMatches(native.parent_path(), name);
}

bool CreateFolder(const Text& path) {
  if (!IsUsablePath(path))
    return false;
  // 0777 with the umask applied, the POSIX counterpart of default security.
  return ::mkdir(NativePath(path).c_str(), 0777) == 0;
}

void RemoveAbandonedWrites(const Text& folder,
                           const std::function<bool(const Text& name)>& isTarget) {
  if (!IsUsablePath(folder))
    return;
  std::error_code error;
  fs::directory_iterator it(NativePath(folder), error);
  for (; !error && it != fs::directory_iterator(); it.increment(error)) {
    const std::string name = it->path().filename().native();
    // Only a writer that no longer runs has abandoned its file, and only a file beside one the
    // caller writes is the program's own.
    const std::optional<std::uint32_t> writer = WriterOfTemporary(name);
    if (!writer || !isTarget(TextPath(fs::path(TargetOfTemporary(name)))))
      continue;
    const pid_t pid = static_cast<pid_t>(*writer);
    if (pid <= 0 || (::kill(pid, 0) == 0 || errno != ESRCH))
      continue;
    struct stat info;
    if (::lstat(it->path().c_str(), &info) == 0 && S_ISREG(info.st_mode))
      ::unlink(it->path().c_str());
  }
}

bool WriteFileBytes(const Text& path, std::initializer_list<Bytes> parts) {
  if (!IsUsablePath(path))
    return false;
  const fs::path named = NativePath(path);
  if (!IsUsableName(named.filename().native()))
    return false;
  // The user's link stays, and the file it leads to gets the bytes, wherever it lies.
  const std::optional<fs::path> followed = LinkTarget(named);
  if (!followed)
    return false;
  const fs::path target = *followed;
  const std::string name = target.filename().native();
  if (!IsUsableName(name))
    return false;
  const fs::path folder = target.parent_path();

  struct stat existing;
  const bool exists = ::lstat(target.c_str(), &existing) == 0;
  if (exists && S_ISDIR(existing.st_mode))
    return false;
  const bool existingFile = exists && S_ISREG(existing.st_mode);
  // Opening a file the user may not write fails on every platform; the rename below would
  // replace it regardless, so ask first.
  if (existingFile && (IsMarkedReadOnly(existing) || ::access(target.c_str(), W_OK) != 0))
    return false;

  fs::path temporary;
  int fd = CreateTemporary(folder.empty() ? fs::path(".") : folder, name, temporary);
  if (fd < 0) {
    // A folder the user may not write, holding a file the user may: the file is rewritten where
    // it is. A read-only or full file system gives other errors, and keeps the file as it is.
    if ((errno == EACCES || errno == EPERM) && existingFile)
      return RewriteInPlace(target, parts);
    return false;
  }
  bool ok = true;
  if (existingFile)
    ok = ::fchmod(fd, existing.st_mode & 07777) == 0;
  for (const Bytes& part : parts) {
    if (ok && !part.empty())
      ok = WriteAll(fd, part);
  }
  // The bytes reach the disk before the name does: some file systems commit a rename before
  // the data of the file renamed, and a power cut in between would leave an empty file.
  ok = ok && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  // rename replaces the target in one step: anyone reading it sees the old file or the new
  // one, never a part.
  ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
  if (!ok)
    ::unlink(temporary.c_str());
  return ok;
}

FileRead ReadWholeFile(const Text& path, std::size_t maxBytes, std::string& content) {
  content.clear();
  if (!IsUsablePath(path))
    return FileRead::kUnusable;
  // O_NONBLOCK: a FIFO in the file's place must not hang the program on open.
  int fd = ::open(NativePath(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    return errno == ENOENT || errno == ENOTDIR ? FileRead::kMissing : FileRead::kUnusable;
  FileRead result = FileRead::kRead;
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
      static_cast<unsigned long long>(info.st_size) > maxBytes) {
    result = FileRead::kUnusable;
  } else {
    // Read until the end, or one byte past the limit: a file that grows while it is read is
    // caught too.
    content.reserve(static_cast<size_t>(info.st_size) + 1);
    char chunk[65536];
    while (content.size() <= maxBytes) {
      ssize_t got = ::read(fd, chunk, sizeof chunk);
      if (got < 0 && errno == EINTR)
        continue;
      if (got < 0) {
        result = FileRead::kUnusable;
        break;
      }
      if (got == 0)
        break;
      content.append(chunk, static_cast<size_t>(got));
    }
    if (content.size() > maxBytes)
      result = FileRead::kUnusable;
  }
  ::close(fd);
  if (result != FileRead::kRead)
    content.clear();
  return result;
}

}  // namespace qc
