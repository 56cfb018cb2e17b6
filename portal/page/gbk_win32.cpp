// The portal's GBK conversion on Windows: UTF-16 in between, and code page 936 named outright,
// never the ANSI code page, so the bytes are the same whatever the system's language is.
#include <windows.h>

#include <stdexcept>

#include "portal/page/gbk.h"

namespace qc::portal {
namespace {

constexpr UINT kGbk = 936;

// Empty for empty input; nullopt when the bytes are not valid in that code page.
std::optional<std::wstring> ToWide(UINT codePage, std::string_view bytes) {
  if (bytes.empty())
    return std::wstring();
  if (bytes.size() > 0x7FFFFFFF)
    return std::nullopt;
  const int size = static_cast<int>(bytes.size());
  const int length =
      MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
  if (length <= 0)
    return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  if (MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, wide.data(),
                          length) != length)
    return std::nullopt;
  return wide;
}

}  // namespace

std::string ToGbk(std::string_view utf8) {
  const std::optional<std::wstring> wide = ToWide(CP_UTF8, utf8);
  if (!wide)
    throw std::invalid_argument("text is not UTF-8: " + std::string(utf8.substr(0, 60)));
  if (wide->empty())
    return std::string();
  const int size = static_cast<int>(wide->size());
  // No best fit: a character without a GBK code must not quietly become a look-alike or "?".
  BOOL usedDefault = FALSE;
  const int length = WideCharToMultiByte(kGbk, WC_NO_BEST_FIT_CHARS, wide->data(), size, nullptr, 0,
                                         nullptr, &usedDefault);
  std::string out(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
  if (length <= 0 || usedDefault ||
      WideCharToMultiByte(kGbk, WC_NO_BEST_FIT_CHARS, wide->data(), size, out.data(), length,
                          nullptr, &usedDefault) != length ||
      usedDefault)
    throw std::invalid_argument("text has a character that GBK cannot hold: " +
                                std::string(utf8.substr(0, 60)));
  return out;
}

std::optional<std::string> FromGbk(std::string_view gbk) {
  const std::optional<std::wstring> wide = ToWide(kGbk, gbk);
  if (!wide)
    return std::nullopt;
  if (wide->empty())
    return std::string();
  const int size = static_cast<int>(wide->size());
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, wide->data(), size, nullptr, 0, nullptr, nullptr);
  if (length <= 0)
    return std::nullopt;
  std::string out(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide->data(), size, out.data(), length, nullptr, nullptr);
  return out;
}

}  // namespace qc::portal
