/*
 * Runs the fixed course of a question board and leaves the questions themselves to the derived
 * boards. onStart draws the order, then comeca waits and hands over to novaRodada; from there the
 * derived board takes a press, awaits julgaResposta and, unless the game has ended, raises
 * `rodadas` and calls novaRodada again. `sorteiaRodada` and `rodadas` together name the current
 * question, so the increment has to come after the judging. A counter of running routines, shared
 * with the guards pendente() hands out, makes aceitaResposta() refuse answers in between.
 */
#include "exercises/boards/quadro.h"

#include <algorithm>
#include <cmath>

#include "exercises/common/verificacao.h"
#include "shell/randomizar.h"
#include "shell/kro_tween.h"
#include "ui/button.h"
#include "ui/rect_transform.h"
#include "ui/query.h"

namespace lumira {

void QuadroDePerguntas::reflectQuadro(eng::Reflector& r) {
  required(r, "telaBloqueio", telaBloqueio);
  required(r, "sons", sons);
  field(r, "acertos", acertos);
  field(r, "erros", erros);
  field(r, "rodadas", rodadas);
}

void QuadroDePerguntas::verifica(VerificacaoDeCena& v) const {
  v.exigeTurnos(*this, size_t(perguntasNaCena()), kPerguntas, "questions");
  if (sons.size() < 2)
    v.problema(*this, "sons holds " + std::to_string(sons.size()) +
                          " clips; the board plays [0] right and [1] wrong");
}

// A null controle passes without a report, so a caller that needs the control must test for it
// separately.
void QuadroDePerguntas::exigeClique(VerificacaoDeCena& v, const eng::GameObject* controle,
                                    const char* metodo, int numero) const {
  if (!controle) return;
  const auto n = numeroDoClique(*controle, metodo);
  if (!n || *n != numero)
    v.problema(*this,
               controle->path() + " must call " + metodo + "(" + std::to_string(numero) + ")");
}

bool QuadroDePerguntas::aceitaResposta() const {
  // Nothing before the start has drawn the order (the scene may be loaded, not started).
  return !sorteiaRodada.empty() && *pendentes_ == 0 && Exercicio::aceitaResposta();
}

// With rodadas 2 and sorteiaRodada[2] equal to 6 this reads "question 3 (list item 7)"; both
// numbers count from one.
std::string QuadroDePerguntas::turno() const {
  return "question " + std::to_string(rodadas + 1) + " (list item " +
         std::to_string(questaoAtual() + 1) + ")";
}

namespace {
constexpr double kPrimeiraRodada = 1.0;  // seconds before the first question
}  // namespace

void QuadroDePerguntas::onStart() {
  sorteia();
  preparaInicio();
  startRoutine(comeca());
}

eng::Routine QuadroDePerguntas::comeca() {
  auto p = pendente();
  co_await eng::WaitSeconds{kPrimeiraRodada};
  // questaoAtual() gives 0 for an empty order, an index an empty question list does not have, so
  // the game ends before novaRodada.
  if (sorteiaRodada.empty()) {
    finaliza(certas());
    co_return;
  }
  co_await novaRodada();
}

eng::Routine QuadroDePerguntas::julgaResposta(bool certo, eng::ClipRef antes, eng::ClipRef depois) {
  if (certo) co_await toca(antes);
  co_await tocaSom(certo ? 0 : 1);
  if (certo) {
    contaCerta();
    co_await toca(depois);
  } else {
    erros += 1;
  }
  // Tested after the counting, while rodadas still points at the question just judged.
  if (fimDoJogo()) finaliza(certas());
}

eng::Routine QuadroDePerguntas::julgaResposta(bool certo) {
  const eng::ClipRef nenhum;
  co_await julgaResposta(certo, nenhum, nenhum);
}

void QuadroDePerguntas::sorteia() {
  // With 12 questions in the scene only list items 0 to 9 enter the order; 10 and 11 are not
  // played.
  const int n = std::min(kPerguntas, perguntasNaCena());
  sorteiaRodada.clear();
  for (int i = 0; i < n; ++i) sorteiaRodada.push_back(i);
  Randomizar::randomizaQualquerArray(sorteiaRodada);
}

int QuadroDePerguntas::questaoAtual() const {
  if (sorteiaRodada.empty()) return 0;
  return sorteiaRodada[size_t(std::clamp(rodadas, 0, int(sorteiaRodada.size()) - 1))];
}

bool QuadroDePerguntas::fimDoJogo() const {
  // rodadas is the zero-based position of the judged question: with ten of them, 9 + 1 >= 10 ends
  // the game after the last.
  return rodadas + 1 >= int(sorteiaRodada.size()) || erros >= kLimiteErros;
}

void QuadroDePerguntas::finaliza(float certas) { encerra(int(std::lround(certas * 10 / 10))); }

eng::Routine QuadroDePerguntas::tocaSom(int i) {
  if (i >= 0 && size_t(i) < sons.size()) co_await toca(sons[size_t(i)]);
}

eng::Routine QuadroDePerguntas::toca(eng::ClipRef clip) {
  co_await tocaEEspera(object().get<eng::audio::AudioSource>(), clip);
}

std::optional<int> QuadroDePerguntas::numeroDoClique(const eng::GameObject& controle,
                                                     const char* metodo) const {
  const auto* b = controle.get<eng::ui::Button>();
  if (!b) return std::nullopt;
  // The first binding that targets this object with this method decides; bindings to other targets
  // are passed over.
  for (const auto& l : b->onClick.bindings)
    if (l.target.lock().get() == objectPtr() && l.method == metodo) return l.arg.i;
  return std::nullopt;
}

std::vector<Resposta> QuadroDePerguntas::respostasDe(
    const std::vector<eng::Handle<eng::GameObject>>& controles, const char* metodo,
    const std::function<bool(int)>& certa) const {
  std::vector<Resposta> out;
  for (const auto& h : controles) {
    eng::GameObject* c = h.get();
    if (!c || !eng::ui::isVisible(*c)) continue;
    if (auto id = numeroDoClique(*c, metodo)) out.push_back({c, certa(*id), {}});
  }
  return out;
}

void QuadroDePerguntas::trocaLugares(const std::vector<eng::Handle<eng::GameObject>>& controles) {
  std::vector<eng::Vec2> lugares;
  // Every place is read before one is written; shuffling in place would overwrite positions still
  // to be handed out.
  for (const auto& c : controles) lugares.push_back(lugar(*c));
  Randomizar::embaralha(lugares);
  for (size_t i = 0; i < controles.size(); ++i) poeEm(*controles[i], lugares[i]);
}

eng::Vec2 QuadroDePerguntas::lugar(const eng::GameObject& controle) {
  const auto* r = controle.get<eng::ui::RectTransform>();
  return r ? r->anchoredPosition : eng::Vec2{0, 0};
}

void QuadroDePerguntas::poeEm(eng::GameObject& controle, eng::Vec2 lugar) {
  if (auto* r = controle.get<eng::ui::RectTransform>()) r->anchoredPosition = lugar;
}

std::shared_ptr<eng::tween::Tween> QuadroDePerguntas::desliza(eng::GameObject& controle,
                                                              eng::Vec2 para, float segundos) {
  auto t = kro::moveAnchored(controle.get<eng::ui::RectTransform>(), para, segundos);
  if (t) t->setEase(eng::tween::Ease::OutQuint);
  return t;
}

std::shared_ptr<void> QuadroDePerguntas::pendente() {
  auto contador = pendentes_;
  ++*contador;
  // A shared_ptr built with a deleter runs it even for a null pointer, so the count drops when the
  // last copy of the guard goes. The lambda holds its own reference to the counter, which
  // therefore outlives the board if a routine is torn down later.
  return std::shared_ptr<void>(nullptr, [contador](void*) { --*contador; });
}

}  // namespace lumira
