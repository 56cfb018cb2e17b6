// The Windows file functions: wide (W) functions on the paths of native_path_win32.cpp, so that
// names mean the same whatever the system's ANSI code page is.
#include "primitives/files.h"

#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "primitives/native_path.h"
#include "primitives/program_file.h"
#include "primitives/temporary_name.h"

namespace qc {
namespace {

namespace fs = std::filesystem;

// One Win32 handle, closed when the owner goes.
class FileHandle {
 public:
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  ~FileHandle() { Close(); }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE Get() const { return handle_; }
  bool Close() {
    const bool closed = !Valid() || CloseHandle(handle_) != 0;
    handle_ = INVALID_HANDLE_VALUE;
    return closed;
  }

 private:
  HANDLE handle_;
};

// One search handle of FindFirstFileW.
class FindHandle {
 public:
  FindHandle(const std::wstring& pattern, WIN32_FIND_DATAW& data)
      : handle_(FindFirstFileW(pattern.c_str(), &data)) {}
  ~FindHandle() {
    if (Valid())
      FindClose(handle_);
  }
  FindHandle(const FindHandle&) = delete;
  FindHandle& operator=(const FindHandle&) = delete;
  bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE Get() const { return handle_; }

 private:
  HANDLE handle_;
};

// A zero byte would end the path early in every system call and name some other file.
bool IsUsablePath(const Text& path) {
  return !path.empty() && path.find('\0') == Text::npos;
}

bool WriteAll(HANDLE file, const Bytes& bytes) {
  const std::uint8_t* data = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    const DWORD chunk = left > (1u << 30) ? (1u << 30) : static_cast<DWORD>(left);
    DWORD written = 0;
    if (!WriteFile(file, data, chunk, &written, nullptr) || written == 0)
      return false;
    data += written;
    left -= written;
  }
  return true;
}

// Creates a fresh temporary file beside the target (temporary_name.h), open for writing and
// shared with nobody.
HANDLE CreateTemporary(const fs::path& folder, const fs::path& targetName, fs::path& temporary) {
  static unsigned counter = 0;
  // The name is built in GBK, like every other path, and converted back.
  const Text name = TextPath(targetName);
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = folder / NativePath(TemporaryName(name, GetCurrentProcessId(), counter++));
    HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS)
      return file;
  }
  return INVALID_HANDLE_VALUE;
}

bool ProcessHasEnded(DWORD id) {
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
  if (process == nullptr)
    return GetLastError() == ERROR_INVALID_PARAMETER;  // no process of that id
  DWORD code = 0;
  const bool ended = GetExitCodeProcess(process, &code) && code != STILL_ACTIVE;
  CloseHandle(process);
  return ended;
}

// The file a write goes to: the one the path leads to once every link in its place has been
// followed, so that the link stays and its target is replaced in its own folder. The path
// itself when nothing of that name exists yet; none when something is there that leads
// nowhere the system can open (a loop of links, say). Where the system cannot name the file it
// opened, the path is written as it stands.
std::optional<fs::path> WrittenFile(const fs::path& named) {
  // No access asked for: the open only resolves the name, so another program's sharing mode
  // cannot refuse it; whether the file may be replaced is decided below.
  FileHandle file(CreateFileW(named.c_str(), 0,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!file.Valid()) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
      return named;
    return std::nullopt;
  }
  std::wstring resolved(MAX_PATH, L'\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    const DWORD length =
        GetFinalPathNameByHandleW(file.Get(), resolved.data(), static_cast<DWORD>(resolved.size()),
                                  FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0)
      return named;
    if (length < resolved.size()) {
      resolved.resize(length);
      return fs::path(resolved);
    }
    resolved.assign(length + 1, L'\0');  // the length asked for, with room to spare
  }
  return std::nullopt;
}

// Truncates the file and writes the bytes into it. Not atomic: a crash part-way leaves the
// file cut, which is why this is only the way out when no temporary file can be made.
bool RewriteInPlace(const fs::path& target, std::initializer_list<Bytes> parts) {
  FileHandle file(CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid())
    return false;
  bool ok = true;
  for (const Bytes& part : parts) {
    if (ok && !part.empty())
      ok = WriteAll(file.Get(), part);
  }
  return file.Close() && ok;
}

}  // namespace

void MakeCurrentDirectory(const Text& directory) {
  // "C:" alone is the current folder of drive C, wherever that is; the root is meant.
  const Text folder = !directory.empty() && directory.back() == ':' ? directory + "\\" : directory;
  SetCurrentDirectoryW(NativePath(folder).c_str());
}

Text DirectoryOfProgramFile() {
  // The buffer grows until the whole path fits: paths may be longer than MAX_PATH.
  std::vector<wchar_t> buffer(MAX_PATH);
  while (true) {
    const DWORD length =
        GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0)
      return Text();
    if (length < buffer.size()) {
      const std::wstring program(buffer.data(), length);
      const size_t separator = program.rfind(L'\\');
      return separator == std::wstring::npos ? Text()
                                             : TextPath(fs::path(program.substr(0, separator)));
    }
    if (buffer.size() >= 32768 * 2)
      return Text();  // longer than any path the system makes
    buffer.resize(buffer.size() * 2);
  }
}

