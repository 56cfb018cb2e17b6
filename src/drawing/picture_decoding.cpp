/*
 * Detects a picture's format from its leading bytes and routes the decode. DecodePicture sends PCX
 * to DecodePcx and JPEG, BMP, GIF, ICO and CUR to the platform's ReadPicture with the detected
 * format. DecodeImageFile leaves detection to ReadImageFile. Unrecognised or undecodable input
 * yields a default DecodedPicture.
 */
#include "drawing/picture_decoding.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "drawing/draw_panel.h"
#include "drawing/pcx_decoder.h"
#include "drawing/picture_reader.h"

namespace qc {

std::optional<std::string> PictureFormatOf(const Bytes& p) {
  // Six bytes cover the longest signature tested, the GIF tag, so every index below stays in
  // range.
  if (p.size() < 6)
    return std::nullopt;
  if (p[0] == 0xFF && p[1] == 0xD8)
    return "JPEG";
  if (p[0] == 'B' && p[1] == 'M')
    return "BMP";
  // Icon and cursor headers both have zero bytes 0, 1 and 3 and differ only in byte 2: 1 gives
  // ICO, 2 gives CUR.
  if (p[0] == 0 && p[1] == 0 && p[3] == 0 && (p[2] == 1 || p[2] == 2))
    return p[2] == 1 ? "ICO" : "CUR";
  if (std::memcmp(p.data(), "GIF89a", 6) == 0 || std::memcmp(p.data(), "GIF87a", 6) == 0)
    return "GIF";
  if (p[0] == 0x0A &&
      ((p[1] <= 5 && p[2] == 1 && p[3] == 8) || (p[1] == 3 && p[2] == 1 && p[3] == 1)))
    return "PCX";
  return std::nullopt;
}

DecodedPicture DecodePicture(const Bytes& picture) {
  std::optional<std::string> format = PictureFormatOf(picture);
  if (!format)
    return {};
  if (*format != "PCX")
    return ReadPicture(picture, *format);
  std::optional<PcxImage> pcx = DecodePcx(picture);
  if (!pcx)
    return {};
  // PCX pixels are always handed on as opaque.
  return DecodedPicture::FromPixels(pcx->width, pcx->height, std::move(pcx->pixels),
                                    PictureAlpha::Opaque);
}

std::optional<std::string> ImageFileFormatOf(std::span<const std::uint8_t> b) {
  auto starts = [&](std::initializer_list<std::uint8_t> prefix) {
    return b.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), b.begin());
  };
  if (starts({0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}))
    return "PNG";
  if (starts({0xFF, 0xD8, 0xFF}))
    return "JPEG";
  if (starts({'G', 'I', 'F', '8', '9', 'a'}) || starts({'G', 'I', 'F', '8', '7', 'a'}))
    return "GIF";
  if (starts({'B', 'M'}))
    return "BMP";
  if (starts({0, 0, 1, 0}))
    return "ICO";
  if (starts({0, 0, 2, 0}))
    return "CUR";
  return std::nullopt;
}

DecodedPicture DecodeImageFile(std::span<const std::uint8_t> bytes) {
  return ReadImageFile(bytes);
}

}  // namespace qc
