#pragma once
// Brings a typed place name into the form the name index is keyed by: blanks trimmed,
// traditional characters written simplified, ASCII letters lower-cased, and pinyin run
// together ("Xi'an", "ping jiang" → "xian", "pingjiang"). It does not look anything up.

#include <optional>
#include <string>
#include <string_view>

namespace qc::portal::places {

// The longest key the index holds is far shorter; anything longer is no place name.
inline constexpr std::size_t kMaxQueryBytes = 256;

// nullopt for input that is not valid UTF-8, longer than kMaxQueryBytes or empty once the
// ASCII and full-width (U+3000) blanks around it are gone. Blanks inside Chinese text are
// kept (they may separate a province from a name); inside pinyin they are dropped, as are
// apostrophes and hyphens.
std::optional<std::string> NormalizedQuery(std::string_view utf8);

}  // namespace qc::portal::places
