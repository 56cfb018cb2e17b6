/*
 * Tests GraphicsSurface and ImageObject, which bind to a DrawPanel by its handle and draw image
 * files into the panel's persistent pixels. The graphics layer must be started before any bind or
 * load succeeds; the death test checks the unstarted state in a separate process, and every other
 * test starts the layer in SetUp. IconFiles writes fixture images under a fresh folder, one in a
 * Chinese-named subfolder, so paths pass through TextPath. Each draw notifies the panel and is
 * recorded as a DrawImageOp with its path and whether an image was loaded. A failed load drops the
 * previous image, and a failed bind leaves the surface unbound.
 */
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>

#include <gtest/gtest.h>

#include "drawing/graphics_surface.h"
#include "picture_fixtures.h"
#include "primitives/native_path.h"
#include "support/gbk_literal.h"
#include "support/test_folder.h"

namespace qc {
namespace {

namespace fs = std::filesystem;
using test::Argb;
using test::BoundsOf;
using test::CountOf;
using test::EncodePng;
using test::PanelRows;
using test::Rect;
using test::Solid;

// The ARGB form of the looks' 0xFFFFFF background, used when counting pixels.
constexpr Argb kWhite = 0xFFFFFFFF;

PanelLook WhiteLook() {
  PanelLook look;
  look.clientWidth = 20;
  look.clientHeight = 20;
  look.backgroundColour = 0xFFFFFF;
  return look;
}

// Chinese names, from UTF-8 whatever the platform's narrow encoding.
const fs::path kFolder(u8"图标");
const fs::path kSunny(u8"晴.png");

// A fresh folder with a half-transparent red PNG in a Chinese-named subfolder.
class IconFiles {
 public:
  // Writes three files: the half-transparent red PNG in the subfolder, an opaque blue PNG at the
  // root, and text bytes under a .png name.
  IconFiles() {
    root_ = test::FreshFolder("qc-surface-");
    fs::create_directories(root_ / kFolder);
    Write(root_ / kFolder / kSunny, EncodePng(Solid(4, 4, 0x80FF0000)));
    Write(root_ / "blue.png", EncodePng(Solid(4, 4, 0xFF0000FF)));
    Write(root_ / "note.png", Bytes{'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'});
  }
  ~IconFiles() {
    std::error_code ignored;  // a leftover temporary folder is not worth failing a test
    fs::remove_all(root_, ignored);
  }
  // Loaders take paths as Text, so fixture paths are converted through TextPath.
  Text Path(const fs::path& relative) const { return TextPath(root_ / relative); }
  const fs::path& Root() const { return root_; }

