/*
 * Plays a fixed number of turns in which one of two pieces is dropped on a speech balloon. onStart
 * shuffles the record order and chamaRodada lays out a turn. A dropped piece calls tocaSom, whose
 * feedback routine blocks input, counts, plays the clip and then calls chamaRodada again or
 * finaliza. contaRodada indexes sortRodada, which in turn indexes exercicio, so raising it changes
 * what rodadaAtual and balaoAtual return.
 */
#include "exercises/drag/balao.h"

#include <cmath>

#include "core/engine.h"
#include "core/registry.h"
#include "exercises/common/verificacao.h"
#include "exercises/drag/arrastos.h"
#include "shell/randomizar.h"
#include "ui/image.h"
#include "ui/query.h"
#include "ui/rect_transform.h"

namespace lumira {

namespace {
// The emptiness test comes first because back() on an empty string is undefined.
bool terminaEm1(const eng::GameObject& o) { return !o.name().empty() && o.name().back() == '1'; }

}  // namespace

void Game10_1::Rodada::reflect(eng::Reflector& r) {
  field(r, "frase", frase);
  field(r, "Alternativas", Alternativas);
  field(r, "Imagem", Imagem);
  field(r, "Balao", Balao);
}

void Game10_1::reflect(eng::Reflector& r) {
  required(r, "exercicio", exercicio);
  field(r, "sortRodada", sortRodada);
  field(r, "contaRodada", contaRodada);
  field(r, "contaAcerto", contaAcerto);
  field(r, "contaErro", contaErro);
  field(r, "pontos", pontos);
  required(r, "alternativas", alternativas);
  field(r, "posiIniciais", posiIniciais);
  required(r, "frase", frase);
  required(r, "ImagemRodada", ImagemRodada);
  required(r, "telaBloqueio", telaBloqueio);
  required(r, "sons", sons);
  field(r, "texto", texto);
}

// The order is a shuffle of 0 to 7: if sortRodada[2] is 5, the third turn plays record 5. All
// balloons are hidden first, since chamaRodada shows only its own.
void Game10_1::onStart() {
  sortRodada.clear();
  for (int i = 0; i < kTurnos; ++i) sortRodada.push_back(i);
  Randomizar::randomizaNumero(sortRodada);
  for (auto& rec : exercicio) rec.Balao->setActive(false);
  if (!rodadaAtual()) {
    finaliza();  // too few records to play: end cleanly (scene-lint keeps it from shipping)
    return;
  }
  chamaRodada();
}

const Game10_1::Rodada* Game10_1::rodadaAtual() const {
  if (contaRodada >= kTurnos || size_t(contaRodada) >= sortRodada.size()) return nullptr;
  const size_t i = size_t(sortRodada[size_t(contaRodada)]);
  // With fewer than eight records the shuffled index can point past the end; the null result makes
  // callers end the game rather than read there.
  return i < exercicio.size() ? &exercicio[i] : nullptr;
}

eng::GameObject* Game10_1::balaoAtual() const {
  const Rodada* r = encerrado() ? nullptr : rodadaAtual();
  return r ? r->Balao.get() : nullptr;
}

void Game10_1::chamaRodada() {
  const Rodada* r = rodadaAtual();
  if (!r) return;
  r->Balao->setActive(true);
  // The shuffle must come before the places are stored below, because feedback puts a piece back
  // at its stored place.
  trocaLugares(alternativas);
  posiIniciais.assign(alternativas.size(), {0, 0, 0});
  for (size_t i = 0; i < alternativas.size(); ++i) {
    eng::GameObject& peca = *alternativas[i];
    peca.setActive(true);
    posiIniciais[i] = lugar(peca);
    peca.setRotation(r->Balao->rotation());
    // Keeps the piece's words upright whatever the balloon's tilt.
    const eng::Quat q = r->Balao->rotation();
    if (auto* rotulo = peca.getInChildren<eng::ui::Text>(true)) {
      rotulo->object().setRotation(eng::eulerDegrees({-q.x, -q.y, -q.z}));
      rotulo->text = i < r->Alternativas.size() ? r->Alternativas[i] : "";
    }
  }
  if (auto* img = ImagemRodada->get<eng::ui::Image>()) img->sprite = r->Imagem;
  frase->text = r->frase;
  if (auto* rotulo = r->Balao->getInChildren<eng::ui::Text>(true)) rotulo->text.clear();
  // Unblocked last, once pieces, picture and sentence belong to the new turn.
  bloqueia(false);
}

void Game10_1::tocaSom(int qualSom) {
  // Ignores a drop that arrives after the end or when no turn is current, so it is neither counted
  // nor played.
  if (encerrado() || !rodadaAtual()) return;
  contaJulgamento(qualSom == 0);
  startRoutine(feedback(qualSom));
}

eng::Routine Game10_1::feedback(int qualSom) {
  bloqueia(true);
  eng::Handle<eng::GameObject> movida;
  // qualSom also picks the piece to hide. A right drop (0) hides piece 0, which is the wrong one
  // when the pieces are in their documented order; a wrong drop (1) hides piece 1. The dropped
  // piece stays in view.
  if (size_t(qualSom) < alternativas.size()) {
    movida = alternativas[size_t(qualSom)];
    poeEm(*movida, {2000, 2000, 0});
  }
  const eng::ClipRef clip = size_t(qualSom) < sons.size() ? sons[size_t(qualSom)] : eng::ClipRef{};
  if (qualSom == 0)
    ++contaAcerto;
  else
    ++contaErro;
  co_await tocaVeredito(qualSom == 0, object().get<eng::audio::AudioSource>(), clip, 0.7);
  // Fetched before contaRodada goes up; afterwards rodadaAtual would give the next record and the
  // wrong balloon would be hidden.
  const Rodada* feita = rodadaAtual();
  ++contaRodada;
  if (feita) feita->Balao->setActive(false);
  // The hidden piece must return before chamaRodada runs: trocaLugares deals out the current
  // places, so (2000, 2000) would otherwise be given to a piece in the next turn.
  if (auto* m = movida.get(); m && size_t(qualSom) < posiIniciais.size())
    poeEm(*m, posiIniciais[size_t(qualSom)]);
  // contaRodada is already raised, so it is 8 after the eighth turn; contaErro is 4 at the fourth
  // wrong answer.
  if (contaErro > 3 || contaRodada > kTurnos - 1 || !rodadaAtual()) {
    finaliza();
    co_return;
  }
  chamaRodada();
}

int Game10_1::pontosDe(float acertos) {
  // 0.125 is exact in binary, so ties are true ties: 2 gives 2.5 and becomes 2, while 8 gives
  // exactly 10. The rounding relies on the default floating-point mode.
  return int(std::nearbyint(double(acertos) * 0.125 * 10));  // halves to the even neighbour
}

void Game10_1::finaliza() {
  pontos = pontosDe(contaAcerto);
  encerra(pontos);
}

// Offers each visible piece with the current balloon as its target; the list is empty when no turn
// is shown.
std::vector<Resposta> Game10_1::respostas() const {
  std::vector<Resposta> out;
  eng::GameObject* balao = balaoAtual();
  if (!balao) return out;
  for (const auto& p : alternativas)
    if (p && eng::ui::isVisible(*p)) out.push_back({p.get(), terminaEm1(*p), balao});
  return out;
}

void Game10_1::verifica(VerificacaoDeCena& v) const {
  v.exigeTurnos(*this, exercicio.size(), kTurnos, "records");
  for (size_t i = 0; i < exercicio.size(); ++i) {
    const Rodada& r = exercicio[i];
    const std::string onde = "record " + std::to_string(i);
    if (r.Alternativas.size() != 2) v.problema(*this, onde + " needs two Alternativas");
    if (r.Imagem.empty() || r.frase.empty()) v.problema(*this, onde + " needs frase and Imagem");
    eng::GameObject* b = r.Balao.get();
    if (!b) {
      v.problema(*this, onde + " has no Balao");
      // The checks after this one dereference the balloon, so a record without one stops here.
      continue;
    }
    if (b->tag() != "colisor" || !b->getInChildren<eng::ui::Text>(true))
      v.problema(*this, "balloon " + b->path() + " needs the tag \"colisor\" and a label");
  }
  if (alternativas.size() != 2) v.problema(*this, "the game has two answer pieces");
  int certas = 0;
  for (const auto& p : alternativas)
    if (p) certas += terminaEm1(*p);
  if (certas != 1) v.problema(*this, "exactly one piece's name ends in \"1\" (the right one)");
  // The drop check dereferences both pieces and the first balloon, so it runs only when they
  // exist; their absence is reported by the tests above.
  if (!exercicio.empty() && exercicio[0].Balao && alternativas.size() == 2 && alternativas[0] &&
      alternativas[1])
    exigeArrastos(v, *this, *exercicio[0].Balao->parent(),
                  {{alternativas[0], terminaEm1(*alternativas[0]), exercicio[0].Balao},
                   {alternativas[1], terminaEm1(*alternativas[1]), exercicio[0].Balao}});
}

// --- The piece ---

void Game10_1ArrastarSoltar::reflect(eng::Reflector& r) {
  PecaEsquemaB::reflect(r);
  field(r, "itemID", itemID);
  required(r, "scriptPrincipal", scriptPrincipal);
}

void Game10_1ArrastarSoltar::onEndDrag(const eng::ui::PointerEvent& e) {
  if (!podeArrastar) return;
  // The piece goes home before the verdict, which rests on the remembered balloon and not on where
  // the piece now is. feedback can then move pieces without a later spring-back from this release
  // undoing it.
  voltaAoInicio();
  PecaEsquemaB::onEndDrag(e);  // judges the balloon remembered, if any
}

void Game10_1ArrastarSoltar::solta(eng::GameObject& alvo) {
  const bool certo = terminaEm1(object());
  // The word is copied into the balloon before the report, so it can be read there while the
  // feedback plays. A wrong piece leaves the balloon empty.
  if (certo)
    if (auto* rotulo = alvo.getInChildren<eng::ui::Text>())
      if (auto* meu = object().getInChildren<eng::ui::Text>()) rotulo->text = meu->text;
  scriptPrincipal->tocaSom(certo ? 0 : 1);
}

void registerBalloonGame() {
  auto& r = eng::ComponentRegistry::instance();
  r.add<Game10_1>("Game10_1")
      .method("chamaRodada", &Game10_1::chamaRodada)
      .method("finaliza", &Game10_1::finaliza);
  r.add<Game10_1ArrastarSoltar>("Game10_1ArrastarSoltar");
}

}  // namespace lumira
