/*
 * Drives a game through its shuffled turn objects, with `rodadas` serving both as the count of
 * judged answers and as the index of the turn to show. An answer enters at testaAcerto, is counted
 * at once and starts the game's own tocaSom routine, which is expected to play the feedback and go
 * on to trocaRodada or acabaJogo. Counting comes first because the end tests and the switch read
 * those counters. Routines holding a pendente() guard keep aceitaResposta false until they finish.
 */
#include "exercises/common/lista_exercicios.h"

#include <cctype>

#include "core/engine.h"
#include "exercises/common/verificacao.h"
#include "shell/randomizar.h"
#include "ui/rect_transform.h"

namespace lumira {

void ListaDeExercicios::reflect(eng::Reflector& r) {
  required(r, "exercicios", exercicios);
  field(r, "objetos", objetos);
  field(r, "acertos", acertos);
  field(r, "erros", erros);
  field(r, "rodadas", rodadas);
  field(r, "pontos", pontos);
  field(r, "errosRodada", errosRodada);
  required(r, "tocador", tocador);
  if (linha_.somDeAcerto) required(r, "acAcerto", acAcerto);
  required(r, "acErro", acErro);
  required(r, "fundoEspera", fundoEspera);
  field(r, "audio", audio);
}

void ListaDeExercicios::verifica(VerificacaoDeCena& v) const {
  v.exigeTurnos(*this, exercicios.size(), linha_.turnos);
  for (const auto& h : exercicios) {
    const eng::GameObject* t = h.get();
    if (!t) continue;
    v.exigeRespostas(*this, *t, controlesDeResposta(*t));
    if (linha_.clipDoTurno) v.exigeUmNoTurno(*this, *t, linha_.clipDoTurno, true);
    if (linha_.sentenca) v.exigeUmNoTurno(*this, *t, linha_.sentenca, false);
  }
  v.exigeTagSoNosTurnos(*this, "randomizar", exercicios);
}

void ListaDeExercicios::onStart() { comeca(); }

void ListaDeExercicios::comeca() {
  // Index 0 is the opening turn only once the list is shuffled, and the answers are collected from
  // active objects, so the order is shuffle, activate, permute.
  embaralhaTurnos();
  for (size_t i = 0; i < exercicios.size(); ++i) exercicios[i]->setActive(i == 0);
  permutaRespostas();
  if (linha_.abertura > 0) {
    // self is a parameter, not a capture: a coroutine copies its parameters into its frame, while
    // captures would die with this temporary lambda as the routine waits.
    startRoutine([](ListaDeExercicios* self) -> eng::Routine {
      auto p = self->pendente();
      co_await self->pausa(self->linha_.abertura, true);
    }(this));
  }
  if (exercicios.empty()) acabaJogo();  // nothing to play: end cleanly
}

void ListaDeExercicios::testaAcerto(const std::string& teste) {
  if (encerrado()) return;
  const bool certo = teste == "acerto";
  contaJulgamento(certo);
  julga(certo);
  startRoutine(tocaSom(certo));
}

void ListaDeExercicios::julga(bool certo) {
  if (certo) {
    // Runs before the counters move, so an override still finds the answered turn at
    // exercicios[rodadas].
    aoAcertar();
    ++acertos;
  } else {
    ++erros;
  }
  ++rodadas;
}

void ListaDeExercicios::acabaJogo() {
  pontos = linha_.pontos(acertos, linha_.turnos);
  encerra(pontos);
}

bool ListaDeExercicios::aceitaResposta() const {
  return *pendentes_ == 0 && Exercicio::aceitaResposta();
}

std::string ListaDeExercicios::turno() const {
  const eng::GameObject* t = turnoVisivel();
  return "turn " + std::to_string(rodadas + 1) + (t ? " (" + t->name() + ")" : "");
}

void ListaDeExercicios::embaralhaTurnos() { Randomizar::randomizaQualquerArray(exercicios); }

void ListaDeExercicios::mostraTurno(int i) {
  // An index out of range gives nullptr, so showing turn 0 hides nothing.
  auto turno = [&](int k) -> eng::GameObject* {
    return k >= 0 && size_t(k) < exercicios.size() ? exercicios[size_t(k)].get() : nullptr;
  };
  if (auto* t = turno(i)) t->setActive(true);
  if (auto* t = turno(i - 1)) t->setActive(false);
}

namespace {
// Interface answers: their places are their anchored positions. A turn shown a moment ago
// has not been laid out yet, so its world positions are not known; its anchored positions
// are, and they are what the layout will place.
bool permutaNaInterface(const std::vector<eng::Handle<eng::GameObject>>& objetos) {
  std::vector<eng::ui::RectTransform*> rects;
  for (const auto& o : objetos) {
    auto* r = o->get<eng::ui::RectTransform>();
    // Anchored positions can be exchanged only between rects with the same parent and anchors. One
    // mismatch returns false before anything is moved, leaving the places intact for randomizaGO;
    // an empty list counts as done.
    const bool mesmoEspaco = r && (rects.empty() || (r->anchorMin == rects[0]->anchorMin &&
                                                     r->anchorMax == rects[0]->anchorMax &&
                                                     o->parent() == objetos[0]->parent()));
    if (!mesmoEspaco) return false;
    rects.push_back(r);
  }
  std::vector<eng::Vec2> lugares;
  for (auto* r : rects) lugares.push_back(r->anchoredPosition);
  Randomizar::embaralha(lugares);
  for (size_t i = 0; i < rects.size(); ++i) rects[i]->anchoredPosition = lugares[i];
  return true;
}
}  // namespace

void ListaDeExercicios::permutaRespostas() {
  const std::vector<eng::GameObject*> marcados = engine().findWithTag("randomizar");
  objetos.assign(marcados.begin(), marcados.end());
  if (!permutaNaInterface(objetos)) Randomizar::randomizaGO(objetos);
}

eng::Routine ListaDeExercicios::feedback(bool certo) {
  auto p = pendente();
  bloqueia(true);
  co_await tocaEEspera(tocador, certo ? acAcerto : acErro);
  if (certo && linha_.clipDoTurno) co_await tocaClipDoTurno(linha_.clipDoTurno);
  bloqueia(false);
}

eng::Routine ListaDeExercicios::tocaClipDoTurno(const char* nome) {
  eng::GameObject* o = engine().find(nome);
  // A missing object or source clears `audio`, so the previous turn's source is not played again.
  audio = o ? o->get<eng::audio::AudioSource>() : nullptr;
  co_await tocaEEspera(audio);
}

bool ListaDeExercicios::fimDosTurnos() const {
  // The shorter of the two limits ends the game: with 10 turns in the row and 8 objects it ends
  // after 8 answers; with 12 objects, two stay unseen.
  return rodadas >= linha_.turnos || size_t(rodadas) >= exercicios.size();
}

void ListaDeExercicios::trocaRodada() {
  if (encerrado()) return;
  if (fimDosTurnos()) {
    acabaJogo();
    return;
  }
  // julga has already moved `rodadas` on: after the third answer it is 3, so exercicios[3] appears
  // and exercicios[2] goes.
  mostraTurno(rodadas);
  permutaRespostas();
}

eng::Routine ListaDeExercicios::trocaAposPausa(double segundos) {
  auto p = pendente();
  co_await eng::WaitSeconds{segundos};
  trocaRodada();
}

eng::GameObject* ListaDeExercicios::turnoVisivel() const {
  for (const auto& h : exercicios)
    if (eng::GameObject* t = h.get(); t && t->activeSelf()) return t;
  return nullptr;
}

int ListaDeExercicios::numeroDoTurno(const eng::GameObject* turno) {
  if (!turno) return 0;
  const std::string& n = turno->name();
  if (n.size() < 3 || n.compare(0, 2, "ex") != 0) return 0;
  int v = 0;
  for (size_t i = 2; i < n.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(n[i]))) return 0;
    v = v * 10 + (n[i] - '0');
    // Keeps v from overflowing on a long number: it is at most 100000 before the next digit.
    // "ex12" gives 12, while "ex3b" gives 0.
    if (v > 100000) return 0;
  }
  return v;
}

void ListaDeExercicios::escondeAtivo(const char* nome) {
  if (eng::GameObject* o = nome ? engine().find(nome) : nullptr) o->setActive(false);
}

std::shared_ptr<void> ListaDeExercicios::pendente() {
  auto contador = pendentes_;
  ++*contador;
  // The pointer is null on purpose: a shared_ptr still runs its deleter when the last copy goes,
  // which lowers the count however the routine ends. The lambda's own copy of contador keeps the
  // count alive even if the controller goes first.
  return std::shared_ptr<void>(nullptr, [contador](void*) { --*contador; });
}

}  // namespace lumira
