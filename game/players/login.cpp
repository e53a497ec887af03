/*
 * Runs the sign-in as two coroutines: loga sends the typed name and password and judges the page
 * that comes back, and sai waits, then opens proximaCena. When an account name is already stored,
 * onStart goes straight to sai. Two flags keep these apart: tentando_ blocks a second request
 * while one runs, and saindo_ blocks new sign-ins once the way out has begun.
 */
#include "players/login.h"

#include "core/engine.h"
#include "core/log.h"
#include "net/http_client.h"
#include "players/aluno.h"
#include "players/limpa_dados.h"
#include "shell/configuracoes.h"
#include "shell/dialogo.h"
#include "shell/kro_tween.h"
#include "shell/nomes_player_prefs.h"
#include "shell/servicos.h"
#include "store/settings_store.h"
#include "ui/input_field.h"
#include "ui/text.h"

namespace lumira {

void Login::reflect(eng::Reflector& r) {
  required(r, "proximaCena", proximaCena);
  required(r, "Usuario", Usuario);
  required(r, "Senha", Senha);
  required(r, "Esconde", Esconde);
  required(r, "load", load);
  required(r, "TweenSaida", TweenSaida);
  required(r, "Bemvindo", Bemvindo);
  required(r, "TxtBemvindo", TxtBemvindo);
}

void Login::onStart() {
  if (prefs().getString(NomesPlayerPrefs::USUARIO).empty()) return;
  if (eng::GameObject* form = engine().scene().findAny("Login")) form->setActive(false);
  saindo_ = true;
  startRoutine(sai(true));
  Aluno::Carrega();
  Bemvindo->setActive(true);
  // The student's own name from the record, else the account signed in.
  const std::string quem =
      Aluno::Nome.empty() ? prefs().getString(NomesPlayerPrefs::USUARIO) : Aluno::Nome;
  TxtBemvindo->setText("Welcome back, " + quem + "!");
}

void Login::Continua() {
  // Works only once sai is under way; continuou_ makes further presses do nothing.
  if (!saindo_ || continuou_) return;
  continuou_ = true;
  engine().scenes().load(proximaCena);
}

void Login::BtnLoga() {
  if (tentando_ || saindo_) return;
  startRoutine(loga(Usuario->text, Senha->text));
}

// The strings are taken by value so that the coroutine owns them across its co_await.
eng::Routine Login::loga(std::string nome, std::string senha) {
  tentando_ = true;
  Esconde->setActive(true);

  eng::HttpResponse resposta;
  if (auto* http = engine().service<eng::HttpClient>()) {
    auto pedido = http->get(
        Configuracoes::urlServidor + "?" +
        eng::HttpClient::buildQuery({{"comando", "login"}, {"usuario", nome}, {"senha", senha}}));
    senha.clear();
    co_await eng::until(pedido);
    resposta = pedido->response();
  } else {
    resposta.error = true;
    resposta.errorMessage = "no web client";
  }

  // The cover may have gone with the screen while the request ran.
  if (auto* cobre = Esconde.get()) cobre->setActive(false);
  // Cleared before the outcome is judged, so every failure exit below leaves BtnLoga usable again.
  tentando_ = false;

  if (resposta.error) {
    eng::log::warn("sign-in: no answer from the service (" + resposta.errorMessage + ")");
    Dialogo::MENSAGEM(Dialogo::SEM_INTERNET);
    co_return;
  }
  const std::string dados = LimpaDados(resposta.text);
  if (dados == "0") {
    Dialogo::MENSAGEM(Dialogo::LOGIN_ERRADO);
    co_return;
  }
  // An empty text means no marker or nothing after it, and Salva is then not called.
  if (dados.empty() || !Aluno::Salva(dados)) {
    eng::log::warn("sign-in: the service's answer holds no readable student record");
    Dialogo::MENSAGEM(RESPOSTA_ILEGIVEL);
    co_return;
  }
  // Stored only after Salva succeeds, because onStart takes a non-empty name as signed in.
  prefs().setString(NomesPlayerPrefs::USUARIO, nome);
  if (auto* saida = TweenSaida.get()) saida->setEnabled(true);
  saindo_ = true;
  startRoutine(sai(false));
}

eng::Routine Login::sai(bool esperamesmo) {
  co_await eng::WaitSeconds{1};
  // A returning student waits 1 + 10 + 4 = 15 s, a fresh sign-in 1 + 4 = 5 s.
  if (esperamesmo) co_await eng::WaitSeconds{10};
  // The form has animated away by now; taking it out leaves no trace of it behind the sign.
  if (eng::GameObject* form = engine().scene().findAny("Login")) form->setActive(false);
  if (auto* carregando = load.get()) carregando->setActive(true);
  co_await eng::WaitSeconds{4};
  engine().scenes().load(proximaCena);
}

}  // namespace lumira
