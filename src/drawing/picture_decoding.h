#pragma once
// Picture bytes to pixels: the formats panels draw (see PictureFormatOf in draw_panel.h) and the
// image files of the icon cache. Every decode is bounded before pixels are allocated. PCX goes
// through our own decoder; everything else through the platform's readers (picture_reader.h).

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "drawing/decoded_picture.h"
#include "primitives/text.h"

namespace qc {

// Bytes of a format PictureFormatOf recognises; a null picture for anything else or for what
// cannot be decoded within the limits. Bitmaps come out opaque, icons and cursors blended.
DecodedPicture DecodePicture(const Bytes& picture);

// The format of an image file by its first bytes: "PNG", "JPEG", "GIF", "BMP", "ICO" or "CUR";
// none for anything else (an icon file has no business being SVG or TIFF).
std::optional<std::string> ImageFileFormatOf(std::span<const std::uint8_t> bytes);

// An image file's bytes in any of those formats, with its transparency; a null picture on
// failure.
DecodedPicture DecodeImageFile(std::span<const std::uint8_t> bytes);

}  // namespace qc
