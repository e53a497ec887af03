// The sign-in screen through the real "Inicio" scene against a local HTTPS stand-in of the
// school's service, and the student record it keeps.
#include "players/login.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "net/http_client.h"
#include "platform/input.h"
#include "players/aluno.h"
#include "players/limpa_dados.h"
#include "shell/configuracoes.h"
#include "shell/dialogo.h"
#include "shell/kro_tween.h"
#include "shell/nomes_player_prefs.h"
#include "store/settings_store.h"
#include "support/app_harness.h"
#include "support/https_server.h"
#include "ui/ui.h"

namespace {

namespace fs = std::filesystem;
using lumira::Aluno;
using lumira::Configuracoes;
using lumira::Dialogo;
using lumira::Login;
using lumira::NomesPlayerPrefs;
using lumira::test::AppHarness;
using testsupport::TestReply;
using testsupport::TestRequest;

constexpr const char* kPath = "/orvalisnew/ws/executa.aspx";
// Nine fields separated by '*'. The tests below expect position 0 in Id (1001), position 2 in
// Nome, position 3 in Unidade (1) and position 8 in Email, while position 1 decides prof.
// Positions 4 to 7 are not compared here, but they still count: a record with eight fields is
// unreadable.
constexpr const char* kRecord =
    "1001*N*Demo Student*1*English*Lumira 2*L2-A*2026-01-01*demo@example.com";

// The label goes in as it is, without HTML escaping, so a test that needs entities has to write
// them itself. The quotes around Label1 matter, because LimpaDados gives "" for a page whose id is
// unquoted.
std::string pagina(const std::string& label) {
  return "<!DOCTYPE html><html><body><form><span id=\"Label1\">" + label +
         "</span></form></body></html>";
}

fs::path novaPasta(const char* nome) {
  // mkdtemp replaces the six X's in place and returns the same buffer, so the template has to be a
  // writable string that lives until the path has been built from it.
  std::string tmpl = (fs::temp_directory_path() / (std::string(nome) + "-XXXXXX")).string();
  return mkdtemp(tmpl.data());
}

TEST(LimpaDados, TakesTheTextAfterTheFirstMarkerUpToTheNextTag) {
  struct Case {
    // An empty payload stands both for an empty label and for a page with no marker, so the text
    // alone does not tell a caller which of the two happened.
    std::string page, payload;
  } cases[] = {
      {pagina("0"), "0"},
      {pagina(kRecord), kRecord},
      {"<span id=\"Label1\">abc", "abc"},  // no closing tag: up to the end
      {"<span id=\"Label1\"></span>", ""},
      {"<b id=\"Label1\">first</b><b id=\"Label1\">second</b>", "first"},
      {"<p>no marker here</p>", ""},
      {"", ""},
      {"<span id=Label1>unquoted</span>", ""},
      // A '^' elsewhere on the page neither moves nor cuts the payload.
      {"<p>2^3</p><span id=\"Label1\">1*N*Ana^Bia*1</span>", "1*N*Ana^Bia*1"},
      // The page's escaping is undone, once.
      {"<span id=\"Label1\">1*N*Tom &amp; Ana*1*x &lt;y&gt; &amp;amp;</span>",
       "1*N*Tom & Ana*1*x <y> &amp;"},
  };
  for (const auto& c : cases) EXPECT_EQ(lumira::LimpaDados(c.page), c.payload) << c.page;
}

TEST(StudentRecord, ReadsOnlyRecordsItCanTrust) {
  AppHarness h({.loadFirstScene = false});
  struct Case {
    std::string record;
    bool readable;
    int id = 0;
    // True for "S" and "xSx", false for "N" and a small "s": a capital S within the field decides
    // it, not the field as a whole.
    bool prof = false;
    // iniciais holds the first three characters of the name, counted as characters and not as
    // bytes: "Élio Souza" gives "Éli", which is four bytes in UTF-8.
    std::string nome, iniciais;
    int unidade = 0;
    std::string email;
  } cases[] = {
      {kRecord, true, 1001, false, "Demo Student", "Dem", 1, "demo@example.com"},
      {"7*S*Élio Souza*-3*a*b*c*d*e@x.org*extra*more", true, 7, true, "Élio Souza", "Éli", -3,
       "e@x.org"},
      {"8*xSx*Zoë*12*****z@x.org", true, 8, true, "Zoë", "Zoë", 12, "z@x.org"},
      {"9*s*Ana Lima*0*a*b*c*d*", true, 9, false, "Ana Lima", "Ana", 0, ""},
      {"1*N*Ana Lima*1*a*b*c*d", false},     // eight fields
      {"x1*N*Ana Lima*1*a*b*c*d*e", false},  // position 0 not a number
      {"1*N*Ana Lima*u1*a*b*c*d*e", false},  // position 3 not a number
      {" 1*N*Ana Lima*1*a*b*c*d*e", false},  // no blanks around numbers
      {"1*N*Ana Lima*1.5*a*b*c*d*e", false},
      {"1*N*Ana Lima*99999999999*a*b*c*d*e", false},  // past int
      {"*N*Ana Lima*1*a*b*c*d*e", false},
      {"1*N*Al*1*a*b*c*d*e", false},  // a name under three characters
      {"1*N*Jé*1*a*b*c*d*e", false},  // three bytes, two characters
      {"00", false},
      {" 0", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.record);
    // Fields keep what the last readable record gave them when a record can't be read.
    h.store().setString(NomesPlayerPrefs::DADOS_ALUNO, "5*N*Previous*2*a*b*c*d*p@x.org");
    // Loading a known good record first gives the static fields known values. Without it, the
    // first unreadable row would find Id 9 left by the row before it, not the 5 checked below.
    ASSERT_TRUE(Aluno::Carrega());
    h.store().setString(NomesPlayerPrefs::DADOS_ALUNO, c.record);
    // Carrega takes no argument: it reads whatever lies under DADOS_ALUNO, so the row's record has
    // to be in the store before this call.
    EXPECT_EQ(Aluno::Carrega(), c.readable);
    if (c.readable) {
      EXPECT_EQ(Aluno::Id, c.id);
      EXPECT_EQ(Aluno::prof, c.prof);
      EXPECT_EQ(Aluno::Nome, c.nome);
      EXPECT_EQ(Aluno::Iniciais, c.iniciais);
      EXPECT_EQ(Aluno::Unidade, c.unidade);
      EXPECT_EQ(Aluno::Email, c.email);
    } else {
      EXPECT_EQ(Aluno::Id, 5);
      EXPECT_EQ(Aluno::Nome, "Previous");
      EXPECT_EQ(Aluno::Email, "p@x.org");
    }
  }
}

TEST(StudentRecord, SavingStoresTheRecordAndSwitchesTheSoundOn) {
  AppHarness h({.loadFirstScene = false});
  Configuracoes::CarregaConf();
  Configuracoes::ATIVA_SOM();
  // The sound has to be off at this point, or finding it on after Salva would prove nothing.
  ASSERT_FALSE(Configuracoes::SOM_ATIVO);
  EXPECT_TRUE(Aluno::Salva(kRecord));
  EXPECT_EQ(h.store().getString(NomesPlayerPrefs::DADOS_ALUNO), kRecord);
  EXPECT_TRUE(Configuracoes::SOM_ATIVO);
  EXPECT_FALSE(Configuracoes::NOT_ATIVO);
  EXPECT_EQ(h.store().getInt(NomesPlayerPrefs::SOM_ATIVO), 1);
  EXPECT_EQ(Aluno::Nome, "Demo Student");

  // An unreadable record is kept all the same; the next sign-in overwrites it.
  EXPECT_FALSE(Aluno::Salva("1*N*Al*1*a*b*c*d*e"));
  EXPECT_EQ(h.store().getString(NomesPlayerPrefs::DADOS_ALUNO), "1*N*Al*1*a*b*c*d*e");
}

// Drives the form as a student would, against a local HTTPS server. responde sets the reply, entra
// submits the form and waits for the answer, and recebidos shows what arrived. The server's
// handler shares resposta and pedidos with the test, so both sides take the mutex.
class SignIn : public ::testing::Test {
 protected:
  void SetUp() override {
    usa(servidor.url(kPath), cert.certFile);
    ASSERT_TRUE(h.loadScene("Inicio"));
    h.step();
  }
  void TearDown() override { fs::remove_all(pasta); }

