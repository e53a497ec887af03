/*
 * Runs three drag-onto-target games, from the release of a piece to the next turn. A piece's solta
 * gets the verdict of the drop, moves the piece if needed and reports "acerto" or "erro" to its
 * controller through testaAcerto. The controller's tocaSom routine then plays the feedback behind
 * the blocker and either ends the game or moves on to another turn. Beside that path, a release
 * raises a short-lived flag in the piece, which GuardaTexto reads to tell a dropped piece from one
 * that was merely moved.
 */
#include "exercises/drag/alvo_certo.h"

#include <cctype>

#include "core/engine.h"
#include "core/registry.h"
#include "exercises/common/verificacao.h"
#include "exercises/drag/arrastos.h"
#include "ui/query.h"
#include "ui/rect_transform.h"

namespace lumira {

namespace {
const eng::Color kVerdeDeAcerto = eng::Color::rgba8(0x23, 0x86, 0x4E);
const eng::Color kVermelhoDeErro = eng::Color::rgba8(0xC7, 0x38, 0x2B);

// The ball in its hole covers the hole's word: the word rises to just above the hole, in
// the right answer's green, so the student still reads the word the ball went to.
void ergueAPalavra(eng::GameObject& buraco) {
  // Half of each height separates the two centres: a hole 60 high and a word 20 high give y = 40,
  // so the word's lower edge (30) meets the hole's upper edge (30). This holds for a label
  // anchored and pivoted at its centre.
  auto* texto = buraco.getInChildren<eng::ui::Text>();
  auto* caixa = buraco.get<eng::ui::RectTransform>();
  auto* rotulo = texto ? texto->object().get<eng::ui::RectTransform>() : nullptr;
  if (!caixa || !rotulo) return;
  rotulo->anchoredPosition.y = (caixa->sizeDelta.y + rotulo->sizeDelta.y) / 2;
  texto->color = kVerdeDeAcerto;
}
}  // namespace

// Pairs each piece with each target, so three pieces and one target give three answers. A target's
// name decides which of them is right.
std::vector<Resposta> JogoDeAlvo::pares(const eng::GameObject& turno, bool soVisiveis) const {
  std::vector<PecaEsquemaA*> pecas;
  turno.collectInChildren(pecas, true);
  std::vector<Resposta> out;
  for (auto* peca : pecas) {
    if (soVisiveis && !eng::ui::isVisible(peca->object())) continue;
    for (auto* alvo : VerificacaoDeCena::comTag(turno, "colidido"))
      out.push_back({&peca->object(), peca->object().name() == alvo->name(), alvo});
  }
  return out;
}

std::vector<Resposta> JogoDeAlvo::respostas() const {
  const eng::GameObject* turno = turnoVisivel();
  return turno ? pares(*turno, true) : std::vector<Resposta>{};
}

void JogoDeAlvo::verifica(VerificacaoDeCena& v) const {
  v.exigeTurnos(*this, exercicios.size(), linha().turnos);
  // Passes false because turns that are not on screen are checked too; filtering by visibility
  // would leave them without drops.
  for (const auto& t : exercicios)
    if (t) exigeArrastos(v, *this, *t, pares(*t, false));
  v.exigeTagSoNosTurnos(*this, "randomizar", exercicios);
}

// --- Game5 ---

void Game5::reflect(eng::Reflector& r) {
  ListaDeExercicios::reflect(r);
  required(r, "Audios", Audios);
}

void Game5::verifica(VerificacaoDeCena& v) const {
  JogoDeAlvo::verifica(v);
  for (const auto& t : exercicios) {
    // Zero stands for a name that gives no number, so the range test below catches bad names and
    // missing recordings alike.
    const int n = t ? numeroDoA(t.get()) : 0;
    if (t && (n < 1 || size_t(n) > Audios.size()))
      v.problema(*this, "turn " + t->path() + " is not named \"a\" + a number of Audios (1 to " +
                            std::to_string(Audios.size()) + ")");
  }
}

// Drops each "a" wherever it stands and reads the rest: "a7" gives 7, "a12" gives 12, "b3" gives
// 0. The limit of six digits keeps std::stoi within int, so it cannot throw on a long name.
int Game5::numeroDoA(const eng::GameObject* turno) {
  if (!turno) return 0;
  std::string digitos;
  for (char c : turno->name())
    if (c != 'a') digitos += c;
  if (digitos.empty() || digitos.size() > 6) return 0;
  for (char c : digitos)
    if (!std::isdigit(static_cast<unsigned char>(c))) return 0;
  return std::stoi(digitos);
}

eng::Routine Game5::tocaSom(bool certo) {
  auto p = pendente();
  bloqueia(true);
  if (certo) {
    // Turn numbers start at 1 and the list at 0, so "a1" plays Audios[0]. A number out of range
    // skips the recording and goes on to the right clip.
    const int n = numeroDoA(turnoVisivel());
    if (n >= 1 && size_t(n) <= Audios.size()) co_await tocaEEspera(tocador, Audios[size_t(n - 1)]);
  }
  // The clip is only started here; the pause is a fixed two seconds, whatever the clip's length.
  toca(tocador, certo ? acAcerto : acErro);
  co_await eng::WaitSeconds{2};
  bloqueia(false);
  // Counted before the end-of-game tests, so that they run on totals that include this answer. The
  // julga override is empty, so counting there as well would count each answer twice.
  ++(certo ? acertos : erros);
  ++rodadas;
  if (limiteAlcancado() || fimDosTurnos()) {
    acabaJogo();
    co_return;
  }
  mostraTurno(rodadas);  // the layout of the start stays
}

// --- Game7 ---

eng::Routine Game7::tocaSom(bool certo) {
  auto p = pendente();
  bloqueia(true);
  // A right answer waits for its clip to finish, a wrong one for a fixed two seconds. The piece's
  // own clip has already had its time in Game7Drag::acertou.
  if (certo) {
    co_await tocaEEspera(tocador, acAcerto);
  } else {
    toca(tocador, acErro);
    co_await eng::WaitSeconds{2};
  }
  bloqueia(false);
  ++(certo ? acertos : erros);
  ++rodadas;
  if (limiteAlcancado()) {
    acabaJogo();
    co_return;
  }
  trocaRodada();
}

// --- Game10 ---

eng::Routine Game10::tocaSom(bool certo) {
  // Raises no counters, unlike the routines of Game5 and Game7: this class keeps the inherited
  // julga. Only a wrong answer can use up the error limit, so a right one skips that test.
  auto p = pendente();
  bloqueia(true);
  co_await tocaEEspera(tocador, certo ? acAcerto : acErro);
  if (!certo && limiteAlcancado()) {
    acabaJogo();
    co_return;
  }
  co_await pausa(2, true);
  trocaRodada();
}

// --- The pieces ---

void Game5Drag::reflect(eng::Reflector& r) {
  PecaEsquemaA::reflect(r);
  required(r, "scriptPrincipal", scriptPrincipal);
}

void Game5Drag::solta(eng::GameObject&, bool certo) {
  if (!certo) voltaAoInicio();
  scriptPrincipal->testaAcerto(certo ? "acerto" : "erro");
}

void Game7Drag::reflect(eng::Reflector& r) {
  PecaEsquemaA::reflect(r);
  required(r, "scriptPrincipal", scriptPrincipal);
  required(r, "tocador", tocador);
  field(r, "acJogo", acJogo);  // only the right piece has one
}

void Game7Drag::onBeginDrag(const eng::ui::PointerEvent& e) {
  PecaEsquemaA::onBeginDrag(e);
  arrasta = true;
}

void PecaDeAlvo::onEndDrag(const eng::ui::PointerEvent& e) {
  // Raised before the base class handles the release, so that a trigger exit during that handling
  // already counts as a return.
  voltando_ = true;
  PecaEsquemaA::onEndDrag(e);
  startRoutine(esqueceVolta());
}

eng::Routine PecaDeAlvo::esqueceVolta() {
  // The spring-back's exit comes at the next fixed step; a few frames cover it.
  for (int i = 0; i < 3; ++i) co_await eng::NextFrame{};
  // Once lowered, a later move by the layout is no longer taken for a drop.
  voltando_ = false;
}

void Game7Drag::solta(eng::GameObject&, bool certo) {
  if (!certo) {
    voltaAoInicio();
    scriptPrincipal->testaAcerto("erro");
    return;
  }
  // The right verdict is held back until the piece's clip has played. Only this path uses acJogo,
  // which is why reflect does not require it on wrong pieces.
  startRoutine(acertou());
}

eng::Routine Game7Drag::acertou() {
  // The handle is copied into the routine and resolved again after the wait, so a game destroyed
  // meanwhile is skipped.
  eng::Handle<Game7> jogo = scriptPrincipal;
  // The controller hears of the drop only after the clip, so the waiting background goes up here,
  // ahead of tocaSom's own blocker.
  jogo->fundoEspera->setActive(true);
  toca(tocador, acJogo);
  co_await eng::WaitSeconds{tocador->clipLength()};
  if (Game7* j = jogo.get()) j->testaAcerto("acerto");
}

void Game10Drag::reflect(eng::Reflector& r) {
  PecaEsquemaA::reflect(r);
  required(r, "scriptPrincipal", scriptPrincipal);
  required(r, "tocador", tocador);
  required(r, "acJogo", acJogo);
}

void Game10Drag::onBeginDrag(const eng::ui::PointerEvent& e) {
  PecaEsquemaA::onBeginDrag(e);
  object().localScale = {0.5f, 0.5f, 0.5f};
}

void Game10Drag::onEndDrag(const eng::ui::PointerEvent& e) {
  // Full size comes back before the release is handled, so solta places a ball of normal scale.
  object().localScale = {1, 1, 1};
  PecaDeAlvo::onEndDrag(e);
}

void Game10Drag::solta(eng::GameObject& alvo, bool certo) {
  if (!certo) {
    voltaAoInicio();
    scriptPrincipal->testaAcerto("erro");
    return;
  }
  object().setPosition(alvo.position());  // in its hole until the turn changes
  ergueAPalavra(alvo);
  toca(tocador, acJogo);
  // Reported last, when the ball is in its hole and the word has risen, so the controller's
  // feedback starts from the finished picture.
  scriptPrincipal->testaAcerto("acerto");
}

// --- GuardaTexto ---

void GuardaTexto::reflect(eng::Reflector& r) { required(r, "textoComp", textoComp); }

void GuardaTexto::onTriggerExit(const eng::physics2d::TriggerEvent& e) {
  if (!e.other) return;
  auto* peca = e.other->get<PecaDeAlvo>();
  if (!peca || peca->arrasta || !peca->voltando()) return;  // carried over, or laid out
  eng::ui::Text* rotulo = e.other->getInChildren<eng::ui::Text>();
  if (!rotulo) return;
  textoComp->text = rotulo->text;
  // The same name test as in pares, so the colour agrees with the verdict on the drop.
  const bool certo = e.other->name() == object().name();
  textoComp->color = certo ? kVerdeDeAcerto : kVermelhoDeErro;
  rotulo->object().setActive(false);
}

void registerTargetGames() {
  auto& r = eng::ComponentRegistry::instance();
  registraListaDeExercicios<Game5>("Game5");
  registraListaDeExercicios<Game7>("Game7");
  registraListaDeExercicios<Game10>("Game10");
  r.add<Game5Drag>("Game5Drag");
  r.add<Game7Drag>("Game7Drag");
  r.add<Game10Drag>("Game10Drag");
  r.add<GuardaTexto>("GuardaTexto");
}

}  // namespace lumira
