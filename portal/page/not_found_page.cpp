/*
 * Converts the fixed 404 page to GBK once, on first call, and returns that same string afterwards.
 */
#include "portal/page/not_found_page.h"

#include "portal/page/gbk.h"

namespace qc::portal {

const std::string& NotFoundBody() {
  static const std::string body = ToGbk(
      "<html><head><title>404 Not Found</title></head><body><h1>404 Not Found</h1>"
      "<p>您访问的页面不存在。</p></body></html>\n");
  return body;
}

}  // namespace qc::portal
