// The settings panel, the help panel, the credits and the closing screen through their
// real templates and scene, and the two components that remove an element for some
// players.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "assets/catalog.h"
#include "audio/audio_source.h"
#include "audio/audio_system.h"
#include "course/config.h"
#include "course/destroy_condicional.h"
#include "course/lista_creditos.h"
#include "platform/app_services.h"
#include "shell/configuracoes.h"
#include "shell/dialogo.h"
#include "shell/estaticos.h"
#include "store/settings_store.h"
#include "support/app_harness.h"
#include "support/plataforma.h"
#include "ui/ui.h"

namespace {

using lumira::test::Plataforma;

using lumira::Configuracoes;
using lumira::Dialogo;
using lumira::Estaticos;
using lumira::test::AppHarness;

// Finds the object, presses it through the UI and runs one frame so that the effects of the press
// can be checked at once. A missing object is recorded as a failure and gives false, so an
// ASSERT_TRUE around the call stops the test there instead of going on with a null pointer.
bool aperta(AppHarness& h, const std::string& caminho) {
  eng::GameObject* o = h.findAny(caminho);
  if (!o) {
    ADD_FAILURE() << "no " << caminho;
    return false;
  }
  const bool pegou = eng::ui::click(h.engine(), *o);
  EXPECT_TRUE(pegou) << caminho << " did not take the press";
  h.step();
  return pegou;
}

// A missing object gives a marker that contains its path, so a failed comparison says which label
// was not found.
std::string texto(AppHarness& h, const std::string& caminho) {
  eng::GameObject* o = h.findAny(caminho);
  return o ? eng::ui::labelText(*o) : "<no " + caminho + ">";
}

// Searches the clips the audio system has recorded as played, so it stays true after the sound has
// ended. tocando asks the opposite kind of question: whether a source is playing at this moment.
bool tocou(AppHarness& h, const std::string& clip) {
  for (const auto& c : eng::audio::AudioSystem::of(h.engine())->playedClips())
    if (c == clip) return true;
  return false;
}

// Whether some sound object of the scene is playing clip right now.
bool tocando(AppHarness& h, const std::string& clip) {
  // Every root is searched, not just the panel, because a click sound can sit on an object of its
  // own that is still there after the panel is gone.
  for (const auto& raiz : h.engine().scene().roots()) {
    std::vector<eng::audio::AudioSource*> fontes;
    raiz->collectInChildren(fontes);
    for (auto* f : fontes)
      if (f->clip.name == clip && f->isPlaying()) return true;
  }
  return false;
}

// ---- settings panel ----

class SettingsPanel : public ::testing::Test {
 protected:
  // The stored settings are loaded into the statics before the panel is created, so it opens with
  // a known sound state. A failed ASSERT here makes the framework skip the test body.
  void SetUp() override {
    Configuracoes::CarregaConf();
    ASSERT_NE(h.engine().instantiate("Config"), nullptr);
    h.step();
  }
  // The sprite name stands for the picture shown: "som-ligado" for sound on and "som-desligado"
  // for sound off. A missing image gives a marker that matches neither.
  std::string figuraSom() {
    auto* img = h.get<eng::ui::Image>("Config/Cartao/LinhaSom/ObjSom");
    return img ? img->sprite.name : "<no image>";
  }
  // A signed-in device with two players and some progress.
  void preencheLoja() {
    // The keys are mixed on purpose: some belong to the device, others carry a player's name at
    // the start or the end. A logout that erased only one of these kinds would leave keys behind
    // and fail the test.
    auto& s = h.store();
    s.setString("usuario", "aluno7");
    s.setString("dados_aluno", "{\"nome\":\"Aluno\"}");
    s.setString("usuario_usuarios", "Ana|Bia");
    s.setInt("Anausuariopontos_didaticos_3", 9);
    s.setInt("Anavoo_3", 1);
    s.setInt("Ana", 1);
    s.setInt("LevelBia", 0);
    s.setInt("jaMostrouFinalAna", 1);
  }
  eng::GameObject* caixa() { return h.findAny("Dialogo"); }

