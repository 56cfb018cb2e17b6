#pragma once
// GDI+ for the Windows picture reader and painter: started once on first use and never shut
// down, and owners for the GDI+ objects they make. Windows only.

#include <objidl.h>
#include <windows.h>

#include <gdiplus.h>

#include <memory>

namespace qc {

// Starts GDI+ the first time; false when it cannot start, and then on every later call.
bool EnsureGdiplus();

struct GpImageDeleter {
  void operator()(Gdiplus::GpImage* image) const { Gdiplus::DllExports::GdipDisposeImage(image); }
};
struct GpGraphicsDeleter {
  void operator()(Gdiplus::GpGraphics* graphics) const {
    Gdiplus::DllExports::GdipDeleteGraphics(graphics);
  }
};
struct GpImageAttributesDeleter {
  void operator()(Gdiplus::GpImageAttributes* attributes) const {
    Gdiplus::DllExports::GdipDisposeImageAttributes(attributes);
  }
};
struct ComReleaser {
  void operator()(IUnknown* object) const { object->Release(); }
};

using UniqueGpBitmap = std::unique_ptr<Gdiplus::GpBitmap, GpImageDeleter>;
using UniqueGpGraphics = std::unique_ptr<Gdiplus::GpGraphics, GpGraphicsDeleter>;
using UniqueGpImageAttributes =
    std::unique_ptr<Gdiplus::GpImageAttributes, GpImageAttributesDeleter>;
using UniqueStream = std::unique_ptr<IStream, ComReleaser>;

}  // namespace qc
