/*
 * Exercises DrawPanel, an in-memory panel that paints clears, lines, text and pictures onto a
 * pixel canvas and can record each call as an operation. Each test builds a panel from a PanelLook
 * (client size, background colour or picture, pen, draw mode), makes drawing calls, then checks
 * the pixels through the fixture helpers CountOf, BoundsOf and PanelRows, and the recorded Ops
 * list. Many tests first cover the panel with a marker colour, so that only what a later call
 * repaints differs from it. Recording must be switched on before the call whose op is checked, and
 * switching it off empties the list.
 */
#include <chrono>
#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "drawing/draw_panel.h"
#include "picture_fixtures.h"
#include "support/gbk_literal.h"

namespace qc {
namespace {

using test::Argb;
using test::BoundsOf;
using test::CountOf;
using test::EncodeBmp;
using test::Gbk;
using test::PanelRows;
using test::Rect;
using test::Solid;
using test::ToArgb;

constexpr Colour kRed = Rgb(0xFF0000);
constexpr Colour kWhite = Rgb(0xFFFFFF);
// A colour no drawing call in these tests paints, so counting it measures exactly what a call left
// untouched.
constexpr Argb kDirt = 0xFF123456;

// Sets only client size and background; pen, layout, draw mode and picture keep PanelLook's
// defaults unless a test overrides them.
PanelLook PlainLook(int w, int h, Colour background) {
  PanelLook look;
  look.clientWidth = w;
  look.clientHeight = h;
  look.backgroundColour = background;
  return look;
}

// Covers the whole panel with one colour, so that what a clear repaints stands out.
void Dirty(DrawPanel& panel) {
  // The picture is the canvas size at the origin, so every pixel becomes kDirt; the assertion
  // confirms it, since a picture that failed to draw would leave the background and make later
  // expectations meaningless.
  const int w = panel.Canvas().Width(), h = panel.Canvas().Height();
  panel.DrawPicture(EncodeBmp(Solid(w, h, kDirt)), 0, 0);
  ASSERT_EQ(CountOf(panel, kDirt), w * h);
}

// Each row gives the optional arguments, the ClearRectOp the panel should record (left, top,
// right, bottom after defaults and swapping), and the painted area as x, y, width, height clipped
// to the 8 x 6 client. For example, "negative width" has left 5 and width -3, so right is 2;
// swapped, that is 2..5, painting {2, 1, 3, 2}. In "partly outside", -3..2 clips to 0..2, a width
// of 2.
TEST(ClearRect, RepaintsTheNormalisedRectangleOfItsArguments) {
  struct Row {
    const char* rule;
    std::optional<int> left, top, width, height;
    ClearRectOp op;  // as recorded
    Rect painted;    // empty: nothing
  };
  // A named nullopt lets the braced rows mix numbers and absent arguments.
  const std::nullopt_t none = std::nullopt;
  const Row rows[] = {
      {"no arguments: the client area", none, none, none, none, {0, 0, 8, 6}, {0, 0, 8, 6}},
      {"left only: to the right edge", 3, none, none, none, {3, 0, 8, 6}, {3, 0, 5, 6}},
      {"left and top", 3, 2, none, none, {3, 2, 8, 6}, {3, 2, 5, 4}},
      {"all four", 2, 1, 3, 2, {2, 1, 5, 3}, {2, 1, 3, 2}},
      {"negative width", 5, 1, -3, 2, {2, 1, 5, 3}, {2, 1, 3, 2}},
      {"negative height", 2, 3, 3, -2, {2, 1, 5, 3}, {2, 1, 3, 2}},
      {"width omitted, height given", 6, 4, none, 1, {6, 4, 8, 5}, {6, 4, 2, 1}},
      {"zero width", 2, 1, 0, 4, {2, 1, 2, 5}, {}},
      {"partly outside", -3, -3, 5, 5, {-3, -3, 2, 2}, {0, 0, 2, 2}},
      {"wholly outside", 20, 20, 5, 5, {20, 20, 25, 25}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.rule);
    // A fresh panel per row, so no earlier clear shows through.
    DrawPanel panel(PlainLook(8, 6, kRed));
    Dirty(panel);
    // Recording starts after Dirty, so the picture Dirty drew is not in Ops and the clear is the
    // only recorded op.
    panel.SetRecording(Recording::On);
    panel.ClearRect(row.left, row.top, row.width, row.height);

    // Bounds plus a count equal to their area together prove the red region is one filled
    // rectangle, not merely something spanning it.
    EXPECT_EQ(BoundsOf(panel, ToArgb(kRed)), row.painted);
    EXPECT_EQ(CountOf(panel, ToArgb(kRed)), row.painted.width * row.painted.height);
    ASSERT_EQ(panel.Ops().size(), 1u);
    const auto& op = std::get<ClearRectOp>(panel.Ops()[0]);
    // The recorded op keeps the unclipped, normalised edges even when nothing is painted, as the
    // "wholly outside" row shows.
    EXPECT_EQ(std::tie(op.left, op.top, op.right, op.bottom),
              std::tie(row.op.left, row.op.top, row.op.right, row.op.bottom));
  }
}

// Constructing the panel already clears it, so no ClearRect call is needed; with kNoColour all 4 x
// 3 = 12 pixels take the button-face colour.
TEST(ClearRect, NoBackgroundColourMeansButtonFace) {
  DrawPanel panel(PlainLook(4, 3, kNoColour));
  EXPECT_EQ(CountOf(panel, ToArgb(kButtonFace)), 12);
}

// A 3 x 2 tile whose six pixels all differ.
test::Picture Tile() {
  // Red is 10, 50 or 90 by column and green 20 or 120 by row, so each pixel's colour tells its
  // position in the tile.
  test::Picture tile = Solid(3, 2, 0);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      tile.At(x, y) =
          0xFF000000u | std::uint32_t(40 * x + 10) << 16 | std::uint32_t(100 * y + 20) << 8 | 7;
  return tile;
}

// The tiles are anchored at the client origin, so pixel (x, y) shows tile pixel (x % 3, y % 2).
// After dirtying, ClearRect over {4, 3, 5, 3} must give (4, 3) the tile pixel (1, 1), as a full
// clear does, not (0, 0), which it would show if tiling restarted at the rectangle's corner.
TEST(ClearRect, TilesStartAtTheClientCornerSoAPartialClearLinesUp) {
  PanelLook look = PlainLook(10, 7, kRed);
  look.backgroundPicture = EncodeBmp(Tile());
  look.layout = PictureLayout::Tiled;
  DrawPanel panel(look);
  const PixelRows rows = PanelRows(panel);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 10; ++x)
      ASSERT_EQ(rows.At(x, y), Tile().At(x % 3, y % 2)) << x << "," << y;