  AppHarness h{{.loadFirstScene = false}};
};

// Follows the whole path: the press opens a question and touches nothing yet, Yes empties the
// store, and the scene goes back to the first one, which moves on to "Inicio" by itself.
TEST_F(SettingsPanel, LogoutConfirmedErasesTheStoreAndStartsAgainAsAFirstLaunch) {
  preencheLoja();
  ASSERT_TRUE(aperta(h, "Config/Cartao/Logout"));
  ASSERT_NE(caixa(), nullptr);
  EXPECT_EQ(eng::ui::labelText(*caixa()->child("Cartao/DiaTXT")), lumira::Config::SAIR_APAGA_TUDO);
  EXPECT_TRUE(eng::ui::isVisible(*caixa()->child("Cartao/Botoes/BYes")));
  EXPECT_TRUE(eng::ui::isVisible(*caixa()->child("Cartao/Botoes/BNo")));
  EXPECT_TRUE(tocou(h, "click"));

  ASSERT_TRUE(aperta(h, "Dialogo/Cartao/Botoes/BYes"));
  // The message after << is evaluated only when the check fails, so front() is reached only if
  // there is at least one key left.
  EXPECT_TRUE(h.store().keys().empty()) << "left: " << h.store().keys().front();
  EXPECT_EQ(h.sceneName(), "Splash") << "build index 0, opened directly";
  EXPECT_TRUE(h.runUntil([&] { return h.sceneName() == "Inicio"; }, 3));

  // Loading the settings again on the emptied store plays the part of the next start: the sound
  // comes back as 1 and the signed-in user reads as empty.
  Configuracoes::CarregaConf();
  EXPECT_EQ(h.store().getInt("priAcesso"), 1) << "the next start is a first launch";
  EXPECT_EQ(h.store().getInt("usuariosom_ativo"), 1);
  EXPECT_EQ(h.store().getString("usuario"), "");
}

TEST_F(SettingsPanel, LogoutAnsweredNoChangesNothing) {
  preencheLoja();
  // A copy taken before the press. Comparing the key lists shows that nothing was added or
  // removed, and the points checked below show that a value was kept too.
  const auto antes = h.store().keys();
  ASSERT_TRUE(aperta(h, "Config/Cartao/Logout"));
  ASSERT_TRUE(aperta(h, "Dialogo/Cartao/Botoes/BNo"));
  h.step();
  EXPECT_EQ(caixa(), nullptr);
  EXPECT_EQ(h.store().keys(), antes);
  EXPECT_EQ(h.store().getInt("Anausuariopontos_didaticos_3"), 9);
  EXPECT_NE(h.findAny("Config"), nullptr) << "the panel stays open";
  // The slot is a static shared by all boxes. If No left it set, the next plain message would show
  // a Yes button tied to the logout.
  EXPECT_FALSE(Dialogo::EVENTO_SIM) << "the question is used up";
}

TEST_F(SettingsPanel, SoundSwitchTwiceIsBackToTheFirstStateStoredAndShown) {
  // The checks below read as on, off, on, so the test stops here unless the sound starts on. Each
  // press must change four things together: the static, the stored number (1, then 0, then 1), the
  // picture and the mute of the audio system.
  ASSERT_TRUE(Configuracoes::SOM_ATIVO);
  EXPECT_EQ(figuraSom(), "som-ligado");
  EXPECT_EQ(texto(h, "Config/Cartao/LinhaSom/TxtSom"), "On");
  EXPECT_EQ(texto(h, "Config/Cartao/LinhaSom/Rotulo"), "Music and sounds");
  auto* audio = eng::audio::AudioSystem::of(h.engine());
  ASSERT_NE(audio, nullptr);

  ASSERT_TRUE(aperta(h, "Config/Cartao/LinhaSom/ObjSom"));
  EXPECT_FALSE(Configuracoes::SOM_ATIVO);
  EXPECT_EQ(h.store().getInt("usuariosom_ativo"), 0);
  EXPECT_EQ(figuraSom(), "som-desligado");
  EXPECT_EQ(texto(h, "Config/Cartao/LinhaSom/TxtSom"), "Off");
  EXPECT_TRUE(audio->allMuted()) << "what it says: music and every sound, later ones too";

  ASSERT_TRUE(aperta(h, "Config/Cartao/LinhaSom/ObjSom"));
  EXPECT_TRUE(Configuracoes::SOM_ATIVO);
  EXPECT_EQ(h.store().getInt("usuariosom_ativo"), 1);
  EXPECT_EQ(figuraSom(), "som-ligado");
  EXPECT_FALSE(audio->allMuted());
}

TEST_F(SettingsPanel, OpensWithThePictureOfTheStoredSoundState) {
  // The panel made by SetUp was built with the sound on. It has to go, or the lookup by path could
  // find it instead of the new one. The order after that matters too: store the 0, load it into
  // the statics, then create the panel.
  h.engine().destroy(h.findAny("Config"));
  h.store().setInt("usuariosom_ativo", 0);
  Configuracoes::CarregaConf();
  h.engine().instantiate("Config");
  h.step(2);
  EXPECT_EQ(figuraSom(), "som-desligado");
}

TEST_F(SettingsPanel, RateOpensTheStorePageOfThePlatform) {
  struct Caso {
    const char* plataforma;
    const std::string& pagina;
  };
  // Android has a page of its own, while the three other platforms listed here share the iOS page.
  for (const Caso& c :
       {Caso{"Android", Configuracoes::urlAvaliarAndroid},
        Caso{"iOS", Configuracoes::urlAvaliarIOS}, Caso{"Linux", Configuracoes::urlAvaliarIOS},
        Caso{"Windows", Configuracoes::urlAvaliarIOS}}) {
    // A new service for each case starts with an empty list of opened pages, so comparing with a
    // list of one page also proves that the press opened it exactly once.
    auto servicos = std::make_shared<Plataforma>(c.plataforma);
    h.engine().provide<eng::AppServices>(servicos);
    ASSERT_TRUE(aperta(h, "Config/Cartao/Avaliar"));
    ASSERT_FALSE(c.pagina.empty());
    EXPECT_EQ(servicos->opened, std::vector<std::string>{c.pagina}) << c.plataforma;
  }
  // If both pages were the same, the table above would pass without showing that the platform
  // makes any difference.
  EXPECT_NE(Configuracoes::urlAvaliarAndroid, Configuracoes::urlAvaliarIOS);
}

TEST_F(SettingsPanel, RateSaysSoWhenNoBrowserOpensThePage) {
  // Both outcomes run through the same code: with a browser no box may appear, without one a box
  // must.
  for (bool semNavegador : {false, true}) {
    SCOPED_TRACE(semNavegador ? "no browser" : "a browser");
    auto servicos = std::make_shared<Plataforma>("Linux");
    servicos->noBrowser = semNavegador;
    h.engine().provide<eng::AppServices>(servicos);
    ASSERT_TRUE(aperta(h, "Config/Cartao/Avaliar"));
    h.step(2);
    EXPECT_EQ(h.findAny("Dialogo") != nullptr, semNavegador);
    // With a browser there is no box to read or answer, so the rest of the loop applies to the
    // second pass only.
    if (!semNavegador) continue;
    // The box shows the fixed text followed by the page's address. It is the iOS page because the
    // service was created as "Linux".
    EXPECT_EQ(texto(h, "Dialogo/Cartao/DiaTXT"),
              lumira::Config::SEM_NAVEGADOR + Configuracoes::urlAvaliarIOS);
    ASSERT_TRUE(aperta(h, "Dialogo/Cartao/Botoes/BOK"));
    h.step(2);
    EXPECT_NE(h.findAny("Config"), nullptr) << "the panel stays open";
  }
}

TEST_F(SettingsPanel, CloseTakesThePanelAwayAndItsClickStillPlays) {
  ASSERT_TRUE(aperta(h, "Config/Cartao/Fecha"));
  h.step();
  EXPECT_EQ(h.findAny("Config"), nullptr);
  EXPECT_TRUE(tocando(h, "click")) << "the sound outlives the panel";
  // Counted when the panel has already gone but the click is still sounding, so the drop measured
  // half a second later comes from the sound's own object.
  const size_t objetos = h.engine().scene().roots().size();
  h.advance(0.5);
  EXPECT_FALSE(tocando(h, "click"));
  EXPECT_LT(h.engine().scene().roots().size(), objetos) << "its object goes once played";
}

// ---- help panel ----

class HelpPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    // Starts from 0, the index of Portuguese, so that finding 1 later proves that the panel itself
    // switched to English.
    Estaticos::IDIOMA = 0;
    ASSERT_NE(h.engine().instantiate("Help"), nullptr);
    h.step();
  }
  // Calls a method of the Help component by name and runs a frame. It goes round the buttons,
  // which lets a test ask for a page change even when the button for it is hidden.
  bool chama(const std::string& metodo, eng::EventArg arg = {}) {
    const bool ok = h.call("Help", "Help", metodo, arg);
    h.step();
    return ok;
  }
  // Gives the index of the page whose object is active, or -1 if there is none. It reads
  // activeSelf rather than visibility, so it also works while the panel is closed. With Tela0 and
  // Tela1 both active, the check fails at k = 1 because shown already holds 0.
  int pagina() {
    int shown = -1;
    for (int k = 0; k < 3; ++k) {
      eng::GameObject* p = h.findAny("Help/Painel/Cartao/Paginas/Tela" + std::to_string(k));
      if (p && p->activeSelf()) {
        EXPECT_EQ(shown, -1) << "two pages shown";
        shown = k;
      }
    }
    return shown;
  }
  // The order has to match kTutoriais1a5, since the two lists are compared element by element.
  // textosDaPagina1 and kTutoriais6a9 are tied in the same way.
  std::vector<std::string> textosDaPagina0() {
    const std::string p = "Help/Painel/Cartao/Paginas/Tela0/";
    return {texto(h, p + "T1"), texto(h, p + "Controle/T2"), texto(h, p + "Acelerador/T3"),
            texto(h, p + "Teclas/T4"), texto(h, p + "Setas/T5")};
  }
  std::vector<std::string> textosDaPagina1() {
    const std::string p = "Help/Painel/Cartao/Paginas/Tela1/";
    return {texto(h, p + "T6"), texto(h, p + "Altitude/T7"), texto(h, p + "Horizonte/T8"),
            texto(h, p + "Velocidade/T9")};
  }
  // Dereferences the lookup without a check, so it may only be used while the Help object exists.
  bool aberto() { return eng::ui::isVisible(*h.findAny("Help/Painel")); }

  AppHarness h{{.loadFirstScene = false}};
};

