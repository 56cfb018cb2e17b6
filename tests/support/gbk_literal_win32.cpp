/*
 * Does the same conversions with the Windows code-page functions, by way of UTF-16. Gbk decodes
 * UTF-8 strictly and encodes to code page 936 without best-fit look-alikes, aborting if any
 * character needed the default one. Utf8 decodes GBK leniently.
 */
#include "support/gbk_literal.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace qc::test {
namespace {

std::wstring Wide(UINT codePage, DWORD flags, std::string_view input) {
  if (input.empty())
    return std::wstring();
  // The first call, with no output buffer, returns the number of UTF-16 units needed, and the
  // second fills a string of exactly that size.
  const int length = MultiByteToWideChar(codePage, flags, input.data(),
                                         static_cast<int>(input.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(codePage, flags, input.data(), static_cast<int>(input.size()), wide.data(),
                      length);
  return wide;
}

std::string Narrow(UINT codePage, const std::wstring& wide, BOOL* usedDefault) {
  if (wide.empty())
    return std::string();
  // Best-fit mapping is turned off only when the caller asks about defaults, so that a character
  // with no GBK form sets usedDefault instead of becoming a look-alike.
  const DWORD flags = usedDefault != nullptr ? WC_NO_BEST_FIT_CHARS : 0;
  const int length =
      WideCharToMultiByte(codePage, flags, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                          nullptr, usedDefault);
  std::string narrow(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(codePage, flags, wide.data(), static_cast<int>(wide.size()), narrow.data(),
                      length, nullptr, usedDefault);
  return narrow;
}

}  // namespace

Text Gbk(std::string_view utf8) {
  BOOL usedDefault = FALSE;
  Text gbk = Narrow(936, Wide(CP_UTF8, MB_ERR_INVALID_CHARS, utf8), &usedDefault);
  if (usedDefault) {
    std::fprintf(stderr, "fixture text cannot be converted to GBK\n");
    std::abort();
  }
  return gbk;
}

std::string Utf8(const Text& gbk) {
  // Without MB_ERR_INVALID_CHARS a byte that starts no character becomes a default character.
  return Narrow(CP_UTF8, Wide(936, 0, gbk), nullptr);
}

}  // namespace qc::test
