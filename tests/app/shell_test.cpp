/*
 * Exercises the shell in process: the key strings that saved values live under, the settings read
 * at launch, and the routine that swaps one scene for another behind a loading panel. Tests that
 * need a running app build an AppHarness, which gives access to the engine and the store, and move
 * game time by hand with step and advance, so the timings count frames and not real seconds.
 * Settings and session values are process-wide statics; a new harness stands for a new launch and
 * has to reset them. The loader tests share a fixture that starts the load from a component.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "core/component.h"
#include "core/registry.h"
#include "platform/app_services.h"
#include "shell/configuracoes.h"
#include "shell/estaticos.h"
#include "shell/nomes_player_prefs.h"
#include "store/settings_store.h"
#include "support/app_harness.h"

namespace {

using lumira::Configuracoes;
using lumira::Estaticos;
using lumira::NomesPlayerPrefs;
using lumira::test::AppHarness;

// The strings are spelled out instead of built from the constants, so an edit to a key fails here;
// values already saved under the old spelling would no longer be found. The player's name goes in
// front or behind depending on the key: pontos gives Ana + usuariopontos_didaticos + _13, level
// gives Level + Ana.
TEST(StoredKeys, NamesAndPerPlayerFormsAreTheStoredOnes) {
  EXPECT_EQ(NomesPlayerPrefs::SOM_ATIVO, "usuariosom_ativo");
  EXPECT_EQ(NomesPlayerPrefs::NOT_ATIVO, "usuarionot_ativo");
  EXPECT_EQ(NomesPlayerPrefs::DADOS_USUARIOS, "usuario_usuarios");
  EXPECT_EQ(NomesPlayerPrefs::DADOS_ALUNO, "dados_aluno");
  EXPECT_EQ(NomesPlayerPrefs::ERRO, "usuarioerros_");
  EXPECT_EQ(NomesPlayerPrefs::DIDATICOS_PONTOS, "usuariopontos_didaticos");
  EXPECT_EQ(NomesPlayerPrefs::LOGADO, "logdo");
  EXPECT_EQ(NomesPlayerPrefs::pontos("Ana", 13), "Anausuariopontos_didaticos_13");
  EXPECT_EQ(NomesPlayerPrefs::voo("Ana", 3), "Anavoo_3");
  EXPECT_EQ(NomesPlayerPrefs::jaMostrouFinal("Ana"), "jaMostrouFinalAna");
  EXPECT_EQ(NomesPlayerPrefs::level("Ana"), "LevelAna");
  EXPECT_EQ(NomesPlayerPrefs::liberouAviao("Ana", 2), "Ana_LiberouAv_2");
}

TEST(Settings, FirstLaunchWritesDefaultsAndSoundToggles) {
  AppHarness h({.loadFirstScene = false});
  auto& store = h.store();
  EXPECT_EQ(store.getInt("Anausuariopontos_didaticos_4"), 0) << "never written reads as 0";
  Configuracoes::CarregaConf();
  EXPECT_EQ(store.getInt("priAcesso"), 1);
  EXPECT_EQ(store.getInt("usuariosom_ativo"), 1);
  EXPECT_EQ(store.getInt("usuarionot_ativo"), 1);
  EXPECT_TRUE(Configuracoes::SOM_ATIVO);
  EXPECT_TRUE(Configuracoes::NOT_ATIVO);

  // The call flips the setting, stores it as 0 or 1 and returns the new state, so the first one
  // from the default of 1 gives false.
  EXPECT_FALSE(Configuracoes::ATIVA_SOM());
  EXPECT_EQ(store.getInt("usuariosom_ativo"), 0);
  EXPECT_TRUE(Configuracoes::ATIVA_SOM());
  EXPECT_EQ(store.getInt("usuariosom_ativo"), 1) << "twice in a row leaves things as they were";

  // A later launch keeps what the player chose.
  Configuracoes::ATIVA_SOM();
  // ATIVA_SOM has now run three times from on, which leaves 0, and this key is written without
  // touching its static. Both statics come out false below only if the load reads the saved values
  // and does not write the defaults again.
  store.setInt("usuarionot_ativo", 0);
  Configuracoes::CarregaConf();
  EXPECT_FALSE(Configuracoes::SOM_ATIVO);
  EXPECT_FALSE(Configuracoes::NOT_ATIVO);
  EXPECT_EQ(store.getInt("priAcesso"), 1);
}

TEST(Settings, EveryLaunchStartsFromFreshStaticsAndKeepsTheStore) {
  const auto dir = std::filesystem::temp_directory_path() / "lumira-relaunch-test";
  // Clears what an interrupted run may have left under this fixed name.
  std::filesystem::remove_all(dir);
  {
    // The inner block ends the first app before the second opens the same folder. The statics
    // would outlive it within the process, so the second launch has to reset them, while Anavoo_3
    // has to come back from the store.
    AppHarness h({.loadFirstScene = false, .dataDir = dir});
    Estaticos::IDIOMA = 2;
    Estaticos::USUARIOEMJOGO = "Ana";
    Estaticos::SEM3D = true;
    Estaticos::LESSON_ESCOLHIDA = 7;
    h.store().setInt("Anavoo_3", 1);
  }
  AppHarness h({.loadFirstScene = false, .dataDir = dir});
  EXPECT_EQ(Estaticos::IDIOMA, 0);
  EXPECT_EQ(Estaticos::USUARIOEMJOGO, "");
  EXPECT_FALSE(Estaticos::SEM3D);
  EXPECT_EQ(Estaticos::LESSON_ESCOLHIDA, 0);
  EXPECT_EQ(Estaticos::status, Estaticos::Status::ESPERA);
  EXPECT_EQ(h.store().getInt("Anavoo_3"), 1);
  std::filesystem::remove_all(dir);
}

TEST(Settings, DeploymentSettingsComeFromTheFileOverDefaults) {
  const auto dir = std::filesystem::temp_directory_path() / "lumira-config-test";
  std::filesystem::create_directories(dir);
  const auto file = dir / "settings.json";
  {
    // The stream is a temporary, closed at the end of the statement, so the text is in the file
    // before the harness reads it.
    std::ofstream(file) << R"({ "service_url": "https://school.example/orvalisnew/ws/executa.aspx",
                                "tester_code": "ZZ11", "certificate_folder": "/tmp/certs" })";
    AppHarness h({.loadFirstScene = false, .configFile = file});
    EXPECT_EQ(Configuracoes::urlServidor, "https://school.example/orvalisnew/ws/executa.aspx");
    EXPECT_EQ(Configuracoes::codigoTestador, "ZZ11");
    // The folder gains a closing slash: /tmp/certs in the file becomes /tmp/certs/.
    EXPECT_EQ(Configuracoes::CAMINHO_SAVE, "/tmp/certs/");
    EXPECT_FALSE(Configuracoes::urlAvaliarIOS.empty()) << "unset keys keep their defaults";
  }
  {
    std::filesystem::remove(file);
    AppHarness h({.loadFirstScene = false, .configFile = file});
    EXPECT_EQ(Configuracoes::codigoTestador, "QZ58");
    // The port is left out of the check; only the host and the path are matched.
    EXPECT_NE(Configuracoes::urlServidor.find("https://127.0.0.1:"), std::string::npos);
    EXPECT_NE(Configuracoes::urlServidor.find("/orvalisnew/ws/executa.aspx"), std::string::npos);
    EXPECT_NE(Configuracoes::CAMINHO_SAVE.find("/Lumira 2/"), std::string::npos);
  }
  {
    std::ofstream(file) << "{ not json";
    AppHarness h({.loadFirstScene = false, .configFile = file});
    EXPECT_EQ(Configuracoes::codigoTestador, "QZ58") << "a broken file leaves the defaults";
  }
  // The platform name is an argument, so the Windows path can be checked on any host.
  EXPECT_EQ(Configuracoes::defaults("Windows", "/d", "/p").caminhoSave, "C:/Lumira 2/");
  std::filesystem::remove_all(dir);
}

TEST(SceneFlow, SplashKeepsTheScreenOnAndOpensInicioAfterOneSecond) {
  AppHarness h;
  EXPECT_EQ(h.sceneName(), "Splash");
  EXPECT_EQ(h.engine().scene().buildIndex(), 0);
  h.step(1);
  EXPECT_TRUE(h.engine().service<eng::AppServices>()->keepAwake());
  // At 1/60 s a frame, the step above and these 0.95 s make 58 frames, about 0.967 s, just short
  // of the second. The next 0.1 s brings it to about 1.067 s.
  h.advance(0.95);
  EXPECT_EQ(h.sceneName(), "Splash");
  h.advance(0.1);
  EXPECT_EQ(h.sceneName(), "Inicio");
}

// A screen component that starts the loader, as every screen does.
class Chamador : public eng::Component {
 public:
  void vai(const std::string& cena) { startRoutine(Estaticos::CARREGA_CENA(cena)); }
};

class Loader : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::ComponentRegistry::instance().add<Chamador>("ChamadorTeste");
    ASSERT_TRUE(h.loadScene("Inicio"));
    chamador = h.engine().createObject("Tela")->add<Chamador>();
  }
  void TearDown() override {
    // An empty path means the test wrote no scene file.
    if (!made_.empty()) std::filesystem::remove(made_);
  }
  // A slow load: a scene of n empty objects (removed after the test), built one a frame.
  void slowScene(const std::string& name, int n) {
    // One object a frame makes the build last about n frames: 40 objects take about 0.67 s of game
    // time.
    h.engine().scenes().setObjectsPerFrame(1);
    std::string objects;
    for (int i = 0; i < n; ++i)
      objects += std::string(i ? "," : "") + "{\"name\":\"O" + std::to_string(i) + "\"}";
    made_ = lumira::test::assetsDir() / "scenes" / (name + ".json");
    std::ofstream(made_) << "{ \"objects\": [" << objects << "] }";
  }
  AppHarness h{{.loadFirstScene = false}};
  // Not owned: it belongs to the Tela object, and the tests use it only to start the load.
  Chamador* chamador = nullptr;
  std::filesystem::path made_;
};

TEST_F(Loader, PanelShowsAtLeastOneTenthOfASecondEvenForAQuickScene) {
  chamador->vai("Menu");
  EXPECT_NE(h.find("Load"), nullptr);
  EXPECT_NE(h.find("Load/CarregaBarra"), nullptr);
  h.advance(0.08);  // the last frame before a tenth of a second (frames come every 1/60 s)
  EXPECT_EQ(h.sceneName(), "Inicio");
  ASSERT_TRUE(h.runUntil([&] { return h.sceneName() == "Menu"; }, 1.0));
  EXPECT_GE(h.engine().clock().time, 0.1);
  EXPECT_EQ(h.find("Load"), nullptr) << "the panel went with the old scene";
  EXPECT_EQ(h.engine().routines().count(), 0u);
}

TEST_F(Loader, BarAndAirplaneFollowTheProgress) {
  slowScene("ZzCargaLenta", 40);  // so many frames see it running
  chamador->vai("ZzCargaLenta");
  eng::GameObject* barra = h.find("CarregaBarra");
  eng::GameObject* aviao = h.find("AviaoBarra");
  ASSERT_TRUE(barra && aviao);
  h.step(1);  // laid out; the loader moves nothing before its first 0.1 s step
  const float x0 = aviao->localPosition.x, y0 = aviao->localPosition.y;
  float lastScale = 0;
  int steps = 0;
  // The limit of 5 s of game time ends the loop if the load hangs.
  while (h.sceneName() != "ZzCargaLenta" && h.engine().clock().time < 5) {
    h.step(1);
    // The panel goes with the old scene, so barra and aviao must not be read after the step that
    // changes it.
    if (h.sceneName() == "ZzCargaLenta") break;
    const float p = barra->localScale.x;
    EXPECT_GE(p, lastScale);
    EXPECT_LT(p, 1.f);
    // The bar's scale is the progress from 0 to 1; at 0.5 the airplane is half of
    // COMPRIMENTO_BARRA to the right of its start.
    EXPECT_NEAR(aviao->localPosition.x, x0 + Estaticos::COMPRIMENTO_BARRA * p, 1e-3);
    EXPECT_EQ(aviao->localPosition.y, y0);
    if (p > lastScale) ++steps;
    lastScale = p;
  }
  EXPECT_EQ(h.sceneName(), "ZzCargaLenta");
  EXPECT_GE(steps, 2) << "the bar grew over several steps";
}

// The scene is built while the panel shows its tenth of a second: a load of a few frames'
// work is over when the panel's time is, not that much later.
TEST_F(Loader, TheLoadRunsUnderThePanelsTenthOfASecond) {
  // Five frames are about 0.083 s, which fits inside the panel's 0.1 s.
  slowScene("ZzCargaCurta", 5);
  const double start = h.engine().clock().time;
  chamador->vai("ZzCargaCurta");
  ASSERT_TRUE(h.runUntil([&] { return h.sceneName() == "ZzCargaCurta"; }, 1.0));
  const double took = h.engine().clock().time - start;
  EXPECT_GE(took, 0.1);
  // The limit is about 0.142 s. Building only after the panel's time would take about 0.1 + 0.083
  // = 0.183 s and fail.
  EXPECT_LE(took, 0.1 + 2.5 * h.dt()) << "five frames of building came after the panel's time";
}

TEST_F(Loader, SceneNamesMatchExactly) {
  chamador->vai("inicio");  // wrong case: no such scene
  h.advance(1.0);
  EXPECT_EQ(h.sceneName(), "Inicio");
  EXPECT_EQ(h.find("Load"), nullptr) << "a failed load takes its panel away instead of hanging";
  EXPECT_EQ(lumira::buildList()[size_t(h.engine().scenes().buildIndexOf("Game13"))], "Game13");
  // Numbered scenes hold consecutive build indexes, so an index can be reached by adding to that
  // of the first in its series.
  EXPECT_EQ(h.engine().scenes().buildIndexOf("Game_3"),
            h.engine().scenes().buildIndexOf("Game_0") + 3);
  EXPECT_EQ(h.engine().scenes().buildIndexOf("Game1") + 12,
            h.engine().scenes().buildIndexOf("Game13"));
}

}  // namespace