const std::vector<std::string> kTutoriais1a5 = {
    "How to fly the airplane.", "Use this control to turn the airplane, fly up and fly down.",
    "Use this control to accelerate and brake the airplane.",
    "Use the keys: \nCtrl to accelerate; \nAlt to brake;",
    "Use the arrow keys to: Fly up, fly down and turn the airplane."};
const std::vector<std::string> kTutoriais6a9 = {
    "These are your instruments in the game:", "Altitude meter", "Artificial horizon indicator",
    "Speed indicator"};

TEST_F(HelpPanel, OpensOnTheFirstPageInEnglishAndStopsTimeWhileOpen) {
  // Even before it is opened, the panel already has its first page chosen and its texts filled in.
  EXPECT_FALSE(aberto());
  EXPECT_EQ(pagina(), 0);
  EXPECT_EQ(textosDaPagina0(), kTutoriais1a5);
  EXPECT_EQ(Estaticos::IDIOMA, 1);

  ASSERT_TRUE(aperta(h, "Help/BtnAjuda"));
  EXPECT_TRUE(aberto());
  EXPECT_EQ(h.engine().clock().timeScale, 0.f);
  // Thirty frames run with a time scale of 0. Each adds nothing to the game time, so exact
  // equality is the right comparison for this floating-point value.
  const double antes = h.engine().clock().time;
  h.step(30);
  EXPECT_EQ(h.engine().clock().time, antes) << "game time stands still";

  ASSERT_TRUE(aperta(h, "Help/Painel/Cartao/Fecha"));
  EXPECT_FALSE(aberto());
  EXPECT_EQ(h.engine().clock().timeScale, 1.f);
}