  Dirty(panel);
  panel.ClearRect(4, 3, 5, 3);
  const Rect cleared{4, 3, 5, 3};
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 10; ++x)
      ASSERT_EQ(PanelRows(panel).At(x, y), cleared.Contains(x, y) ? Tile().At(x % 3, y % 2) : kDirt)
          << x << "," << y;
}

// Natural draws the picture at its own size from the top-left, clipped by the client. FitCentred
// shrinks it keeping its aspect ratio, never enlarges it, and centres it. For example, 257 x 28
// into 214 x 398 scales by 214/257, so the height is 28 * 214 / 257 = 23.3, or 23, and the top is
// (398 - 23) / 2 = 187. A 10 x 40 picture in 40 x 20 halves to 5 x 20, with left (40 - 5) / 2 =
// 17. Every pixel not covered by the picture must be the white background.
TEST(ClearRect, PlacesThePictureByLayoutAndFillsTheRestWithTheBackground) {
  constexpr Argb kPicture = 0xFF2040C0;
  struct Row {
    const char* rule;
    PictureLayout layout;
    int clientWidth, clientHeight, pictureWidth, pictureHeight;
    Rect placed;
  };
  const Row rows[] = {
      {"natural: own size at the top-left", PictureLayout::Natural, 20, 10, 6, 4, {0, 0, 6, 4}},
      {"natural: clipped by the client", PictureLayout::Natural, 5, 5, 9, 3, {0, 0, 5, 3}},
      {"fit: a wide strip on the nearby-cities panel",
       PictureLayout::FitCentred,
       214,
       398,
       257,
       28,
       {0, 187, 214, 23}},
      {"fit: a tall picture", PictureLayout::FitCentred, 40, 20, 10, 40, {17, 0, 5, 20}},
      {"fit: never enlarged, centred", PictureLayout::FitCentred, 20, 20, 10, 4, {5, 8, 10, 4}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.rule);
    PanelLook look = PlainLook(row.clientWidth, row.clientHeight, kWhite);
    look.backgroundPicture = EncodeBmp(Solid(row.pictureWidth, row.pictureHeight, kPicture));
    look.layout = row.layout;
    DrawPanel panel(look);
    EXPECT_EQ(BoundsOf(panel, kPicture), row.placed);
    EXPECT_EQ(CountOf(panel, kPicture), row.placed.width * row.placed.height);
    EXPECT_EQ(CountOf(panel, ToArgb(kWhite)),
              row.clientWidth * row.clientHeight - row.placed.width * row.placed.height);
  }
}