bool FileExists(const Text& path) {
  if (!IsUsablePath(path))
    return false;
  // The platform's own search: "*" and "?" match as they do everywhere on Windows, and names
  // compare without regard to case.
  WIN32_FIND_DATAW data;
  return FindHandle(NativePath(path).wstring(), data).Valid();
}

bool CreateFolder(const Text& path) {
  if (!IsUsablePath(path))
    return false;
  return CreateDirectoryW(NativePath(path).c_str(), nullptr) != 0;
}

void RemoveAbandonedWrites(const Text& folder,
                           const std::function<bool(const Text& name)>& isTarget) {
  if (!IsUsablePath(folder))
    return;
  const fs::path native = NativePath(folder);
  WIN32_FIND_DATAW entry;
  FindHandle search((native / L".*.tmp-*").wstring(), entry);
  if (!search.Valid())
    return;
  do {
    // Only plain files: a folder or a link of that name is not one of ours.
    if (entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
      continue;
    // The search also matches short 8.3 names; the long name decides. Only a writer that no
    // longer runs has abandoned its file, and only a file beside one the caller writes is the
    // program's own.
    const Text name = TextPath(fs::path(entry.cFileName));
    const std::optional<std::uint32_t> writer = WriterOfTemporary(name);
    if (!writer || !isTarget(Text(TargetOfTemporary(name))))
      continue;
    if (*writer != GetCurrentProcessId() && ProcessHasEnded(*writer))
      DeleteFileW((native / entry.cFileName).c_str());
  } while (FindNextFileW(search.Get(), &entry));
}

bool WriteFileBytes(const Text& path, std::initializer_list<Bytes> parts) {
  if (!IsUsablePath(path))
    return false;
  const fs::path named = NativePath(path);
  if (named.filename().empty() || named.filename() == L"." || named.filename() == L"..")
    return false;
  // The user's link stays, and the file it leads to gets the bytes, wherever it lies.
  const std::optional<fs::path> followed = WrittenFile(named);
  if (!followed)
    return false;
  const fs::path target = *followed;
  const fs::path name = target.filename();
  if (name.empty() || name == L"." || name == L"..")
    return false;
  const fs::path folder = target.parent_path();

  const DWORD existing = GetFileAttributesW(target.c_str());
  const bool exists = existing != INVALID_FILE_ATTRIBUTES;
  // A folder is never replaced; a read-only file is one the user may not write.
  if (exists && (existing & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)))
    return false;

  fs::path temporary;
  FileHandle file(CreateTemporary(folder, name, temporary));
  if (!file.Valid()) {
    // A folder the user may not write, holding a file the user may: the file is rewritten where
    // it is, as the profile functions do. A full or write-protected disk gives other errors and
    // keeps the file as it is.
    if (GetLastError() == ERROR_ACCESS_DENIED && exists)
      return RewriteInPlace(target, parts);
    return false;
  }
  bool ok = true;
  for (const Bytes& part : parts) {
    if (ok && !part.empty())
      ok = WriteAll(file.Get(), part);
  }
  // The bytes reach the disk before the name does: a power cut after the rename must not leave
  // a file whose data was never written.
  ok = ok && FlushFileBuffers(file.Get()) != 0;
  ok = file.Close() && ok;
  // The new file keeps what the old one was marked with.
  const DWORD kept = existing & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                 FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
  if (ok && exists && kept != 0)
    SetFileAttributesW(temporary.c_str(), kept);
  // One rename replaces the target: anyone reading it sees the old file or the new one, never a
  // part.
  ok = ok && MoveFileExW(temporary.c_str(), target.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  if (!ok)
    DeleteFileW(temporary.c_str());
  return ok;
}

FileRead ReadWholeFile(const Text& path, std::size_t maxBytes, std::string& content) {
  content.clear();
  if (!IsUsablePath(path))
    return FileRead::kUnusable;
  // Without FILE_FLAG_BACKUP_SEMANTICS a folder does not open; other writers and renames may
  // go on while the file is read.
  FileHandle file(CreateFileW(NativePath(path).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? FileRead::kMissing
                                                                          : FileRead::kUnusable;
  }
  LARGE_INTEGER size;
  if (GetFileType(file.Get()) != FILE_TYPE_DISK || !GetFileSizeEx(file.Get(), &size) ||
      static_cast<unsigned long long>(size.QuadPart) > maxBytes)
    return FileRead::kUnusable;
  // Read until the end, or one byte past the limit: a file that grows while it is read is
  // caught too.
  content.reserve(static_cast<size_t>(size.QuadPart) + 1);
  char chunk[65536];
  while (content.size() <= maxBytes) {
    DWORD got = 0;
    if (!ReadFile(file.Get(), chunk, sizeof chunk, &got, nullptr)) {
      content.clear();
      return FileRead::kUnusable;
    }
    if (got == 0)
      break;
    content.append(chunk, got);
  }
  if (content.size() > maxBytes) {
    content.clear();
    return FileRead::kUnusable;
  }
  return FileRead::kRead;
}

}  // namespace qc
