#pragma once
// A picture decoded for drawing: premultiplied 0xAARRGGBB pixels, top row first. Bitmaps come
// out opaque (alpha 0xFF throughout, whatever the file said), icons, cursors and image files
// with their own transparency. The pixels are shared and never change once decoded; whoever
// decoded them decides what keeps them alive (a QImage on Linux, a plain buffer otherwise).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace qc {

enum class PictureAlpha { Opaque, Blended };

class DecodedPicture {
 public:
  DecodedPicture() = default;
  // Pixels kept alive by owner; stride in pixels.
  DecodedPicture(int width, int height, std::ptrdiff_t stride, const std::uint32_t* bits,
                 PictureAlpha alpha, std::shared_ptr<const void> owner)
      : width_(width),
        height_(height),
        stride_(stride),
        bits_(bits),
        alpha_(alpha),
        owner_(std::move(owner)) {}
  // Takes a buffer of width * height pixels.
  static DecodedPicture FromPixels(int width, int height, std::vector<std::uint32_t> pixels,
                                   PictureAlpha alpha) {
    auto owned = std::make_shared<const std::vector<std::uint32_t>>(std::move(pixels));
    return DecodedPicture(width, height, width, owned->data(), alpha, owned);
  }

  bool IsNull() const { return bits_ == nullptr || width_ <= 0 || height_ <= 0; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  std::ptrdiff_t Stride() const { return stride_; }
  const std::uint32_t* Row(int y) const { return bits_ + y * stride_; }
  PictureAlpha Alpha() const { return alpha_; }

 private:
  int width_ = 0;
  int height_ = 0;
  std::ptrdiff_t stride_ = 0;
  const std::uint32_t* bits_ = nullptr;
  PictureAlpha alpha_ = PictureAlpha::Opaque;
  std::shared_ptr<const void> owner_;
};

}  // namespace qc