// Fitted as in the wide-strip row, the picture occupies rows 187 to 209. Clearing from row 200
// down restores its rows 200 to 209 (10 rows) and white below, while rows above 200 keep the dirt.
TEST(ClearRect, RepaintsThePictureOnlyWhereTheRectangleCoversIt) {
  PanelLook look = PlainLook(214, 398, kWhite);
  look.backgroundPicture = EncodeBmp(Solid(257, 28, 0xFF2040C0));
  look.layout = PictureLayout::FitCentred;
  DrawPanel panel(look);
  Dirty(panel);
  panel.ClearRect(0, 200);
  EXPECT_EQ(BoundsOf(panel, 0xFF2040C0), (Rect{0, 200, 214, 10}));
  EXPECT_EQ(BoundsOf(panel, kDirt), (Rect{0, 0, 214, 200}));
}

// The end point is excluded, so a line from a point to itself paints nothing. The shallow row
// shows one pixel per column: (0,0) to (4,2) paints (0,0), (1,1), (2,1), (3,2). The far-outside
// row must paint exactly the visible part, all of row 5 in the 6 x 6 panel.
TEST(DrawLine, PaintsUpToButNotIncludingTheEndPoint) {
  struct Point {
    int x, y;
  };
  struct Row {
    const char* rule;
    int x1, y1, x2, y2;
    std::vector<Point> painted;
  };
  const Row rows[] = {
      {"horizontal", 1, 1, 5, 1, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}},
      {"leftwards", 5, 2, 2, 2, {{5, 2}, {4, 2}, {3, 2}}},
      {"diagonal", 0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}}},
      {"upwards", 2, 4, 2, 1, {{2, 4}, {2, 3}, {2, 2}}},
      {"shallow", 0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}}},
      {"a single point is no line", 3, 3, 3, 3, {}},
      {"ends far outside",
       -1000000000,
       5,
       1000000000,
       5,
       {{0, 5}, {1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.rule);
    PanelLook look = PlainLook(6, 6, kWhite);
    look.penColour = kRed;
    DrawPanel panel(look);
    panel.DrawLine(row.x1, row.y1, row.x2, row.y2);
    // Matching the count to the listed points proves that nothing beyond them was painted.
    EXPECT_EQ(CountOf(panel, ToArgb(kRed)), int(row.painted.size()));
    for (Point p : row.painted)
      EXPECT_EQ(PanelRows(panel).At(p.x, p.y), ToArgb(kRed)) << p.x << "," << p.y;
  }
}

