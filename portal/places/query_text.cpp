/*
 * Validates a typed place name and rewrites it as an index key. The whole input is first checked
 * as strict UTF-8, then the blanks around it are trimmed and the rest is decoded to code points.
 * Each code point is written back lower-cased if it is an ASCII capital, else through
 * SimplifiedChar. Separators between pinyin syllables are dropped only when the text is made of
 * letters and separators alone, so blanks inside Chinese text survive.
 */
#include "portal/places/query_text.h"

#include <cstdint>

#include "portal/places/traditional_chars.h"

namespace qc::portal::places {
namespace {

// Decodes strict UTF-8 (RFC 3629: no overlong forms, no surrogates, nothing past U+10FFFF);
// nullopt for anything else.
std::optional<std::u32string> Decoded(std::string_view text) {
  // Each code point takes at least one byte, so the byte count bounds the number of code points.
  std::u32string decoded;
  decoded.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<std::uint8_t>(text[i]);
    std::size_t length;
    std::uint32_t min;
    std::uint32_t code;
    if (lead < 0x80) {
      decoded.push_back(lead);
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      // For C3 A9 the lead gives 0x03 and the continuation gives 0x29, so code is 0x03 << 6 | 0x29
      // = 0xE9. A stray continuation byte (80 to BF) or a lead from F8 up falls to the rejecting
      // branch.
      length = 2, min = 0x80, code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, min = 0x800, code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, min = 0x10000, code = lead & 0x07;
    } else {
      return std::nullopt;
    }
    // A sequence cut off by the end of the text is rejected before any byte past the end is read.
    if (text.size() - i < length)
      return std::nullopt;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<std::uint8_t>(text[i + k]);
      if ((next & 0xC0) != 0x80)
        return std::nullopt;
      code = (code << 6) | (next & 0x3F);
    }
    // min catches overlong forms: C0 80 decodes to 0, which is below the two-byte minimum 0x80.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
      return std::nullopt;
    decoded.push_back(code);
    i += length;
  }
  return decoded;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    // U+00E9 becomes C3 A9, from 0xC0 | 0xE9 >> 6 and 0x80 | 0xE9 & 0x3F.
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

bool IsLetter(char32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// What may sit between the syllables of typed pinyin: blanks, apostrophes (ASCII and the
// typographic U+2019) and hyphens.
bool IsPinyinSeparator(char32_t c) {
  return c == ' ' || c == '\t' || c == '\'' || c == U'\u2019' || c == '-';
}

constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";

bool IsAsciiBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// ASCII blanks and the three-byte U+3000 may alternate in any mix; each loop takes whichever is at
// its end until neither is.
std::string_view Trimmed(std::string_view text) {
  for (;;) {
    if (!text.empty() && IsAsciiBlank(text.front()))
      text.remove_prefix(1);
    else if (text.starts_with(kIdeographicSpace))
      text.remove_prefix(kIdeographicSpace.size());
    else
      break;
  }
  for (;;) {
    if (!text.empty() && IsAsciiBlank(text.back()))
      text.remove_suffix(1);
    else if (text.ends_with(kIdeographicSpace))
      text.remove_suffix(kIdeographicSpace.size());
    else
      break;
  }
  return text;
}

}  // namespace

std::optional<std::string> NormalizedQuery(std::string_view utf8) {
  if (utf8.size() > kMaxQueryBytes || !Decoded(utf8))
    return std::nullopt;
  // Trimming whole blanks off valid text leaves valid text.
  const std::string_view trimmed = Trimmed(utf8);
  const std::optional<std::u32string> decoded = Decoded(trimmed);
  if (trimmed.empty() || !decoded)
    return std::nullopt;
  bool pinyin = false;
  bool onlyPinyin = true;
  for (const char32_t c : *decoded) {
    // pinyin needs at least one letter, and onlyPinyin needs every code point to be a letter or
    // separator: "Xi'an" sets both, "湖南 平江" sets neither, and "北京 beijing" sets only pinyin, so
    // its blank is kept.
    pinyin = pinyin || IsLetter(c);
    onlyPinyin = onlyPinyin && (IsLetter(c) || IsPinyinSeparator(c));
  }
  std::string key;
  key.reserve(trimmed.size());
  for (const char32_t c : *decoded) {
    if (pinyin && onlyPinyin && IsPinyinSeparator(c))
      continue;
    if (c >= 'A' && c <= 'Z')
      key.push_back(static_cast<char>(c - 'A' + 'a'));
    else
      AppendUtf8(key, SimplifiedChar(c));
  }
  return key;
}

}  // namespace qc::portal::places