TEST_F(HelpPanel, PagesStayWithinTheThreeAndFillTheirTexts) {
  ASSERT_TRUE(chama("ClicouHelp"));
  // The back button is hidden on the first page, so the method is called directly to prove that
  // the limit is in the code and not just in the missing button.
  ASSERT_TRUE(chama("ClicouVolta"));
  EXPECT_EQ(pagina(), 0) << "nothing before the first page";
  EXPECT_FALSE(h.findAny("Help/Painel/Cartao/BtnVolta")->activeSelf());
  EXPECT_TRUE(h.findAny("Help/Painel/Cartao/BtnTroca")->activeSelf());

  ASSERT_TRUE(aperta(h, "Help/Painel/Cartao/BtnTroca"));
  EXPECT_EQ(pagina(), 1);
  EXPECT_EQ(textosDaPagina1(), kTutoriais6a9);
  EXPECT_EQ(texto(h, "Help/Painel/Cartao/TxtPagina"), "2 / 3");

  // This press goes from page 1 to page 2. The two direct calls after it try to go further and
  // must leave page 2 in place.
  ASSERT_TRUE(aperta(h, "Help/Painel/Cartao/BtnTroca"));
  ASSERT_TRUE(chama("ClicouTroca"));
  ASSERT_TRUE(chama("ClicouTroca"));
  EXPECT_EQ(pagina(), 2) << "nothing after the last page";
  EXPECT_FALSE(h.findAny("Help/Painel/Cartao/BtnTroca")->activeSelf());
  EXPECT_TRUE(h.findAny("Help/Painel/Cartao/BtnVolta")->activeSelf());

  // Two presses go from page 2 through 1 to 0, and the first page must still have its texts.
  ASSERT_TRUE(aperta(h, "Help/Painel/Cartao/BtnVolta"));
  ASSERT_TRUE(aperta(h, "Help/Painel/Cartao/BtnVolta"));
  EXPECT_EQ(pagina(), 0);
  EXPECT_EQ(textosDaPagina0(), kTutoriais1a5);
}

