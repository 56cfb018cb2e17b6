#pragma once
// The platform's picture readers behind picture_decoding.h: Qt's image readers on Linux
// (picture_reader_qt.cpp), GDI+ on Windows (picture_reader_gdiplus.cpp). Both refuse a picture
// whose claimed size is implausible (picture_bounds.h) before they allocate its pixels.

#include <cstdint>
#include <span>
#include <string_view>

#include "drawing/decoded_picture.h"

namespace qc {

// format: "JPEG", "BMP", "GIF", "ICO" or "CUR", as recognised from the first bytes; the bytes
// are decoded as that format only. Bitmaps come out opaque, icons and cursors blended.
DecodedPicture ReadPicture(std::span<const std::uint8_t> bytes, std::string_view format);

// An image file in any of the formats ImageFileFormatOf names, blended.
DecodedPicture ReadImageFile(std::span<const std::uint8_t> bytes);

}  // namespace qc
