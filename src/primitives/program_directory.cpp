// ProgramDirectory and OverrideProgramDirectory of files.h, over the platform's program_file.h.
#include <optional>

#include "primitives/files.h"
#include "primitives/program_file.h"

namespace qc {
namespace {

// A function-local static shared by both functions; it stays empty until the first lookup or an
// override fills it.
std::optional<Text>& FixedProgramDirectory() {
  static std::optional<Text> directory;
  return directory;
}

}  // namespace

Text ProgramDirectory() {
  std::optional<Text>& directory = FixedProgramDirectory();
  // Only the first call looks the folder up and makes it current; an override made before then
  // skips the lookup entirely.
  if (!directory) {
    directory = DirectoryOfProgramFile();
    MakeCurrentDirectory(*directory);
  }
  return *directory;
}

void OverrideProgramDirectory(const Text& directory) {
  FixedProgramDirectory() = directory;
  MakeCurrentDirectory(directory);
}

}  // namespace qc
