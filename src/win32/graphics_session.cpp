/*
 * Starts GDI+ for the object's lifetime.
 */
#include "win32/graphics_session.h"

#include <windows.h>

#include <objidl.h>

#include <gdiplus.h>

namespace qc::win32 {

GraphicsSession::GraphicsSession() {
  Gdiplus::GdiplusStartupInput input;
  ULONG_PTR token = 0;
  // On failure token_ stays zero, so started() is false and the destructor skips GdiplusShutdown.
  if (Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok)
    token_ = token;
}

GraphicsSession::~GraphicsSession() {
  if (token_ != 0)
    Gdiplus::GdiplusShutdown(token_);
}

}  // namespace qc::win32
