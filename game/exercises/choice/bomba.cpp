/*
 * Runs a matching game against a clock: sentence beginnings are dragged onto their endings before
 * a bomb goes off. comecaJogo labels the pieces and starts contaSegundo; each drop goes from solta
 * through tocaSom to the feedback routine, which blocks input and holds the clock while the
 * verdict plays. Feedback then resumes play, or starts explodeBomba at the error limit or
 * piscaBomba when all pairs are made. The clock can start explodeBomba as well, and `fim_` lets
 * only the first ending run. An ending is worth 0 or 10 points, whatever the counts were.
 */
#include "exercises/choice/bomba.h"

#include "core/engine.h"
#include "core/registry.h"
#include "exercises/common/verificacao.h"
#include "shell/randomizar.h"
#include "ui/query.h"

namespace lumira {

namespace {
const eng::Color kRelogioNormal{0.12f, 0.16f, 0.22f, 1};
const eng::Color kRelogioAviso{0.86f, 0.16f, 0.12f, 1};
const eng::Color kPavioNormal{1, 0.62f, 0.1f, 1};
}  // namespace

void Game6_2::Frases::reflect(eng::Reflector& r) {
  required(r, "Arrastaveis", Arrastaveis);
  required(r, "Colisores", Colisores);
  required(r, "ComecoFrase", ComecoFrase);
  required(r, "FinalFrase", FinalFrase);
}

void Game6_2::reflect(eng::Reflector& r) {
  field(r, "exercicio", exercicio);
  required(r, "relogio", relogio);
  required(r, "telaBloqueio", telaBloqueio);
  required(r, "sons", sons);
  required(r, "apito", apito);
  required(r, "explosao", explosao);
  required(r, "defuse", defuse);
  required(r, "particulaExplosao", particulaExplosao);
  required(r, "bomba", bomba);
  required(r, "btStart", btStart);
  // pavio and mensagem may be missing from a scene, which is why the code tests them for null
  // before use.
  field(r, "pavio", pavio);
  field(r, "mensagem", mensagem);
  field(r, "segundos", segundos);
  field(r, "contaAcerto", contaAcerto);
  field(r, "contaErro", contaErro);
  field(r, "pontos", pontos);
  field(r, "podeContar", podeContar);
}

eng::audio::AudioSource* Game6_2::fonte() const { return object().get<eng::audio::AudioSource>(); }

// Before the start the start button and the blocker are up; the clock shows the full time.
void Game6_2::onStart() {
  particulaExplosao->setActive(false);
  mostraRelogio();
}

void Game6_2::comecaJogo() {
  // A second start would launch another contaSegundo, and the clock would lose two seconds for
  // each one that passes.
  if (iniciado_ || encerrado()) return;
  iniciado_ = true;
  btStart->setActive(false);
  bloqueia(false);
  Randomizar::randomizaList(exercicio.Arrastaveis);
  Randomizar::randomizaList(exercicio.Colisores);
  auto rotula = [](const std::vector<eng::Handle<eng::GameObject>>& objs,
                   const std::vector<std::string>& textos) {
    for (size_t i = 0; i < objs.size() && i < textos.size(); ++i)
      if (auto* o = objs[i].get())
        if (auto* t = o->getInChildren<eng::ui::Text>()) t->text = textos[i];
  };
  // Labels go on by index, so entry i of Arrastaveis and of Colisores carry the two halves of
  // sentence i, the pairing respostas() offers as right.
  rotula(exercicio.Arrastaveis, exercicio.ComecoFrase);
  rotula(exercicio.Colisores, exercicio.FinalFrase);
  startRoutine(contaSegundo());
}

std::string Game6_2::textoDoRelogio(int s) {
  // The prefix supplies the padding zero: 9 gives "00:00:09" and 12 gives "00:00:12".
  return (s > 9 ? "00:00:" : "00:00:0") + std::to_string(s);
}

void Game6_2::mostraRelogio() {
  const bool aviso = segundos <= kAviso;
  relogio->text = textoDoRelogio(segundos);
  relogio->color = aviso ? kRelogioAviso : kRelogioNormal;
  if (auto* p = pavio.get()) {
    // The float numerator keeps the division fractional: half of kSegundos left gives a fill of
    // 0.5. Negative seconds count as an empty fuse.
    p->fillAmount = float(std::max(segundos, 0)) / kSegundos;
    p->color = aviso ? kRelogioAviso : kPavioNormal;
  }
}

eng::Routine Game6_2::contaSegundo() {
  while (!fim_) {
    co_await eng::WaitSeconds{1};
    // The game may have ended during the wait; without this second test the clock would tick and
    // beep once more.
    if (fim_) co_return;
    // Feedback suppresses the ticks that fall inside it but does not shift them. With ticks at 1,
    // 2 and 3 s, feedback from 1.2 to 1.8 s holds nothing back, while feedback from 1.8 to 3.4 s
    // saves two seconds.
    if (podeContar) {
      --segundos;
      toca(fonte(), apito);  // not waited for: the beep rings while the clock runs
    }
    mostraRelogio();
    if (segundos <= 0) {
      startRoutine(explodeBomba());
      co_return;
    }
  }
}

void Game6_2::mostraMensagem(const std::string& texto) {
  if (auto* m = mensagem.get()) {
    m->text = texto;
    m->object().setActive(true);
  }
}

bool Game6_2::julgando() const { return iniciado_ && !emFeedback_ && !fim_ && !encerrado(); }

// Takes a drop's verdict, 0 for right and any other number for wrong, and the same number picks
// the clip in sons. A drop made before the start, during feedback or after the end is ignored.
void Game6_2::tocaSom(int qualSom, int id, eng::GameObject* alvo) {
  if (!julgando()) return;
  contaJulgamento(qualSom == 0);
  startRoutine(feedback(qualSom, id, alvo));
}

eng::Routine Game6_2::feedback(int qualSom, int id, eng::Handle<eng::GameObject> alvo) {
  emFeedback_ = true;
  bloqueia(true);
  podeContar = false;
  const bool certo = qualSom == 0;
  // A negative id becomes a huge size_t, fails the bounds test and leaves the piece null.
  eng::Handle<eng::GameObject> peca =
      size_t(id) < exercicio.Arrastaveis.size() ? exercicio.Arrastaveis[size_t(id)] : nullptr;
  if (certo)
    ++contaAcerto;
  else
    ++contaErro;
  const eng::ClipRef clip = size_t(qualSom) < sons.size() ? sons[size_t(qualSom)] : eng::ClipRef{};
  std::vector<eng::Handle<eng::GameObject>> par{peca, alvo};
  co_await tocaVeredito(certo, fonte(), clip, 0.5, true, std::move(par));
  emFeedback_ = false;
  if (fim_) co_return;  // the time ran out first: the explosion has the last word
  // Piece and ending are both looked up by id, not taken from alvo, so this depends on itemID
  // being the piece's index in the list, which verifica checks.
  if (certo && size_t(id) < exercicio.Arrastaveis.size()) {
    if (auto* o = exercicio.Arrastaveis[size_t(id)].get()) o->setActive(false);
    if (size_t(id) < exercicio.Colisores.size())
      if (auto* o = exercicio.Colisores[size_t(id)].get()) o->setActive(false);
  }
  // In both endings the blocker stays up and podeContar stays false; only the middle branch gives
  // the game back to the player.
  if (contaErro >= kLimiteErros) {
    startRoutine(explodeBomba());
  } else if (int(contaAcerto) < kPares) {
    bloqueia(false);
    podeContar = true;
  } else {
    startRoutine(piscaBomba());
  }
}

eng::Routine Game6_2::explodeBomba() {
  if (fim_) co_return;
  // Set before the first co_await, so when the clock and the last error both start this routine,
  // the second one returns at the test above.
  fim_ = true;
  bloqueia(true);
  particulaExplosao->setActive(true);
  bomba->setActive(false);
  relogio->object().setActive(false);
  if (auto* p = pavio.get()) p->object().setActive(false);
  mostraMensagem("Boom! The time is up.");
  co_await tocaEEspera(fonte(), explosao);
  co_await eng::WaitSeconds{0.5};
  pontos = 0;
  encerra(pontos);
}

eng::Routine Game6_2::piscaBomba() {
  if (fim_) co_return;
  fim_ = true;
  // Not waited for: the clip sounds while the clock blinks.
  toca(fonte(), defuse);
  mostraMensagem("Defused! Well done.");
  // Four blinks of 0.5 s off and 0.5 s on delay the result by 4 s and leave the clock visible.
  for (int i = 0; i < 4; ++i) {
    relogio->object().setActive(false);
    co_await eng::WaitSeconds{0.5};
    relogio->object().setActive(true);
    co_await eng::WaitSeconds{0.5};
  }
  pontos = 10;
  encerra(pontos);
}

bool Game6_2::aceitaResposta() const { return julgando() && Exercicio::aceitaResposta(); }

std::vector<Resposta> Game6_2::respostas() const {
  std::vector<Resposta> out;
  const auto& pecas = exercicio.Arrastaveis;
  const auto& alvos = exercicio.Colisores;
  // Each active piece is offered with its own ending as right and every other active ending as
  // wrong. Three open pairs give 3 right and 6 wrong entries; once one pair is hidden, 2 and 2
  // remain.
  for (size_t i = 0; i < pecas.size() && i < alvos.size(); ++i) {
    eng::GameObject* peca = pecas[i].get();
    if (!peca || !peca->activeInHierarchy()) continue;
    if (auto* a = alvos[i].get(); a && a->activeInHierarchy()) out.push_back({peca, true, a});
    for (size_t j = 0; j < alvos.size(); ++j)
      if (auto* a = alvos[j].get(); j != i && a && a->activeInHierarchy())
        out.push_back({peca, false, a});
  }
  return out;
}

std::string Game6_2::turno() const {
  return "pair " + std::to_string(int(contaAcerto) + 1) + " at " + textoDoRelogio(segundos);
}

void Game6_2ArrastarSoltar::reflect(eng::Reflector& r) {
  PecaEsquemaB::reflect(r);
  field(r, "itemID", itemID);
  required(r, "scriptPrincipal", scriptPrincipal);
}

// Released over an ending: judged against the nearest; over none: back where it came
// from, nothing judged.
void Game6_2ArrastarSoltar::onEndDrag(const eng::ui::PointerEvent&) {
  if (!podeArrastar) return;
  if (eng::GameObject* alvo = colididoOBJ())
    solta(*alvo);
  else
    voltaAoInicio();
}

void Game6_2ArrastarSoltar::solta(eng::GameObject& alvo) {
  const std::string& a = object().name();
  const std::string& b = alvo.name();
  // Names pair by their last character alone: "Peca3" fits "Alvo3". An empty name fits nothing and
  // is judged wrong.
  const bool par = !a.empty() && !b.empty() && a.back() == b.back();
  // The piece goes back on a right drop too; feedback hides it after the verdict.
  voltaAoInicio();
  scriptPrincipal->tocaSom(par ? 0 : 1, itemID, &alvo);
}

void registerBomb() {
  auto& r = eng::ComponentRegistry::instance();
  r.add<Game6_2>("Game6_2").method("comecaJogo", &Game6_2::comecaJogo);
  r.add<Game6_2ArrastarSoltar>("Game6_2ArrastarSoltar");
}

}  // namespace lumira

