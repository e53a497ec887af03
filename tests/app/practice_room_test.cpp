// The practice room on every window shape: every entry whole inside the window and below
// the subtitle, each picture inside its entry's border, and the grid never shrunk so far
// that a 16:9 or 4:3 window makes the themes hard to read.
#include <gtest/gtest.h>

#include <string>

#include "support/app_harness.h"
#include "ui/query.h"
#include "ui/ui_system.h"

namespace {

using lumira::test::AppHarness;

struct Janela {
  eng::Vec2 tamanho;
  float escalaMinima;  // the entries' drawn size against the 1280x720 layout
};

TEST(PracticeRoom, EveryEntryIsWholeInsideTheWindowOnEveryShape) {
  AppHarness h;
  ASSERT_TRUE(h.loadScene("PracticeRoom"));
  auto* ui = h.engine().service<eng::ui::UiSystem>();
  for (const Janela& j :
       {Janela{{1280, 720}, 0.8f}, Janela{{800, 600}, 0.45f}, Janela{{1024, 768}, 0.6f},
        Janela{{1920, 1080}, 1.2f}, Janela{{2560, 1080}, 1.2f}, Janela{{600, 800}, 0.3f}}) {
    SCOPED_TRACE(std::to_string(int(j.tamanho.x)) + "x" + std::to_string(int(j.tamanho.y)));
    ui->setWindowSize(j.tamanho);
    h.advance(0.5);
    const auto sub = eng::ui::rectOnScreen(*h.find("Canvas/Subtitulo"));
    ASSERT_TRUE(sub);
    int vistas = 0;
    for (auto& e : h.find("Canvas/Area/Entradas")->children()) {
      if (!e->activeInHierarchy()) continue;
      SCOPED_TRACE(e->name());
      ++vistas;
      const auto r = eng::ui::rectOnScreen(*e);
      ASSERT_TRUE(r);
      // Screen y grows downwards: the subtitle's bottom is its max.y.
      EXPECT_GE(r->min.y, sub->max.y);
      EXPECT_GE(r->min.x, 0);
      EXPECT_LE(r->max.x, j.tamanho.x);
      EXPECT_LE(r->max.y, j.tamanho.y);
      EXPECT_GE(r->max.x - r->min.x, 190 * j.escalaMinima);
      const auto pic = eng::ui::rectOnScreen(*e->child("Figura"));
      ASSERT_TRUE(pic);
      EXPECT_GT(pic->min.y, r->min.y) << "the picture stays inside the border";
    }
    EXPECT_GE(vistas, 19);
  }
}

}  // namespace
