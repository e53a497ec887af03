// The flight's weathers on a real window (OpenGL): a lesson flown on the physics aircraft
// for a normal-level player, seen in cruise in clear weather, rain, fog, storm and haze,
// and the storm's lightning. The pictures go to the shots folder (LUMIRA_RENDER_SHOTS
// keeps them); the checks compare the sky and the light between weathers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/object.h"
#include "flight/aviao.h"
#include "flight/principal_lumira2.h"
#include "flight/sistema_raios.h"
#include "physics3d/body.h"
#include "shell/estaticos.h"
#include "store/settings_store.h"
#include "support/screen_app.h"

namespace {

using lumira::Estaticos;

// Mean brightness (0..255) and colourfulness of a band of rows of the picture.
struct Tom {
  double luz = 0, cor = 0;
};
Tom tom(const ::test::Picture& f, int de, int ate) {
  Tom t;
  long n = 0;
  for (int y = de; y < ate; y += 4)
    for (int x = 0; x < f.w; x += 4) {
      const uint8_t* p = f.at(x, y);
      const int mx = std::max({p[0], p[1], p[2]}), mn = std::min({p[0], p[1], p[2]});
      t.luz += (p[0] + p[1] + p[2]) / 3.0;
      t.cor += mx - mn;
      ++n;
    }
  t.luz /= double(n);
  t.cor /= double(n);
  return t;
}

class ClimaNaTela : public lumira::test::OnScreenTest {
 protected:
  ClimaNaTela() : OnScreenTest("flight-weather") {}

  // Game_9 in cruise, 170 m up, heading for the destination, in weather w.
  void voaCom(int w) {
    Estaticos::USUARIOEMJOGO = "Ana";
    Estaticos::LESSON_ESCOLHIDA = 9;
    Estaticos::Aviao_Escolido = 8;
    Estaticos::aviao = lumira::Aviao::doModelo(8);
    h->store().setInt("LevelAna", 0);
    ASSERT_TRUE(h->loadScene("Game_9"));
    h->step(2);
    h->store().setInt("LevelAna", 1);
    auto* voo = h->get<lumira::principal_Lumira2>("Voo/airplane");
    ASSERT_NE(voo, nullptr);
    voo->sortClima = w;
    voo->aplicaClima();
    eng::GameObject* a = h->find("Voo/airplane");
    auto* corpo = a->get<eng::physics3d::RigidBody>();
    corpo->setUseGravity(false);
    corpo->setKinematic(true);
    a->setPosition({0, 170, -200});
    corpo->setVelocity({0, 0, 30});
    h->advance(2);  // the chase camera settles behind it
  }
};

TEST_F(ClimaNaTela, EachWeatherLooksItsOwnAndLightningLightsTheStorm) {
  if (!ready()) return;
  voaCom(0);
  const Tom limpo = tom(foto("clear.png"), 0, 200);
  voaCom(1);
  const Tom chuva = tom(foto("rain.png"), 0, 200);
  voaCom(2);
  const Tom neblina = tom(foto("fog.png"), 0, 200);
  voaCom(4);
  foto("haze.png");
  voaCom(3);
  const Tom tempestade = tom(foto("storm.png"), 0, 200);
  EXPECT_LT(chuva.cor, limpo.cor * 0.8) << "rain is grey";
  EXPECT_LT(neblina.cor, limpo.cor * 0.8) << "fog is pale";
  EXPECT_LT(tempestade.luz, limpo.luz * 0.7) << "the storm is dark";
  // A strike: the sky flashes.
  auto* raios = h->get<lumira::SistemaRaios>("Voo/airplane/Clima/Tempestade/Raios");
  ASSERT_NE(raios, nullptr);
  ASSERT_TRUE(h->runUntil([&] { return raios->raios > 0; }, 15));
  const Tom raio = tom(foto("lightning.png", 1), 0, 200);
  EXPECT_GT(raio.luz, tempestade.luz * 1.15) << "the flash lights the sky";
}

}  // namespace
