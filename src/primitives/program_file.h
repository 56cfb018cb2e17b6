#pragma once
// The platform's half of the program directory (files.h): where the program file lies, and
// making a folder the current one. One implementation per platform, in files_posix.cpp and
// files_win32.cpp.

#include "primitives/text.h"

namespace qc {

// The folder of the running program file, in the "\" form without a trailing separator; the
// empty text where it cannot be found.
Text DirectoryOfProgramFile();
// Makes the folder the current directory of the process; failures are ignored.
void MakeCurrentDirectory(const Text& directory);

}  // namespace qc