// The pen XORs with the panel: 0x00FF00 ^ 0xFF00FF gives white on the 6 pixels of row 1. Drawing
// the same line again XORs them back, so all 6 x 3 = 18 pixels are green once more.
TEST(DrawLine, CombinesWithThePanelByTheDrawMode) {
  PanelLook look = PlainLook(6, 3, Rgb(0x00FF00));
  look.penColour = Rgb(0xFF00FF);
  look.drawMode = 6;  // XOR pen, 7 as Windows counts
  DrawPanel panel(look);
  panel.DrawLine(0, 1, 6, 1);
  EXPECT_EQ(CountOf(panel, 0xFFFFFFFF), 6);
  panel.DrawLine(0, 1, 6, 1);
  EXPECT_EQ(CountOf(panel, 0xFF00FF00), 18);
}

// The stroke height may be 4 to 6, since how a 5-pixel pen rounds at its sides is not pinned.
// Every pixel must still be either white or green, so the wide pen is XORed rather than
// antialiased, and a second draw restores all 400 green pixels.
TEST(DrawLine, AWiderPenCombinesByTheDrawModeToo) {
  PanelLook look = PlainLook(20, 20, Rgb(0x00FF00));
  look.penColour = Rgb(0xFF00FF);
  look.penWidth = 5;
  look.drawMode = 6;
  DrawPanel panel(look);
  panel.DrawLine(3, 10, 17, 10);
  const Rect stroke = BoundsOf(panel, 0xFFFFFFFF);
  EXPECT_GE(stroke.height, 4);
  EXPECT_LE(stroke.height, 6);
  EXPECT_GE(stroke.width, 14);
  EXPECT_EQ(CountOf(panel, 0xFFFFFFFF) + CountOf(panel, 0xFF00FF00), 400) << "XOR, no blending";
  panel.DrawLine(3, 10, 17, 10);
  EXPECT_EQ(CountOf(panel, 0xFF00FF00), 400);
}

// The rows holding any pixel other than the background, grouped into runs of adjacent rows.
std::vector<std::pair<int, int>> InkRowRuns(const PixelRows& rows, Argb background) {
  // A row with ink extends the last run when it directly follows it, and otherwise starts a new
  // run; ink on rows 5 to 18 and 41 to 54 gives {(5, 18), (41, 54)}. A picture with no ink gives
  // an empty list.
  std::vector<std::pair<int, int>> runs;
  for (int y = 0; y < rows.height; ++y) {
    bool ink = false;
    for (int x = 0; x < rows.width && !ink; ++x)
      ink = rows.At(x, y) != background;
    if (!ink)
      continue;
    if (!runs.empty() && runs.back().second == y - 1)
      runs.back().second = y;
    else
      runs.push_back({y, y});
  }
  return runs;
}

// The face is passed as GBK bytes through Gbk, the form FontRecord holds.
FontRecord SongBold12() {
  FontRecord font;
  font.bold = 1;
  font.size = 12;
  font.face = Gbk("宋体");
  return font;
}