  // Points the app at url, trusting ca, through a fresh web client.
  void usa(const std::string& url, const fs::path& ca, eng::HttpSettings s = {}) {
    Configuracoes::urlServidor = url;
    // caFile is replaced whatever s brings, so a caller passes the certificate as ca and uses s
    // for the other settings, such as the timeout.
    s.caFile = ca.string();
    h.engine().provide(std::make_shared<eng::HttpClient>(s));
  }
  void responde(TestReply r) {
    std::lock_guard lock(mutex);
    resposta = std::move(r);
  }
  // Returns a copy made under the lock, so the caller can look through it while the server goes on
  // recording.
  std::vector<TestRequest> recebidos() {
    std::lock_guard lock(mutex);
    return pedidos;
  }

  Login* login() { return h.get<Login>("Inicio"); }
  eng::ui::InputField* campo(const char* nome) {
    return h.get<eng::ui::InputField>(std::string("Canvas/Login/Cartao/") + nome);
  }
  // False for an object that is missing as well as for one that is hidden; a test that needs the
  // difference has to look the object up itself.
  bool visivel(const char* path) {
    eng::GameObject* o = h.find(path);
    return o && eng::ui::isVisible(*o);
  }
  // Fills the form and presses the button as a student would.
  void envia(const std::string& nome, const std::string& senha) {
    campo("Usuario")->setText(nome);
    campo("Senha")->setText(senha);
    eng::GameObject* botao = h.find("Canvas/Login/Cartao/BtnLoga");
    ASSERT_NE(botao, nullptr);
    ASSERT_TRUE(eng::ui::click(h.engine(), *botao));
    ASSERT_TRUE(login()->tentando());
    h.step();
  }
  // Steps frames until the answer is in (the service runs in real time).
  void esperaResposta() {
    // The limit is wall-clock time because the server answers in real time, while h.step() moves
    // the game's clock. Counting frames would not bound the wait for the network.
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (login()->tentando() && std::chrono::steady_clock::now() < limite) h.step();
    ASSERT_FALSE(login()->tentando()) << "no answer in 30 s";
  }
  void entra(const std::string& nome, const std::string& senha) {
    envia(nome, senha);
    esperaResposta();
    h.step();
  }
  // The text of the open message box, "" when none is open.
  std::string mensagem() {
    // A box that exists but is hidden counts as closed, so the result is "" in that case too.
    eng::GameObject* t = h.find("Dialogo/Cartao/DiaTXT");
    return t && eng::ui::isVisible(*t) ? eng::ui::labelText(*t) : "";
  }
  void fechaMensagem() {
    eng::GameObject* ok = h.find("Dialogo/Cartao/Botoes/BOK");
    ASSERT_NE(ok, nullptr);
    ASSERT_TRUE(eng::ui::click(h.engine(), *ok));
    h.step(2);
    ASSERT_EQ(mensagem(), "");
  }
  // Nothing kept and the form still there for another try.
  void nadaGuardado() {
    // Checks the user name but not DADOS_ALUNO, since an unreadable record stays under that key
    // even when nobody is signed in. Tests that care about the key compare it themselves.
    EXPECT_EQ(h.store().getString(NomesPlayerPrefs::USUARIO), "");
    EXPECT_TRUE(visivel("Canvas/Login/Cartao/BtnLoga"));
    EXPECT_FALSE(visivel("Canvas/Esconde"));
  }

