#include "primitives/native_path.h"

#include <windows.h>

#include <string>

namespace qc {
namespace {

// GBK's code page, named explicitly: the system's ANSI code page may be any other.
constexpr UINT kGbkCodePage = 936;
// Bytes that code page 936 does not carry there and back are kept as U+F700 + byte; the
// code page maps nothing into U+F780..U+F7FF.
constexpr wchar_t kRawByteBase = 0xF700;

bool IsRawByteCharacter(wchar_t c) {
  return c >= kRawByteBase + 0x80 && c <= kRawByteBase + 0xFF;
}

// The one UTF-16 character of a GBK sequence of one or two bytes, when code page 936 maps the
// sequence to a single character and that character back to the same bytes.
bool ExactCharacter(const char* bytes, int length, wchar_t& character) {
  wchar_t wide[2];
  if (MultiByteToWideChar(kGbkCodePage, MB_ERR_INVALID_CHARS, bytes, length, wide, 2) != 1)
    return false;
  char back[4];
  BOOL usedDefault = FALSE;
  const int backLength = WideCharToMultiByte(kGbkCodePage, WC_NO_BEST_FIT_CHARS, wide, 1, back,
                                             sizeof back, nullptr, &usedDefault);
  if (usedDefault || backLength != length ||
      std::string(back, backLength) != std::string(bytes, static_cast<size_t>(length)))
    return false;
  character = wide[0];
  return true;
}

}  // namespace

std::filesystem::path NativePath(const Text& path) {
  std::wstring native;
  native.reserve(path.size());
  size_t i = 0;
  while (i < path.size()) {
    const auto byte = static_cast<unsigned char>(path[i]);
    if (byte < 0x80) {
      native += byte == '/' ? L'\\' : static_cast<wchar_t>(byte);
      ++i;
      continue;
    }
    wchar_t character = 0;
    if (i + 1 < path.size() && ExactCharacter(path.data() + i, 2, character)) {
      native += character;
      i += 2;
    } else if (ExactCharacter(path.data() + i, 1, character)) {
      native += character;  // 0x80, the euro sign in code page 936
      ++i;
    } else {
      native += static_cast<wchar_t>(kRawByteBase + byte);
      ++i;
    }
  }
  return std::filesystem::path(std::move(native));
}

Text TextPath(const std::filesystem::path& path) {
  const std::wstring& native = path.native();
  Text text;
  text.reserve(native.size() * 2);
  for (wchar_t c : native) {
    if (c < 0x80) {
      text += c == L'/' ? '\\' : static_cast<char>(c);
    } else if (IsRawByteCharacter(c)) {
      text += static_cast<char>(c - kRawByteBase);
    } else {
      char bytes[4];
      BOOL usedDefault = FALSE;
      const int length = WideCharToMultiByte(kGbkCodePage, WC_NO_BEST_FIT_CHARS, &c, 1, bytes,
                                             sizeof bytes, nullptr, &usedDefault);
      if (length > 0 && !usedDefault)
        text.append(bytes, static_cast<size_t>(length));
      else
        text += '?';  // also each half of a surrogate pair: GBK has nothing beyond the BMP
    }
  }
  return text;
}

}  // namespace qc