// CR LF, LF and a lone CR each end a line, and an empty line still takes a full line. The second
// glyph's ink must start secondLine * (LineHeight + 2) below the first; with a 16-pixel line, one
// break gives 18 and two breaks give 36. Both lines must also start their ink at the same x.
TEST(WriteAt, PutsEachLineBelowThePreviousOneWithTwoPixelsBetween) {
  struct Row {
    const char* rule;
    std::string text;
    int secondLine;  // index of the line the second glyph is on
  };
  const Row rows[] = {
      {"CR LF", "国\r\n国", 1},
      {"LF", "国\n国", 1},
      {"CR", "国\r国", 1},
      {"an empty line counts a full line", "国\r\n\r\n国", 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.rule);
    // A black background, so any non-black pixel counts as ink, matching the background passed to
    // InkRowRuns.
    DrawPanel panel(PlainLook(60, 90, 0));
    panel.SetFont(SongBold12());
    panel.SetTextColour(kWhite);
    panel.SetRecording(Recording::On);
    panel.WriteAt(10, 5, Gbk(row.text));
    const int height = panel.Canvas().LineHeight();
    EXPECT_GE(height, 16) << "a 16-pixel em fits in a line";

    const PixelRows pixels = PanelRows(panel);
    auto runs = InkRowRuns(pixels, 0xFF000000);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_GE(runs[0].first, 5);
    EXPECT_LT(runs[0].second, 5 + height);
    EXPECT_EQ(runs[1].first - runs[0].first, row.secondLine * (height + 2));
    auto inkLeft = [&](int y) { return BoundsOf(pixels, 0xFFFFFFFF, {0, y, 60, 1}).x; };
    EXPECT_EQ(inkLeft(runs[1].first), inkLeft(runs[0].first));

    // The op keeps the text in GBK as given, the position, the text colour, and a copy of the font
    // current at the call.
    const auto& op = std::get<WriteAtOp>(panel.Ops().at(0));
    EXPECT_EQ(op.text, Gbk(row.text));
    EXPECT_EQ(std::tie(op.x, op.y, op.colour), std::make_tuple(10, 5, kWhite));
    ASSERT_TRUE(op.font);
    EXPECT_EQ(op.font->face, Gbk("宋体"));
    EXPECT_EQ(op.font->size, 12);
    EXPECT_TRUE(op.font->bold);
  }
}

// Without a text background the text is drawn transparently and no red appears. Once the
// background is set, the whole line cell behind the text is filled, from the write position and
// one line tall. The line height is read before any SetFont, so it is the default font's, which
// both writes use.
TEST(WriteAt, FillsTheLineCellOnlyWithAnOpaqueTextBackground) {
  DrawPanel panel(PlainLook(80, 60, 0));
  const int height = panel.Canvas().LineHeight();
  panel.SetTextColour(kWhite);
  panel.SetRecording(Recording::On);
  panel.WriteAt(4, 4, "ab");
  EXPECT_EQ(CountOf(panel, ToArgb(kRed)), 0);
  EXPECT_GT(CountOf(panel, 0xFFFFFFFF), 0);
  EXPECT_FALSE(std::get<WriteAtOp>(panel.Ops().at(0)).font) << "no font: the default GUI font";

  panel.SetTextBackground(kRed);
  panel.WriteAt(4, 30, "ab");
  Rect cell = BoundsOf(panel, ToArgb(kRed));
  EXPECT_EQ(cell.y, 30);
  EXPECT_EQ(cell.x, 4);
  EXPECT_EQ(cell.height, height);
}

// All 20 x 20 = 400 pixels stay black, yet the call is still recorded.
TEST(WriteAt, AnEmptyTextDrawsNothingButIsRecorded) {
  DrawPanel panel(PlainLook(20, 20, 0));
  panel.SetTextColour(kWhite);
  panel.SetRecording(Recording::On);
  panel.WriteAt(2, 2, "");
  EXPECT_EQ(CountOf(panel, 0xFF000000), 400);
  EXPECT_EQ(panel.Ops().size(), 1u);
}

