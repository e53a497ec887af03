// Every reader of outside or packaged files against seeded mutations of the real files
// (scenes, templates, the theme, the asset catalog, the credits, the settings file, the
// settings store, the sign-in service's answer). None may throw or crash — the suite
// runs under ASan and UBSan — and each turns what it can't use into a message and goes
// on. LUMIRA_FUZZ_ROUNDS sets the rounds per file (a few here; the fuzz-readers target
// runs hundreds), LUMIRA_FUZZ_SEED the seed.
#include <gtest/gtest.h>

#include <functional>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "assets/catalog.h"
#include "core/log.h"
#include "course/lista_creditos.h"
#include "data/file_factory.h"
#include "players/aluno.h"
#include "players/limpa_dados.h"
#include "shell/configuracoes.h"
#include "store/settings_store.h"
#include "support/app_harness.h"
#include "support/fuzz_mutator.h"
#include "ui/theme.h"

namespace {

namespace fs = std::filesystem;
using lumira::test::AppHarness;
using lumira::test::Mutador;

int rodadas(int padrao) {
  const char* r = std::getenv("LUMIRA_FUZZ_ROUNDS");
  return r && std::atoi(r) > 0 ? std::atoi(r) : padrao;
}
uint64_t semente() {
  const char* s = std::getenv("LUMIRA_FUZZ_SEED");
  return s ? std::strtoull(s, nullptr, 10) : 20261223;
}
// A file's own seed (the seed mixed with its name, FNV-1a): a file added or taken away
// leaves the mutations of every other file as they were.
uint64_t sementeDe(const std::string& arquivo) {
  uint64_t h = 14695981039346656037ull ^ semente();
  for (unsigned char c : arquivo) h = (h ^ c) * 1099511628211ull;
  return h;
}

std::string le(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
void escreve(const fs::path& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; }

fs::path pastaNova(const char* nome) {
  std::string t = (fs::temp_directory_path() / (std::string(nome) + "-XXXXXX")).string();
  return mkdtemp(t.data());
}

// The log's errors are what the readers are meant to produce: kept quiet here.
class Silencio {
 public:
  Silencio() {
    eng::log::setEcho(false);
    eng::log::setSink(
        [this](eng::log::Level l, std::string_view) { erros += l >= eng::log::Level::Error; });
  }
  ~Silencio() {
    eng::log::setSink({});
    eng::log::setEcho(true);
  }
  int erros = 0;
};

// A copy of the scene and template files, one of which a round replaces.
class ReadersFuzz : public ::testing::Test {
 protected:
  void SetUp() override {
    copia = pastaNova("lumira-fuzz");
    fs::copy(lumira::test::assetsDir(), copia, fs::copy_options::recursive);
  }
  void TearDown() override { fs::remove_all(copia); }

  std::vector<fs::path> arquivos(const char* pasta) {
    std::vector<fs::path> v;
    for (auto& e : fs::recursive_directory_iterator(copia / pasta))
      if (e.path().extension() == ".json") v.push_back(e.path());
    std::sort(v.begin(), v.end());
    return v;
  }
  // The name a file is opened by ("Menu", "Ui/Button").
  std::string nome(const fs::path& arquivo, const char* pasta) {
    return fs::relative(arquivo, copia / pasta).replace_extension().string();
  }

  // Seeded mutations of each file of pasta that inclui takes, read and run in turn.
  void fuzz(const char* pasta, const std::function<bool(const std::string&)>& inclui);

  fs::path copia;
  Mutador mutador{semente()};
};

// The flight scenes (each builds its terrain) are fuzzed one a test, so none comes near
// the time limit.
const std::vector<const char*> kCenasDeVoo = {"Tutorial", "Game_0", "Game_1", "Game_2",
                                              "Game_3",   "Game_4", "Game_5", "Game_6",
                                              "Game_7",   "Game_8", "Game_9", "Game_10"};
bool cenaDeVoo(const std::string& qual) {
  return std::find(kCenasDeVoo.begin(), kCenasDeVoo.end(), qual) != kCenasDeVoo.end();
}

void ReadersFuzz::fuzz(const char* pasta, const std::function<bool(const std::string&)>& inclui) {
  Silencio silencio;
  AppHarness h{{.loadFirstScene = false}};
  const int n = rodadas(4);
  for (const fs::path& arquivo : arquivos(pasta)) {
    const std::string original = le(arquivo), qual = nome(arquivo, pasta);
    if (!inclui(qual)) continue;
    Mutador mutadorDoArquivo{sementeDe(qual)};
    for (int r = 0; r < n; ++r) {
      const std::string mutado = mutadorDoArquivo.muta(original);
      escreve(arquivo, mutado);
      SCOPED_TRACE(qual + " round " + std::to_string(r));
      // A fresh reader each round: the factory keeps the files it has read.
      h.engine().setFactory(std::make_shared<eng::data::FileObjectFactory>(copia));
      try {
        if (std::string(pasta) == "scenes") {
          if (h.loadScene(qual)) h.step(3);
        } else {
          h.engine().instantiate(qual);
          h.step(2);
        }
      } catch (const std::exception& e) {
        ADD_FAILURE() << qual << " aborted the app: " << e.what() << "\n" << mutado.substr(0, 300);
      }
    }
    escreve(arquivo, original);
  }
}

TEST_F(ReadersFuzz, ScenesAndTemplatesNeverAbortTheApp) {
  fuzz("scenes", [](const std::string& q) { return !cenaDeVoo(q); });
  fuzz("templates", [](const std::string&) { return true; });
}

// One flight scene a test.
class FlightSceneFuzz : public ReadersFuzz, public ::testing::WithParamInterface<const char*> {};

TEST_P(FlightSceneFuzz, NeverAbortsTheApp) {
  const std::string cena = GetParam();
  fuzz("scenes", [&](const std::string& q) { return q == cena; });
}

INSTANTIATE_TEST_SUITE_P(ReadersFuzz, FlightSceneFuzz, ::testing::ValuesIn(kCenasDeVoo));

TEST_F(ReadersFuzz, ThemeCatalogCreditsAndSettingsFilesNeverAbortTheApp) {
  Silencio silencio;
  const fs::path construidos = fs::path(LUMIRA_BINARY_DIR) / "assets-built";
  const std::string tema = le(copia / "theme.json");
  const std::string catalogo = le(construidos / "catalog.json");
  const std::string creditos = le(construidos / "credits.json");
  const std::string ajustes =
      R"({"service_url": "https://127.0.0.1:8443/orvalisnew/ws/executa.aspx", "ca_file": "/tmp/c.pem",
          "store_page_android": "https://example.org/a", "store_page_ios": "https://example.org/i",
          "certificate_folder": "/tmp/Lumira 2/", "tester_code": "QZ58"})";
  ASSERT_FALSE(catalogo.empty());
  ASSERT_FALSE(creditos.empty());
  const int n = rodadas(2) * 12;
  for (int r = 0; r < n; ++r) {
    SCOPED_TRACE(r);
    try {
      escreve(copia / "theme.json", mutador.muta(tema));
      std::string erro;
      eng::ui::Theme::load(copia / "theme.json", &erro);
      eng::assets::Catalog::fromText(mutador.muta(catalogo), construidos);
      lumira::lerCreditos(mutador.muta(creditos));
      escreve(copia / "settings.json", mutador.muta(ajustes));
      lumira::DeploymentSettings s;
      lumira::Configuracoes::readFile(copia / "settings.json", s);
    } catch (const std::exception& e) {
      ADD_FAILURE() << "aborted: " << e.what();
    }
  }
}