namespace lumira {

void Game6_2::verifica(VerificacaoDeCena& v) const {
  const auto& pecas = exercicio.Arrastaveis;
  const auto& alvos = exercicio.Colisores;
  v.exigeTurnos(*this, pecas.size(), kPares, "beginnings in Arrastaveis");
  if (alvos.size() != pecas.size() || exercicio.ComecoFrase.size() != pecas.size() ||
      exercicio.FinalFrase.size() != pecas.size())
    v.problema(*this,
               "Arrastaveis, Colisores, ComecoFrase and FinalFrase need one entry each "
               "per sentence");
  for (size_t i = 0; i < pecas.size() && i < alvos.size(); ++i) {
    const eng::GameObject* p = pecas[i].get();
    const eng::GameObject* a = alvos[i].get();
    if (!p || !a || p->name().empty() || a->name().empty()) continue;
    if (p->name().back() != a->name().back())
      v.problema(*this, p->path() + " and " + a->path() +
                            " do not end in the same character, so the right drop counts as "
                            "wrong");
    // Last characters must be unique among the endings: names numbered 1 to 11 would let piece 1
    // pair with ending 11 as well.
    for (size_t j = 0; j < alvos.size(); ++j)
      if (const auto* b = alvos[j].get();
          j != i && b && !b->name().empty() && b->name().back() == p->name().back())
        v.problema(*this, p->path() + " also pairs with " + b->path());
    if (a->tag() != "colisor")
      v.problema(*this, a->path() + " is not tagged \"colisor\", so nothing can be dropped on it");
    // feedback uses itemID as an index into both lists, so a wrong one would hide another pair.
    const auto* peca = p->get<Game6_2ArrastarSoltar>();
    if (!peca || peca->itemID != int(i))
      v.problema(*this,
                 p->path() + " needs a Game6_2ArrastarSoltar with itemID " + std::to_string(i));
  }
}

}  // namespace lumira
