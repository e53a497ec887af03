/*
 * Plays out what follows an answer in the click games: each tocaSom orders the clip, the pause,
 * the end test and the switch to the next turn in its game's own way. Game9 and Game11 add a
 * spoken prompt, found through the number in the turn object's name, so the shuffled order does
 * not matter. Game12 also does its own counting and takes dragged words, which Game12Drag passes
 * to the same testaAcerto that judges clicks. The verifica overrides check the scene for the
 * names, lists and bindings these routines use.
 */
#include "exercises/choice/jogos_de_clique.h"

#include <algorithm>

#include "core/engine.h"
#include "exercises/common/verificacao.h"
#include "ui/text.h"
#include "ui/ui_system.h"

namespace lumira {

namespace {
// Looks up entry n counted from 1: n = 1 gives v[0], while 0 or a number past the end gives
// nullptr, which callers must test. The pointer is into v, so it must not outlive a change to the
// list.
template <class T>
const T* emN(const std::vector<T>& v, int n) {
  return n >= 1 && size_t(n) <= v.size() ? &v[size_t(n - 1)] : nullptr;
}

// Climbs from o through its parents; an object counts as lying under itself, and a null o gives
// false.
bool eHDe(const eng::GameObject* o, const eng::GameObject* raiz) {
  for (; o; o = o->parent())
    if (o == raiz) return true;
  return false;
}
}  // namespace

// Game8: the model.
eng::Routine Game8::tocaSom(bool certo) {
  co_await feedback(certo);
  if (!certo && limiteAlcancado())
    acabaJogo();
  else
    trocaRodada();
}

// Game1: a right answer plays nothing; a wrong one switches while its clip plays.
int Game1::pontosDe(int acertos, int turnos) {
  // 8 and 7 right out of 9 are 8.9 and 7.8 in proportion; these rows fix them at 9 and 8 however
  // pontosProporcionais treats fractions.
  if (acertos >= 9) return 10;
  if (acertos == 8) return 9;
  if (acertos == 7) return 8;
  return pontosProporcionais(acertos, turnos);
}

eng::Routine Game1::tocaSom(bool certo) {
  if (certo) {
    auto p = pendente();
    co_await pausa(2, true);
    trocaRodada();
    co_return;
  }
  // The end or the switch comes before the clip is awaited, so the next turn does not wait for the
  // wrong clip.
  if (limiteAlcancado())
    acabaJogo();
  else
    trocaRodada();
  co_await feedback(false);
}

// Game2 and Game6: the switch follows a right answer's feedback, and starts together with
// a wrong answer's.
void ComSomAntesDaTroca::reflect(eng::Reflector& r) {
  ListaDeExercicios::reflect(r);
  field(r, "acEx", acEx);
}

eng::Routine ComSomAntesDaTroca::tocaSom(bool certo) {
  if (certo) {
    co_await feedback(true);
    co_await trocaAposPausa(0.1);
    co_return;
  }
  // Started as a routine of its own: awaiting it would hold the switch back until the clip ended,
  // as in the right branch.
  startRoutine(feedback(false));
  if (limiteAlcancado())
    acabaJogo();
  else
    co_await trocaAposPausa(0.1);
}

// Game4: 2 s of blocker at the start and after every switch.
eng::Routine Game4::tocaSom(bool certo) {
  if (!certo && limiteAlcancado()) {
    acabaJogo();
    co_await feedback(false);
    co_return;
  }
  auto p = pendente();
  co_await feedback(certo);
  trocaRodada();
  // Skipped when the game is over by now, as there is no new turn to hold back.
  if (!encerrado()) co_await pausa(2, true);
}

// Game9: a spoken prompt per turn; a right answer reveals the turn's sentence.
void Game9::reflect(eng::Reflector& r) {
  ListaDeExercicios::reflect(r);
  required(r, "Audios", Audios);
  required(r, "Sentencas", Sentencas);
}

void Game9::verifica(VerificacaoDeCena& v) const {
  ListaDeExercicios::verifica(v);
  // "exN" needs entry N in both lists, so the shorter one sets the range: with 10 clips and 9
  // sentences, "ex10" has no sentence.
  v.exigeNumerados(*this, exercicios, std::min(Audios.size(), Sentencas.size()),
                   "Audios and Sentencas");
  for (const auto& h : exercicios) {
    const eng::GameObject* t = h.get();
    const auto* frase = emN(Sentencas, numeroDoTurno(t));
    if (t && frase && frase->get() && !eHDe(frase->get(), t))
      v.problema(*this, "Sentencas entry " + (*frase)->path() + " lies outside its turn " +
                            t->path() + ", so a right answer would show another turn's sentence");
  }
  v.exigeBotaoQueChama(*this, "ChamaTocarSom");
}

void Game9::comeca() {
  ListaDeExercicios::comeca();
  // tocaPrompt reads the visible turn, so the base's start has to run first.
  if (!encerrado()) startRoutine(tocaPrompt());
}

void Game9::julga(bool certo) {
  n_ = numeroDoTurno(turnoVisivel());  // before rodadas moves on
  // If "ex7" comes up third, n_ is 7 and Sentencas[6] is shown, whatever the turn's place in the
  // order.
  if (certo)
    if (auto* s = emN(Sentencas, n_); s && s->get()) (*s)->setActive(true);
  ListaDeExercicios::julga(certo);
}

void Game9::ChamaTocarSom() { startRoutine(tocaPrompt()); }

eng::Routine Game9::tocaPrompt() {
  auto p = pendente();
  const eng::ClipRef* clip = emN(Audios, numeroDoTurno(turnoVisivel()));
  bloqueia(true);
  // A turn without a clip only raises and lowers the blocker, so play goes on.
  if (clip) co_await tocaEEspera(tocador, *clip);
  bloqueia(false);
}

eng::Routine Game9::tocaSom(bool certo) {
  auto p = pendente();
  co_await feedback(certo);
  co_await pausa(2, true);
  if (fimDosTurnos() || limiteAlcancado()) {
    acabaJogo();
    co_return;
  }
  trocaRodada();
  // Must follow trocaRodada: tocaPrompt takes its clip from the visible turn and would otherwise
  // repeat the old prompt.
  co_await tocaPrompt();
}

// Game11: the new turn's prompt starts as its turn object is shown.
void Game11::reflect(eng::Reflector& r) {
  ListaDeExercicios::reflect(r);
  required(r, "AudiosRodada", AudiosRodada);
  field(r, "rodadaAudio", rodadaAudio);
}

void Game11::verifica(VerificacaoDeCena& v) const {
  ListaDeExercicios::verifica(v);
  v.exigeNumerados(*this, exercicios, AudiosRodada.size(), "AudiosRodada");
  v.exigeBotaoQueChama(*this, "CliqueAudio");
}

void Game11::comeca() {
  ListaDeExercicios::comeca();
  if (!encerrado()) startRoutine(tocaPrompt(turnoVisivel()));
}

void Game11::CliqueAudio() {
  if (!encerrado()) startRoutine(tocaPrompt(turnoVisivel()));
}

// The turn is passed in because tocaSom starts the prompt before the switch, when turnoVisivel may
// still give the old turn. It is taken by value, so the routine keeps its own handle across the
// waits.
eng::Routine Game11::tocaPrompt(eng::Handle<eng::GameObject> turno) {
  auto p = pendente();
  rodadaAudio = numeroDoTurno(turno.get());
  const eng::ClipRef* clip = emN(AudiosRodada, rodadaAudio);
  bloqueia(true);
  if (clip) co_await tocaEEspera(tocador, *clip);
  bloqueia(false);
}

eng::Routine Game11::tocaSom(bool certo) {
  co_await feedback(certo);
  if ((!certo && limiteAlcancado()) || fimDosTurnos()) {
    acabaJogo();
    co_return;
  }
  // rodadas already points at the coming turn: after three answers it is 3, the fourth object. The
  // end test above must stay first, as it keeps this index inside the list.
  startRoutine(tocaPrompt(exercicios[size_t(rodadas)]));
  trocaRodada();
}

// Game12: right answers are counted after their clips, wrong ones before; the turn count
// moves in the switch.
eng::Routine Game12::tocaSom(bool certo) {
  auto p = pendente();
  if (certo) {
    aoAcertar();
    co_await feedback(true);
    ++acertos;
  } else {
    bloqueia(true);
    // Counted before the clip so that the limit test after it includes this answer.
    ++erros;
    co_await feedback(false);
    if (limiteAlcancado()) {
      acabaJogo();
      co_return;
    }
  }
  co_await troca();
}

// A right word, clicked or dropped, fills the gap: the sentence's label off, the gap's own
// label (the sentence filled in) on. A click-only turn fills it the way every gap game does.
void Game12::aoAcertar() {
  eng::GameObject* turno = turnoVisivel();
  const auto lacunas =
      turno ? VerificacaoDeCena::comTag(*turno, "colidido") : std::vector<eng::GameObject*>{};
  if (lacunas.empty()) {
    ListaDeExercicios::aoAcertar();
    return;
  }
  eng::GameObject* sentenca = engine().find(linha().sentenca);
  // Only children that carry a Text themselves go off; under the gap, a Text at any depth is
  // enough to switch a child on.
  if (sentenca)
    for (auto& filho : sentenca->children())
      if (filho->get<eng::ui::Text>()) filho->setActive(false);
  for (auto& filho : lacunas.front()->children())
    if (filho.get() != sentenca && filho->getInChildren<eng::ui::Text>(true))
      filho->setActive(true);
}

eng::Routine Game12::troca() {
  co_await eng::WaitSeconds{0.1};
  // rodadas has not moved yet and is the index of the turn just answered. With 10 turns ultimo is
  // 9: an answer at 8 shows turn 9, an answer at 9 ends the game. A shorter list ends at its own
  // last object.
  const int ultimo = std::min(linha().turnos, int(exercicios.size())) - 1;
  if (rodadas >= ultimo) {
    acabaJogo();
    co_return;
  }
  ++rodadas;
  mostraTurno(rodadas);
  permutaRespostas();
}

std::vector<Resposta> Game12::respostas() const {
  std::vector<Resposta> out = ListaDeExercicios::respostas();
  const std::vector<eng::GameObject*> alvos = engine().findWithTag("colidido");
  if (alvos.empty()) return out;
  for (Resposta& r : out)
    if (r.controle->get<Game12Drag>()) r.alvo = alvos.front();
  return out;
}

void Game12::verifica(VerificacaoDeCena& v) const {
  ListaDeExercicios::verifica(v);
  for (const auto& h : exercicios) {
    const eng::GameObject* t = h.get();
    if (!t) continue;
    std::vector<Game12Drag*> pecas;
    t->collectInChildren(pecas, true);
    if (pecas.empty()) continue;  // a click-only turn
    const auto lacunas = VerificacaoDeCena::comTag(*t, "colidido");
    if (lacunas.size() != 1) {
      v.problema(*this, "turn " + t->path() + " has " + std::to_string(lacunas.size()) +
                            " gaps tagged \"colidido\"; a turn with word pieces has one");
      // The checks below read lacunas[0], so they need the single gap.
      continue;
    }
    // The name decides which word is right: no match leaves the turn without a right piece, two
    // matches give it two.
    const auto iguais = std::count_if(pecas.begin(), pecas.end(), [&](const Game12Drag* p) {
      return p->object().name() == lacunas[0]->name();
    });
    if (iguais != 1)
      v.problema(*this, "gap " + lacunas[0]->path() + " is named like " + std::to_string(iguais) +
                            " word pieces; the right word is the one piece named like it");
    std::vector<eng::ui::Text*> rotulos;
    lacunas[0]->collectInChildren(rotulos, true);
    if (rotulos.empty())
      v.problema(*this, "gap " + lacunas[0]->path() + " has no label to show the word in");
    for (const Game12Drag* p : pecas)
      if (p->scriptPrincipal.get() != this)
        v.problema(*this, "word piece " + p->object().path() + " is judged by another controller");
  }
}

void Game12Drag::reflect(eng::Reflector& r) {
  PecaEsquemaA::reflect(r);
  required(r, "scriptPrincipal", scriptPrincipal);
}

void Game12Drag::onBeginDrag(const eng::ui::PointerEvent& e) {
  PecaEsquemaA::onBeginDrag(e);
  if (!scriptPrincipal->aceitaResposta()) startRoutine(poeDeVolta());
}

eng::Routine Game12Drag::poeDeVolta() {
  // One frame later the piece may no longer be the one carried; the test below keeps this from
  // putting back another piece.
  co_await eng::NextFrame{};
  auto* ui = engine().system<eng::ui::UiSystem>();
  if (ui && ui->carried() == objectPtr()) ui->putBack();
}

void Game12Drag::solta(eng::GameObject&, bool certo) {
  if (!certo) {
    // The piece goes home before the answer is judged; a right piece is not sent back here.
    voltaAoInicio();
    scriptPrincipal->testaAcerto("erro");
    return;
  }
  scriptPrincipal->testaAcerto("acerto");
}

void registerClickGames() {
  registraListaDeExercicios<Game8>("Game8");
  registraListaDeExercicios<Game1>("Game1");
  registraListaDeExercicios<Game2>("Game2");
  registraListaDeExercicios<Game4>("Game4");
  registraListaDeExercicios<Game6>("Game6");
  // The method names are what scene buttons call, and verifica looks for a button bound to the
  // same text, so both must change together.
  registraListaDeExercicios<Game9>("Game9").method("ChamaTocarSom", &Game9::ChamaTocarSom);
  registraListaDeExercicios<Game11>("Game11").method("CliqueAudio", &Game11::CliqueAudio);
  registraListaDeExercicios<Game12>("Game12");
  eng::ComponentRegistry::instance()
      .add<Game12Drag>("Game12Drag")
      .method("InicioDrag", &Game12Drag::InicioDrag)
      .method("FimDrag", &Game12Drag::FimDrag);
}

}  // namespace lumira
