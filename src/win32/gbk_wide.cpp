#include "win32/gbk_wide.h"

#include <windows.h>

#include "drawing/gbk_to_unicode.h"

namespace qc::win32 {
namespace {

constexpr UINT kGbkCodePage = 936;

std::wstring Widen(UINT codePage, DWORD flags, const std::string& bytes) {
  if (bytes.empty())
    return {};
  const int length = MultiByteToWideChar(codePage, flags, bytes.data(),
                                         static_cast<int>(bytes.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
  if (length > 0) {
    MultiByteToWideChar(codePage, flags, bytes.data(), static_cast<int>(bytes.size()), out.data(),
                        length);
  }
  return out;
}

std::string Narrow(UINT codePage, const std::wstring& wide, const char* defaultChar) {
  if (wide.empty())
    return {};
  const int length = WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, defaultChar, nullptr);
  std::string out(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
  if (length > 0) {
    WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), out.data(), length,
                        defaultChar, nullptr);
  }
  return out;
}

}  // namespace

std::wstring WideFromGbk(const Text& gbk) {
  // The drawing layer's conversion, so a label or the caption shows a text exactly as a panel
  // writes it, stray bytes included.
  const std::u16string utf16 = GbkToUtf16(gbk);
  return std::wstring(utf16.begin(), utf16.end());
}

Text GbkFromWide(const std::wstring& wide) {
  // A character outside the basic plane is one "?", not one for each half of its pair.
  std::wstring single;
  single.reserve(wide.size());
  for (std::size_t i = 0; i < wide.size(); ++i) {
    const bool pair = wide[i] >= 0xD800 && wide[i] < 0xDC00 && i + 1 < wide.size() &&
                      wide[i + 1] >= 0xDC00 && wide[i + 1] < 0xE000;
    single += pair ? L'?' : wide[i];
    if (pair)
      ++i;
  }
  return Narrow(kGbkCodePage, single, "?");
}

std::wstring WideFromUtf8(const std::string& utf8) {
  return Widen(CP_UTF8, 0, utf8);
}

std::string Utf8FromWide(const std::wstring& wide) {
  return Narrow(CP_UTF8, wide, nullptr);
}

}  // namespace qc::win32