// Each row checks the format PictureFormatOf reports and the result of drawing at (2, 3) in a 6 x
// 6 rectangle. A drawn picture covers 36 of the 144 pixels, and its corners (2, 3) and (7, 8) must
// be within 8 per channel of the expected colour, which allows for JPEG loss. A recognised
// signature over undecodable data, as in the garbage BMP row, still reports its format but draws
// nothing. The op records the format and the requested rectangle either way.
TEST(DrawPicture, DrawsTheRecognisedFormatsOnly) {
  const Argb kBlue = 0xFF0000FF;
  const Argb kBlack = 0xFF000000;
  struct Row {
    const char* rule;
    Bytes bytes;
    std::optional<std::string> format;
    std::optional<Argb> drawn;  // none: the panel stays as it was
  };
  const Row rows[] = {
      {"BMP", EncodeBmp(Solid(4, 4, kBlue)), "BMP", kBlue},
      {"JPEG", test::SolidBlueJpeg(), "JPEG", kBlue},
      {"GIF89a", test::OnePixelGif(true, 0, 0, 255), "GIF", kBlue},
      {"GIF87a", test::OnePixelGif(false, 0, 0, 255), "GIF", kBlue},
      {"icon", test::EncodeIcon(Solid(4, 4, kBlue)), "ICO", kBlue},
      {"cursor", test::EncodeCursor(Solid(4, 4, kBlue)), "CUR", kBlue},
      {"PCX, 8 bits", test::MakePcx({.bits = 8, .bytesPerLine = 2}, {1}, {}, {0, kBlue}), "PCX",
       kBlue},
      {"PCX, version 3 with 1 bit",
       test::MakePcx({.version = 3, .bits = 1, .bytesPerLine = 2}, {0}), "PCX", kBlack},
      {"PNG is not a panel picture", test::EncodePng(Solid(4, 4, kBlue)), std::nullopt, {}},
      {"fewer than six bytes", Bytes{'B', 'M', 0, 0, 0}, std::nullopt, {}},
      {"a BMP signature over garbage", Bytes{'B', 'M', 1, 2, 3, 4, 5, 6, 7, 8}, "BMP", {}},
      {"PCX with a version above 5", test::MakePcx({.version = 6}, {1}), std::nullopt, {}},
      {"PCX with 4 bits", test::MakePcx({.bits = 4}, {0x11}), std::nullopt, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.rule);
    EXPECT_EQ(PictureFormatOf(row.bytes), row.format);
    DrawPanel panel(PlainLook(12, 12, kWhite));
    panel.SetRecording(Recording::On);
    panel.DrawPicture(row.bytes, 2, 3, 6, 6);
    // 144 - 36: a drawn picture fills exactly the 6 x 6 rectangle and nothing outside it.
    EXPECT_EQ(CountOf(panel, ToArgb(kWhite)), row.drawn ? 144 - 36 : 144);
    if (row.drawn) {
      for (auto [x, y] : {std::pair(2, 3), std::pair(7, 8)}) {
        const Argb p = PanelRows(panel).At(x, y);
        EXPECT_NEAR(test::ArgbRed(p), test::ArgbRed(*row.drawn), 8);
        EXPECT_NEAR(test::ArgbGreen(p), test::ArgbGreen(*row.drawn), 8);
        EXPECT_NEAR(test::ArgbBlue(p), test::ArgbBlue(*row.drawn), 8);
      }
    }
    const auto& op = std::get<DrawPictureOp>(panel.Ops().at(0));
    EXPECT_EQ(op.format, row.format);
    EXPECT_EQ(std::tie(op.left, op.top, op.width, op.height), std::make_tuple(2, 3, 6, 6));
  }
}

TEST(DrawPicture, RefusesAFewBytesThatClaimAHugeCanvas) {
  // A reader would clear a 64 MB canvas for either of these 35 bytes before finding one pixel.
  const Bytes claims[] = {test::OnePixelGif(true, 0, 0, 255, 4000, 4000),
                          test::OnePixelGif(true, 0, 0, 255, 0, 0, 3999, 3999)};
  for (const Bytes& gif : claims) {
    DrawPanel panel(PlainLook(12, 12, kWhite));
    panel.DrawPicture(gif, 0, 0, 12, 12);
    // Neither oversized claim may change a single pixel.
    EXPECT_EQ(CountOf(panel, ToArgb(kWhite)), 144);
  }
  // The same structure at a believable size draws.
  DrawPanel panel(PlainLook(12, 12, kWhite));
  panel.DrawPicture(test::OnePixelGif(true, 0, 0, 255, 2, 2, 1, 1), 0, 0, 12, 12);
  EXPECT_LT(CountOf(panel, ToArgb(kWhite)), 144);
}

