#pragma once
// The portal keeps its texts in UTF-8 and serves GBK, as the pages its clients read are. This is
// its one conversion; it knows nothing about pages. One implementation per platform: glibc iconv
// (gbk_iconv.cpp), code page 936 on Windows (gbk_win32.cpp).

#include <optional>
#include <string>
#include <string_view>

namespace qc::portal {

// UTF-8 to GBK. Throws std::invalid_argument on a character GBK cannot hold (or on bytes that are
// not UTF-8), so a page text that would come out mangled is caught where it is built.
std::string ToGbk(std::string_view utf8);
// GBK to UTF-8, for the names in requests; nullopt when the bytes are not GBK.
std::optional<std::string> FromGbk(std::string_view gbk);

}  // namespace qc::portal
