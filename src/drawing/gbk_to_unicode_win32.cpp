// GBK to UTF-16 through Windows' code page 936, named explicitly: the ANSI code page of the
// machine may be any other.
#include <windows.h>

#include <climits>

#include "drawing/gbk_to_unicode.h"

namespace qc {
namespace {

constexpr UINT kGbk = 936;
constexpr char16_t kReplacement = u'\uFFFD';

// Converts exactly count bytes that must form whole characters; false when they do not.
bool ConvertExactly(const char* bytes, int count, std::u16string& out) {
  const int units = MultiByteToWideChar(kGbk, MB_ERR_INVALID_CHARS, bytes, count, nullptr, 0);
  if (units <= 0)
    return false;
  const std::size_t at = out.size();
  out.resize(at + static_cast<std::size_t>(units));
  MultiByteToWideChar(kGbk, MB_ERR_INVALID_CHARS, bytes, count,
                      reinterpret_cast<wchar_t*>(out.data() + at), units);
  return true;
}

}  // namespace

std::u16string GbkToUtf16(const Text& gbk) {
  std::u16string out;
  if (gbk.empty())
    return out;
  if (gbk.size() <= INT_MAX && ConvertExactly(gbk.data(), static_cast<int>(gbk.size()), out))
    return out;
  // Somewhere a byte starts no valid character: go character by character, replacing such a
  // byte and going on with the next, so an ASCII byte after a stray lead byte still shows.
  out.clear();
  out.reserve(gbk.size());
  for (std::size_t i = 0; i < gbk.size();) {
    const unsigned char c = static_cast<unsigned char>(gbk[i]);
    if (c < 0x80) {
      out.push_back(c);
      ++i;
    } else if (i + 1 < gbk.size() && ConvertExactly(gbk.data() + i, 2, out)) {
      i += 2;
    } else {
      if (!ConvertExactly(gbk.data() + i, 1, out))
        out.push_back(kReplacement);
      ++i;
    }
  }
  return out;
}

}  // namespace qc
