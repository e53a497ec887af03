// A rectangle kept whole and as large as it fits in its parent on every screen shape.
#include <gtest/gtest.h>

#include "ui/aspect_fit.h"
#include "ui/query.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

class AspectFitTest : public UiTest {};

TEST_F(AspectFitTest, AMapStaysWholeAndAsLargeAsItFitsOnEveryScreenShape) {
  loadScene(canvasWith(R"([
    { "name": "Mapa", "rect": { "sizeDelta": [1280, 720] }, "components": [ { "type": "AspectFit" } ],
      "children": [ { "name": "Miami", "rect": { "anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
                                                "anchoredPosition": [0, -20], "sizeDelta": [80, 30] },
                      "components": [ { "type": "Panel" } ] } ] }
  ])"));
  // Covers windows of the map's own shape, wider and narrower. At 1280x500 the height decides:
  // 500/720 gives about 889x500. At 360x780 the width does: 360/1280 gives 360x202.5.
  for (Vec2 janela : {Vec2(1280, 720), Vec2(1280, 500), Vec2(800, 600), Vec2(2560, 1080),
                      Vec2(1280, 800), Vec2(1920, 1080), Vec2(360, 780)}) {
    SCOPED_TRACE(testing::Message() << janela.x << "x" << janela.y);
    ui->setWindowSize(janela);
    // Runs frames after the resize, so the rectangle read next belongs to the new window size.
    steps(2);
    const auto mapa = eng::ui::rectOnScreen(obj("Canvas/Mapa")).value();
    // Half a pixel of slack on each side absorbs rounding in the scaled layout.
    EXPECT_GE(mapa.min.x, -0.5f);
    EXPECT_GE(mapa.min.y, -0.5f);
    EXPECT_LE(mapa.max.x, janela.x + 0.5f);
    EXPECT_LE(mapa.max.y, janela.y + 0.5f);
    // As large as it fits: it meets two opposite sides of the window.
    const bool largura = std::abs((mapa.max.x - mapa.min.x) - janela.x) < 1;
    const bool altura = std::abs((mapa.max.y - mapa.min.y) - janela.y) < 1;
    EXPECT_TRUE(largura || altura);
    // Scaling must be the same on both axes, which keeps the ratio at about 1.778.
    EXPECT_NEAR((mapa.max.x - mapa.min.x) / (mapa.max.y - mapa.min.y), 1280.f / 720.f, 0.01f);
    const auto miami = eng::ui::rectOnScreen(obj("Canvas/Mapa/Miami")).value();
    EXPECT_GE(miami.min.y, mapa.min.y - 0.5f) << "the top city is on screen";
  }
  // The smaller ratio wins: 1536/1280 is 1.2 and 600/720 about 0.833.
  EXPECT_FLOAT_EQ(eng::ui::AspectFit::fitScale({1280, 720}, {1536, 600}), 600.f / 720.f);
  // The third argument caps the scale: both ratios are 2 here, yet the result stays 1.
  EXPECT_FLOAT_EQ(eng::ui::AspectFit::fitScale({1280, 720}, {2560, 1440}, 1.f), 1.f);
}

}  // namespace
}  // namespace uitest
