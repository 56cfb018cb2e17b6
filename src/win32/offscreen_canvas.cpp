/*
 * Makes a memory DC and a 32-bit top-down DIB section like a given DC, with the bitmap selected in
 * until destruction.
 */
#include "win32/handles.h"

namespace qc::win32 {

OffscreenCanvas::OffscreenCanvas(HDC like, int width, int height)
    : dc_(CreateCompatibleDC(like)), width_(width), height_(height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  // Rows run top-down, so pixel (x, y) is pixels()[y * width + x].
  info.bmiHeader.biHeight = -height;  // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  bitmap_.reset(CreateDIBSection(like, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  pixels_ = static_cast<DWORD*>(bits);
  if (dc_ && bitmap_)
    previous_ = SelectObject(dc_.get(), bitmap_.get());
}

OffscreenCanvas::~OffscreenCanvas() {
  // The bitmap is deselected first because the members then delete it, and a bitmap cannot be
  // deleted while it is selected.
  if (previous_ != nullptr)
    SelectObject(dc_.get(), previous_);
}

}  // namespace qc::win32