  // Declaration order matters from here down. The certificate is written into pasta and the server
  // is built with the certificate. In destruction, which runs backwards, the app goes first, then
  // the server, and only then the mutex, reply and request list that the handler uses.
  fs::path pasta = novaPasta("lumira-login");
  testsupport::TestCertificate cert = testsupport::makeTestCertificate(pasta);
  std::mutex mutex;
  // The reply does not depend on what was typed: until responde changes it, any name and password
  // are accepted with this record.
  TestReply resposta{.body = pagina(kRecord), .contentType = "text/html; charset=utf-8"};
  std::vector<TestRequest> pedidos;
  testsupport::TestServer servidor{[this](const TestRequest& r) {
                                     std::lock_guard lock(mutex);
                                     pedidos.push_back(r);
                                     return resposta;
                                   },
                                   &cert};
  AppHarness h{{.loadFirstScene = false}};
};

TEST_F(SignIn, AcceptedRecordSignsInWithTheTypedNameAndLeavesFiveSecondsAfterTheAnswer) {
  Configuracoes::CarregaConf();
  Configuracoes::ATIVA_SOM();
  ASSERT_EQ(h.store().getInt(NomesPlayerPrefs::SOM_ATIVO), 0);
  responde({.body = pagina(kRecord), .delay = std::chrono::milliseconds(300)});

  envia("demo", "lumira2");
  // envia already asserts this, but a fatal failure inside a helper ends only the helper.
  // Asserting again stops the test here.
  ASSERT_TRUE(login()->tentando());
  // While the request runs the overlay covers the form: the button can't be pressed again.
  EXPECT_TRUE(visivel("Canvas/Esconde"));
  EXPECT_FALSE(eng::ui::click(h.engine(), *h.find("Canvas/Login/Cartao/BtnLoga")));
  esperaResposta();
  // The game time at which the answer was seen; within this test it hides the fixture's member of
  // the same name. The later checks are measured from here, not from the press, so the server's
  // delay does not shift them.
  const double resposta = h.engine().clock().time;
  h.step();
  EXPECT_FALSE(visivel("Canvas/Esconde"));
  EXPECT_EQ(mensagem(), "");

  EXPECT_EQ(h.store().getString(NomesPlayerPrefs::USUARIO), "demo") << "the typed name, not Nome";
  EXPECT_EQ(h.store().getString(NomesPlayerPrefs::DADOS_ALUNO), kRecord);
  EXPECT_EQ(Aluno::Id, 1001);
  EXPECT_EQ(Aluno::Nome, "Demo Student");
  EXPECT_TRUE(Configuracoes::SOM_ATIVO);
  EXPECT_EQ(h.store().getInt(NomesPlayerPrefs::SOM_ATIVO), 1);
  ASSERT_NE(login()->TweenSaida, nullptr);
  EXPECT_TRUE(login()->TweenSaida->enabled()) << "the form's exit plays";

  // Advances to t seconds after the answer, whatever has already been stepped: ate(1.1) after
  // ate(0.9) moves about 0.2 s. The pairs 0.9 and 1.1, then 4.85 and 5.15, bracket the loading
  // picture at one second and the scene change at five.
  auto ate = [&](double t) { h.advance(resposta + t - h.engine().clock().time); };
  ate(0.9);
  EXPECT_FALSE(visivel("Canvas/load"));
  ate(1.1);
  EXPECT_TRUE(visivel("Canvas/load"));
  EXPECT_FALSE(visivel("Canvas/Login")) << "the form has gone by then";
  ate(4.85);
  EXPECT_EQ(h.sceneName(), "Inicio");
  ate(5.15);
  EXPECT_EQ(h.sceneName(), "Menu");
  EXPECT_EQ(recebidos().size(), 1u);
}

TEST_F(SignIn, TypedValuesArriveIntactAsTheirOwnParameters) {
  // A refusal keeps the form on screen, so one scene can send all the pairs in turn.
  responde({.body = pagina("0")});
  const std::pair<std::string, std::string> casos[] = {
      {"ana&comando=x", "a=b&usuario=eve"},
      {"José da Silva", "p#q+r s%20t"},
      {"+ &=#?", "é\"'<>;/"},
      {"", ""},
  };
  for (const auto& [nome, senha] : casos) {
    SCOPED_TRACE(nome + " / " + senha);
    entra(nome, senha);
    // Has to be a copy: recebidos() returns a temporary vector, and a reference to its last
    // element would dangle after this statement.
    const TestRequest r = recebidos().back();
    EXPECT_EQ(r.path, kPath);
    // Exactly three parameters: a raw '&' in a typed value would add or overwrite one. Sent
    // unescaped, "ana&comando=x" would bring a second comando.
    ASSERT_EQ(r.params.size(), 3u);
    auto valor = [&](const char* k) {
      auto it = r.params.find(k);
      return it == r.params.end() ? std::string("<missing>") : it->second;
    };
    EXPECT_EQ(valor("comando"), "login");
    EXPECT_EQ(valor("usuario"), nome);
    EXPECT_EQ(valor("senha"), senha);
    fechaMensagem();
  }
}

TEST_F(SignIn, RefusalSaysSoAndKeepsNothing) {
  responde({.body = pagina("0")});
  entra("demo", "wrong");
  EXPECT_EQ(mensagem(), "Incorrect username or password");
  nadaGuardado();
  EXPECT_EQ(h.store().getString(NomesPlayerPrefs::DADOS_ALUNO), "");
  fechaMensagem();
  // Twenty seconds is longer than both ways out of this scene, five seconds after a sign-in and
  // fifteen with a stored account, so a departure started by mistake would show.
  h.advance(20);
  EXPECT_EQ(h.sceneName(), "Inicio");

  // The form takes another try.
  responde({.body = pagina(kRecord)});
  entra("demo", "lumira2");
  EXPECT_EQ(h.store().getString(NomesPlayerPrefs::USUARIO), "demo");
}

TEST_F(SignIn, NoUsableAnswerIsAnInternetError) {
  const fs::path outra = pasta / "outra";
  fs::create_directories(outra);
  const auto estranho = testsupport::makeTestCertificate(outra);
  struct Caso {
    const char* nome;
    std::string url;
    fs::path ca;
    TestReply reply;
    // Only the timeout row shortens this, to 400 ms against a reply held back for 3000 ms. The
    // other rows have to fail for their own reason well before the limit.
    long timeoutMs = 20000;
  } casos[] = {
      {"connection refused",
       "https://127.0.0.1:" + std::to_string(testsupport::unusedLocalPort()) + kPath,
       cert.certFile,
       {.body = pagina(kRecord)}},
      {"certificate of nobody trusted",
       servidor.url(kPath),
       estranho.certFile,
       {.body = pagina(kRecord)}},
      {"timeout",
       servidor.url(kPath),
       cert.certFile,
       {.body = pagina(kRecord), .delay = std::chrono::milliseconds(3000)},
       400},
      {"status 500 with a record",
       servidor.url(kPath),
       cert.certFile,
       {.status = 500, .body = pagina(kRecord)}},
      {"status 404", servidor.url(kPath), cert.certFile, {.status = 404, .body = pagina("0")}},
  };
  // The last two rows show that the status outweighs the body: a good record with 500 signs nobody
  // in, and "0" with 404 is reported as an internet error, not as a wrong password.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    responde(c.reply);
    usa(c.url, c.ca, {.totalTimeoutMs = c.timeoutMs});
    entra("demo", "lumira2");
    EXPECT_EQ(mensagem(), "Internet Error");
    nadaGuardado();
    EXPECT_EQ(h.store().getString(NomesPlayerPrefs::DADOS_ALUNO), "");
    fechaMensagem();
  }
  h.advance(20);
  EXPECT_EQ(h.sceneName(), "Inicio");
}

