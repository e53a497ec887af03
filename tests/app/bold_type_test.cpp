// Bold type on the real screens: the theme's font draws its bold labels with its own
// bold file (not its regular one made bold), and every bold label a screen draws fits
// the box it is laid out in when the real renderer measures it in the bold face.
// LUMIRA_RENDER_SHOTS keeps the pictures for a person to look at.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/asset_locator.h"
#include "course/menu_game.h"
#include "course/score.h"
#include "render/font_library.h"
#include "shell/estaticos.h"
#include "shell/nomes_player_prefs.h"
#include "store/settings_store.h"
#include "support/app_harness.h"
#include "support/screen_app.h"
#include "ui/theme.h"

namespace {

using eng::render::DrawCmd;
using lumira::Estaticos;
using lumira::NomesPlayerPrefs;

TEST(BoldType, TheThemesFontDrawsBoldWithItsBoldFile) {
  lumira::test::AppHarness h({false});
  const auto* assets = h.engine().service<eng::AssetLocator>();
  ASSERT_NE(assets, nullptr);
  const std::string family = eng::ui::Theme::current().font;
  const auto boldFile =
      assets->find(eng::AssetKind::Font, eng::render::faceAssetName(family, true));
  ASSERT_TRUE(boldFile) << "the catalog has no bold face for " << family;
  eng::render::FontLibrary fonts(&h.engine());
  const auto bold = fonts.face({family, 28, true, 1});
  EXPECT_EQ(bold.file, boldFile->string());
  EXPECT_FALSE(bold.synthetic);
  const auto regular = fonts.face({family, 28, false, 1});
  EXPECT_EQ(regular.file, assets->find(eng::AssetKind::Font, family)->string());
}

// A bold label that does not fit: its text, the width (or, wrapped, the height) it
// takes in window pixels and its box's.
struct Overflow {
  std::string text;
  float needs = 0, box = 0;
};

class BoldOnScreen : public lumira::test::OnScreenTest {
 protected:
  BoldOnScreen() : OnScreenTest("bold") {}

  // Every bold label of the last frame, measured as drawn: on one line it must be no
  // wider than its box, wrapped no taller (a pixel of slack for rounding).
  std::vector<Overflow> overflowing() {
    std::vector<Overflow> out;
    auto* list = h->engine().service<eng::render::DrawList>();
    auto* r = h->engine().service<eng::render::Renderer>();
    for (const DrawCmd& c : list->cmds) {
      if (c.kind != DrawCmd::Kind::Text || !c.bold || c.text.empty() || c.tint.a <= 0) continue;
      const float w = c.corners[1].x - c.corners[0].x;
      const float hgt = c.corners[0].y - c.corners[3].y;
      const eng::Vec2 m = r->measureText(c.font, c.fontSize, true, c.text, c.wrap ? w : 0);
      const float boxHeight = hgt < 0 ? -hgt : hgt;
      if (!c.wrap && m.x > w + 1) out.push_back({c.text, m.x, w});
      if (c.wrap && m.y > boxHeight + 1) out.push_back({c.text, m.y, boxHeight});
    }
    return out;
  }
};

TEST_F(BoldOnScreen, EveryBoldLabelFitsItsBox) {
  if (rerun) return;
  Estaticos::USUARIOEMJOGO = "Maximiliano Jr";
  for (int n : {1, 11, 2}) h->store().setInt(NomesPlayerPrefs::pontos("Maximiliano Jr", n), 9);
  h->store().setString("usuario_usuarios", "Maximiliano Jr,Anna,");
  struct Screen {
    const char* name;
    const char* scene;
    std::function<void()> open;  // what is pressed once the scene is up
  };
  auto call = [this](const char* path, const char* comp, const char* method) {
    return [=, this] { ASSERT_TRUE(h->call(path, comp, method)); };
  };
  const Screen screens[] = {
      {"sign-in", "Inicio", [] {}},
      {"players", "Menu", [] {}},
      {"settings", "Menu", [this] { ASSERT_NE(h->engine().instantiate("Config"), nullptr); }},
      {"roster", "Menu",
       [this] {
         ASSERT_TRUE(
             h->call("Menu", "ControleMenu", "ClicouPlayLoad", eng::EventArg::ofBool(true)));
       }},
      {"new player", "Menu", call("Menu", "ControleMenu", "ClicouPlayNew")},
      {"map", "Principal", [] {}},
      {"lesson", "Principal",
       [this] { h->engine().find("Principal")->get<lumira::MenuGame>()->ChamaJogo(3); }},
      {"certificate", "Print", [] {}},
      {"practice room", "PracticeRoom", [] {}},
      {"passed", "GameTeste", [] { lumira::ChamaScore(10); }},
      {"failed", "GameTeste", [] { lumira::ChamaScore(3); }},
      {"flight tutorial", "Tutorial", [] {}},
  };
  for (const Screen& s : screens) {
    SCOPED_TRACE(s.name);
    Estaticos::LESSON_ESCOLHIDA = 2;
    Estaticos::GAME_ATUAL = 1;
    ASSERT_TRUE(h->loadScene(s.scene));
    h->advance(3.5);
    s.open();
    h->advance(1.5);
    foto((std::string(s.name) + ".png").c_str());
    for (const Overflow& o : overflowing())
      ADD_FAILURE() << "\"" << o.text << "\" needs " << o.needs << " px of its box's " << o.box;
  }
}

}  // namespace
