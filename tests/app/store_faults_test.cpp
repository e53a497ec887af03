// Storage faults through the real screens: a full disk, a read-only file, a failing disk at
// start and under each of the app's writes. Nothing saved before is lost or moved, the student
// is told in the message box, the app runs on, and nothing that failed is shown as done.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/log.h"
#include "course/menu_game.h"
#include "course/score.h"
#include "shell/aviso_gravacao.h"
#include "shell/configuracoes.h"
#include "shell/estaticos.h"
#include "store/settings_store.h"
#include "support/app_harness.h"
#include "support/faulty_vfs.h"
#include "ui/ui.h"

namespace {
namespace fs = std::filesystem;
using lumira::AvisoGravacao;
using lumira::Configuracoes;
using lumira::Estaticos;
using lumira::test::AppHarness;
using test::FaultyVfs;
using Call = FaultyVfs::Call;
using File = FaultyVfs::File;
using Oque = AvisoGravacao::Oque;
using Rows = std::map<std::string, std::string>;

// A signed-in device with two players and some progress, as it was saved before the fault.
const Rows kSemente = {
    {"priAcesso", "1"},
    {"usuariosom_ativo", "1"},
    {"usuarionot_ativo", "1"},
    {"usuario", "aluno7"},
    {"dados_aluno", "7*0*Alice Souza*2"},
    {"usuario_usuarios", "Alice,Bruno,"},
    {"Alice", "1"},
    {"LevelAlice", "1"},
    {"Bruno", "0"},
    {"LevelBruno", "0"},
    {"Aliceusuariopontos_didaticos_3", "8"},
    {"Alicevoo_3", "1"},
};

// Reads the whole file untranslated, for a stricter check than comparing rows: even a rewrite that
// keeps the same values shows up. A file that can't be opened gives an empty string.
std::string readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Gives each test its own data folder, a layer that makes chosen SQLite calls fail, and the app
// running on both. The usual order is semeia, vfs.fail and inicia, or inicia first when the fault
// should strike a later write. The members are public because the step functions in the tables
// reach them through a plain FalhaDeGravacao reference.
class FalhaDeGravacao : public ::testing::Test {
 public:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "lumira-store-faults-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    // Both start out the same; the full-disk test moves dir to a folder below raiz, and raiz is
    // still what gets removed.
    raiz = dir = pattern;
  }
  void TearDown() override {
    // The app closes its store before the folder under it is deleted.
    h.reset();
    std::error_code ec;
    fs::remove_all(raiz, ec);
  }
  fs::path arquivo() const { return dir / "prefs.sqlite"; }

