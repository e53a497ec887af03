// The roster screen through the real "Menu" scene: creating, loading and deleting
// players, the stored roster string and per-player keys, the 3D switch, logout.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "audio/audio_source.h"
#include "audio/audio_system.h"
#include "platform/app_services.h"
#include "players/colocausuario.h"
#include "players/controle_menu.h"
#include "players/nome_jogador.h"
#include "shell/dialogo.h"
#include "shell/estaticos.h"
#include "shell/nomes_player_prefs.h"
#include "store/settings_store.h"
#include "support/app_harness.h"
#include "support/plataforma.h"
#include "ui/ui.h"

namespace {

using lumira::test::Plataforma;

using lumira::ControleMenu;
using lumira::Dialogo;
using lumira::Estaticos;
using lumira::NomesPlayerPrefs;
using lumira::test::AppHarness;

// The store key of the roster: a single string in which each name is followed by a comma, as in
// "Ana,Bruno,".
const char* const kRoster = "usuario_usuarios";

// The "Menu" scene, its buttons shown, with the store prepared before it starts.
class Tela {
 public:
  // An empty roster leaves the key unset, as on first use. Passing false for esperaBotoes returns
  // while the main buttons are still hidden, for the test that measures their delay.
  explicit Tela(const std::string& roster = "", bool esperaBotoes = true) {
    if (!roster.empty()) store().setString(kRoster, roster);
    abre(esperaBotoes);
  }
  // Opens the screen again, as the map's back button does.
  void abre(bool esperaBotoes = true) {
    EXPECT_TRUE(h.loadScene("Menu"));
    h.step();
    // Just over the three seconds the buttons take to appear; before that they do not take
    // presses.
    if (esperaBotoes) h.advance(3.1);
    // Drops whatever played while the screen opened, so a test hears the sounds its own presses
    // cause.
    audio()->clearPlayed();
  }

  eng::SettingsStore& store() { return h.store(); }
  std::string roster() { return store().getString(kRoster); }
  eng::audio::AudioSystem* audio() { return eng::audio::AudioSystem::of(h.engine()); }
  bool tocou(const std::string& clip) {
    auto v = audio()->playedClips();
    return std::find(v.begin(), v.end(), clip) != v.end();
  }

  // findAny also reaches hidden objects, which the visibility checks need. When nothing is found
  // the failure is recorded and a placeholder object is returned, so the reference stays valid.
  eng::GameObject& obj(const std::string& path) {
    eng::GameObject* o = h.findAny(path);
    EXPECT_NE(o, nullptr) << path;
    static eng::GameObject nada("missing");
    return o ? *o : nada;
  }
  bool visivel(const std::string& path) { return eng::ui::isVisible(obj(path)); }
  bool ativo(const std::string& path) { return eng::ui::isInteractable(obj(path)); }
  // Presses through the UI's hit test, so the scene's bindings are what runs.
  void clica(const std::string& path) {
    // An ASSERT in a helper leaves the helper, not the test that called it: after a failed press
    // the test goes on and may report further failures.
    ASSERT_TRUE(eng::ui::click(h.engine(), obj(path))) << path << " did not take the press";
    // One frame, so that what the press triggered has taken effect before the caller looks.
    h.step();
  }
  // Sets the text on the field directly, without key events, and works on the field of the
  // new-player panel.
  void digita(const std::string& nome) { h.get<eng::ui::InputField>("Usuario")->setText(nome); }
  // Opens the new-player panel and presses create with that name.
  void cria(const std::string& nome) {
    // The panel has to be opened before the name goes in, because opening it empties the field.
    clica("ClicouPlayNew");
    digita(nome);
    clica("ClicouNew");
  }
  void abreLoad() {
    clica("ClicouPlayLoad");
    h.step();  // lay the panel out
  }
  // Slots are numbered from 1 to 10, and their objects are named by that number: Usu1 with its
  // icon 3D1 and its selection mark Marca1.
  std::string vaga(int k) { return eng::ui::labelText(obj("Usu" + std::to_string(k) + "/Label")); }
  // Tells filled slots from empty ones: 1 for a slot with a player, 0.5 for one without.
  float alfaVaga(int k) { return obj("Usu" + std::to_string(k)).get<eng::ui::Graphic>()->color.a; }
  std::string icone(int k) {
    return obj("3D" + std::to_string(k)).get<eng::ui::Image>()->sprite.name;
  }
  std::string cabecalho() { return eng::ui::labelText(obj("Select")); }
  // The open message box's text, "" when none is open.
  std::string mensagem() {
    // Tests also use the empty answer as the sign that a creation was accepted, since every
    // refusal opens the box.
    eng::GameObject* box = h.find("Dialogo");
    return box ? eng::ui::labelText(*box->child("Cartao/DiaTXT")) : "";
  }
  void responde(const char* botao) {
    // The box must be open already; botao is one of BOK, BYes or BNo.
    eng::GameObject* box = h.find("Dialogo");
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(eng::ui::click(h.engine(), *box->child(std::string("Cartao/Botoes/") + botao)));
    h.step(2);
  }
  // Selects the slot showing nome and answers the delete question with yes.
  void apaga(const std::string& nome) {
    abreLoad();
    // Ends at 11 when no slot shows the name, which the assertion below turns into a failure
    // instead of pressing a slot that does not exist.
    int k = 1;
    while (k <= 10 && vaga(k) != nome) ++k;
    ASSERT_LE(k, 10) << nome << " is in no slot";
    clica("Usu" + std::to_string(k));
    clica("BdeleteL");
    responde("BYes");
  }
  // The same for any current player, shown in a slot or not (names under four
  // characters never are).
  void apagaAtual(const std::string& nome) {
    // Makes nome the current player by hand and calls the delete handler directly. The delete
    // button would not take a press here, as it stays disabled until a slot is selected.
    abreLoad();
    Estaticos::USUARIOEMJOGO = nome;
    ASSERT_TRUE(h.call("Menu", "ControleMenu", "BDeleteLoad"));
    h.step();
    responde("BYes");
  }
  bool foiParaOMapa() {
    // The map opens behind a loading panel over several frames, so this keeps stepping until the
    // scene has changed and gives false if the limit of 5 is reached first.
    return h.runUntil([&] { return h.sceneName() == "Principal"; }, 5);
  }