TEST_F(SignIn, AnswerWithoutAReadableRecordSaysSoAndSignsNobodyIn) {
  struct Caso {
    std::string body;
    std::string guardado;  // what ends up under dados_aluno
  } casos[] = {
      {"<html><body>Service under maintenance</body></html>", ""},
      {pagina(""), ""},
      {pagina("00"), "00"},  // only exactly "0" is a refusal
      {pagina(" 0"), " 0"},
      {pagina("1*N*Al*1*a*b*c*d*e"), "1*N*Al*1*a*b*c*d*e"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.body);
    // Clears what the row before left, so that a row expecting "" cannot be confused by an older
    // record.
    h.store().setString(NomesPlayerPrefs::DADOS_ALUNO, "");
    responde({.body = c.body});
    entra("demo", "lumira2");
    EXPECT_EQ(mensagem(), Login::RESPOSTA_ILEGIVEL);
    nadaGuardado();
    EXPECT_EQ(h.store().getString(NomesPlayerPrefs::DADOS_ALUNO), c.guardado);
    fechaMensagem();
  }
  h.advance(20);
  EXPECT_EQ(h.sceneName(), "Inicio");
}

TEST_F(SignIn, EnterInThePasswordFieldSignsInOnceWhateverIsPressedMeanwhile) {
  responde({.body = pagina(kRecord), .delay = std::chrono::milliseconds(300)});
  campo("Usuario")->setText("demo");
  // The click puts the focus in the password field, which is what makes the text and the Enter key
  // below reach it.
  ASSERT_TRUE(eng::ui::click(h.engine(), *h.find("Canvas/Login/Cartao/Senha")));
  h.step();
  auto* input = h.engine().service<eng::Input>();
  ASSERT_NE(input, nullptr);
  input->text("lumira2");
  h.step();
  input->keyDown("return");
  h.step();
  input->keyUp("return");
  ASSERT_TRUE(login()->tentando());
  // Presses that get past the overlay (a key, a script) start no second request.
  ASSERT_TRUE(h.call("Inicio", "Login", "BtnLoga"));
  esperaResposta();
  h.step();
  // The call succeeds because the method was there to run, not because a request went out. The
  // single request counted below is the proof that these extra presses were ignored.
  ASSERT_TRUE(h.call("Inicio", "Login", "BtnLoga")) << "and none once signed in";
  h.advance(6);
  EXPECT_EQ(h.sceneName(), "Menu");
  const auto r = recebidos();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].params.find("senha")->second, "lumira2");
  EXPECT_EQ(h.store().getString(NomesPlayerPrefs::USUARIO), "demo");
}

