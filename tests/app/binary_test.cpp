// The real binary in scripted headless mode.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "store/settings_store.h"
#include "support/app_process.h"

namespace {

namespace fs = std::filesystem;

using lumira::test::Outcome;

// Runs the application as a child process on short scripts and judges it from outside, by exit
// code, captured output and the files it leaves. SetUp gives each test its own temporary
// directory, and run() passes the script and extra options to runApp with the data folder under
// it. Runs within one test share that folder, so whatever a test seeds there beforehand is what
// the application finds. Code 0 means the script passed, 1 that a line failed while running, and 2
// that the script or an option was refused.
class Binary : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the X's in place, so the template has to be a writable string ending in
    // six of them.
    std::string tmpl = (fs::temp_directory_path() / "lumira-bin-XXXXXX").string();
    dir = mkdtemp(tmpl.data());
  }
  void TearDown() override { fs::remove_all(dir); }

  Outcome run(const std::string& script, const std::string& extra = "") {
    return lumira::test::runApp(dir, "data", script, extra);
  }
  fs::path dir;
};

TEST_F(Binary, BootsIntoTheSplashAndReachesInicio) {
  const Outcome r =
      run("# first launch\n"
          "expect-scene Splash\n"
          "wait 1.5\n"
          "expect-scene Inicio\n"
          "expect-pref-int priAcesso 0\n"
          "expect-pref-string usuario \"\"\n"
          "log all good\n");
  EXPECT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("all good"), std::string::npos);
  EXPECT_TRUE(fs::exists(dir / "data" / "prefs.sqlite"));
}

TEST_F(Binary, AFailingLineIsNamedAndTheExitCodeSaysSo) {
  const Outcome r = run("wait 0.5\nexpect-scene Menu\nlog never\n");
  EXPECT_EQ(r.code, 1) << r.output;
  EXPECT_NE(r.output.find("script.txt:2"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("expected scene Menu"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("never"), std::string::npos);
}

TEST_F(Binary, BadScriptsAndOptionsAreRefusedBeforeRunning) {
  EXPECT_EQ(run("wiat 1\n").code, 2);
  EXPECT_EQ(run("wait\n").code, 2);
  // The script itself is valid here, so the 2 can come only from the option.
  EXPECT_EQ(run("log ok\n", "--frobnicate").code, 2);
  EXPECT_EQ(run("log ok\n", "--step 0.5").code, 2) << "frames longer than a script can follow";
  // A value that is not an integer is noticed when the line runs, hence 1 and not 2.
  const Outcome r = run("expect-pref-int priAcesso one\n");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.output.find("integer"), std::string::npos);
}

// The interface commands against a small screen of the real templates.
TEST_F(Binary, DrivesTheInterfaceLikeAPerson) {
  const fs::path assets = dir / "assets";
  fs::create_directories(assets / "scenes");
  fs::copy(fs::path(LUMIRA_SOURCE_DIR) / "assets" / "templates", assets / "templates",
           fs::copy_options::recursive);
  fs::copy(fs::path(LUMIRA_SOURCE_DIR) / "assets" / "theme.json", assets / "theme.json");
  std::ofstream(assets / "scenes" / "Splash.json") << R"({ "objects": [
    { "name": "S", "components": [ { "type": "start", "espera": 0.2, "proximaCena": "Tela" } ] } ] })";
  // Tampa has the same position as Coberto and comes later among the children, so it lies over the
  // button and takes its presses.
  std::ofstream(assets / "scenes" / "Tela.json") << R"({ "objects": [
    { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
      { "template": "Ui/Label", "name": "Titulo", "rect": { "anchoredPosition": [0, 250] },
        "overrides": [ { "component": "Text", "fields": { "text": "Olá, mundo" } } ] },
      { "template": "Ui/InputField", "name": "Nome", "rect": { "anchoredPosition": [0, 100] } },
      { "template": "Ui/Button", "name": "Vai", "rect": { "anchoredPosition": [0, -50] },
        "overrides": [ { "path": "Label", "component": "Text", "fields": { "text": "Go" } } ] },
      { "template": "Ui/Button", "name": "Coberto", "rect": { "anchoredPosition": [0, -200] } },
      { "name": "Tampa", "rect": { "anchoredPosition": [0, -200], "sizeDelta": [400, 120] },
        "components": [ { "type": "Panel", "color": "#00000022" } ] },
      { "name": "Escondido", "active": false, "rect": {}, "components": [ { "type": "Panel" } ] }
    ] } ] })";
  const fs::path shot = dir / "shots" / "tela.png";
  // Focus has two stops, Nome and Vai. The last press was the drag from Vai, so the first tab
  // wraps to Nome, the next goes to Vai, shift+tab returns, and the final two go to Vai and round
  // to Nome again.
  const Outcome ok =
      run("wait 0.5\n"
          "expect-scene Tela\n"
          "expect-text Titulo Olá, mundo\n"
          "expect-visible Canvas/Vai\n"
          "expect-interactable Vai\n"
          "expect-hidden Escondido\n"
          "type Nome \"José da Silva\"\n"
          "expect-text Nome José da Silva\n"
          "key backspace\n"
          "expect-text Nome José da Silv\n"
          "click-text Go\n"
          "hold right 0.25\n"
          "drag Vai 100 100\n"
          "drag Vai Titulo\n"
          // The keys go on from the last press; the covered button is out of reach.
          "key tab\n"
          "expect-focus Nome\n"
          "key tab\n"
          "expect-focus Vai\n"
          "key shift+tab\n"
          "expect-focus Nome\n"
          "key tab\n"
          "key tab\n"
          "expect-focus Nome\n"
          "screenshot " +
              shot.string() + "\n",
          "--assets '" + assets.string() + "'");
  EXPECT_EQ(ok.code, 0) << ok.output;
  std::ifstream png(shot, std::ios::binary);
  // Zeroed so that a missing screenshot compares unequal instead of reading indeterminate bytes.
  char magic[4] = {};
  png.read(magic, 4);
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");

  const Outcome covered = run("wait 0.5\nclick Coberto\n", "--assets '" + assets.string() + "'");
  EXPECT_EQ(covered.code, 1);
  EXPECT_NE(covered.output.find("covered by Canvas/Tampa"), std::string::npos) << covered.output;
  const Outcome noBox =
      run("wait 0.5\nexpect-message Hello\n", "--assets '" + assets.string() + "'");
  EXPECT_NE(noBox.output.find("no message box is open"), std::string::npos) << noBox.output;
  const Outcome wrongText =
      run("wait 0.5\nexpect-text Titulo Hello\n", "--assets '" + assets.string() + "'");
  EXPECT_NE(wrongText.output.find("reads \"Olá, mundo\""), std::string::npos) << wrongText.output;
}

