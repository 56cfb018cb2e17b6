#include "primitives/native_path.h"

#include <windows.h>

#include <optional>
#include <string>

#include "primitives/gb18030_four_byte.h"

namespace qc {
namespace {

// GBK's code page, named explicitly: the system's ANSI code page may be any other.
constexpr UINT kGbkCodePage = 936;
// Bytes that code page 936 does not carry there and back are kept as U+F700 + byte; the
// code page maps nothing into U+F780..U+F7FF.
constexpr wchar_t kRawByteBase = 0xF700;

bool IsRawByteCharacter(char32_t c) {
  return c >= kRawByteBase + 0x80u && c <= kRawByteBase + 0xFFu;
}

bool IsSurrogate(char32_t c) {
  return c >= 0xD800 && c <= 0xDFFF;
}

// The bytes of one character in code page 936, when the code page carries it there and back;
// none for a character it would replace, map to a look-alike, or give bytes that read back as
// something else (U+F8F5 becomes 0xFF, which reads as nothing).
std::optional<std::string> GbkBytes(char32_t character) {
  if (character >= 0x10000)
    return std::nullopt;
  const wchar_t wide = static_cast<wchar_t>(character);
  char bytes[4];
  BOOL usedDefault = FALSE;
  const int length = WideCharToMultiByte(kGbkCodePage, WC_NO_BEST_FIT_CHARS, &wide, 1, bytes,
                                         sizeof bytes, nullptr, &usedDefault);
  if (length <= 0 || usedDefault)
    return std::nullopt;
  wchar_t back[2];
  if (MultiByteToWideChar(kGbkCodePage, MB_ERR_INVALID_CHARS, bytes, length, back, 2) != 1 ||
      back[0] != wide)
    return std::nullopt;
  return std::string(bytes, static_cast<size_t>(length));
}

// GB 18030 gives a few characters of the plane a two-byte code that means another character in
// code page 936 (ǹ at A8 BF, radicals and rare characters at FE 50..FE A0, which code page 936
// gives to private-use characters), so neither table carries them. They take the four-byte
// codes that GB 18030 leaves unassigned after the plane's, numbered after the character.
std::string UnassignedCode(char32_t character) {
  return FourByteCodeNumbered(kPlaneCodes + character);
}

// The bytes a character of a native name becomes in a text path; none for a lone half of a
// surrogate pair, which no character set holds.
std::optional<std::string> CharacterBytes(char32_t c) {
  if (c < 0x80)
    return std::string(1, c == U'/' ? '\\' : static_cast<char>(c));
  if (IsRawByteCharacter(c))
    return std::string(1, static_cast<char>(c - kRawByteBase));
  if (IsSurrogate(c))
    return std::nullopt;
  if (std::optional<std::string> bytes = GbkBytes(c))
    return bytes;
  if (std::optional<std::string> code = FourByteCode(c))
    return code;
  return UnassignedCode(c);
}

void AppendUtf16(std::wstring& native, char32_t c) {
  if (c < 0x10000) {
    native += static_cast<wchar_t>(c);
  } else {
    native += static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
    native += static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
  }
}

// The character whose bytes start the text at i: a GBK character of two bytes or one, or a
// four-byte code; only where those bytes are what the character comes back as, so that every
// text survives the round trip. The byte count goes to length.
std::optional<char32_t> CharacterAt(const Text& path, size_t i, size_t& length) {
  const std::string_view rest = std::string_view(path).substr(i);
  if (rest.size() >= 4) {
    if (const std::optional<std::uint32_t> number = FourByteNumber(rest.substr(0, 4))) {
      std::optional<char32_t> c = FourByteCharacter(rest.substr(0, 4));
      if (!c && *number >= kPlaneCodes && *number - kPlaneCodes < 0x10000)
        c = static_cast<char32_t>(*number - kPlaneCodes);
      if (c && CharacterBytes(*c) == rest.substr(0, 4)) {
        length = 4;
        return c;
      }
    }
  }
  for (const size_t count : {size_t{2}, size_t{1}}) {
    if (rest.size() < count)
      continue;
    wchar_t wide[2];
    if (MultiByteToWideChar(kGbkCodePage, MB_ERR_INVALID_CHARS, rest.data(),
                            static_cast<int>(count), wide, 2) == 1 &&
        GbkBytes(wide[0]) == rest.substr(0, count)) {
      length = count;
      return wide[0];  // with one byte: 0x80, the euro sign in code page 936
    }
  }
  return std::nullopt;
}

}  // namespace

std::filesystem::path NativePath(const Text& path) {
  std::wstring native;
  native.reserve(path.size());
  size_t i = 0;
  while (i < path.size()) {
    const auto byte = static_cast<unsigned char>(path[i]);
    size_t length = 0;
    if (byte < 0x80) {
      native += byte == '/' ? L'\\' : static_cast<wchar_t>(byte);
      ++i;
    } else if (const std::optional<char32_t> c = CharacterAt(path, i, length)) {
      AppendUtf16(native, *c);
      i += length;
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
  for (size_t i = 0; i < native.size(); ++i) {
    char32_t c = native[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < native.size() && native[i + 1] >= 0xDC00 &&
        native[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (native[i + 1] - 0xDC00u);
      ++i;
    }
    text += CharacterBytes(c).value_or("?");
  }
  return text;
}

}  // namespace qc
