#include "followed/config_file.h"

#include <algorithm>

#include "primitives/files.h"
#include "primitives/profile.h"
#include "program/globals.h"

namespace qc {

Text ConfigPath() {
  return ConcatText({RunDirectory, "\\Configuration.ini"});
}
Text IconFolderPath() {
  return ConcatText({RunDirectory, "\\TP"});
}
Text ConfigLockPath() {
  return ConcatText({RunDirectory, "\\Configuration.ini.lock"});
}

const Text& DefaultConfiguration() {
  static const Text content =
      "[\xB9\xD8\xD7\xA2\xCA\xFD]\r\nA=1\r\n[\xD7\xEE\xBD\xFC\xB9\xD8\xD7\xA2]\r\n1="
      "\xD4\xC0\xD1\xF4";
  return content;
}

void CreateMissingFiles() {
  if (!FileExists(ConfigPath()))
    WriteFileBytes(ConfigPath(), TextToBytes(DefaultConfiguration()));
  if (!FileExists(IconFolderPath()))
    CreateFolder(IconFolderPath());
}

void RemoveAbandonedWritesOfEarlierRuns() {
  // The program's folder is the user's too: only Configuration.ini's are the program's there.
  RemoveAbandonedWrites(RunDirectory, [](const Text& name) { return name == "Configuration.ini"; });
  // Every icon file's name ends with its file suffix: "PNG", ".PNG" or "_1.PNG".
  RemoveAbandonedWrites(IconFolderPath(), [](const Text& name) {
    return name.size() >= 3 && name.compare(name.size() - 3, 3, "PNG") == 0;
  });
}

int RecentCount() {
  const int count = TextToInt(ReadProfileText(ConfigPath(), kCountSection, kCountKey));
  return std::clamp(count, 0, kMaxRecentCities);
}

}  // namespace qc