TEST_F(ReadersFuzz, TheSignInAnswerAndTheStoreNeverAbortTheApp) {
  Silencio silencio;
  AppHarness h{{.loadFirstScene = false}};
  const std::string pagina =
      "<!DOCTYPE html><html><body><form><span id=\"Label1\">"
      "1001*N*Demo Student*1*English*Lumira 2*L2-A*2026-01-01*demo@example.com</span></form>"
      "</body></html>";
  const int n = rodadas(1) * 60;
  for (int r = 0; r < n; ++r) {
    SCOPED_TRACE(r);
    try {
      lumira::Aluno::Salva(lumira::LimpaDados(mutador.trocaBytes(mutador.corta(pagina))));
      lumira::Aluno::Carrega();
    } catch (const std::exception& e) {
      ADD_FAILURE() << "the answer aborted: " << e.what();
    }
  }
  // A damaged store file is put aside and a fresh one starts; its values read as stored.
  const fs::path pasta = pastaNova("lumira-fuzz-store");
  for (int r = 0; r < rodadas(1) * 4; ++r) {
    const fs::path arquivo = pasta / ("prefs" + std::to_string(r) + ".sqlite");
    {
      auto s = eng::SettingsStore::open(arquivo);
      ASSERT_NE(s, nullptr);
      s->setString("usuario_usuarios", "Ana,Bruno,");
      s->setInt("Anausuariopontos_didaticos_3", 9);
      s->setString("Ana", "not a number");
    }
    escreve(arquivo, mutador.trocaBytes(le(arquivo)));
    try {
      auto s = eng::SettingsStore::open(arquivo);
      if (s) {
        s->getString("usuario_usuarios");
        s->getInt("Anausuariopontos_didaticos_3");
        s->getInt("Ana");
        s->getFloat("Ana");
      }
    } catch (const std::exception& e) {
      ADD_FAILURE() << "the store aborted: " << e.what();
    }
  }
  fs::remove_all(pasta);
}

}  // namespace