TEST_F(HelpPanel, LanguageButtonsKeepTheHelpInEnglish) {
  ASSERT_TRUE(chama("ClicouHelp"));
  // The help is always English, so it offers no language buttons.
  for (const char* botao : {"PT", "ES", "EN"})
    EXPECT_FALSE(eng::ui::isVisible(*h.findAny(std::string("Help/Painel/Cartao/") + botao)));
  // Asks for 0, then 2, then 1. Whatever is asked, the index stays 1 and the texts stay English.
  for (int idioma : {0, 2, 1}) {
    ASSERT_TRUE(chama("TrocaIdioma", eng::EventArg::ofInt(idioma)));
    EXPECT_EQ(Estaticos::IDIOMA, 1) << idioma;
    EXPECT_EQ(textosDaPagina0(), kTutoriais1a5) << idioma;
  }
  // The same request with the second page showing, because the page that is open must keep its
  // English texts too.
  ASSERT_TRUE(chama("ClicouTroca"));
  ASSERT_TRUE(chama("TrocaIdioma", eng::EventArg::ofInt(0)));
  EXPECT_EQ(textosDaPagina1(), kTutoriais6a9);
}

TEST_F(HelpPanel, GoingAwayWhileOpenGivesTheTimeBack) {
  // Opening sets the time scale to 0. If the panel were destroyed without restoring it, the game
  // would stay frozen with no button left to start it again.
  ASSERT_TRUE(chama("ClicouHelp"));
  ASSERT_EQ(h.engine().clock().timeScale, 0.f);
  h.engine().destroy(h.findAny("Help"));
  h.step();
  EXPECT_EQ(h.engine().clock().timeScale, 1.f);
}

// ---- credits ----

nlohmann::json creditosConstruidos() {
  // With exceptions turned off, the parser returns a discarded value for a missing or broken file.
  // The caller sees that is_object() is false and reports it, instead of the test ending in an
  // exception.
  std::ifstream in(std::filesystem::path(LUMIRA_BINARY_DIR) / "assets-built" / "credits.json");
  return nlohmann::json::parse(in, nullptr, false);
}

