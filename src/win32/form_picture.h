#pragma once
// The form's embedded pictures (backgrounds, picture boxes, picture buttons) decoded once with
// GDI+ into 32-bit premultiplied bitmaps, and the ways the form shows them. Needs GDI+ started
// (GraphicsSession) before the first picture is made.

#include <windows.h>

#include <string_view>

#include "drawing/colour.h"
#include "program/form_table.h"
#include "win32/handles.h"

namespace qc::win32 {

class FormPicture {
 public:
  FormPicture() = default;
  // An embedded asset by name; empty when it is missing or does not decode.
  explicit FormPicture(std::string_view asset);
  bool empty() const { return !bitmap_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // Pixels within a small distance of the key colour become transparent (JPEG pictures only
  // come close to their key). kNoColour keys on the top-left pixel.
  void MakeTransparent(Colour key);
  // Draws the picture at its own size at (x, y), blending by its alpha.
  void Draw(HDC dc, int x, int y) const;
  // Draws the picture scaled into the rectangle.
  void DrawStretched(HDC dc, const RECT& target) const;
  // The picture-box display modes over a box of the given size.
  void DrawInBox(HDC dc, PictureMode mode, int boxWidth, int boxHeight) const;

 private:
  UniqueBitmap bitmap_;
  DWORD* pixels_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

// Asks the parent to paint what lies behind a child into dc, so a control with transparent
// parts (labels, picture buttons) shows its parent through them.
void PaintParentBackground(HWND child, HDC dc);

}  // namespace qc::win32
