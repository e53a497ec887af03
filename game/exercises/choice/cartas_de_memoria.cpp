/*
 * Deals six pairs onto the cards, turns them on request and judges each two that are turned. A
 * press enters through clicouCarta on the card, goes to clickCarta on the board and, with the
 * second card, through testarAcerto into the tocaSom routine, which plays the verdict and ends in
 * limpa. The attempt lives in qtdeClicks and the clicado and id fields, which hold from the first
 * card until limpa resets them. Each card's podeClicar records whether it may still be turned. The
 * blocker covers the opening display and the judging.
 */
#include "exercises/choice/cartas_de_memoria.h"

#include <algorithm>

#include "core/engine.h"
#include "core/registry.h"
#include "exercises/choice/grade.h"
#include "exercises/common/veredito.h"
#include "exercises/common/verificacao.h"
#include "shell/randomizar.h"
#include "ui/button.h"
#include "ui/graphic.h"

namespace lumira {

namespace {
// A component on the card itself wins over one below it. A null card gives null, so callers can
// pass a handle's get() directly.
template <class T>
T* noCartao(eng::GameObject* carta) {
  if (!carta) return nullptr;
  if (auto* c = carta->get<T>()) return c;
  return carta->getInChildren<T>();
}
}  // namespace

void principal_game2_2::cartas_game2_2::reflect(eng::Reflector& r) {
  required(r, "palavra", palavra);
  required(r, "frente", frente);
  required(r, "som", som);
}

void principal_game2_2::reflect(eng::Reflector& r) {
  required(r, "infoCartas", infoCartas);
  required(r, "tocarSom", tocarSom);
  required(r, "somAcerto", somAcerto);
  required(r, "somErro", somErro);
  field(r, "somPalavra", somPalavra);
  required(r, "cartasTela", cartasTela);
  field(r, "clicado1", clicado1);
  field(r, "clicado2", clicado2);
  required(r, "fundoEspera", fundoEspera);
  field(r, "qtdeClicks", qtdeClicks);
  field(r, "acertos", acertos);
  field(r, "erros", erros);
  field(r, "pontos", pontos);
  field(r, "idClicado1", idClicado1);
  field(r, "idClicado2", idClicado2);
  field(r, "idParClicado1", idParClicado1);
  field(r, "idParClicado2", idParClicado2);
  required(r, "costaCarta", costaCarta);
  required(r, "frenteTexto", frenteTexto);
}

void principal_game2_2::onStart() {
  // The pairs are shuffled before any face is filled in, because mostraFace reads infoCartas by
  // index each time a card turns; shuffling later would change what a card shows during the game.
  Randomizar::randomizaQualquerArray(infoCartas);
  embaralhaNaGrade(cartasTela);
  preencheCartas();
  bloqueia(true);
  // Invisible, but it still catches every press while the faces are shown.
  if (auto* g = fundoEspera->get<eng::ui::Graphic>()) g->color = {1, 1, 1, 0.01f};
  startRoutine(viraCartas());
}

void principal_game2_2::preencheCartas() {
  for (int k = 0; k < int(cartasTela.size()); ++k) mostraFace(k);
}

// Card k face up: the pair's picture, or the word on the plain face.
void principal_game2_2::mostraFace(int k) {
  // For k = 7 this gives pair 3, and the odd k picks its word. k = -1 would also divide to 0, so
  // the negative test on k itself is needed.
  const size_t par = size_t(k / 2);
  if (k < 0 || size_t(k) >= cartasTela.size() || par >= infoCartas.size()) return;
  eng::GameObject* carta = cartasTela[size_t(k)].get();
  const bool palavra = k % 2 == 1;
  if (auto* img = noCartao<eng::ui::Image>(carta))
    img->sprite = palavra ? frenteTexto : infoCartas[par].frente;
  // A picture card gets an empty label, so no word is left over its picture.
  if (auto* t = noCartao<eng::ui::Text>(carta)) t->text = palavra ? infoCartas[par].palavra : "";
}

void principal_game2_2::mostraCosta(eng::GameObject* carta) {
  if (auto* img = noCartao<eng::ui::Image>(carta)) img->sprite = costaCarta;
  if (auto* t = noCartao<eng::ui::Text>(carta)) t->text.clear();
}

eng::Routine principal_game2_2::viraCartas() {
  co_await eng::WaitSeconds{kMostra};
  // No wait lies between lowering the blocker and turning the cards, so both belong to the same
  // step of the routine.
  bloqueia(false);
  for (auto& c : cartasTela) mostraCosta(c.get());
}

void principal_game2_2::clickCarta(eng::GameObject* goClicado) {
  auto* c = goClicado ? goClicado->get<infoCartas_game2_2>() : nullptr;
  // qtdeClicks stays at 2 until limpa runs, so a further card is refused here even apart from the
  // blocker.
  if (!c || encerrado() || qtdeClicks > 1) return;
  // Closed before judging, so that a second press on the same card is dropped in clicouCarta;
  // otherwise the card would match its own parID and count as a pair.
  c->podeClicar = false;
  mostraFace(c->goID);
  if (qtdeClicks == 0) {
    contaJulgamento();  // the first card of a pair is no verdict (scripted play's step)
    clicado1 = goClicado;
    idParClicado1 = c->parID;
    idClicado1 = c->goID;
    qtdeClicks = 1;
    return;
  }
  clicado2 = goClicado;
  idParClicado2 = c->parID;
  idClicado2 = c->goID;
  qtdeClicks = 2;  // judging: no third card until the pair is settled
  bloqueia(true);
  testarAcerto();
}

void principal_game2_2::testarAcerto() {
  // Cards 6 and 7 both carry parID 3 and match; cards 7 and 8 carry 3 and 4 and do not.
  const bool par = idParClicado1 == idParClicado2;
  contaJulgamento(par);
  startRoutine(tocaSom(par));
}

void principal_game2_2::limpa() {
  somPalavra = {};
  clicado1 = nullptr;
  clicado2 = nullptr;
  // 99 lies outside the pair indices 0 to 5 and the card indices 0 to 11, so it stands for no
  // card.
  idClicado1 = idClicado2 = idParClicado1 = idParClicado2 = 99;
  qtdeClicks = 0;
}

eng::Routine principal_game2_2::tocaSom(bool acerto) {
  co_await eng::WaitSeconds{kAntesDoSom};
  bloqueia(true);
  // Local handles outlive the waits below and do not depend on the clicado fields, which limpa
  // sets to null.
  eng::Handle<eng::GameObject> cartas[2] = {clicado1, clicado2};
  if (acerto) {
    for (auto& h : cartas) {
      // podeClicar also stays false for a found pair, which keeps both cards out of respostas.
      if (auto* b = noCartao<eng::ui::Button>(h.get())) b->setInteractable(false);
      mostraVeredito(h.get(), true);  // a found pair keeps its green frame
    }
    // Taken before limpa puts idParClicado1 back to 99. An index outside infoCartas gives an empty
    // clip.
    const size_t par = size_t(idParClicado1);
    somPalavra = par < infoCartas.size() ? infoCartas[par].som : eng::ClipRef{};
    co_await tocaEEspera(tocarSom.get(), somPalavra);
    co_await tocaEEspera(tocarSom.get(), somAcerto);
    // The attempt is reset while the blocker is still up, so the next card pressed is counted as a
    // first card.
    limpa();
    // The sixth pair leaves the routine here, past the call below that lowers the blocker.
    if (++acertos >= kPares) {
      fimJogo(acertos, erros);
      co_return;
    }
  } else {
    // The vector is moved into the verdict call; the cartas array stays intact for turning the two
    // cards back afterwards.
    std::vector<eng::Handle<eng::GameObject>> par{cartas[0], cartas[1]};
    co_await tocaVeredito(false, tocarSom, somErro, 0, true, std::move(par));
    for (auto& h : cartas) {
      mostraCosta(h.get());
      if (auto* o = h.get())
        if (auto* info = o->get<infoCartas_game2_2>()) info->podeClicar = true;
    }
    // Comes after the cards are face down and open again, so the new attempt begins with both of
    // them available.
    limpa();
    ++erros;
  }
  bloqueia(false);
}

int principal_game2_2::pontosDe(int erros) {
  // Five wrong pairs give 10 - (5 - 3) = 8. With 15 the sum is -2 and the clamp lifts it to 1.
  return std::clamp(10 - std::max(0, erros - kErrosLivres), 1, 10);
}

void principal_game2_2::fimJogo(int, int errosDoJogo) {
  pontos = pontosDe(errosDoJogo);
  encerra(pontos);
}

std::vector<Resposta> principal_game2_2::respostas() const {
  std::vector<Resposta> out;
  for (const auto& h : cartasTela) {
    eng::GameObject* o = h.get();
    auto* info = o ? o->get<infoCartas_game2_2>() : nullptr;
    // Found cards and the one already turned have podeClicar false, so the right answer to a first
    // card is its partner and not the card itself.
    if (!info || !info->podeClicar || !o->activeInHierarchy()) continue;
    if (qtdeClicks == 0) {
      out.push_back({o, true, nullptr});
      out.push_back({o, false, nullptr});
    } else {
      out.push_back({o, info->parID == idParClicado1, nullptr});
    }
  }
  return out;
}

std::string principal_game2_2::turno() const {
  // acertos counts finished pairs, so with two found this reads "pair 3".
  return "pair " + std::to_string(acertos + 1) +
         (qtdeClicks == 0 ? ", first card" : ", second card");
}

void infoCartas_game2_2::reflect(eng::Reflector& r) {
  field(r, "parID", parID);
  field(r, "goID", goID);
  field(r, "acertado", acertado);
  field(r, "podeClicar", podeClicar);
  field(r, "scriptPrincipal", scriptPrincipal);
}

void infoCartas_game2_2::onStart() {
  // The lookup goes by object name, which is why verifica insists on "Script". If nothing has that
  // name, the handle keeps its value, and clicouCarta does nothing while it is null.
  if (eng::GameObject* s = engine().find("Script")) scriptPrincipal = s->get<principal_game2_2>();
}

void infoCartas_game2_2::clicouCarta(eng::GameObject* go) {
  if (!podeClicar) return;
  if (auto* p = scriptPrincipal.get()) p->clickCarta(go);
}

void registerMemoryCards() {
  auto& r = eng::ComponentRegistry::instance();
  r.add<principal_game2_2>("principal_game2_2")
      .method("clickCarta", &principal_game2_2::clickCarta);
  r.add<infoCartas_game2_2>("infoCartas_game2_2")
      .method("clicouCarta", &infoCartas_game2_2::clicouCarta);
}

}  // namespace lumira

namespace lumira {

void principal_game2_2::verifica(VerificacaoDeCena& v) const {
  v.exigeTurnos(*this, infoCartas.size(), kPares, "pairs in infoCartas");
  v.exigeTurnos(*this, cartasTela.size(), 2 * kPares, "cards in cartasTela");
  for (size_t k = 0; k < cartasTela.size(); ++k) {
    const eng::GameObject* carta = cartasTela[k].get();
    const auto* info = carta ? carta->get<infoCartas_game2_2>() : nullptr;
    if (!info)
      v.problema(*this, "card " + std::to_string(k) + " has no infoCartas_game2_2");
    else if (info->goID != int(k) || info->parID != int(k) / 2)
      v.problema(*this, "card " + carta->path() + " says goID " + std::to_string(info->goID) +
                            ", parID " + std::to_string(info->parID) + "; its place makes it " +
                            std::to_string(k) + ", " + std::to_string(k / 2));
  }
  if (object().name() != "Script")
    v.problema(*this, "the cards look the game up on the object named \"Script\"");
}

}  // namespace lumira