  // Writes the rows through the app's own store class, so the file has the layout the app expects.
  // Call it with no fault set, or the seeding itself would fail.
  void semeia(const Rows& rows = kSemente) {
    auto store = eng::SettingsStore::open(arquivo());
    for (const auto& [k, v] : rows) {
      // Rows holds only text, so the type is worked out from the value: "8" is stored as an
      // integer, while "7*0*Alice Souza*2" and an empty value are stored as text.
      const bool numero = !v.empty() && v.find_first_not_of("0123456789") == std::string::npos;
      if (numero) {
        store->setInt(k, std::stoi(v));
      } else {
        store->setString(k, v);
      }
    }
  }
  // What the file holds now, read by another connection past the faulty layer.
  Rows noDisco() const {
    Rows out;
    sqlite3* db = nullptr;
    // Naming the "unix" VFS picks SQLite's standard file layer, so this read works even while the
    // app's own calls are made to fail. If the open fails, the result is an empty map, which does
    // not match any seeded rows.
    if (sqlite3_open_v2(arquivo().c_str(), &db, SQLITE_OPEN_READONLY, "unix") == SQLITE_OK) {
      // coalesce takes whichever column is filled, and the callback receives it as text, so an
      // integer 8 compares equal to "8" in Rows.
      sqlite3_exec(
          db, "SELECT key, coalesce(int_value, text_value) FROM prefs",
          [](void* p, int, char** v, char**) {
            (*static_cast<Rows*>(p))[v[0]] = v[1] ? v[1] : "";
            // Any other value would make sqlite3_exec stop after this row.
            return 0;
          },
          &out, nullptr);
    }
    sqlite3_close(db);
    return out;
  }
  // A file set aside is recognised by ".corrupt-" in its name; only the data folder itself is
  // searched, not folders below it.
  bool nadaMovido() const {
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().filename().string().find(".corrupt-") != std::string::npos) return false;
    return true;
  }

  void inicia(bool primeiraCena = false) {
    // Assignment builds the new harness before it destroys the old one. A test that restarts the
    // app therefore calls h.reset() first, so that two apps don't share the folder.
    h = std::make_unique<AppHarness>(
        lumira::test::AppHarnessOptions{.loadFirstScene = primeiraCena, .dataDir = dir});
  }
  // A failed ASSERT in this and the other helpers returns from the helper only; the test that
  // called it goes on, already marked as failed.
  void abre(const std::string& cena) {
    ASSERT_TRUE(h->loadScene(cena));
    h->step();
  }
  // The texts of the message boxes on screen.
  std::vector<std::string> caixas() {
    std::vector<std::string> out;
    for (auto& raiz : h->engine().scene().roots()) {
      // A closed box can still be listed while it waits to be removed, so destroyed ones are
      // passed over. Two open boxes give two entries, which is how comparing with a one-element
      // list also proves that the student was told just once.
      if (raiz->name() != "Dialogo" || raiz->destroyed()) continue;
      if (eng::GameObject* t = raiz->child("Cartao/DiaTXT")) out.push_back(eng::ui::labelText(*t));
    }
    return out;
  }
  void aperta(const std::string& caminho) {
    eng::GameObject* o = h->findAny(caminho);
    ASSERT_NE(o, nullptr) << caminho;
    // A button that is found but does not take the press is a failure too, so a blocked control
    // can't pass unnoticed.
    ASSERT_TRUE(eng::ui::click(h->engine(), *o)) << caminho << " did not take the press";
    h->step();
  }
  // Needs exactly one box on screen, and checks that OK really takes it away.
  void okNaCaixa() {
    ASSERT_EQ(caixas().size(), 1u);
    aperta("Dialogo/Cartao/Botoes/BOK");
    h->step(2);
    EXPECT_TRUE(caixas().empty());
  }
  std::string texto(const std::string& caminho) {
    eng::GameObject* o = h->findAny(caminho);
    // A missing object gives a text that names its path, so the comparison in the test fails with
    // a readable message instead of a null access.
    return o ? eng::ui::labelText(*o) : "<no " + caminho + ">";
  }
  bool visivel(const std::string& caminho) {
    eng::GameObject* o = h->find(caminho);
    return o && eng::ui::isVisible(*o);
  }
  eng::SettingsStore& store() { return h->store(); }

  fs::path raiz;  // removed at the end
  fs::path dir;   // the app's data folder
  FaultyVfs vfs;  // outlives the app's connections
  std::unique_ptr<AppHarness> h;
};

