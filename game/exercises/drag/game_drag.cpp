/*
 * Runs a drag game of up to eight turns in which each drop on a target is judged at once. A
 * piece's solta compares the target's name with its own number and calls testarAcerto or errar;
 * both start tocaSom, which plays the sound behind the blocker and then goes on to trocaRodada.
 * rodadaAtual is raised once per judged drop, before trocaRodada uses it to pick the next turn.
 * The last turn or the third error leads to acabaJogo.
 */
#include "exercises/drag/game_drag.h"

#include "core/engine.h"
#include "core/registry.h"
#include "exercises/common/verificacao.h"
#include "exercises/drag/arrastos.h"
#include "shell/randomizar.h"

namespace lumira {

void GameDrag::reflect(eng::Reflector& r) {
  required(r, "exercicios", exercicios);
  required(r, "arrastados", arrastados);
  std::vector<eng::Handle<eng::GameObject>>* listas[] = {&ex1, &ex2, &ex3, &ex4,
                                                         &ex5, &ex6, &ex7, &ex8};
  // Binds the eight lists under built names: index 0 becomes "ex1", index 7 "ex8".
  for (size_t i = 0; i < 8; ++i) {
    const std::string nome = "ex" + std::to_string(i + 1);
    field(r, nome.c_str(), *listas[i]);
  }
  field(r, "rodadaAtual", rodadaAtual);
  field(r, "acertos", acertos);
  field(r, "erros", erros);
  field(r, "pontos", pontos);
  required(r, "somAcerto", somAcerto);
  required(r, "somErro", somErro);
  required(r, "tocaAudio", tocaAudio);
  required(r, "fundo", fundo);
}

void GameDrag::onStart() {
  // The places are exchanged within each turn only: every turn lays its pieces on the
  // same three places, so an exchange over all pieces of all turns would stack two
  // pieces of one turn on one place and leave another empty.
  for (auto* lista : {&ex1, &ex2, &ex3, &ex4, &ex5, &ex6, &ex7, &ex8}) trocaLugares(*lista);
  RandomizaArray::RANDOMIZARARRAY(exercicios);
  for (size_t i = 0; i < exercicios.size(); ++i) exercicios[i]->setActive(i == 0);
  if (exercicios.empty()) acabaJogo();  // nothing to play: end cleanly
}

void GameDrag::testarAcerto(int, eng::GameObject* objArrastado) {
  if (encerrado()) return;
  contaJulgamento(true);
  // A right drop advances the index here, a wrong one only after its clip in tocaSom; either way
  // it has moved once when trocaRodada runs.
  ++rodadaAtual;
  ++acertos;
  if (objArrastado) objArrastado->setActive(false);
  startRoutine(tocaSom(true));
}

void GameDrag::errar() {
  if (encerrado()) return;
  contaJulgamento(false);
  startRoutine(tocaSom(false));
}

eng::Routine GameDrag::tocaSom(bool certo) {
  bloqueia(true);
  co_await tocaEEspera(tocaAudio.get(), certo ? somAcerto : somErro);
  if (certo) {
    // Looked up before trocaRodada, while the answered turn is still the visible one. If the
    // object is missing, a null source is passed.
    eng::GameObject* a = engine().find("audio");
    co_await tocaEEspera(a ? a->get<eng::audio::AudioSource>() : nullptr);
  }
  bloqueia(false);
  if (!certo) {
    ++erros;
    ++rodadaAtual;
    // The third error returns before trocaRodada, so no further turn is shown.
    if (erros >= kLimiteErros) {
      acabaJogo();
      co_return;
    }
  }
  trocaRodada();
}

// Expects rodadaAtual to have been raised already, so it is at least 1 and the index minus 1 is
// valid: after the first answer, turn 1 is shown and turn 0 hidden.
void GameDrag::trocaRodada() {
  if (encerrado()) return;
  if (rodadaAtual >= kTurnos || size_t(rodadaAtual) >= exercicios.size()) {
    acabaJogo();
    return;
  }
  exercicios[size_t(rodadaAtual)]->setActive(true);
  exercicios[size_t(rodadaAtual - 1)]->setActive(false);
}

void GameDrag::acabaJogo() {
  // Always out of 8, even after an early end: 4 right turns give 5 points.
  pontos = pontosProporcionais(acertos, kTurnos);
  encerra(pontos);
}

// Goes by the active object rather than rodadaAtual, which is already one ahead while a right
// answer's clips play.
eng::GameObject* GameDrag::turnoVisivel() const {
  for (const auto& t : exercicios)
    if (t && t->activeSelf()) return t.get();
  return nullptr;
}

std::string GameDrag::turno() const {
  const eng::GameObject* t = turnoVisivel();
  return "turn " + std::to_string(rodadaAtual + 1) + (t ? " (" + t->name() + ")" : "");
}

// Pairs every piece with every target of the turn: piece 2 with targets atCerta2 and atCerta5
// gives one right and one wrong answer. verifica passes false for soVisiveis, because turns not
// yet shown must be examined too.
std::vector<Resposta> GameDrag::pares(const eng::GameObject& turno, bool soVisiveis) const {
  std::vector<GameDrag_Drag*> pecas;
  turno.collectInChildren(pecas, true);
  std::vector<Resposta> out;
  for (auto* peca : pecas) {
    if (soVisiveis && (!peca->podeArrastar || !eng::ui::isVisible(peca->object()))) continue;
    const std::string certo = "atCerta" + std::to_string(peca->idRecebido);
    for (auto* alvo : comNomeQueContem(turno, "atCerta"))
      out.push_back({&peca->object(), alvo->name() == certo, alvo});
  }
  return out;
}

std::vector<Resposta> GameDrag::respostas() const {
  const eng::GameObject* turno = turnoVisivel();
  return turno ? pares(*turno, true) : std::vector<Resposta>{};
}

void GameDrag::verifica(VerificacaoDeCena& v) const {
  v.exigeTurnos(*this, exercicios.size(), kTurnos);
  for (const auto& t : exercicios)
    if (t) exigeArrastos(v, *this, *t, pares(*t, false));
}

// --- The piece ---

void GameDrag_Drag::reflect(eng::Reflector& r) {
  PecaEsquemaB::reflect(r);
  field(r, "idRecebido", idRecebido);
  required(r, "textos", textos);
  required(r, "scriptPrincipal", scriptPrincipal);
}

bool GameDrag_Drag::ehAlvo(const eng::GameObject& other) const {
  return other.name().find("atCerta") != std::string::npos;
}

void GameDrag_Drag::onEndDrag(const eng::ui::PointerEvent& e) {
  PecaEsquemaB::onEndDrag(e);
  // Comes after the base class has handled the release, and applies to right, wrong and missed
  // drops alike.
  voltaAoInicio();
}

void GameDrag_Drag::solta(eng::GameObject& alvo) {
  // Compares the whole name, so piece 1 is not right on "atCerta12". Only a right piece loses its
  // dragging; a wrong one keeps it.
  if (alvo.name() == "atCerta" + std::to_string(idRecebido)) {
    textos->setActive(true);
    podeArrastar = false;
    scriptPrincipal->testarAcerto(idRecebido, objectPtr());
  } else {
    scriptPrincipal->errar();
  }
}

void registerGameDrag() {
  eng::ComponentRegistry::instance()
      .add<GameDrag>("GameDrag")
      .method("errar", &GameDrag::errar)
      .method("acabaJogo", &GameDrag::acabaJogo);
  eng::ComponentRegistry::instance().add<GameDrag_Drag>("GameDrag_Drag");
}

}  // namespace lumira
