#include "portal/page/gbk.h"

#include <iconv.h>

#include <cerrno>
#include <optional>
#include <stdexcept>

namespace qc::portal {
namespace {

// A page is built from a few hundred texts; opening each converter once per thread saves most of
// the work. The server's connection threads come and go, so a converter is closed with its thread.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  ~Converter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1))
      iconv_close(cd_);
  }

  // nullopt when the converter could not be opened or the input holds a character (or a cut
  // sequence) that cannot be converted.
  std::optional<std::string> Convert(std::string_view input) const {
    if (cd_ == reinterpret_cast<iconv_t>(-1))
      return std::nullopt;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // a fresh start after any earlier failure
    std::string out;
    char buffer[4096];
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    while (inLeft > 0) {
      char* outPtr = buffer;
      size_t outLeft = sizeof buffer;
      const size_t rc = iconv(cd_, &in, &inLeft, &outPtr, &outLeft);
      out.append(buffer, outPtr);
      if (rc == static_cast<size_t>(-1) && errno != E2BIG)
        return std::nullopt;
    }
    return out;
  }

 private:
  iconv_t cd_;
};

}  // namespace

std::string ToGbk(std::string_view utf8) {
  thread_local const Converter converter("GBK", "UTF-8");
  std::optional<std::string> gbk = converter.Convert(utf8);
  if (!gbk)
    throw std::invalid_argument("text has a character that GBK cannot hold: " +
                                std::string(utf8.substr(0, 60)));
  return std::move(*gbk);
}

std::optional<std::string> FromGbk(std::string_view gbk) {
  thread_local const Converter converter("UTF-8", "GBK");
  return converter.Convert(gbk);
}

}  // namespace qc::portal
