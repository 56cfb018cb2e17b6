#include "drawing/gdiplus_session.h"

namespace qc {

bool EnsureGdiplus() {
  // Never shut down: pictures decoded or drawn through it may be in use until the process ends.
  static const bool started = [] {
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput input;
    return Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
  }();
  return started;
}

}  // namespace qc