TEST_F(SignIn, StoredAccountSkipsTheFormAndLeavesAfterFifteenSeconds) {
  h.store().setString(NomesPlayerPrefs::USUARIO, "demo");
  h.store().setString(NomesPlayerPrefs::DADOS_ALUNO, kRecord);
  // SetUp opened the scene with no account stored, so it has to be loaded again for the stored one
  // to be found.
  ASSERT_TRUE(h.loadScene("Inicio"));
  const double inicio = h.engine().clock().time;
  auto ate = [&](double t) { h.advance(inicio + t - h.engine().clock().time); };
  h.step();
  EXPECT_FALSE(visivel("Canvas/Login")) << "the form never shows";
  EXPECT_EQ(Aluno::Nome, "Demo Student");
  // The times run from the scene's load: 10.8 and 11.2 bracket the loading picture at about eleven
  // seconds, 14.8 and 15.2 the change to the menu at about fifteen.
  ate(10.8);
  EXPECT_FALSE(visivel("Canvas/Login"));
  EXPECT_FALSE(visivel("Canvas/load"));
  ate(11.2);
  EXPECT_TRUE(visivel("Canvas/load"));
  ate(14.8);
  EXPECT_EQ(h.sceneName(), "Inicio");
  ate(15.2);
  EXPECT_EQ(h.sceneName(), "Menu");
  EXPECT_TRUE(recebidos().empty()) << "no request without a press";
}

