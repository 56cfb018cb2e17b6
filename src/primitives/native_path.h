#pragma once
// GBK paths with "\" separators, as the program builds them, to native paths and back, without
// losing a byte of a name. A "/" in a text is a separator too, as on Windows.
//
// Linux (native_path_posix.cpp): names become UTF-8 through GB18030, which maps every byte
// sequence of a GBK path to Unicode and back. A byte that is no GBK at all (0x80, 0xFF, a lead
// byte without its trail byte) travels as the raw byte, which Linux takes in a name and which
// comes back unchanged. A "\" inside a native name cannot be told from a separator on the way
// back.
//
// Windows (native_path_win32.cpp): names become UTF-16 through code page 936, whatever the
// system's ANSI code page is, and a character GBK has not (Ł, Hangul, an emoji: a folder the
// user named) through its four-byte GB 18030 code, as on Linux. A byte that neither carries
// there and back travels as the private-use character U+F700 + byte, which no GBK character
// maps to. Only a lone half of a surrogate pair, which no character set holds, comes back as
// "?".

#include <filesystem>

#include "primitives/text.h"

namespace qc {

std::filesystem::path NativePath(const Text& path);
Text TextPath(const std::filesystem::path& path);

}  // namespace qc