// Every entry the list shows, page after page.
std::vector<std::string> todasAsLinhas(AppHarness& h) {
  // Collects each entry as its title line and its detail line in one string. The five slots of a
  // page are numbered from 1, and hidden slots are skipped. The last call to Proxima has no page
  // to go to and changes nothing. If the list is not found, the result is empty.
  std::vector<std::string> linhas;
  auto* lista = h.get<lumira::ListaCreditos>("Creditos/Cartao/Lista");
  if (!lista) return linhas;
  for (int p = 0; p < lista->paginas(); ++p) {
    for (int k = 1; k <= 5; ++k) {
      const std::string base = "Creditos/Cartao/Lista/Entrada" + std::to_string(k) + "/";
      eng::GameObject* l = h.findAny(base + "Linha" + std::to_string(k));
      if (l && l->activeSelf())
        linhas.push_back(texto(h, base + "Linha" + std::to_string(k)) + "\n" +
                         texto(h, base + "Detalhe" + std::to_string(k)));
    }
    lista->Proxima();
    h.step();
  }
  return linhas;
}

TEST(Credits, ListEveryThirdPartySourceWithItsLicence) {
  AppHarness h({.loadFirstScene = false});
  const auto creditos = creditosConstruidos();
  ASSERT_TRUE(creditos.is_object()) << "build the assets first";
  ASSERT_NE(h.engine().instantiate("Creditos"), nullptr);
  h.step();
  const auto linhas = todasAsLinhas(h);
  // The sizes must agree before the loop, which compares entry i on the screen with source i of
  // the file and so also checks their order.
  ASSERT_EQ(linhas.size(), creditos["sources"].size());
  for (size_t i = 0; i < linhas.size(); ++i) {
    const auto& fonte = creditos["sources"][i];
    // By title, author and licence as people read them, no package jargon.
    for (const std::string& parte :
         {lumira::tituloDaObra(fonte["package"]), fonte["author"].get<std::string>(),
          lumira::nomeDaLicenca(fonte["licence"])})
      EXPECT_NE(linhas[i].find(parte), std::string::npos)
          << parte << " missing from: " << linhas[i];
    for (const char* jargao : {"(Debian)", "(npm)", "OFL-1.1", "CC-BY-4.0", "fonts-", "@twemoji"})
      EXPECT_EQ(linhas[i].find(jargao), std::string::npos) << jargao << " in: " << linhas[i];
  }
  // The loop gets its expected words from these same two functions, so it cannot notice a wrong
  // wording. These two fixed examples can.
  EXPECT_EQ(lumira::tituloDaObra("fonts-sil-andika"), "Andika typeface");
  EXPECT_EQ(lumira::nomeDaLicenca("CC-BY-4.0"), "Creative Commons Attribution 4.0");
}

TEST(Credits, PicturesAreLabelledWithWhatTheyAreCalledEveryTimeShown) {
  AppHarness h({.loadFirstScene = false});
  ASSERT_NE(h.engine().instantiate("Creditos"), nullptr);
  h.step();
  const std::string f = "Creditos/Cartao/Figuras/";
  EXPECT_EQ(texto(h, f + "Fig1/Nome"), "Airplane");                        // from its Image
  EXPECT_EQ(texto(h, f + "Fig3/Nome"), "Sports medal");                    // from its RawImage
  EXPECT_EQ(texto(h, f + "Fig5/Nome"), "Speaker with three sound waves");  // not "som-ligado"

  eng::GameObject* fig = h.findAny(f + "Fig1");
  // The sprite changes while the figure is hidden. The caption is read right after it is shown
  // again, with no frame in between, so it must be worked out again on activation.
  fig->setActive(false);
  h.get<eng::ui::Image>(f + "Fig1/Imagem")->sprite.name = "mapa-americas";
  fig->setActive(true);
  EXPECT_EQ(texto(h, f + "Fig1/Nome"), "Natural Earth map of the world") << "its source's title";

  ASSERT_TRUE(aperta(h, "Creditos/Cartao/Fecha"));
  h.step();
  EXPECT_EQ(h.findAny("Creditos"), nullptr);
}

