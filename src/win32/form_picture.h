#pragma once
// The form's embedded pictures (backgrounds, picture boxes, picture buttons) decoded once with
// GDI+ into 32-bit premultiplied bitmaps, and the ways the form shows them. Each picture comes
// with its version at twice the pixels where the artwork has one, drawn above the form's density.
// Needs GDI+ started (GraphicsSession) before the first picture is made.

#include <windows.h>

#include <string_view>

#include "drawing/colour.h"
#include "program/form_table.h"
#include "win32/handles.h"

namespace qc::win32 {

// One decoded bitmap.
class PictureBitmap {
 public:
  PictureBitmap() = default;
  // An embedded asset by name; empty when it is missing or does not decode.
  explicit PictureBitmap(std::string_view asset);
  bool empty() const { return !bitmap_; }
  int width() const { return width_; }
  int height() const { return height_; }
  bool CarriesTransparency() const { return transparent_; }
  void MakeTransparent(Colour key);
  void DrawStretched(HDC dc, const RECT& target) const;

 private:
  UniqueBitmap bitmap_;
  DWORD* pixels_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  bool transparent_ = false;  // some pixel is not opaque
};

class FormPicture {
 public:
  FormPicture() = default;
  explicit FormPicture(std::string_view asset);
  bool empty() const { return at1x_.empty(); }
  // The size in the form's pixels.
  int width() const { return at1x_.width(); }
  int height() const { return at1x_.height(); }

  // Pixels within a small distance of the key colour become transparent (JPEG pictures only
  // come close to their key). kNoColour keys on the top-left pixel. A picture that carries its
  // own transparency, as the lossless ones at 2x do, is left as it is.
  void MakeTransparent(Colour key);
  // Draws the picture at its own size in the form at device point (x, y), blending by its alpha.
  void Draw(HDC dc, int x, int y, UINT dpi) const;
  // Draws the picture scaled into a rectangle of device pixels.
  void DrawStretched(HDC dc, const RECT& target, UINT dpi) const;
  // The picture-box display modes over a box of the given device size.
  void DrawInBox(HDC dc, PictureMode mode, int boxWidth, int boxHeight, UINT dpi) const;

 private:
  const PictureBitmap& For(UINT dpi) const;

  PictureBitmap at1x_;
  PictureBitmap at2x_;
};

// Asks the parent to paint what lies behind a child into dc, so a control with transparent
// parts (labels, picture buttons) shows its parent through them.
void PaintParentBackground(HWND child, HDC dc);

}  // namespace qc::win32
