#pragma once
// The program's directory and the few file operations the program makes: existence, one-level
// folder creation, whole-file writes and the small whole-file reads of the profile functions.
// Paths are GBK texts with "\" separators; they are turned into native paths by native_path.h.
// Failures are results, never exceptions. One implementation per platform: files_posix.cpp,
// files_win32.cpp; the program directory is kept in program_directory.cpp.

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>

#include "primitives/text.h"

namespace qc {

// The directory that holds the program file, without a trailing separator, in the "\" form.
// Fixed on the first call, which also makes it the current directory of the process.
Text ProgramDirectory();
// Tests can run the program's code in a directory of their own.
void OverrideProgramDirectory(const Text& directory);

// True when a file or folder of that name exists; "*" (any run) and "?" (one character) in the
// last component match as wildcards against the folder's entries, "." and ".." included.
// Names compare as the platform's file system compares them: by their bytes on Linux, so letter
// case counts there, and without regard to case on Windows, where TP\duoyun.PNG and
// TP\DUOYUN.png are one file. False for the empty path and for a path holding a zero byte,
// everywhere in this file.
bool FileExists(const Text& path);
// Creates the last folder of the path only; false when it exists or cannot be made.
bool CreateFolder(const Text& path);
// Writes the whole file: the bytes are written beside it and renamed over it, so the file is
// always either the old or the new one, whole, and keeps its permission bits (its attributes on
// Windows). Where no file can be made beside it (a folder the user may not write) an existing
// file the user may write is rewritten in place instead, as the platform's profile functions
// do. A link in the file's place is followed, and the file it leads to is written, so the link
// stays. False when anything failed, when the path names a folder, a file marked read-only (for
// every user, as the platform's file functions refuse it) or one the user may not write, when
// another program holds it open without sharing, or when it leads into a missing folder;
// nothing is left behind then.
bool WriteFileBytes(const Text& path, std::initializer_list<Bytes> parts);
// Removes the temporary files that writers killed mid-write left in the folder beside the
// files isTarget accepts by name: the hidden files WriteFileBytes makes of processes that no
// longer run. A long name is known by its end only. Nothing else is touched.
void RemoveAbandonedWrites(const Text& folder,
                           const std::function<bool(const Text& name)>& isTarget);

enum class FileRead { kRead, kMissing, kUnusable };
// Reads a whole regular file of at most maxBytes into content. kMissing when nothing of that
// name exists, or its folder does not; kUnusable for a folder, a device or pipe, a bigger file
// (also one that grows past the limit while it is read) or a failed read. The content is empty
// unless the file was read. Never waits for a writer: a pipe in the file's place is refused.
FileRead ReadWholeFile(const Text& path, std::size_t maxBytes, std::string& content);

inline bool WriteFileBytes(const Text& path, const Bytes& bytes) {
  return WriteFileBytes(path, {bytes});
}

}  // namespace qc