TEST(Credits, LongListsArePagedAndShortPagesHideTheirSpareLines) {
  const auto pasta = std::filesystem::temp_directory_path() / "lumira-credits-paging";
  // An existing folder is accepted, and the file below is rewritten from the start, so an earlier
  // run does not disturb this one.
  std::filesystem::create_directories(pasta);
  nlohmann::json fontes = nlohmann::json::array();
  // Seven sources at five to a page make two pages: pkg1 to pkg5, then pkg6 and pkg7. Each source
  // has one audio and one sprite, which gives "1 picture, 1 sound" in the detail line.
  for (int i = 1; i <= 7; ++i)
    fontes.push_back(
        {{"package", "pkg" + std::to_string(i)},
         {"registry", "debian"},
         {"author", "Author " + std::to_string(i)},
         {"licence", "GPL-2.0"},
         {"assets", {{{"kind", "audio"}, {"name", "a"}}, {{"kind", "sprite"}, {"name", "b"}}}}});
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before the credits are opened.
  std::ofstream(pasta / "credits.json")
      << nlohmann::json{{"format", 1}, {"sources", fontes}}.dump();

  AppHarness h({.loadFirstScene = false});
  // The catalog points at the temporary folder and must be provided before the credits are
  // created, because the list takes its sources from the credits.json found there.
  h.engine().provide(eng::assets::Catalog::fromText(R"({"format": 1})", pasta));
  ASSERT_NE(h.engine().instantiate("Creditos"), nullptr);
  h.step();
  const std::string c = "Creditos/Cartao/";
  EXPECT_EQ(texto(h, c + "Lista/Entrada1/Linha1"), "pkg1") << "a work not in the titles";
  EXPECT_EQ(texto(h, c + "Lista/Entrada1/Detalhe1"),
            "by Author 1 \u00b7 GNU General Public License 2 \u00b7 1 picture, 1 sound");
  EXPECT_EQ(texto(h, c + "TxtPagina"), "1 / 2");
  EXPECT_FALSE(h.findAny(c + "Anterior")->activeSelf());

  // The second page fills slots 1 and 2 only. Slots 3 to 5 must be hidden, or they would still
  // show pkg3 to pkg5 from the first page.
  ASSERT_TRUE(aperta(h, c + "Proxima"));
  EXPECT_EQ(texto(h, c + "Lista/Entrada1/Linha1"), "pkg6");
  EXPECT_EQ(texto(h, c + "Lista/Entrada2/Linha2"), "pkg7");
  for (const char* vazia : {"Entrada3/Linha3", "Entrada3/Detalhe3", "Entrada5/Linha5"})
    EXPECT_FALSE(h.findAny(c + "Lista/" + vazia)->activeSelf()) << vazia;
  EXPECT_FALSE(h.findAny(c + "Proxima")->activeSelf());
  h.call(c + "Lista", "ListaCreditos", "Proxima");
  // The method counts pages from 0 while the label counts from 1, so 1 here is the page shown as
  // "2 / 2".
  EXPECT_EQ(h.get<lumira::ListaCreditos>(c + "Lista")->pagina(), 1) << "no page after the last";

  // Going back must show the fifth slot again after the short page hid it.
  ASSERT_TRUE(aperta(h, c + "Anterior"));
  EXPECT_EQ(texto(h, c + "Lista/Entrada5/Linha5"), "pkg5");
  std::filesystem::remove_all(pasta);
}

TEST(Credits, ReadingToleratesDamagedFiles) {
  EXPECT_TRUE(lumira::lerCreditos("{ broken").empty());
  EXPECT_TRUE(lumira::lerCreditos(R"({"sources": 3})").empty());
  // The first element is a number, not an object, and is skipped without losing the entry after
  // it. That entry has no author and no assets, so its detail is the licence alone, with no empty
  // separators. Version and registry do not appear.
  const auto l = lumira::lerCreditos(
      R"({"sources": [7, {"package": "p", "licence": "MIT", "version": "1.2", "registry": "npm"}]})");
  ASSERT_EQ(l.size(), 1u);
  EXPECT_EQ(l[0].titulo, "p") << "no title known: the package names the source";
  EXPECT_EQ(l[0].detalhe, "MIT License");
}

// ---- closing screen ----

