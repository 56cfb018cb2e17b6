#pragma once
// The values of a profile (INI) file, with the semantics of the Windows profile functions
// that the recent list relies on: sections and keys matched without regard to ASCII case,
// values read back as written, a key replaced in place or appended to its section, a missing
// section or file created, every other line kept byte for byte. Values are read through a
// buffer of 10240 bytes, so at most 10239 bytes come back, never half of a character.
//
// Reads trim blanks around names and values and drop one pair of enclosing double or single
// quotes; a value these rules would change is written inside double quotes, so that it reads
// back as written. As to the platform, a line ";x=1" is the key ";x", not a comment. A write
// that would break the file's lines or could not be read back is refused with false: a line
// break in any of the texts, "]" in the section, "=" in the key, a key beginning with "[" or
// ";", a name that is empty or begins with a control byte, a value longer than 10239 bytes. A
// file above 16 MiB, one that is no regular file, or one in UTF-16 (it begins with the
// byte-order mark FF FE or FE FF) reads as missing and is never rewritten. A UTF-8 byte-order
// mark at the start is no part of the first line, and stays at the start when the file is
// rewritten.
//
// Held against the Windows functions under Wine (profile_versus_windows_test.cpp), they agree
// on every value read and written except where the rules above say otherwise; the platform also
// rewrites the whole file in its own layout, where these keep every line they do not change.

#include <optional>
#include <span>

#include "primitives/text.h"

namespace qc {

inline constexpr int kProfileBufferSize = 10240;

Text ReadProfileText(const Text& file, const Text& section, const Text& key,
                     std::optional<Text> fallback = std::nullopt);
// Whether a value can be written so that it reads back exactly: no line break, no zero byte,
// at most 10239 bytes. WriteProfileText refuses every other value.
bool IsStorableProfileValue(const Text& value);
// The file is rewritten beside itself and renamed into place, so a crash leaves the old or the
// new content, whole.
bool WriteProfileText(const Text& file, const Text& section, const Text& key, const Text& value);

struct ProfileEntry {
  Text section;
  Text key;
  Text value;
};
// Several values in one rewrite of the file: each is applied to the content as WriteProfileText
// would apply it, in order, and the file is replaced once, so that no reader and no crash ever
// meets the values half written. When any of them would be refused, nothing is written.
bool WriteProfileTexts(const Text& file, std::span<const ProfileEntry> entries);

}  // namespace qc
