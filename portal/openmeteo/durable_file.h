#pragma once
// Replaces a file whole: the bytes go to a temporary file beside it, are flushed to the disk, and
// the temporary file is renamed over the old one, so a reader or a power cut sees the old file or
// the new one, never a part. One implementation per platform.

#include <filesystem>
#include <string_view>

namespace qc::portal::openmeteo {

// False when anything failed; the old file is then as it was and no temporary file is left.
bool WriteFileDurably(const std::filesystem::path& path, std::string_view bytes);

}  // namespace qc::portal::openmeteo