TEST(ClosingScreen, TypesTheWordAfterEighteenSecondsAndShowsTheButtonWithTheLastLetter) {
  AppHarness h({.loadFirstScene = false});
  ASSERT_TRUE(h.loadScene("CenaFinal"));
  eng::GameObject* campo = h.findAny("Canvas/Palavra");
  eng::GameObject* botao = h.findAny("Canvas/Btnfinal");
  ASSERT_TRUE(campo && botao);
  // Reads the label again at each call, so the comparisons below see the word as it is at that
  // moment.
  auto palavra = [&] { return eng::ui::labelText(*campo); };
  EXPECT_FALSE(eng::ui::isVisible(*botao));

  // The clock stands near 18.15 s here and near 18.25 s after the next advance, one on each side
  // of the first letter at 18.2 s.
  h.advance(18.15);
  EXPECT_EQ(palavra(), "") << "no letter before 18.2 s";
  h.advance(0.1);
  EXPECT_EQ(palavra(), "C");

  // Letter by letter, the button only with the last.
  std::string anterior = palavra();
  // Runs until the 15 letters are there. The limit of 22 s ends the loop if the typing stops, and
  // the check of the whole word then fails.
  while (palavra().size() < 15 && h.engine().clock().time < 22) {
    h.step();
    if (palavra() != anterior) {
      EXPECT_EQ(palavra().size(), anterior.size() + 1);
      EXPECT_EQ(botao->activeSelf(), palavra().size() == 15) << palavra();
      anterior = palavra();
    }
  }
  EXPECT_EQ(palavra(), "CONGRATULATIONS");
  // The first letter comes at 18.2 s and 14 more follow 0.2 s apart: 18.2 + 2.8 = 21.0. The
  // tolerance allows for the length of a frame.
  EXPECT_NEAR(h.engine().clock().time, 21.0, 0.05);
  EXPECT_TRUE(h.findAny("Canvas/Celebracao")->activeSelf()) << "the word bursts into confetti";
  h.step(2);
  EXPECT_TRUE(eng::ui::isVisible(*botao));
  // Kept in a variable so that begin() and end() belong to the same list.
  const auto clips = eng::audio::AudioSystem::of(h.engine())->playedClips();
  EXPECT_NE(std::find(clips.begin(), clips.end(), "ta-ding3"), clips.end()) << "with the chime";

  ASSERT_TRUE(aperta(h, "Canvas/Btnfinal"));
  EXPECT_EQ(h.sceneName(), "Principal") << "directly, without the loading panel";
}

// ---- removers ----

TEST(Removers, PlatformRemoverTakesItsObjectAwayOnlyOnThatPlatform) {
  AppHarness h({.loadFirstScene = false});
  h.engine().provide<eng::AppServices>(std::make_shared<Plataforma>("Android"));
  struct Caso {
    const char* plataforma;
    bool some;
  };
  // The service says "Android", so only the row with that name may lose its object. Each object
  // has the platform in its name, so one row cannot find the object of another.
  for (const Caso& c : {Caso{"Android", true}, Caso{"iOS", false}, Caso{"", false}}) {
    eng::GameObject* o = h.engine().createObject(std::string("Sair ") + c.plataforma);
    // The platform is set after the component has been added, so the remover has to read it during
    // the frames that follow.
    o->add<lumira::DestroyPorPlataforma>()->EstaPlafaforma = c.plataforma;
    h.step(2);
    EXPECT_EQ(h.findAny(std::string("Sair ") + c.plataforma) == nullptr, c.some) << c.plataforma;
  }
}

TEST(Removers, NoThreeDRemoverTakesItsObjectAwayWheneverShownToAPlayerWithout3D) {
  AppHarness h({.loadFirstScene = false});
  // The flag is a static, so each half of the test sets it before creating its object.
  Estaticos::SEM3D = true;
  h.engine().createObject("Voo")->add<lumira::DestroySem3d>();
  h.step();
  EXPECT_EQ(h.findAny("Voo"), nullptr);

  Estaticos::SEM3D = false;
  eng::GameObject* o = h.engine().createObject("Voo2");
  o->add<lumira::DestroySem3d>();
  h.step();
  ASSERT_NE(h.findAny("Voo2"), nullptr) << "players with 3D keep it";
  // The flag is changed while the object is hidden. Showing it again must repeat the check, since
  // the one made at creation had let the object stay.
  o->setActive(false);
  Estaticos::SEM3D = true;
  o->setActive(true);
  h.step();
  EXPECT_EQ(h.findAny("Voo2"), nullptr) << "checked again every time it is shown";
}

}  // namespace