  // Starts without a scene, so the constructor can fill the store before Menu reads it.
  AppHarness h{{.loadFirstScene = false}};
};

TEST(Roster, MainButtonsShowAfterThreeSecondsAndSettingsAreLoaded) {
  Tela t("", false);
  EXPECT_EQ(t.store().getInt("priAcesso"), 1) << "the screen loads the sound settings";
  EXPECT_FALSE(t.visivel("Btns"));
  // A hidden button must also refuse the press, not merely be invisible.
  EXPECT_FALSE(eng::ui::click(t.h.engine(), t.obj("ClicouPlayNew")));
  t.h.advance(2.8);
  EXPECT_FALSE(t.visivel("Btns"));
  t.h.advance(0.3);
  EXPECT_TRUE(t.visivel("Btns"));
  for (const char* b :
       {"ClicouPlayNew", "ClicouPlayLoad", "ChamaConfig", "ChamaCreditos", "ClicouLogout", "Quit"})
    EXPECT_TRUE(t.ativo(b)) << b;

  EXPECT_FALSE(t.visivel("PainelNew"));
  t.clica("ClicouPlayNew");
  EXPECT_TRUE(t.visivel("PainelNew"));
  EXPECT_TRUE(t.tocou("ta-ding3"));
  t.clica("FechaNew");
  EXPECT_FALSE(t.visivel("PainelNew"));
}

TEST(Roster, FirstUseShowsTenEmptySlotsAndNothingToPlayOrDelete) {
  Tela t;
  // A marker value: if pressing an empty slot changed the current player, the comparison further
  // down would no longer find it.
  Estaticos::USUARIOEMJOGO = "antes";
  t.abreLoad();
  EXPECT_TRUE(t.visivel("PainelLoad"));
  EXPECT_TRUE(t.tocou("ta-ding3"));
  EXPECT_EQ(t.cabecalho(), "Select user");
  for (int k = 1; k <= 10; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(t.vaga(k), "Empty");
    EXPECT_FLOAT_EQ(t.alfaVaga(k), 0.5f);
    EXPECT_EQ(t.icone(k), "icone-sem3d");
    EXPECT_TRUE(t.visivel("Usu" + std::to_string(k)));
  }
  EXPECT_FALSE(t.ativo("BoKL"));
  EXPECT_FALSE(t.ativo("BdeleteL"));

  // An empty slot takes the press and changes nothing.
  t.audio()->clearPlayed();
  // The press itself succeeds, since clica asserts that it was taken; what has to stay the same is
  // the selection, the header, the current player and the silence.
  t.clica("Usu4");
  EXPECT_FALSE(t.ativo("BoKL"));
  EXPECT_FALSE(t.ativo("BdeleteL"));
  EXPECT_EQ(t.cabecalho(), "Select user");
  EXPECT_EQ(Estaticos::USUARIOEMJOGO, "antes");
  EXPECT_FALSE(t.tocou("click"));

  t.clica("FechaLoad");
  EXPECT_FALSE(t.visivel("PainelLoad"));
}

TEST(Roster, SlotsAreTenSeparateButtonsInsideTheCard) {
  Tela t;
  t.abreLoad();
  auto cartao = eng::ui::rectOnScreen(t.obj("PainelLoad/Cartao"));
  ASSERT_TRUE(cartao);
  // Every rectangle accepted so far. Each new one is compared before it is added, so none meets
  // itself, and all pairs of the 20 are covered once.
  std::vector<eng::ui::ScreenRect> rects;
  for (int k = 1; k <= 10; ++k) {
    for (const std::string nome : {"Usu", "3D"}) {
      auto r = eng::ui::rectOnScreen(t.obj(nome + std::to_string(k)));
      ASSERT_TRUE(r);
      EXPECT_GE(r->min.x, cartao->min.x);
      EXPECT_LE(r->max.x, cartao->max.x);
      EXPECT_GE(r->min.y, cartao->min.y);
      EXPECT_LE(r->max.y, cartao->max.y);
      for (auto& outro : rects) {
        // Two rectangles are apart when one ends before the other begins on either axis. Shared
        // edges pass, because the comparisons allow equality.
        const bool separados = r->max.x <= outro.min.x || outro.max.x <= r->min.x ||
                               r->max.y <= outro.min.y || outro.max.y <= r->min.y;
        EXPECT_TRUE(separados) << nome << k << " overlaps another slot";
      }
      rects.push_back(*r);
    }
  }
}

TEST(Roster, NameLengthCountsCharactersNotBytes) {
  // The minimum is four characters. "Zoé" has three but takes four bytes in UTF-8, so a byte count
  // would let it in; "Açaí" has exactly four characters in six bytes.
  struct Caso {
    const char* nome;
    bool aceito;
  } casos[] = {{"Abc", false}, {"Abcd", true}, {"Zoé", false}, {"Açaí", true}, {"", false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // A new harness for each case, with one player already stored, so a refusal can be seen to
    // leave the roster as it was.
    Tela t("Ana,");
    t.cria(c.nome);
    if (c.aceito) {
      EXPECT_EQ(t.mensagem(), "");
      EXPECT_EQ(t.roster(), std::string("Ana,") + c.nome + ",");
      EXPECT_TRUE(t.foiParaOMapa());
    } else {
      EXPECT_EQ(t.mensagem(), "Very short value");
      EXPECT_EQ(t.roster(), "Ana,");
      EXPECT_FALSE(t.store().hasKey(c.nome));
      EXPECT_EQ(t.h.sceneName(), "Menu");
    }
  }
}

// The chime plays although the name is refused, so hearing it does not mean a player was created.
TEST(Roster, TakenNameIsRefusedAfterTheChimeAndComparedExactly) {
  Tela t("Ana,Bruno,");
  Estaticos::USUARIOEMJOGO = "antes";
  t.cria("Bruno");
  EXPECT_EQ(t.mensagem(), "Username already taken");
  EXPECT_TRUE(t.tocou("ta-ding3"));
  EXPECT_EQ(t.roster(), "Ana,Bruno,");
  EXPECT_FALSE(t.store().hasKey("Bruno")) << "nothing is stored after a refusal";
  EXPECT_FALSE(t.store().hasKey("LevelBruno"));
  EXPECT_EQ(Estaticos::USUARIOEMJOGO, "antes");
  // Time for a scene change to happen, had the refusal wrongly started one.
  t.h.advance(1);
  EXPECT_EQ(t.h.sceneName(), "Menu");
  EXPECT_EQ(t.h.find("Load"), nullptr);

  // Closes the message first; the new-player panel is still open behind it, so the second name is
  // typed without reopening anything.
  t.responde("BOK");
  t.digita("bruno");  // case matters
  t.clica("ClicouNew");
  EXPECT_EQ(t.mensagem(), "");
  EXPECT_EQ(t.roster(), "Ana,Bruno,bruno,");
}

TEST(Roster, CreatingStoresThePlayerAndOpensTheMapThroughTheLoader) {
  // flag3D is stored under the player's own name, 1 with flights and 0 without. level is stored
  // under "Level" plus the name, 1 normally and 0 for easy.
  struct Caso {
    const char* nome;
    bool facil;  // easy-level switch pressed first
    bool sem3D;  // then the 3D switch pressed
    int flag3D, level;
  } casos[] = {
      {"Carla", false, false, 1, 1},
      {"Diego", true, false, 1, 0},
      {"Elisa", false, true, 0, 1},
      {"Fabio", true, true, 0, 0},  // the hidden switch still counts
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Tela t("Ana,Bruno,");
    // Belongs to the Menu scene, so it is read again below before foiParaOMapa lets the map take
    // that scene's place.
    auto* musica = t.obj("Main Camera").get<eng::audio::AudioSource>();
    ASSERT_NE(musica, nullptr);
    ASSERT_TRUE(musica->isPlaying()) << "the screen plays its own music";

    t.clica("ClicouPlayNew");
    // The easy switch has to come first: turning 3D off hides it, and a hidden button does not
    // take the press.
    if (c.facil) t.clica("levelEasy");
    if (c.sem3D) t.clica("Botao3D");
    t.digita(c.nome);
    // Opening the panel already played ta-ding3. Without clearing, the check below would pass even
    // if creating the player made no sound.
    t.audio()->clearPlayed();
    t.clica("ClicouNew");

    EXPECT_EQ(t.mensagem(), "");
    EXPECT_EQ(t.roster(), std::string("Ana,Bruno,") + c.nome + ",");
    EXPECT_EQ(t.store().getInt(c.nome), c.flag3D);
    EXPECT_EQ(t.store().getInt(std::string("Level") + c.nome), c.level);
    // Creation writes both statics, and each must hold the new name.
    EXPECT_EQ(Estaticos::USUARIOEMJOGO, c.nome);
    EXPECT_EQ(Estaticos::USUARIO, c.nome);
    EXPECT_TRUE(t.tocou("ta-ding3"));
    EXPECT_FALSE(musica->isPlaying()) << "the screen's music stops";
    EXPECT_NE(t.h.find("Load"), nullptr) << "the map opens behind the loading panel";
    EXPECT_TRUE(t.foiParaOMapa());
  }
}

TEST(Roster, DeletionRebuildsTheRosterString) {
  // The commas are the point here. Removing "Bruno" from "Ana,Bruno,Carla," takes his comma along
  // and gives "Ana,Carla,". Removing the sole player leaves a lone ",", and a comma already
  // leading the string stays but is not doubled: ",Carla," also becomes ",".
  struct Caso {
    const char* antes;
    const char* apagado;
    const char* depois;
  } casos[] = {
      {"Ana,Bruno,", "Ana", "Bruno,"},
      {"Ana,Bruno,", "Bruno", "Ana,"},
      {"Ana,Bruno,Carla,", "Bruno", "Ana,Carla,"},
      {"Ana,", "Ana", ","},
      {",Carla,", "Carla", ","},
      {",Carla,Dora,", "Carla", ",Dora,"},
      {"Bia,Bruno,", "Bruno", "Bia,"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.antes + std::string(" - ") + c.apagado);
    Tela t(c.antes);
    // Several of these names have three characters and so appear in no slot, which is why the
    // deletion does not go through a slot.
    t.apagaAtual(c.apagado);
    EXPECT_EQ(t.roster(), c.depois);
    // The panel is refilled at once and the selection is gone.
    EXPECT_TRUE(t.visivel("PainelLoad"));
    EXPECT_FALSE(t.ativo("BoKL"));
    EXPECT_FALSE(t.ativo("BdeleteL"));
    EXPECT_EQ(t.cabecalho(), "Select user");
    // Checks all ten slots, as the refill may move the remaining players to other positions.
    for (int k = 1; k <= 10; ++k) {
      EXPECT_NE(t.vaga(k), c.apagado);
      EXPECT_FALSE(t.visivel("Marca" + std::to_string(k)));
    }
  }
}

// Follows the lone comma left by the last deletion: the next name is appended after it, giving
// ",Carla,", and the empty piece before the comma must not use up a slot.
TEST(Roster, AfterTheOnlyPlayerGoesTheNextOneTakesSlotOne) {
  Tela t("Aline,");
  t.apaga("Aline");
  ASSERT_EQ(t.roster(), ",");
  for (int k = 1; k <= 10; ++k) {
    EXPECT_EQ(t.vaga(k), "Empty") << k;
    EXPECT_FALSE(t.visivel("Marca" + std::to_string(k))) << "the selection went with the player";
  }
  t.clica("FechaLoad");
  t.cria("Carla");
  EXPECT_EQ(t.roster(), ",Carla,");
  // Waits for the map, so that the screen is then reopened from there as in real play and not in
  // the middle of the scene change.
  ASSERT_TRUE(t.foiParaOMapa());

  t.abre();
  t.abreLoad();
  EXPECT_EQ(t.vaga(1), "Carla");
  EXPECT_FLOAT_EQ(t.alfaVaga(1), 1.f);
  EXPECT_EQ(t.vaga(2), "Empty");
}

TEST(Roster, DeletingRemovesProgressButKeepsLevelAndAirplanes) {
  Tela t("Aline,Bruno,");
  auto& s = t.store();
  // A sample of lesson numbers, each given points and a flight so that both keys have something to
  // lose.
  for (int n : {0, 1, 13, 20, 50}) {
    s.setInt(NomesPlayerPrefs::pontos("Aline", n), 8);
    s.setInt(NomesPlayerPrefs::voo("Aline", n), 1);
  }
  // The second player's entries must survive, although the keys differ from the first player's in
  // nothing but the name at the front.
  s.setInt(NomesPlayerPrefs::pontos("Bruno", 13), 9);
  s.setInt("jaMostrouFinalAline", 1);
  s.setString("mapaVistoAline", "3;1;1,2,3");
  s.setInt("jaMostrouFinalBruno", 1);
  s.setInt("Aline", 1);
  s.setInt("Bruno", 0);
  s.setInt("LevelAline", 0);
  s.setInt("Aline_LiberouAv_2", 1);

  // No leaves everything as it was.
  t.abreLoad();
  t.clica("Usu1");
  t.audio()->clearPlayed();
  t.clica("BdeleteL");
  EXPECT_EQ(t.mensagem(), "Delete Aline and all of Aline's progress?") << "the player by name";
  EXPECT_FALSE(t.visivel("Dialogo/Cartao/Botoes/BOK"));
  EXPECT_TRUE(t.tocou("click"));
  t.audio()->clearPlayed();
  t.responde("BNo");
  EXPECT_TRUE(t.tocou("click"));
  EXPECT_EQ(t.roster(), "Aline,Bruno,");
  EXPECT_TRUE(s.hasKey("Aline"));
  // The key is spelled out here, while it was written through NomesPlayerPrefs::pontos. This also
  // pins the stored format, on which existing players' progress depends.
  EXPECT_EQ(s.getInt("Alineusuariopontos_didaticos_13"), 8);

  // Pressed again without choosing the slot anew: answering no keeps the selection.
  t.clica("BdeleteL");
  t.responde("BYes");
  EXPECT_EQ(t.roster(), "Bruno,");
  // Checked with hasKey and not by value, since a stored 0 would read like a deleted entry.
  for (int n : {0, 1, 13, 20, 50}) {
    EXPECT_FALSE(s.hasKey(NomesPlayerPrefs::pontos("Aline", n))) << n;
    EXPECT_FALSE(s.hasKey(NomesPlayerPrefs::voo("Aline", n))) << n;
  }
  EXPECT_FALSE(s.hasKey("jaMostrouFinalAline"));
  EXPECT_FALSE(s.hasKey("mapaVistoAline")) << "nor what the map had shown her";
  EXPECT_FALSE(s.hasKey("Aline"));
  // A 0 reads the same stored or not: the key itself must still be there.
  EXPECT_TRUE(s.hasKey("LevelAline"));
  EXPECT_EQ(s.getInt("LevelAline"), 0);
  EXPECT_EQ(s.getInt("Aline_LiberouAv_2"), 1);
  // The other player is untouched.
  EXPECT_EQ(s.getInt("Brunousuariopontos_didaticos_13"), 9);
  EXPECT_EQ(s.getInt("jaMostrouFinalBruno"), 1);
  EXPECT_TRUE(s.hasKey("Bruno"));
  // The slots close up after a deletion, so the second player now stands in the first one.
  EXPECT_EQ(t.vaga(1), "Bruno");
}

// Builds a roster of n players after an optional start: jogadores(2, ",") gives ",Nome0,Nome1,".
// The names have five characters, enough to be shown in a slot.
std::string jogadores(int n, const std::string& antes = "") {
  std::string r = antes;
  for (int i = 0; i < n; ++i) r += "Nome" + std::to_string(i) + ",";
  return r;
}

TEST(Roster, TenPlayersFillEverySlotAndAnEleventhIsRefused) {
  // The limit counts players, not commas. With nine the new one becomes the tenth and is accepted,
  // also behind a leading comma; with ten it is refused in both forms.
  struct Caso {
    std::string roster;
    bool aceito;
  } casos[] = {
      {jogadores(9), true},
      {jogadores(9, ","), true},
      {jogadores(10), false},
      {jogadores(10, ","), false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.roster);
    Tela t(c.roster);
    t.cria("Zelia");
    if (c.aceito) {
      EXPECT_EQ(t.mensagem(), "");
      EXPECT_EQ(t.roster(), c.roster + "Zelia,");
      ASSERT_TRUE(t.foiParaOMapa());
      t.abre();
      t.abreLoad();
      // The newcomer takes the last slot and the first player keeps the first, so the slots follow
      // the order of the roster.
      EXPECT_EQ(t.vaga(10), "Zelia");
      EXPECT_EQ(t.vaga(1), "Nome0");
    } else {
      EXPECT_EQ(t.mensagem(), "Maximum of ten users. Delete one to create another.");
      EXPECT_EQ(t.roster(), c.roster);
      EXPECT_FALSE(t.store().hasKey("Zelia"));
    }
  }
}

TEST(Roster, NamesThatWouldSplitTheRosterOrShareAKeyAreRefused) {
  struct Caso {
    const char* nome;
    // A reference to the text the screen itself shows, so rewording a message needs no change
    // here.
    const std::string& mensagem;
  } casos[] = {
      {"Ana,Lu", ControleMenu::NOME_COM_VIRGULA},
      {",,,,", ControleMenu::NOME_COM_VIRGULA},
      {"usuario", ControleMenu::NOME_RESERVADO},
      {"dados_aluno", ControleMenu::NOME_RESERVADO},
      {"LevelAna", ControleMenu::NOME_RESERVADO},
      // Nothing to draw them with: refused rather than shown as empty boxes.
      {"Ana \xF0\x9F\x98\x80", ControleMenu::NOME_COM_SIMBOLOS},
      {"\xE2\x9C\x88Pilot", ControleMenu::NOME_COM_SIMBOLOS},
      {"\xE4\xB8\xAD\xE6\x96\x87\xE5\x90\x8D\xE5\xAD\x97", ControleMenu::NOME_COM_SIMBOLOS},
      // Spaces around a name are trimmed before the rules apply.
      {"    ", Dialogo::USUARIO_PEQUENO},
      {"  Lu  ", Dialogo::USUARIO_PEQUENO},
  };
  // Each name tests one rule. ",,,," is long enough but is made of separators; "  Lu  " has six
  // characters, yet just two are left after trimming.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Tela t("Ana,");
    // A player's flag is stored under the bare name, so accepting "usuario" or "dados_aluno" would
    // overwrite these entries. They are filled beforehand to make such a loss visible.
    t.store().setString("usuario", "aluno7");
    t.store().setString("dados_aluno", "1*0*Ana*2");
    t.cria(c.nome);
    EXPECT_EQ(t.mensagem(), c.mensagem);
    EXPECT_EQ(t.roster(), "Ana,");
    EXPECT_EQ(t.store().getString("usuario"), "aluno7");
    EXPECT_EQ(t.store().getString("dados_aluno"), "1*0*Ana*2");
    // "LevelAna" as a player would share its key with the level of a player called "Ana".
    EXPECT_FALSE(t.store().hasKey("LevelAna"));
  }
}

TEST(Roster, NamesAreTrimmedAndMayUseTheLettersOfManyLanguages) {
  for (const char* nome : {"  Zoé Li ", "Joa\xCC\x83o",
                           "Mar\xC3\xAD"
                           "a-Jos\xC3\xA9",
                           "O'Neil", "\xD0\x90\xD0\xBD\xD0\xBD\xD0\xB0", "Ana 2"}) {
    SCOPED_TRACE(nome);
    Tela t;
    t.cria(nome);
    // The expected name comes from the same trimming the app offers: "  Zoé Li " is stored as "Zoé
    // Li", with the inner space kept.
    const std::string aparado = lumira::nomeAparado(nome);
    // Just one name in the list contains this byte, and it is the one expected to be refused; the
    // others go on to the checks below.
    if (std::string(nome).find("\xCC") != std::string::npos) {
      EXPECT_EQ(t.mensagem(), ControleMenu::NOME_COM_SIMBOLOS) << "a combining mark is not drawn";
      continue;
    }
    EXPECT_EQ(t.mensagem(), "");
    EXPECT_EQ(t.roster(), aparado + ",");
    EXPECT_TRUE(t.store().hasKey(aparado));
  }
}

// The field is emptied between two openings, so a name typed and then abandoned does not come
// back.
TEST(Roster, TheNameFieldStartsEmptyEachTimeThePanelOpens) {
  Tela t;
  t.clica("ClicouPlayNew");
  t.digita("Gabri");
  t.clica("FechaNew");
  t.clica("ClicouPlayNew");
  EXPECT_EQ(t.h.get<eng::ui::InputField>("Usuario")->text, "") << "a cancel forgets the typing";
}

TEST(Roster, ReservedNamesAreTheOnesThatMeetAnotherKey) {
  // Per-player keys put a fixed word before or after the name, such as "Level" plus the name or
  // the name plus "voo_" and a number. A name already shaped like that could equal another
  // player's key.
  for (const char* nome : {"usuario", "usuario_usuarios", "usuariosom_ativo", "usuarionot_ativo",
                           "usuarioerros_", "usuariopontos_didaticos", "dados_aluno", "priAcesso",
                           "logdo", "LevelAna", "Level", "jaMostrouFinalAna", "Anavoo_3",
                           "Anausuariopontos_didaticos_12", "Ana_LiberouAv_2", "mapaVistoAna"})
    EXPECT_TRUE(lumira::nomeColideComChaves(nome)) << nome;
  // Near misses that must stay allowed: "Levi" shares just part of the prefix, "level7" differs in
  // case, "Anavoo_" lacks the number, and "Voo_3x" does not end in one.
  for (const char* nome : {"Ana", "Levi", "level7", "usuarios", "Anavoo_", "Ana voo", "Voo_3x",
                           "Pedro_LiberouAv", "Usuario"})
    EXPECT_FALSE(lumira::nomeColideComChaves(nome)) << nome;
}

TEST(Roster, SelectingAFilledSlotEnablesPlayAndDeleteAndSetsTheMode) {
  Tela t("Aline,Bruno,Empty,");
  // The flags are written after the screen has opened but before the load panel does, since the
  // slot icons are chosen when that panel is filled.
  t.store().setInt("Aline", 1);
  t.store().setInt("Bruno", 0);
  t.store().setInt("Empty", 1);
  t.abreLoad();
  EXPECT_EQ(t.vaga(1), "Aline");
  EXPECT_EQ(t.vaga(2), "Bruno");
  EXPECT_EQ(t.icone(1), "icone-3d");
  EXPECT_EQ(t.icone(2), "icone-sem3d");
  EXPECT_FLOAT_EQ(t.alfaVaga(2), 1.f);
  EXPECT_FLOAT_EQ(t.alfaVaga(4), 0.5f);

  t.audio()->clearPlayed();
  t.clica("Usu2");
  EXPECT_TRUE(t.ativo("BoKL"));
  EXPECT_TRUE(t.ativo("BdeleteL"));
  EXPECT_EQ(t.cabecalho(), "Selected: Bruno");
  EXPECT_EQ(Estaticos::USUARIOEMJOGO, "Bruno");
  // SEM3D is the reverse of the stored flag: Bruno has 0, which means without flights, so it turns
  // true; Aline has 1, so it turns false again.
  EXPECT_TRUE(Estaticos::SEM3D);
  EXPECT_TRUE(t.tocou("click"));

  t.clica("Usu1");
  EXPECT_EQ(t.cabecalho(), "Selected: Aline");
  EXPECT_FALSE(Estaticos::SEM3D);
  for (int k = 1; k <= 10; ++k)
    EXPECT_EQ(t.visivel("Marca" + std::to_string(k)), k == 1) << "only the selected slot is marked";

  // A player may be called like the empty-slot label and still be picked.
  t.clica("Usu3");
  EXPECT_EQ(t.cabecalho(), "Selected: Empty");
  EXPECT_EQ(Estaticos::USUARIOEMJOGO, "Empty");

  // Leaves the odd name and returns to Bruno, whose choice must then carry over into the map
  // together with his mode.
  t.clica("Usu2");
  t.audio()->clearPlayed();
  t.clica("BoKL");
  EXPECT_FALSE(t.visivel("PainelLoad"));
  EXPECT_TRUE(t.tocou("click"));
  EXPECT_NE(t.h.find("Load"), nullptr);
  EXPECT_TRUE(t.foiParaOMapa());
  EXPECT_EQ(Estaticos::USUARIOEMJOGO, "Bruno");
  EXPECT_TRUE(Estaticos::SEM3D);
}

TEST(Roster, ThreeDSwitchFlipsTheModePictureAndEasyLevel) {
  Tela t;
  t.clica("ClicouPlayNew");
  // Looked up again at every call, so each check sees the picture as it is after the latest press.
  auto imagem = [&] { return t.obj("Botao3D/Figura").get<eng::ui::Image>()->sprite.name; };
  auto legenda = [&] { return eng::ui::labelText(t.obj("Botao3D/Legenda")); };
  ASSERT_FALSE(Estaticos::SEM3D);
  EXPECT_EQ(imagem(), "icone-3d");
  EXPECT_EQ(legenda(), "Play with 3D flights");
  EXPECT_TRUE(t.visivel("levelEasy"));

  t.clica("Botao3D");
  EXPECT_TRUE(Estaticos::SEM3D);
  EXPECT_EQ(imagem(), "icone-sem3d");
  EXPECT_EQ(legenda(), "Play without 3D flights");
  // Easy level is offered with the 3D mode, so the switch disappears as soon as that mode is
  // turned off.
  EXPECT_FALSE(t.visivel("levelEasy"));

  t.clica("Botao3D");
  EXPECT_FALSE(Estaticos::SEM3D);
  EXPECT_EQ(imagem(), "icone-3d");
  EXPECT_TRUE(t.visivel("levelEasy"));
}

TEST(Roster, SwitchStartsOutShowingTheModeLeftFromTheLastPlayer) {
  // Back from the map of a player without flights: a creation would store "without".
  Tela t;
  // Set between two openings of the screen, so the second one starts with the mode left behind, as
  // it does on the way back from the map.
  Estaticos::SEM3D = true;
  t.abre();
  t.clica("ClicouPlayNew");
  EXPECT_EQ(t.obj("Botao3D/Figura").get<eng::ui::Image>()->sprite.name, "icone-sem3d");
  EXPECT_FALSE(t.visivel("levelEasy"));
  t.digita("Gabi");
  t.clica("ClicouNew");
  EXPECT_EQ(t.store().getInt("Gabi"), 0);
}

TEST(Roster, TheSwitchCreatesTheModeItShowsWhateverASelectionLeftBehind) {
  // Selecting a player of the other mode on the load panel, between two openings of
  // the new-player panel, must not change what the next creation stores.
  struct Caso {
    bool trocaAntes;  // press the switch once before the detour
    int slot;         // the player selected on the load panel
    int esperado;     // the stored 3D flag of the new player
  };
  // In the first row the switch shows 3D, then Bruno, who has flag 0, is selected; the new player
  // must still get 1. The second row is the reverse: the switch is set to no 3D, Ana1 with flag 1
  // is selected, and 0 must be stored.
  for (const Caso& c : {Caso{false, 2, 1}, Caso{true, 1, 0}}) {
    SCOPED_TRACE(c.slot);
    // "Ana1" and not "Ana", because names under four characters are shown in no slot and could not
    // be selected.
    Tela t("Ana1,Bruno,");
    t.store().setInt("Ana1", 1);
    t.store().setInt("Bruno", 0);
    auto legenda = [&] { return eng::ui::labelText(t.obj("Botao3D/Legenda")); };
    t.clica("ClicouPlayNew");
    if (c.trocaAntes) t.clica("Botao3D");
    // The caption is taken before the detour, to compare it with what the panel shows when it
    // opens again.
    const std::string mostrado = legenda();
    t.clica("FechaNew");
    t.abreLoad();
    t.clica("Usu" + std::to_string(c.slot));
    t.clica("FechaLoad");
    t.clica("ClicouPlayNew");
    EXPECT_EQ(legenda(), mostrado);
    EXPECT_EQ(t.visivel("levelEasy"), c.esperado == 1);
    t.digita("Carla");
    t.clica("ClicouNew");
    EXPECT_EQ(t.store().getInt("Carla"), c.esperado);
    // The static has to follow the switch as well, since selecting a player on the load panel had
    // changed it.
    EXPECT_EQ(Estaticos::SEM3D, c.esperado == 0);
  }
}

TEST(Roster, LogoutSaysPlayersStayThenForgetsTheAccountAndGoesStraightToSignIn) {
  Tela t("Ana,");
  t.store().setString("usuario", "aluno7");
  t.store().setInt("Anausuariopontos_didaticos_3", 9);
  t.clica("ClicouLogout");
  EXPECT_EQ(t.mensagem(), ControleMenu::SAIR_MANTEM_JOGADORES);
  t.responde("BNo");
  EXPECT_EQ(t.store().getString("usuario"), "aluno7") << "no keeps the account";
  EXPECT_EQ(t.h.sceneName(), "Menu");
  t.clica("ClicouLogout");
  t.responde("BYes");
  EXPECT_EQ(t.store().getString("usuario"), "");
  // Logout keeps the key in the store, so hasKey still answers true.
  EXPECT_TRUE(t.store().hasKey("usuario"));
  EXPECT_EQ(t.h.find("Load"), nullptr) << "no loading panel";
  // The two frames inside responde are enough to arrive at Inicio. Nothing is waited for here,
  // unlike the way to the map through the loading panel.
  EXPECT_EQ(t.h.sceneName(), "Inicio");
  EXPECT_EQ(t.roster(), "Ana,");
  EXPECT_EQ(t.store().getInt("Anausuariopontos_didaticos_3"), 9);
}

TEST(Roster, EveryPressSoundsOnceAndAnEmptySlotStaysSilent) {
  // What a press plays: the handler's own sound, else the app's click; never both.
  const struct {
    const char* botao;
    std::vector<std::string> sons;
  } casos[] = {
      {"ChamaCreditos", {"ta-ding3"}},
      {"GO_Creditos/Cartao/Fecha", {"click"}},  // its handler plays nothing of its own
      {"ClicouPlayLoad", {"ta-ding3"}},
      {"Usu4", {}},                 // an empty slot does nothing, silently
      {"FechaLoad", {"ta-ding3"}},  // closing calls the opener, which plays its sound
  };
  Tela t("Ana,Bruno,");
  for (const auto& c : casos) {
    SCOPED_TRACE(c.botao);
    t.audio()->clearPlayed();
    t.clica(c.botao);
    // One more frame, so that a second sound arriving late would still be caught.
    t.h.step();
    // Compares the whole list, so an extra sound fails just as a missing one does.
    EXPECT_EQ(t.audio()->playedClips(), c.sons);
  }
}

TEST(Roster, CreditsSettingsAndQuit) {
  Tela t;
  EXPECT_FALSE(t.visivel("GO_Creditos"));
  t.clica("ChamaCreditos");
  EXPECT_TRUE(t.visivel("GO_Creditos"));
  EXPECT_NE(t.obj("GO_Creditos").child("Cartao/Lista"), nullptr) << "the credits list is shown";
  EXPECT_TRUE(t.tocou("ta-ding3"));
  t.clica("GO_Creditos/Cartao/Fecha");
  EXPECT_FALSE(t.visivel("GO_Creditos"));
  EXPECT_NE(t.h.findAny("GO_Creditos"), nullptr) << "closing hides the panel; the screen keeps it";

  // The settings panel is the template the scene names.
  auto* menu = t.obj("Menu").get<ControleMenu>();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->templateConfig, "Config");
  // Swaps in another template to show that the press builds whatever this field names: the object
  // that appears is called "Panel".
  menu->templateConfig = "Ui/Panel";
  t.audio()->clearPlayed();
  t.clica("ChamaConfig");
  eng::GameObject* painel = t.h.find("Panel");
  ASSERT_NE(painel, nullptr);
  EXPECT_EQ(painel->localPosition, eng::Vec3(0, 0, 0));
  EXPECT_TRUE(t.tocou("click"));

