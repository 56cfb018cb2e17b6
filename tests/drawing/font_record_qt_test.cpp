#include <QFontInfo>
#include <QFontMetrics>

#include <gtest/gtest.h>

#include "drawing/draw_panel_qt.h"
#include "drawing/font_record.h"
#include "support/gbk_literal.h"

namespace qc {
namespace {

using test::Gbk;

FontRecord WithFace(const Text& face) {
  FontRecord font;
  font.face = face;
  return font;
}

TEST(FontRecord, MapsToTheSongFaceAtItsEmHeight) {
  FontRecord font = WithFace(Gbk("宋体"));
  font.size = 12;
  font.bold = 1;
  QFont qfont = QtFontOf(font);
  EXPECT_EQ(QFontInfo(qfont).family(), "AR PL UMing CN");
  EXPECT_EQ(qfont.pixelSize(), 16);
  EXPECT_EQ(qfont.weight(), QFont::Bold);

  // A face that is not installed falls back to the Song face, as Windows' font mapper does
  // for Chinese text.
  EXPECT_EQ(QFontInfo(QtFontOf(WithFace("NoSuchFace"))).family(), "AR PL UMing CN");
  EXPECT_EQ(QFontInfo(DefaultGuiFont()).family(), "WenQuanYi Zen Hei");
  EXPECT_EQ(DefaultGuiFont().pixelSize(), 12);
}

TEST(FontRecord, TheProgramsFontIsSixteenPixelsALine) {
  FontRecord font = WithFace(Gbk("宋体"));
  font.size = 12;
  font.bold = 1;
  EXPECT_EQ(QFontMetrics(QtFontOf(font)).height(), 16);
}

}  // namespace
}  // namespace qc
