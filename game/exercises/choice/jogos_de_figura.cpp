#include "exercises/choice/jogos_de_figura.h"

#include <functional>
#include <optional>

#include "core/engine.h"
#include "core/registry.h"
#include "ui/button.h"
#include "ui/query.h"

namespace lumira {

namespace {
// The visible buttons whose click calls this controller, judged by julga from the call
// (nullopt: not an answer).
using Juiz = std::function<std::optional<bool>(const eng::EventBinding&)>;
std::vector<Resposta> respostasPorLigacao(const eng::Component& c, const Juiz& julga) {
  std::vector<Resposta> out;
  for (auto* b : c.engine().scene().findAll<eng::ui::Button>()) {
    if (!eng::ui::isVisible(b->object())) continue;
    for (const auto& l : b->onClick.bindings) {
      auto alvo = l.target.lock();
      if (alvo.get() != c.objectPtr()) continue;
      if (auto certa = julga(l)) {
        out.push_back({&b->object(), *certa, nullptr});
        break;
      }
    }
  }
  return out;
}
}  // namespace

// Game9Lum1.
void Game9Lum1::reflect(eng::Reflector& r) {
  ListaDeExercicios::reflect(r);
  required(r, "ex1", ex1);
  required(r, "acPerg", acPerg);
  field(r, "scriptId", scriptId);
  field(r, "contagemAudio", contagemAudio);
  field(r, "idImg", idImg);
  field(r, "idRodadas", idRodadas);
}

void Game9Lum1::comeca() {
  ListaDeExercicios::comeca();  // turns shuffled, the first shown, the pictures' places
  if (encerrado()) return;
  leIdDaRodada();
  startRoutine(esperaNovoTurno());
}

void Game9Lum1::leIdDaRodada() {
  eng::GameObject* o = engine().find("rodadaId");
  if (auto* id = o ? o->get<Game9_SetaID>() : nullptr) idRodadas = id->idDaRodada;
}

eng::Routine Game9Lum1::esperaNovoTurno() {
  auto p = pendente();
  co_await pausa(4, true);
}

void Game9Lum1::tocarPergunta() {
  if (!encerrado()) startRoutine(pergunta());
}

eng::Routine Game9Lum1::pergunta() {
  auto p = pendente();
  bloqueia(true);
  eng::Handle<eng::GameObject> botao = engine().find("btnRepetir");
  auto interativo = [&botao](bool sim) {
    if (auto* o = botao.get())
      if (auto* b = o->get<eng::ui::Button>()) b->interactable = sim;
  };
  interativo(false);
  if (idRodadas >= 0 && size_t(idRodadas) < acPerg.size())
    co_await tocaEEspera(tocador, acPerg[size_t(idRodadas)]);
  interativo(true);
  ++contagemAudio;
  bloqueia(false);
}

void Game9Lum1::testarAcerto() {
  if (encerrado()) return;
  const bool certo = idImg == idRodadas;
  if (certo) ++acertos;
  contaJulgamento();
  startRoutine(tocaSom(certo));
}

eng::Routine Game9Lum1::tocaSom(bool certo) {
  auto p = pendente();
  co_await feedback(certo);
  ++rodadas;
  if (fimDosTurnos()) {
    acabaJogo();
    co_return;
  }
  mostraTurno(rodadas);
  leIdDaRodada();
  co_await pausa(4, true);
}

std::vector<Resposta> Game9Lum1::respostas() const {
  return respostasPorLigacao(*this, [this](const eng::EventBinding& l) -> std::optional<bool> {
    if (l.method != "setaIdImg") return std::nullopt;
    return l.arg.i == idRodadas;
  });
}

// Game1Lum1.
void Game1Lum1::reflect(eng::Reflector& r) {
  ListaDeExercicios::reflect(r);
  static const char* const nomes[8] = {"ex1", "ex2", "ex3", "ex4", "ex5", "ex6", "ex7", "ex8"};
  for (int i = 0; i < 8; ++i) field(r, nomes[i], ex[i]);
}

eng::Routine Game1Lum1::tocaSom(bool certo) {
  if (!certo && limiteAlcancado()) {
    acabaJogo();  // the third wrong answer: one report, no further turn
    co_await feedback(false);
    co_return;
  }
  auto p = pendente();
  co_await feedback(certo);
  trocaRodada();
}

std::vector<Resposta> Game1Lum1::respostas() const {
  return respostasPorLigacao(*this, [](const eng::EventBinding& l) -> std::optional<bool> {
    if (l.method == "acertou") return true;
    if (l.method == "errou") return false;
    return std::nullopt;
  });
}

void registerPictureGames() {
  auto& r = eng::ComponentRegistry::instance();
  r.add<Game9_SetaID>("Game9_SetaID");
  registraListaDeExercicios<Game9Lum1>("Game9Lum1")
      .method("setaIdImg", &Game9Lum1::setaIdImg)
      .method("testarAcerto", &Game9Lum1::testarAcerto)
      .method("tocarPergunta", &Game9Lum1::tocarPergunta);
  registraListaDeExercicios<Game1Lum1>("Game1Lum1")
      .method("acertou", &Game1Lum1::acertou)
      .method("errou", &Game1Lum1::errou);
}

}  // namespace lumira
