// Qt's image readers, held to the bounds of picture_bounds.h. The decoded QImage itself keeps
// the pixels of the DecodedPicture, so nothing is copied once it is in the drawing format.
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <memory>
#include <string>

#include "drawing/picture_bounds.h"
#include "drawing/picture_reader.h"

namespace qc {
namespace {

bool Plausible(QSize size, qsizetype byteCount) {
  return PlausibleExtent(size.width(), size.height(), static_cast<std::size_t>(byteCount));
}

// The formats an icon file may have; Qt reads more (SVG, TIFF, ...), which nothing here needs
// and which a hostile file could make slow.
bool ReadableFileFormat(const QByteArray& format) {
  for (const char* allowed : {"png", "jpeg", "gif", "bmp", "ico", "cur"})
    if (format == allowed)
      return true;
  return false;
}

// The name picture_bounds.h knows a reader's format by.
std::string OurName(const QByteArray& readerFormat) {
  return readerFormat == "jpg" ? "JPEG" : readerFormat.toUpper().toStdString();
}

// format: Qt's reader name, or empty to go by the content.
QImage ReadBounded(const QByteArray& bytes, const QByteArray& format) {
  QBuffer buffer;
  buffer.setData(bytes);
  if (!buffer.open(QIODevice::ReadOnly))
    return {};
  QImageReader reader(&buffer, format);
  // Bytes that passed as one format must not be decoded as another.
  reader.setAutoDetectImageFormat(format.isEmpty());
  reader.setAutoTransform(false);
  // Asked once: the icon reader forgets its name once it has read the size.
  const QByteArray detected = reader.format();
  if (format.isEmpty() && !ReadableFileFormat(detected))
    return {};
  // A reader that cannot tell the size before decoding is not trusted with hostile bytes.
  if (!Plausible(reader.size(), bytes.size()))
    return {};
  // The headers' own claims as well: Qt's GIF reader sizes its canvas by the first frame's
  // extent where that exceeds the logical screen, which its reported size does not show, and
  // an icon's image may claim more than its directory entry.
  std::optional<PictureExtent> claimed =
      ClaimedExtent(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                              static_cast<std::size_t>(bytes.size())),
                    OurName(detected));
  if (!claimed || !PlausibleExtent(claimed->width, claimed->height, bytes.size()))
    return {};
  QImage image;
  if (!reader.read(&image) || !Plausible(image.size(), bytes.size()))
    return {};
  return image;
}

QByteArray Borrow(std::span<const std::uint8_t> bytes) {
  return QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                 static_cast<qsizetype>(bytes.size()));
}

DecodedPicture Keep(QImage image, PictureAlpha alpha) {
  auto kept = std::make_shared<const QImage>(std::move(image));
  return DecodedPicture(kept->width(), kept->height(), kept->bytesPerLine() / 4,
                        reinterpret_cast<const std::uint32_t*>(kept->constBits()), alpha, kept);
}

}  // namespace

DecodedPicture ReadPicture(std::span<const std::uint8_t> bytes, std::string_view format) {
  const bool icon = format == "ICO" || format == "CUR";
  const QByteArray reader = format == "JPEG"  ? "jpeg"
                            : format == "BMP" ? "bmp"
                            : format == "GIF" ? "gif"
                            : format == "ICO" ? "ico"
                                              : "cur";
  QImage image = ReadBounded(Borrow(bytes), reader);
  if (image.isNull())
    return {};
  // Bitmaps are copied opaquely, so their alpha (a 32-bit BMP's, a GIF's transparent colour)
  // is dropped here once rather than at every draw; icons keep theirs for blending.
  if (icon)
    return Keep(image.convertToFormat(QImage::Format_ARGB32_Premultiplied), PictureAlpha::Blended);
  return Keep(image.convertToFormat(QImage::Format_RGB32), PictureAlpha::Opaque);
}

DecodedPicture ReadImageFile(std::span<const std::uint8_t> bytes) {
  QImage image = ReadBounded(Borrow(bytes), QByteArray());
  if (image.isNull())
    return {};
  return Keep(image.convertToFormat(QImage::Format_ARGB32_Premultiplied), PictureAlpha::Blended);
}

}  // namespace qc