// A bitmap's alpha is ignored: a half-alpha 5 x 5 red stretched to 25 x 25 gives 625 solid red
// pixels. An icon's alpha is used: alpha 0x80 over white leaves red at 255 and green at about 255
// * 127 / 255 = 127. The ClearRect between the two draws restores white, so the blend is measured
// against white.
TEST(DrawPicture, StretchesBitmapsOpaquelyAndBlendsIcons) {
  DrawPanel panel(PlainLook(40, 40, kWhite));
  panel.SetRecording(Recording::On);
  // A bitmap's own alpha does not count: the square is solid red.
  panel.DrawPicture(EncodeBmp(Solid(5, 5, 0x80FF0000)), 3, 4, 25, 25);
  EXPECT_EQ(BoundsOf(panel, 0xFFFF0000), (Rect{3, 4, 25, 25}));
  EXPECT_EQ(CountOf(panel, 0xFFFF0000), 625);

  panel.ClearRect();
  panel.DrawPicture(test::EncodeIcon(Solid(4, 4, 0x80FF0000)), 0, 0);
  const Argb blended = PanelRows(panel).At(1, 1);
  EXPECT_EQ(test::ArgbRed(blended), 255);
  EXPECT_NEAR(test::ArgbGreen(blended), 127, 2);
  EXPECT_EQ(BoundsOf(panel, blended), (Rect{0, 0, 4, 4}));

  const auto& own = std::get<DrawPictureOp>(panel.Ops().back());
  EXPECT_EQ(std::tie(own.width, own.height), std::make_tuple(4, 4)) << "omitted: own size";
}

// A width of -2 at left 4 fills columns 2 and 3 mirrored: source pixel 0 (red) lands at x = 3 and
// pixel 1 (blue) at x = 2, while x = 4 stays white.
TEST(DrawPicture, ANegativeWidthMirrorsIntoTheRectangleToTheLeft) {
  test::Picture picture = Solid(2, 1, 0xFFFF0000);
  picture.At(1, 0) = 0xFF0000FF;
  DrawPanel panel(PlainLook(6, 1, kWhite));
  panel.DrawPicture(EncodeBmp(picture), 4, 0, -2, 1);
  EXPECT_EQ(PanelRows(panel).At(2, 0), 0xFF0000FFu);
  EXPECT_EQ(PanelRows(panel).At(3, 0), 0xFFFF0000u);
  EXPECT_EQ(PanelRows(panel).At(4, 0), 0xFFFFFFFFu);
}

// Calls made before recording starts leave no ops; afterwards ops follow call order. A line op
// carries the pen colour. A picture op for bytes no reader recognises has no format but still
// carries the SHA-1 of its bytes. Turning recording off empties the list.
TEST(DrawPanel, RecordsEveryOperationInOrderOnlyWhileRecordingIsOn) {
  PanelLook look = PlainLook(10, 10, kWhite);
  look.penColour = kRed;
  DrawPanel panel(look);
  panel.ClearRect();
  panel.DrawLine(0, 0, 3, 3);
  EXPECT_TRUE(panel.Ops().empty()) << "off by default";

  panel.SetRecording(Recording::On);
  panel.ClearRect(1, 1, 2, 2);
  panel.DrawLine(0, 0, 3, 3);
  panel.WriteAt(1, 1, "x");
  panel.DrawPicture(Bytes{1, 2, 3}, 1, 1);
  ASSERT_EQ(panel.Ops().size(), 4u);
  EXPECT_TRUE(std::holds_alternative<ClearRectOp>(panel.Ops()[0]));
  EXPECT_EQ(std::get<DrawLineOp>(panel.Ops()[1]).colour, kRed);
  EXPECT_TRUE(std::holds_alternative<WriteAtOp>(panel.Ops()[2]));
  const auto& picture = std::get<DrawPictureOp>(panel.Ops()[3]);
  EXPECT_FALSE(picture.format);
  EXPECT_EQ(picture.sha1, "7037807198c22a7d2b0807371d763779a84fdfcf");  // sha1 of 01 02 03

  panel.SetRecording(Recording::Off);
  EXPECT_TRUE(panel.Ops().empty());
}

