#pragma once
// The one place where the program's GBK texts cross into the window's UTF-16 and back, always
// through code page 936 named explicitly: the program must read and write the same bytes on a
// Windows whose ANSI code page is not Chinese. UTF-8 (the probe's command line and JSON) crosses
// here too.

#include <string>

#include "primitives/text.h"

namespace qc::win32 {

// Bytes that start no valid GBK character become U+FFFD, as the drawing layer shows them.
std::wstring WideFromGbk(const Text& gbk);
// Characters GBK cannot hold become "?".
Text GbkFromWide(const std::wstring& wide);
std::wstring WideFromUtf8(const std::string& utf8);
std::string Utf8FromWide(const std::wstring& wide);

}  // namespace qc::win32
