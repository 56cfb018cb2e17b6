#pragma once
// The names of the temporary files that whole-file writes make beside their target:
// ".NAME.tmp-PID-N". The leading dot hides them and keeps them from ever looking like an icon or
// the configuration file; the writer's process id and a counter keep two writers apart, and let
// a later run tell a file abandoned by a killed writer from one that a live writer still holds.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qc {

// The temporary name for a target file name (in the platform's native narrow or wide form, as
// UTF-8 or GBK bytes; only ASCII is added). A long target name is cut so that the whole stays
// within the 255-unit limit of file names.
std::string TemporaryName(std::string_view targetName, std::uint32_t processId, unsigned counter);
// The process id in a name made by TemporaryName; nothing for every other name.
std::optional<std::uint32_t> WriterOfTemporary(std::string_view name);

}  // namespace qc
