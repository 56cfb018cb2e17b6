#pragma once
// UTF-8 to and from the UTF-16 of the wide Windows functions, for the portal's Windows files
// (its arguments, paths and WinHTTP's strings). Bytes that are not UTF-8 become U+FFFD.

#include <string>
#include <string_view>

namespace qc::portal {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view wide);

}  // namespace qc::portal