TEST_F(SignIn, ReturningStudentIsWelcomedByNameAndCanGoOnAtOnce) {
  h.store().setString(NomesPlayerPrefs::USUARIO, "demo");
  h.store().setString(NomesPlayerPrefs::DADOS_ALUNO, kRecord);
  ASSERT_TRUE(h.loadScene("Inicio"));
  h.step(2);
  EXPECT_TRUE(visivel("Canvas/Bemvindo"));
  EXPECT_EQ(eng::ui::labelText(*h.find("Canvas/Bemvindo/Cartao/Texto")),
            "Welcome back, Demo Student!");
  // Half a second is far inside the fifteen-second wait, so reaching the menu two frames after the
  // press can only be the button's doing.
  h.advance(0.5);
  eng::GameObject* continua = h.find("Canvas/Bemvindo/Cartao/BtnContinua");
  ASSERT_NE(continua, nullptr);
  ASSERT_TRUE(eng::ui::click(h.engine(), *continua));
  h.step(2);
  EXPECT_EQ(h.sceneName(), "Menu") << "Continue goes on without the wait";

  // A first sign-in never shows the card.
  h.store().deleteAll();
  ASSERT_TRUE(h.loadScene("Inicio"));
  h.step();
  EXPECT_FALSE(visivel("Canvas/Bemvindo"));
  EXPECT_TRUE(visivel("Canvas/Login/Cartao/BtnLoga"));
}

}  // namespace