// The store can't be written from the start (the file read-only, the disk full): the student
// reads it on the first screen after the splash, once, and goes on with the saved players.
TEST_F(FalhaDeGravacao, AFaultAtStartIsToldOnceOnTheFirstScreenAndTheFileIsKept) {
  // One fault met while the store opens, the kind the app should report, and whether the saved
  // rows can still be read under it.
  struct Caso {
    const char* nome;
    FaultyVfs::Fault falha;
    eng::StoreFault tipo;
    bool legivel;
  };
  // The last case injects nothing: SQLITE_OK marks it, and the file itself is changed further down
  // so that it counts as newer.
  const std::vector<Caso> casos = {
      {"read-only file",
       {Call::Open, SQLITE_READONLY, File::Main},
       eng::StoreFault::ReadOnly,
       true},
      {"disk full creating the log",
       {Call::Open, SQLITE_FULL, File::Wal},
       eng::StoreFault::Full,
       true},
      {"disk I/O error in the check", {Call::ShmMap, SQLITE_IOERR}, eng::StoreFault::Error, true},
      {"every read fails", {Call::Read, SQLITE_IOERR, File::Main}, eng::StoreFault::Error, false},
      {"written by a newer version", {Call::Open, SQLITE_OK}, eng::StoreFault::Newer, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    h.reset();
    // The previous case's fault has to be gone before semeia writes the new file.
    vfs.heal();
    fs::remove_all(dir);
    fs::create_directories(dir);
    semeia();
    if (c.tipo == eng::StoreFault::Newer) {
      sqlite3* db = nullptr;
      sqlite3_open(arquivo().c_str(), &db);
      sqlite3_exec(db, "PRAGMA user_version = 2", nullptr, nullptr, nullptr);
      sqlite3_close(db);
    }
    // Taken after the version change and before the app starts, so any difference found later
    // comes from the app.
    const std::string antes = readBytes(arquivo());

    // Set before inicia, because these faults have to strike while the store is being opened.
    if (c.falha.rc != SQLITE_OK) vfs.fail(c.falha);
    inicia(true);
    // Half a second is inside the splash's one second.
    h->advance(0.5);
    EXPECT_TRUE(caixas().empty()) << "not on the splash, which moves on by itself";
    ASSERT_TRUE(h->runUntil([&] { return h->sceneName() == "Inicio"; }, 3));
    h->step(2);
    EXPECT_EQ(caixas(), std::vector<std::string>{AvisoGravacao::texto(c.tipo)});
    EXPECT_TRUE(nadaMovido());
    // Compared inside EXPECT_TRUE so that a mismatch prints the message and not two binary files.
    EXPECT_TRUE(readBytes(arquivo()) == antes) << "the file was changed";
    okNaCaixa();

    // The saved account is read in this case, so the sign-in screen moves on by itself after about
    // 15 s; the limit of 20 s leaves room for that.
    if (c.legivel) {
      // The stored account moves on to the roster, which shows the saved players.
      ASSERT_TRUE(h->runUntil([&] { return h->sceneName() == "Menu"; }, 20));
      h->advance(3.1);
      EXPECT_TRUE(caixas().empty()) << "told once";
      aperta("ClicouPlayLoad");
      h->step();
      EXPECT_EQ(texto("Usu1/Label"), "Alice");
      EXPECT_EQ(texto("Usu2/Label"), "Bruno");
    } else {
      // Nothing could be read: the form is shown, and the app runs on.
      h->advance(16);
      // More than 16 s have passed, beyond the point where a stored account would have moved on,
      // so staying here shows that none was read.
      EXPECT_EQ(h->sceneName(), "Inicio");
      EXPECT_TRUE(caixas().empty()) << "told once";
    }
    h.reset();
    // Holds for each case, the unreadable one included, since noDisco goes round the injected
    // fault. The changed version number is not a row and does not show here.
    EXPECT_EQ(noDisco(), kSemente);
    EXPECT_TRUE(nadaMovido());
  }
}

// A box replaced with its screen before OK comes back on the next screen.
TEST_F(FalhaDeGravacao, ANoticeTakenAwayWithItsScreenComesBackOnTheNext) {
  semeia();
  vfs.fail({Call::Open, SQLITE_READONLY, File::Main});
  inicia();
  abre("Inicio");
  h->step();
  ASSERT_EQ(caixas().size(), 1u);
  // OK was not pressed, so the box goes away with the old scene and the notice still counts as
  // unread.
  abre("Menu");
  h->step(2);
  EXPECT_EQ(caixas(), std::vector<std::string>{AvisoGravacao::texto(eng::StoreFault::ReadOnly)});
  okNaCaixa();
  // After OK the notice is settled, and a third screen must not bring it back.
  abre("Principal");
  h->step(2);
  EXPECT_TRUE(caixas().empty());
}

// Each of the app's writes, failing as on a full disk, at the commit, or on a file that turned
// read-only: nothing on disk changes, the student is told, the screen doesn't show the change as
// done, the app runs on; once the fault is gone the next write saves.
TEST_F(FalhaDeGravacao, EveryWriteOfTheAppFailsSafelyAndIsSavedOnceItCanBe) {
  // The injected fault and the kind the message box should name for it.
  struct Falha {
    const char* nome;
    FaultyVfs::Fault falha;
    eng::StoreFault tipo;
  };
  // The faults hit the write-ahead log, where SQLite in WAL mode puts a commit before it reaches
  // the main file.
  const std::vector<Falha> falhas = {
      {"disk full", {Call::Write, SQLITE_FULL, File::Wal}, eng::StoreFault::Full},
      {"I/O error at the commit", {Call::Sync, SQLITE_IOERR, File::Wal}, eng::StoreFault::Error},
      {"file turned read-only",
       {Call::Write, SQLITE_READONLY, File::Wal},
       eng::StoreFault::ReadOnly},
  };
  using Passo = std::function<void(FalhaDeGravacao&)>;
  // One write of the app as a row of steps. The loop below runs prepara on a working disk, escreve
  // under the fault, naTela while it lasts, and denovo once it is lifted, then compares the file
  // with depois. To cover a new write, add a row here; it then runs under each of the three
  // faults.
  struct Escrita {
    const char* nome;
    Rows semente;
    Passo prepara;  // the screen, before the fault
    Passo escreve;  // the student's action whose write fails
    Oque oque;
    Passo naTela;  // what the screen shows after the failure
    Passo denovo;  // the next write, once the fault is gone
    std::map<std::string, std::optional<std::string>> depois;  // then on disk (nullopt: absent)
  };
  auto menu = [](FalhaDeGravacao& t) {
    t.abre("Menu");
    t.h->advance(3.1);
  };
  // Expects the new-player panel to be open already. The retry uses the same function without
  // opening it again, so it also relies on the panel staying open after the failure.
  auto criaCarla = [](FalhaDeGravacao& t) {
    t.h->get<eng::ui::InputField>("Usuario")->setText("Carla");
    t.aperta("ClicouNew");
  };
  auto apagaAlice = [](FalhaDeGravacao& t) {
    // After a failed delete the list may still be open, so it is opened only when it isn't
    // showing.
    if (!t.visivel("PainelLoad")) t.aperta("ClicouPlayLoad");
    t.aperta("Usu1");
    t.aperta("BdeleteL");
    t.aperta("Dialogo/Cartao/Botoes/BYes");
    t.h->step();
  };
  auto config = [menu](FalhaDeGravacao& t) {
    menu(t);
    t.aperta("ChamaConfig");
  };
  auto resultado = [](int licao, int tarefa, int pontos) {
    // Captures by value, because the returned function runs long after licao, tarefa and pontos
    // have gone out of scope.
    return [=](FalhaDeGravacao& t) {
      // Removes the panel of an earlier result, so the lookups by name afterwards find the new
      // one.
      if (eng::GameObject* velho = t.h->find("Score")) t.h->engine().destroy(velho);
      t.h->step();
      Estaticos::LESSON_ESCOLHIDA = licao;
      Estaticos::GAME_ATUAL = tarefa;
      lumira::ChamaScore(pontos);
      t.h->step();
    };
  };
  auto licaoSem3D = [](int licao) {
    return [=](FalhaDeGravacao& t) {
      t.h->get<lumira::MenuGame>("Principal")->ChamaJogo(licao);
      t.h->step();
    };
  };
  // The account is there but priAcesso is not, so opening the menu counts as a first launch and
  // writes the default keys.
  Rows primeiraVez = {{"usuario", "aluno7"}, {"dados_aluno", "7*0*Alice Souza*2"}};
  std::map<std::string, std::optional<std::string>> tudoApagado;
  // Each seeded key has to be absent after the erase.
  for (const auto& [k, v] : kSemente) tudoApagado[k] = std::nullopt;

  const std::vector<Escrita> escritas = {
      {"a new player",
       kSemente,
       [menu](FalhaDeGravacao& t) {
         menu(t);
         t.aperta("ClicouPlayNew");
       },
       criaCarla,
       Oque::NovoJogador,
       [](FalhaDeGravacao& t) {
         EXPECT_EQ(t.h->sceneName(), "Menu");
         t.h->advance(1);
         EXPECT_EQ(t.h->sceneName(), "Menu") << "not taken to the map as created";
         // The running app must not see the player either: a failed creation is undone in the
         // store's own view and not just missing from the file.
         EXPECT_FALSE(t.store().hasKey("Carla"));
         EXPECT_EQ(t.store().getString("usuario_usuarios"), "Alice,Bruno,");
         EXPECT_NE(Estaticos::USUARIOEMJOGO, "Carla");
       },
       [criaCarla](FalhaDeGravacao& t) {
         criaCarla(t);
         EXPECT_TRUE(t.h->runUntil([&] { return t.h->sceneName() == "Principal"; }, 5));
       },
       {{"usuario_usuarios", "Alice,Bruno,Carla,"}, {"Carla", "1"}, {"LevelCarla", "1"}}},
      {"deleting a player",
       kSemente,
       menu,
       apagaAlice,
       Oque::ApagaJogador,
       [](FalhaDeGravacao& t) {
         EXPECT_EQ(t.texto("Usu1/Label"), "Alice") << "still in its slot";
         EXPECT_EQ(t.store().getInt("Aliceusuariopontos_didaticos_3"), 8);
       },
       [apagaAlice](FalhaDeGravacao& t) {
         apagaAlice(t);
         // With Alice gone, Bruno moves up into the first slot.
         EXPECT_EQ(t.texto("Usu1/Label"), "Bruno");
       },
       {{"usuario_usuarios", "Bruno,"},
        {"Alice", std::nullopt},
        {"Aliceusuariopontos_didaticos_3", std::nullopt},
        {"Alicevoo_3", std::nullopt}}},
      {"a result",
       kSemente,
       [](FalhaDeGravacao& t) { t.abre("GameTeste"); },
       resultado(3, 1, 9),
       Oque::Progresso,
       [](FalhaDeGravacao& t) {
         EXPECT_TRUE(t.visivel("Score/Cartao/NaoGravou")) << "the panel says it is not saved";
         EXPECT_EQ(t.texto("Score/Cartao/NaoGravou"), "This result could not be saved yet.");
         EXPECT_EQ(t.texto("Score/Cartao/Placar/Pontos"), "9");
       },
       [resultado](FalhaDeGravacao& t) {
         // Saves a second result and not the first one again. For lesson 3, task 1 uses key 3 and
         // task 2 uses key 13; finding both 9 and 7 on disk shows that the failed 9 was kept and
         // went out with this write.
         resultado(3, 2, 7)(t);
         EXPECT_FALSE(t.visivel("Score/Cartao/NaoGravou"));
       },
       {{"Aliceusuariopontos_didaticos_3", "9"}, {"Aliceusuariopontos_didaticos_13", "7"}}},
      {"a flight flag",
       kSemente,
       [](FalhaDeGravacao& t) {
         // Set after the app has started, since a launch resets the statics; for the same reason
         // it does not carry over to the next row.
         Estaticos::SEM3D = true;
         t.abre("Principal");
       },
       licaoSem3D(4),
       Oque::Progresso,
       [](FalhaDeGravacao& t) { EXPECT_NE(t.h->find("EscolhaGame"), nullptr); },
       [licaoSem3D](FalhaDeGravacao& t) {
         // The panel from the failed attempt is removed first. Lesson 5 then triggers a new write,
         // and the flag of lesson 4 has to be saved along with it.
         t.h->engine().destroy(t.h->find("EscolhaGame"));
         t.h->step();
         licaoSem3D(5)(t);
       },
       {{"Alicevoo_4", "1"}, {"Alicevoo_5", "1"}}},
      {"the first-launch keys",
       primeiraVez,
       [](FalhaDeGravacao&) {},
       menu,
       Oque::Progresso,
       [](FalhaDeGravacao& t) {
         EXPECT_TRUE(Configuracoes::SOM_ATIVO) << "the app runs on with sound on";
         EXPECT_EQ(t.h->sceneName(), "Menu");
       },
       [](FalhaDeGravacao& t) {
         // Two presses turn the sound off and on again: they cause writes but end on the default,
         // so the three first-launch keys are expected as 1.
         t.aperta("ChamaConfig");
         t.aperta("Config/Cartao/LinhaSom/ObjSom");
         t.aperta("Config/Cartao/LinhaSom/ObjSom");
       },
       {{"priAcesso", "1"}, {"usuariosom_ativo", "1"}, {"usuarionot_ativo", "1"}}},
      {"the sound switch",
       kSemente,
       config,
       [](FalhaDeGravacao& t) { t.aperta("Config/Cartao/LinhaSom/ObjSom"); },
       Oque::Progresso,
       [](FalhaDeGravacao&) { EXPECT_FALSE(Configuracoes::SOM_ATIVO); },
       [](FalhaDeGravacao& t) {
         // The failed press left the sound off in the running app. These two turn it on and off
         // again, so 0 is what ends up on disk.
         t.aperta("Config/Cartao/LinhaSom/ObjSom");
         t.aperta("Config/Cartao/LinhaSom/ObjSom");
       },
       {{"usuariosom_ativo", "0"}}},
      {"erasing the device", kSemente, config,
       [](FalhaDeGravacao& t) {
         t.aperta("Config/Cartao/Logout");
         t.aperta("Dialogo/Cartao/Botoes/BYes");
         t.h->step();
       },
       Oque::ApagaTudo,
       [](FalhaDeGravacao& t) {
         // Leaves time for a restart that must not happen: a successful erase leads back to
         // Splash, as the retry below checks.
         t.h->advance(1);
         EXPECT_EQ(t.h->sceneName(), "Menu") << "not restarted as erased";
         EXPECT_EQ(t.store().getString("usuario_usuarios"), "Alice,Bruno,");
       },
       [](FalhaDeGravacao& t) {
         t.aperta("Config/Cartao/Logout");
         t.aperta("Dialogo/Cartao/Botoes/BYes");
         EXPECT_TRUE(t.h->runUntil([&] { return t.h->sceneName() == "Splash"; }, 2));
       },
       tudoApagado},
  };

  // Runs 3 faults by 7 writes, 21 combinations, each on a fresh folder and a fresh app.
  for (const Falha& f : falhas) {
    for (const Escrita& e : escritas) {
      SCOPED_TRACE(std::string(e.nome) + ", " + f.nome);
      h.reset();
      vfs.heal();
      fs::remove_all(dir);
      fs::create_directories(dir);
      semeia(e.semente);
      inicia();
      // Has to follow inicia, which resets the statics. The result and flight rows need it, as
      // their keys begin with the player's name.
      Estaticos::USUARIOEMJOGO = "Alice";
      e.prepara(*this);
      // Makes sure the preparation left no fault behind, so what is seen next comes from the write
      // under test.
      ASSERT_EQ(store().fault(), eng::StoreFault::None);

      vfs.fail(f.falha);
      e.escreve(*this);
      h->step(2);
      // Without this, an action that wrote nothing at all would pass the checks for an unchanged
      // disk.
      ASSERT_GT(vfs.failures(), 0) << "the write never reached the disk";
      EXPECT_EQ(caixas(), std::vector<std::string>{AvisoGravacao::texto(f.tipo, e.oque)});
      e.naTela(*this);
      // Read while the app is still open, so it shows what has been committed and not what the app
      // holds in memory.
      EXPECT_EQ(noDisco(), e.semente) << "the disk changed";
      EXPECT_TRUE(nadaMovido());
      okNaCaixa();

      // Space freed: the next write saves it all.
      vfs.heal();
      e.denovo(*this);
      h->step(2);
      EXPECT_TRUE(caixas().empty());
      EXPECT_EQ(store().fault(), eng::StoreFault::None);
      // Closes the app first, so the rows are read from a store no longer in use.
      h.reset();
      // What the action changed, and every other value as it was.
      const Rows got = noDisco();
      auto valor = [&](const std::string& k) {
        // nullopt stands for a key that is absent, which keeps it apart from one saved with an
        // empty value.
        return got.count(k) ? std::optional<std::string>(got.at(k)) : std::nullopt;
      };
      for (const auto& [k, v] : e.depois) EXPECT_EQ(valor(k), v) << k;
      for (const auto& [k, v] : e.semente)
        if (!e.depois.count(k)) {
          EXPECT_EQ(valor(k), v) << k;
        }
      EXPECT_TRUE(nadaMovido());
    }
  }
}

// The real thing: a small filesystem filled to the last byte while the app is away. The store
// can't even map its shared-memory index, yet the saved players are there, nothing is moved, the
// student is told; a new player can't be stored until space is freed, and then can.
TEST_F(FalhaDeGravacao, OnARealFullDiskNothingIsLostAndFreeingSpaceIsEnoughToGoOn) {
  vfs.heal();
  // The small disk is mounted on a folder below raiz, so TearDown still has an ordinary folder to
  // remove.
  dir = raiz / "disco";
  fs::create_directories(dir);
  if (mount("tmpfs", dir.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=1m,mode=0700") != 0) {
    GTEST_SKIP() << "a real full disk needs a small tmpfs, and this machine refuses to mount one ("
                 << std::strerror(errno) << "); run as root with the right to mount, as in CI";
  }
  // The destructor also runs when an ASSERT leaves the test early, and it runs before TearDown,
  // which would otherwise meet a mounted disk. It closes the app first; MNT_DETACH then detaches
  // the mount even if something still holds a file on it. It is declared only after the mount
  // succeeded, so a skipped run unmounts nothing.
  struct Desmonta {
    FalhaDeGravacao& t;
    ~Desmonta() {
      t.h.reset();
      umount2(t.dir.c_str(), MNT_DETACH);
    }
  } desmonta{*this};

  // Saved while there is still room; the filler then takes up the rest.
  semeia();
  const fs::path enchimento = dir / "enchimento";
  {
    std::FILE* f = std::fopen(enchimento.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    const std::string bloco(4096, 'x');
    // Flushing after each block makes a full disk show at once. Otherwise the data could sit in
    // the stdio buffer and the loop would notice late.
    while (std::fwrite(bloco.data(), 1, bloco.size(), f) == bloco.size() && std::fflush(f) == 0) {
    }
    std::fclose(f);
  }
  // Less than one 4096-byte block may be left, or the store might still find room to write.
  ASSERT_LT(fs::space(dir).available, 4096u) << "the disk is not full";
  const std::string antes = readBytes(arquivo());

  inicia();
  abre("Menu");
  h->advance(3.1);
  EXPECT_EQ(store().fault(), eng::StoreFault::Full);
  EXPECT_EQ(caixas(), std::vector<std::string>{AvisoGravacao::texto(eng::StoreFault::Full)});
  okNaCaixa();
  aperta("ClicouPlayLoad");
  h->step();
  EXPECT_EQ(texto("Usu1/Label"), "Alice");
  EXPECT_EQ(texto("Usu2/Label"), "Bruno");
  // Closes the list of saved players before the new-player panel is opened.
  aperta("FechaLoad");

  auto criaCarla = [&] {
    // The first call opens the panel; the second finds it still open after the failure and only
    // fills it in again.
    if (!visivel("PainelNew")) aperta("ClicouPlayNew");
    h->get<eng::ui::InputField>("Usuario")->setText("Carla");
    aperta("ClicouNew");
    h->step();
  };
  criaCarla();
  EXPECT_EQ(caixas(), std::vector<std::string>{
                          AvisoGravacao::texto(eng::StoreFault::Full, Oque::NovoJogador)});
  EXPECT_FALSE(store().hasKey("Carla"));
  EXPECT_TRUE(nadaMovido());
  EXPECT_TRUE(readBytes(arquivo()) == antes) << "the file was changed";
  okNaCaixa();

  // Freeing the space is all that happens here: the same running app then has to save the player
  // without a restart.
  fs::remove(enchimento);
  criaCarla();
  EXPECT_TRUE(caixas().empty());
  EXPECT_TRUE(h->runUntil([&] { return h->sceneName() == "Principal"; }, 5));
  h.reset();

  Rows want = kSemente;
  want["usuario_usuarios"] = "Alice,Bruno,Carla,";
  want["Carla"] = "1";
  want["LevelCarla"] = "1";
  // Read while the small disk is still mounted, since Desmonta acts only when the test ends.
  EXPECT_EQ(noDisco(), want);
  EXPECT_TRUE(nadaMovido());
}

}  // namespace