  auto* servicos = t.h.engine().service<eng::AppServices>();
  // Checked before the press as well, so the request seen afterwards can come from nothing but the
  // button.
  ASSERT_FALSE(servicos->quitRequested());
  t.clica("Quit");
  EXPECT_TRUE(servicos->quitRequested());
  EXPECT_TRUE(t.h.engine().quitRequested());
}

TEST(Roster, PhonesHaveNoQuitButtonAndNoCertificateSave) {
  for (const char* plataforma : {"Android", "iOS", "Linux", "Windows"}) {
    SCOPED_TRACE(plataforma);
    AppHarness h{{.loadFirstScene = false}};
    // The platform has to be in place before the scene loads, as the scenes then drop the buttons
    // that do not suit it.
    h.engine().provide<eng::AppServices>(std::make_shared<Plataforma>(plataforma));
    ASSERT_TRUE(h.loadScene("Menu"));
    h.advance(3.5);
    const bool celular = std::string(plataforma) == "Android" || std::string(plataforma) == "iOS";
    // findAny would find a hidden button too, so on a phone the button must be gone from the
    // scene, not just out of sight.
    EXPECT_EQ(h.findAny("Quit") != nullptr, !celular);
    EXPECT_NE(h.findAny("ChamaConfig"), nullptr);
    // A phone has no certificate folder to save into.
    ASSERT_TRUE(h.loadScene("Print"));
    h.step();
    EXPECT_EQ(h.findAny("Salve") != nullptr, !celular);
    // The way back stays on every platform, so a phone that cannot save is not stuck on the
    // certificate.
    EXPECT_NE(h.findAny("BVolta"), nullptr);
  }
}

TEST(Roster, CurrentPlayerLabelShowsTheName) {
  AppHarness h({.loadFirstScene = false});
  ASSERT_TRUE(h.loadScene("Menu"));
  // Set before the step that first runs the component, so the name is in place when the label is
  // filled.
  Estaticos::USUARIOEMJOGO = "Ana Lu";
  eng::GameObject* o = h.engine().createObject("Nome", h.find("Canvas"));
  // The text goes on the same object as the component that fills it, and the pointer is kept to
  // read the result after one frame.
  auto* texto = o->add<eng::ui::Text>();
  o->add<lumira::Colocausuario>();
  h.step();
  EXPECT_EQ(texto->text, "Ana Lu");
}

}  // namespace
