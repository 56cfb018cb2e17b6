#include <windows.h>

#include "drawing/gbk_to_unicode.h"

namespace qc {
namespace {

constexpr char16_t kReplacement = u'\uFFFD';
// GBK's code page, named explicitly: the system's ANSI code page may be any other.
constexpr UINT kGbkCodePage = 936;

bool IsLead(unsigned char c) {
  return c >= 0x81 && c <= 0xFE;
}

bool IsTrail(unsigned char c) {
  return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFE);
}

}  // namespace

std::u16string GbkToUtf16(const Text& gbk) {
  std::u16string out;
  out.reserve(gbk.size());
  size_t i = 0;
  while (i < gbk.size()) {
    const auto c = static_cast<unsigned char>(gbk[i]);
    if (c < 0x80) {
      out.push_back(c);
      ++i;
      continue;
    }
    wchar_t wide[2];
    if (IsLead(c) && i + 1 < gbk.size() && IsTrail(static_cast<unsigned char>(gbk[i + 1])) &&
        MultiByteToWideChar(kGbkCodePage, MB_ERR_INVALID_CHARS, gbk.data() + i, 2, wide, 2) == 1) {
      out.push_back(static_cast<char16_t>(wide[0]));
      i += 2;
      continue;
    }
    // A byte that starts no character (0x80, 0xFF, a lead byte without its trail byte) is
    // replaced alone, so an ASCII byte after a stray lead byte still shows, as on Linux.
    out.push_back(kReplacement);
    ++i;
  }
  return out;
}

}  // namespace qc