TEST_F(Binary, CertificatesGoWhereTheOptionSaysNotIntoTheDataFolder) {
  {
    // The inner block lets go of the store before the application opens the same database.
    auto store = eng::SettingsStore::open(dir / "data" / "prefs.sqlite");
    ASSERT_NE(store, nullptr);
    store->setString("usuario", "demo");
    store->setString("usuario_usuarios", "Anna,");
    store->setInt("Anna", 1);
  }
  // The space in the name checks that the option's value arrives whole, which is why it is quoted
  // below.
  const fs::path pasta = dir / "my certificates";
  const Outcome r =
      run("wait 16\nexpect-scene Menu\nwait 3.5\nclick ClicouPlayLoad\nclick Usu1\nclick BoKL\n"
          "wait 2\nexpect-scene Principal\nclick BtnCertificado\nwait 2\nexpect-scene Print\n"
          "click Salve\nwait 0.5\nexpect-visible BoxSave\n",
          "--certificates '" + pasta.string() + "'");
  // Fatal, because the directory iterator below throws if the run never made the folder.
  ASSERT_EQ(r.code, 0) << r.output;
  size_t pngs = 0;
  // rfind from position 0 is a starts-with test; an entry adds 1 only when both the extension and
  // the player's prefix match.
  for (const auto& e : fs::directory_iterator(pasta))
    pngs += e.path().extension() == ".png" && e.path().filename().string().rfind("Anna_", 0) == 0;
  EXPECT_EQ(pngs, 1u) << "the picture is in the folder given";
  for (const auto& e : fs::recursive_directory_iterator(dir / "data"))
    EXPECT_NE(e.path().extension(), ".png") << e.path();
}

TEST_F(Binary, HelpAndVersion) {
  FILE* p = popen((std::string("'") + LUMIRA_APP_EXE + "' --help").c_str(), "r");
  std::string out;
  // The output is read to its end before pclose, so the child cannot block on a full pipe.
  std::array<char, 4096> buf;
  while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
  // pclose returns the wait status, and 0 means a normal exit with code 0.
  EXPECT_EQ(pclose(p), 0);
  for (const char* opt : {"--data-dir", "--config", "--headless", "--script", "--server"})
    EXPECT_NE(out.find(opt), std::string::npos) << opt;
}

}  // namespace