 private:
  static void Write(const fs::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  fs::path root_;
};

// Every condition is ANDed into ok, and the child exits 0 only if all hold: the layer is not
// started, the bind and the load both fail leaving handle 0, the draw fails, and all 400 pixels
// stay white.
TEST(GraphicsLayerDeathTest, BeforeTheLayerStartsNothingBindsOrLoads) {
  // The layer cannot be stopped again, so this runs in a fresh copy of the test program.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  IconFiles files;
  EXPECT_EXIT(
      {
        DrawPanel panel(WhiteLook());
        GraphicsSurface surface;
        ImageObject image;
        bool ok = !GraphicsLayerStarted();
        ok &= surface.BindToWindow(panel.Handle()) != kStatusOk && surface.NativeHandle() == 0;
        ok &= image.LoadFromFile(files.Path("blue.png")) != kStatusOk && image.NativeHandle() == 0;
        ok &= surface.DrawImageRect(image, 0, 0, 20, 20) != kStatusOk;
        ok &= CountOf(panel, kWhite) == 400;
        std::exit(ok ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

class GraphicsSurfaceTest : public testing::Test {
 protected:
  // Every test's setup expects token 1, so starting the layer again reports the same token.
  void SetUp() override {
    std::uintptr_t token = 0;
    ASSERT_EQ(StartGraphicsLayer(&token), kStatusOk);
    EXPECT_EQ(token, 1u);
  }
  IconFiles files_;
};

// The 4 x 4 PNG is stretched to 8 x 8 at (2, 3), and its alpha 0x80 over white gives about 255,
// 127, 127. One draw gives exactly one change notification and one op, with the float rectangle,
// the image's source path and loaded set.
TEST_F(GraphicsSurfaceTest, BlendsTheImageIntoThePanelsPersistentImage) {
  DrawPanel panel(WhiteLook());
  panel.SetRecording(Recording::On);
  int changes = 0;
  panel.SetChangedCallback([&] { ++changes; });
  GraphicsSurface surface;
  ImageObject image;
  ASSERT_EQ(surface.BindToWindow(panel.Handle()), kStatusOk);
  ASSERT_EQ(image.LoadFromFile(files_.Path(kFolder / kSunny)), kStatusOk);
  EXPECT_EQ(image.SourcePath(), files_.Path(kFolder / kSunny));
  EXPECT_EQ(surface.DrawImageRect(image, 2, 3, 8, 8), kStatusOk);

  const Argb blended = PanelRows(panel).At(5, 6);
  EXPECT_EQ(test::ArgbRed(blended), 255);
  EXPECT_NEAR(test::ArgbGreen(blended), 127, 2);
  EXPECT_NEAR(test::ArgbBlue(blended), 127, 2);
  EXPECT_EQ(BoundsOf(panel, blended), (Rect{2, 3, 8, 8}));
  EXPECT_EQ(changes, 1);

  ASSERT_EQ(panel.Ops().size(), 1u);
  const auto& op = std::get<DrawImageOp>(panel.Ops()[0]);
  EXPECT_EQ(std::make_tuple(op.x, op.y, op.width, op.height), std::make_tuple(2.f, 3.f, 8.f, 8.f));
  EXPECT_EQ(op.path, image.SourcePath());
  EXPECT_TRUE(op.loaded);
}

// Each row first loads the blue PNG so that a live image exists, then a failing load must reset
// the handle to 0, so the draw fails and the panel stays white. Recording starts after the good
// load, and the single op is the failed draw's, carrying the last attempted path with loaded
// false; loads themselves record nothing. A folder and an oversized file both report file not
// found.
TEST_F(GraphicsSurfaceTest, AFailedLoadDropsThePreviousImageAndDrawsNothing) {
  fs::create_directory(files_.Root() / "folder.png");
  {
    // Claims to be a PNG but is larger than any icon; sparse, so it costs no disk.
    std::ofstream(files_.Root() / "huge.png", std::ios::binary).write("\x89PNG\r\n\x1a\n", 8);
    // 16u << 20 is 16 MiB, so the file is one byte over it.
    fs::resize_file(files_.Root() / "huge.png", (16u << 20) + 1);
  }
  struct Row {
    const char* rule;
    const char* file;
    GraphicsStatus status;
  };
  const Row rows[] = {
      {"missing", "missing.png", kStatusFileNotFound},
      {"a folder", "folder.png", kStatusFileNotFound},
      {"too large", "huge.png", kStatusFileNotFound},
      {"not an image", "note.png", kStatusUnknownImageFormat},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.rule);
    DrawPanel panel(WhiteLook());
    GraphicsSurface surface;
    ImageObject image;
    ASSERT_EQ(surface.BindToWindow(panel.Handle()), kStatusOk);
    ASSERT_EQ(image.LoadFromFile(files_.Path("blue.png")), kStatusOk);
    ASSERT_NE(image.NativeHandle(), 0u);

    panel.SetRecording(Recording::On);
    EXPECT_EQ(image.LoadFromFile(files_.Path(row.file)), row.status);
    EXPECT_EQ(image.NativeHandle(), 0u);
    EXPECT_NE(surface.DrawImageRect(image, 0, 0, 20, 20), kStatusOk);
    EXPECT_EQ(CountOf(panel, kWhite), 400);
    ASSERT_EQ(panel.Ops().size(), 1u);
    const auto& op = std::get<DrawImageOp>(panel.Ops()[0]);
    EXPECT_EQ(op.path, files_.Path(row.file));
    EXPECT_FALSE(op.loaded);
  }
}

// PNG, JPEG, GIF, BMP and ICO load, with a nonzero handle; SVG and a minimal TIFF header report an
// unknown format, with handle 0.
TEST_F(GraphicsSurfaceTest, ReadsTheUsualImageFormatsAndNoOthers) {
  const test::Picture blue = Solid(4, 4, 0xFF0000FF);
  const Bytes tiff = {'I', 'I', 42, 0, 8, 0, 0, 0, 0, 0};
  const std::string svg =
      "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'>"
      "<rect width='4' height='4' fill='blue'/></svg>";
  struct Row {
    const char* file;
    Bytes bytes;
    GraphicsStatus status;
  };
  const Row rows[] = {
      {"a.png", EncodePng(blue), kStatusOk},
      {"a.jpg", test::SolidBlueJpeg(), kStatusOk},
      {"a.gif", test::OnePixelGif(true, 0, 0, 255), kStatusOk},
      {"a.bmp", test::EncodeBmp(blue), kStatusOk},
      {"a.ico", test::EncodeIcon(blue), kStatusOk},
      {"a.svg", Bytes(svg.begin(), svg.end()), kStatusUnknownImageFormat},
      {"a.tif", tiff, kStatusUnknownImageFormat},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.file);
    std::ofstream(files_.Root() / row.file, std::ios::binary)
        .write(reinterpret_cast<const char*>(row.bytes.data()), std::streamsize(row.bytes.size()));
    ImageObject image;
    EXPECT_EQ(image.LoadFromFile(files_.Path(row.file)), row.status);
    EXPECT_EQ(image.NativeHandle() != 0, row.status == kStatusOk);
  }
}

// Rebinding gives a new native handle, and draws reach only the second panel. Setting the old
// handle on another surface must draw nowhere, so the first binding is fully released.
TEST_F(GraphicsSurfaceTest, ASecondBindReplacesTheFirst) {
  DrawPanel first(WhiteLook()), second(WhiteLook());
  GraphicsSurface surface;
  ImageObject image;
  ASSERT_EQ(image.LoadFromFile(files_.Path("blue.png")), kStatusOk);
  ASSERT_EQ(surface.BindToWindow(first.Handle()), kStatusOk);
  const GraphicsSurface::Handle old = surface.NativeHandle();
  ASSERT_EQ(surface.BindToWindow(second.Handle()), kStatusOk);
  EXPECT_NE(surface.NativeHandle(), old);

  EXPECT_EQ(surface.DrawImageRect(image, 0, 0, 4, 4), kStatusOk);
  EXPECT_EQ(CountOf(second, 0xFF0000FF), 16);
  EXPECT_EQ(CountOf(first, kWhite), 400);

  // The first binding is gone: its handle, taken up by another surface, draws nowhere.
  GraphicsSurface stale;
  stale.SetHandle(old);
  EXPECT_NE(stale.DrawImageRect(image, 0, 0, 4, 4), kStatusOk);
  EXPECT_EQ(CountOf(first, kWhite), 400);
}

// A surface bound to a destroyed panel fails to draw. A bind to a handle naming no live panel
// fails and clears the previous, valid binding too, leaving handle 0 and the live panel untouched.
TEST_F(GraphicsSurfaceTest, AHandleThatNamesNoLivePanelFailsAndUnbinds) {
  ImageObject image;
  ASSERT_EQ(image.LoadFromFile(files_.Path("blue.png")), kStatusOk);
  GraphicsSurface surface;
  {
    DrawPanel gone(WhiteLook());
    ASSERT_EQ(surface.BindToWindow(gone.Handle()), kStatusOk);
  }
  EXPECT_NE(surface.DrawImageRect(image, 0, 0, 4, 4), kStatusOk);

  DrawPanel live(WhiteLook());
  ASSERT_EQ(surface.BindToWindow(live.Handle()), kStatusOk);
  EXPECT_NE(surface.BindToWindow(live.Handle() + 1), kStatusOk);
  EXPECT_EQ(surface.NativeHandle(), 0u);
  EXPECT_NE(surface.DrawImageRect(image, 0, 0, 4, 4), kStatusOk);
  EXPECT_EQ(CountOf(live, kWhite), 400);
}

// Setting the very handle already held must not release it; the following draw still fills 4 x 4 =
// 16 blue pixels.
TEST_F(GraphicsSurfaceTest, TakingTheHandleAlreadyHeldKeepsItAlive) {
  DrawPanel panel(WhiteLook());
  GraphicsSurface surface;
  ImageObject image;
  ASSERT_EQ(surface.BindToWindow(panel.Handle()), kStatusOk);
  ASSERT_EQ(image.LoadFromFile(files_.Path("blue.png")), kStatusOk);
  surface.SetHandle(surface.NativeHandle());
  image.SetHandle(image.NativeHandle());
  EXPECT_EQ(surface.DrawImageRect(image, 0, 0, 4, 4), kStatusOk);
  EXPECT_EQ(CountOf(panel, 0xFF0000FF), 16);
}

// far is 2^24, beyond which a float no longer holds every integer. NaN, infinite, far-off and
// zero-area rectangles must draw nothing. The huge rectangles in the second set are checked only
// for time, so their cost must stay within the panel's pixels.
TEST_F(GraphicsSurfaceTest, HostileRectanglesStayBoundedAndHarmless) {
  DrawPanel panel(WhiteLook());
  GraphicsSurface surface;
  ImageObject image;
  ASSERT_EQ(surface.BindToWindow(panel.Handle()), kStatusOk);
  ASSERT_EQ(image.LoadFromFile(files_.Path("blue.png")), kStatusOk);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const float far = 16777216.f;
  struct Row {
    float x, y, width, height;
  };
  const auto start = std::chrono::steady_clock::now();
  // Nothing that is no number, or lies beyond any panel, or has no area, draws anything.
  for (const Row& row : {Row{nan, 0, 4, 4}, Row{0, 0, inf, 4}, Row{1e30f, 0, 4, 4},
                         Row{0, 0, 4, -inf}, Row{0, 0, 0, 4}, Row{2, 2, 4, 0}})
    surface.DrawImageRect(image, row.x, row.y, row.width, row.height);
  EXPECT_EQ(CountOf(panel, kWhite), 400);
  // Rectangles far larger than the panel cost no more than the panel's pixels.
  for (const Row& row :
       {Row{-far, -far, 2 * far, 2 * far}, Row{10, 10, -far, -far}, Row{-far + 1, 3, far, 1}})
    surface.DrawImageRect(image, row.x, row.y, row.width, row.height);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

}  // namespace
}  // namespace qc
