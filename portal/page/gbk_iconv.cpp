#include "portal/page/gbk.h"

#include <iconv.h>

#include <cerrno>
#include <optional>
#include <stdexcept>

namespace qc::portal {
namespace {

struct Converter {
  iconv_t cd = iconv_open("GBK", "UTF-8");
  Converter() = default;
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  ~Converter() {
    if (cd != reinterpret_cast<iconv_t>(-1))
      iconv_close(cd);
  }
};

}  // namespace

std::string ToGbk(std::string_view utf8) {
  // A page is built from a few hundred texts; opening the converter once per thread saves most
  // of the work. The server's connection threads come and go, so it is closed with its thread.
  thread_local const Converter converter;
  iconv_t cd = converter.cd;
  if (cd == reinterpret_cast<iconv_t>(-1))
    throw std::runtime_error("iconv cannot convert UTF-8 to GBK");
  iconv(cd, nullptr, nullptr, nullptr, nullptr);  // a fresh start after any earlier failure
  std::string out;
  char buffer[4096];
  char* in = const_cast<char*>(utf8.data());
  size_t inLeft = utf8.size();
  while (inLeft > 0) {
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    out.append(buffer, outPtr);
    if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
      throw std::invalid_argument("text has a character that GBK cannot hold: " +
                                  std::string(utf8.substr(0, 60)));
    }
  }
  return out;
}

std::optional<std::string> FromGbk(std::string_view gbk) {
  iconv_t cd = iconv_open("UTF-8", "GBK");
  if (cd == reinterpret_cast<iconv_t>(-1))
    return std::nullopt;
  std::string out;
  char buffer[4096];
  char* in = const_cast<char*>(gbk.data());
  size_t inLeft = gbk.size();
  bool valid = true;
  while (inLeft > 0) {
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    out.append(buffer, outPtr);
    if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
      valid = false;
      break;
    }
  }
  iconv_close(cd);
  if (!valid)
    return std::nullopt;
  return out;
}

}  // namespace qc::portal