// Each of the four calls notifies exactly once, a picture draw included.
TEST(DrawPanel, NotifiesItsViewAfterEachDrawingChange) {
  DrawPanel panel(PlainLook(10, 10, kWhite));
  int changes = 0;
  panel.SetChangedCallback([&] { ++changes; });
  panel.ClearRect();
  panel.DrawLine(0, 0, 3, 3);
  panel.WriteAt(1, 1, "x");
  panel.DrawPicture(EncodeBmp(Solid(2, 2, 0xFF000000)), 0, 0);
  EXPECT_EQ(changes, 4);
}

// Handles are nonzero, distinct between live panels, and FromHandle maps each back to its panel.
// Panel c is created after a is destroyed, so the check shows that a's handle is not handed to c
// and resolves to nothing. A handle of 0 never names a panel.
TEST(DrawPanel, AHandleNamesItsPanelOnlyWhileThePanelLives) {
  WindowHandle stale;
  {
    DrawPanel a(PlainLook(2, 2, kWhite));
    DrawPanel b(PlainLook(2, 2, kWhite));
    EXPECT_NE(a.Handle(), 0u);
    EXPECT_NE(a.Handle(), b.Handle());
    EXPECT_EQ(DrawPanel::FromHandle(a.Handle()), &a);
    EXPECT_EQ(DrawPanel::FromHandle(b.Handle()), &b);
    stale = a.Handle();
  }
  DrawPanel c(PlainLook(2, 2, kWhite));
  EXPECT_EQ(DrawPanel::FromHandle(stale), nullptr);
  EXPECT_EQ(DrawPanel::FromHandle(0), nullptr);
}

// Extreme coordinates, huge text and sizes, and an absurd font must all finish within 2 seconds in
// total. A look with width INT_MAX, height -7 and a truncated GIF background must give a panel
// with no pixels, on which later clears and writes do nothing.
TEST(DrawPanel, HostileArgumentsStayBoundedAndHarmless) {
  DrawPanel panel(PlainLook(300, 208, kWhite));
  const auto start = std::chrono::steady_clock::now();
  panel.ClearRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  panel.ClearRect(INT_MAX, INT_MAX, INT_MAX, INT_MAX);
  panel.DrawLine(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  panel.DrawLine(INT_MAX, 3, INT_MIN, 5);
  panel.WriteAt(INT_MIN, INT_MAX, "a\nb");
  panel.WriteAt(0, 0, std::string(200000, '\n') + "x");
  panel.WriteAt(-5, 0, std::string(100000, 'x'));
  panel.DrawPicture(EncodeBmp(Solid(3, 3, 0xFF000000)), INT_MAX, INT_MIN, INT_MIN, INT_MAX);
  panel.DrawPicture(EncodeBmp(Solid(3, 3, 0xFF000000)), 0, 0, 1 << 30, 1 << 30);
  panel.DrawPicture(test::EncodeIcon(Solid(3, 3, 0x80000000)), -(1 << 29), 5, 1 << 30, 1 << 30);
  FontRecord huge;
  huge.size = INT_MAX;
  huge.angle = 12345;
  panel.SetFont(huge);
  panel.WriteAt(10, 10, "x");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));

  PanelLook absurd = PlainLook(INT_MAX, -7, kWhite);
  absurd.backgroundPicture = Bytes{'G', 'I', 'F', '8', '9', 'a', 0xFF, 0xFF, 0xFF, 0xFF};
  DrawPanel none(absurd);
  none.ClearRect();
  none.WriteAt(0, 0, "x");
  EXPECT_TRUE(PanelRows(none).Empty());
}

}  // namespace
}  // namespace qc
