/*
 * Wires drag events to a board of pairs and draws its lines. Each ItemLigar forwards its events to
 * Ligar, which keeps the line in progress in ativo_ and ponteiro_. A drop stores the connection in
 * both items and raises contaGrude, and reaching the number of pairs offers OK. TestaAcerto() then
 * keeps or undoes connections and starts the feedback routine, while update() works out line ends
 * from this state. Items must be placed by Coloca() before answers open, because their lines and
 * partners are set there.
 */
#include "exercises/drag/ligar.h"

#include <cmath>

#include "core/engine.h"
#include "core/registry.h"
#include "exercises/common/verificacao.h"
#include "exercises/drag/arrastos.h"
#include "shell/uteis.h"
#include "ui/query.h"
#include "ui/rect_transform.h"

namespace lumira {

namespace {
// A line being drawn or waiting for the check is the theme's blue (white would not show
// on the light card); a pair found right turns green.
const eng::Color kLinha{0.243f, 0.624f, 0.878f, 1};
const eng::Color kVerde{0.137f, 0.69f, 0.306f, 1};

}  // namespace

// --- ItemLigar ---

void ItemLigar::reflect(eng::Reflector& r) {
  field(r, "Irmao", Irmao);
  field(r, "NovaPos", NovaPos);
  field(r, "Grudou", Grudou);
  field(r, "Grudado", Grudado);
  field(r, "lado", lado);
  field(r, "PosFixa", PosFixa);
  field(r, "OK", OK);
  required(r, "jogo", jogo);
}

// PosFixa.x is fixed in the parent while y follows the item, so the anchor stays right after the
// shuffle moves it. Without a parent frame the item's own screen point is used.
eng::Vec2 ItemLigar::ancora() const {
  eng::GameObject* pai = object().parent();
  auto f = pai ? eng::ui::frameOf(*pai) : std::nullopt;
  if (!f) return eng::ui::screenPoint(object());
  return f->screen({PosFixa.x, object().localPosition.y});
}

void ItemLigar::onBeginDrag(const eng::ui::PointerEvent& e) { jogo->clicouDown(*this, e.position); }
void ItemLigar::onDrag(const eng::ui::PointerEvent& e) { jogo->arrasta(*this, e.position); }
void ItemLigar::onEndDrag(const eng::ui::PointerEvent&) { jogo->solta(*this); }
// The drop has to be handled while ativo_ is still set: solta() clears it, and clicouUp() does
// nothing without it. After a successful drop Testa() has already cleared it, so solta() then
// changes nothing.
void ItemLigar::onDrop(const eng::ui::PointerEvent&, eng::GameObject&) { jogo->clicouUp(*this); }

// --- Ligar ---

void Ligar::LadoLigar::reflect(eng::Reflector& r) {
  field(r, "Esquerda", Esquerda);
  field(r, "Direita", Direita);
}

void Ligar::reflect(eng::Reflector& r) {
  required(r, "ItensLigar", ItensLigar);
  required(r, "BtnOK", BtnOK);
  required(r, "Orelha", Orelha);
  required(r, "SonsAcertoErro", SonsAcertoErro);
  field(r, "Pos1", Pos1);
  field(r, "Pos2", Pos2);
  field(r, "contaGrude", contaGrude);
  field(r, "erro", erro);
  required(r, "Linhas", Linhas);
  field(r, "larguraLinha", larguraLinha);
  field(r, "fundoEspera", fundoEspera);
}

// Gives null both for an empty handle and for an object without ItemLigar.
ItemLigar* Ligar::item(const eng::Handle<eng::GameObject>& o) const {
  return o ? o->get<ItemLigar>() : nullptr;
}

void Ligar::ofereceOK(bool sim) {
  if (auto* b = BtnOK->get<eng::ui::Button>()) b->interactable = sim;
}

void Ligar::onStart() {
  // Indices are appended, so Pos1 and Pos2 must arrive empty from the scene for the shuffle to
  // cover each place once. The items stay hidden until Coloca() shows them.
  for (int i = 0; i < pares(); ++i) {
    Pos1.push_back(i);
    Pos2.push_back(i);
    ItensLigar[size_t(i)].Esquerda->setActive(false);
    ItensLigar[size_t(i)].Direita->setActive(false);
  }
  startRoutine(Inicia());
}

eng::Routine Ligar::Inicia() {
  julgando_ = true;  // nothing to answer until the items are placed
  ofereceOK(false);
  Pos1 = Uteis::RandomizeInt(Pos1);
  co_await eng::WaitSeconds{0.1};
  Pos2 = Uteis::RandomizeInt(Pos2);
  Coloca();
  julgando_ = false;
}

void Ligar::Coloca() {
  contaGrude = 0;
  const size_t n = ItensLigar.size();
  for (size_t i = 0; i < n && i < Pos1.size() && i < Pos2.size(); ++i) {
    auto& par = ItensLigar[i];
    par.Esquerda->setActive(true);
    par.Direita->setActive(true);
    ItemLigar* e = item(par.Esquerda);
    ItemLigar* d = item(par.Direita);
    // Destinations are read here for all items before the next loop moves any. With Pos1 = {2, 0,
    // 1}, left item 0 goes to item 2's place and item 1 to item 0's; had item 0 already moved,
    // item 1 would land on item 2's old place as well.
    e->NovaPos = lugar(*ItensLigar[size_t(Pos1[i])].Esquerda);
    e->lado = int(JogoLigar::Lado::ESQUEDO);
    e->Irmao = par.Direita;
    d->NovaPos = lugar(*ItensLigar[size_t(Pos2[i])].Direita);
    d->lado = int(JogoLigar::Lado::DIREIO);
    d->Irmao = par.Esquerda;
  }
  for (auto& par : ItensLigar) {
    poeEm(*par.Esquerda, item(par.Esquerda)->NovaPos);
    poeEm(*par.Direita, item(par.Direita)->NovaPos);
  }
  for (auto& par : ItensLigar) {
    item(par.Esquerda)->linha = CreateDefaultLineRenderer(*par.Esquerda);
    item(par.Direita)->linha = CreateDefaultLineRenderer(*par.Direita);
  }
}

eng::Handle<eng::ui::Line> Ligar::CreateDefaultLineRenderer(eng::GameObject& onde) {
  eng::GameObject* o = engine().scene().create("Linha" + onde.name(), Linhas.get());
  auto* rt = o->add<eng::ui::RectTransform>();
  // The line's rectangle fills the layer, and update() converts both ends into this object's local
  // space.
  rt->stretch();
  auto* l = o->add<eng::ui::Line>();
  l->width = larguraLinha;
  l->color = kLinha;
  return l;
}

bool Ligar::clicouMesmoOuNao(eng::Vec3 p1, eng::Vec3 p2) {
  // Both limits are strict: a dx of 4 with a dy of 0.5 matches, a dx of exactly 5 does not.
  return std::abs(p1.x - p2.x) < 5 && std::abs(p1.y - p2.y) < 1;
}

void Ligar::clicouDown(ItemLigar& este, eng::Vec2 ponteiro) {
  // A line already in progress blocks a second press, even on another item, until it is dropped or
  // released.
  if (!aceitaResposta() || este.Grudou || ativo()) return;
  ativo_ = &este;
  certo_ = este.Irmao;
  ponteiro_ = ponteiro;
}

void Ligar::arrasta(ItemLigar& este, eng::Vec2 ponteiro) {
  // Moves reported by an item whose press was refused must not shift the line of the active one.
  if (ativo() == &este) ponteiro_ = ponteiro;
}

void Ligar::clicouUp(ItemLigar& alvo) {
  ItemLigar* fonte = ativo();
  // Returning here leaves ativo_ set; the end of the drag clears it through solta().
  if (!fonte || alvo.Grudou || alvo.lado == fonte->lado) return;  // no target: withdrawn
  fonte->Grudou = true;
  fonte->Grudado = alvo.objectPtr();
  alvo.Grudado = fonte->objectPtr();
  // Grudado is stored on both sides, so undoing can begin at the left item whichever side the drag
  // came from. linhaPara is set on the source alone, so the connection is drawn once and the
  // target's own line keeps zero length.
  fonte->linhaPara = alvo.objectPtr();
  Testa(alvo);
}

void Ligar::Testa(ItemLigar& alvo) {
  alvo.Grudou = true;
  ativo_.reset();
  // Counts connections, not items: with 4 pairs, OK is offered at 4.
  ++contaGrude;
  contaJulgamento();  // a line drawn is no verdict (scripted play's step); OK judges
  ofereceOK(contaGrude >= pares());
}

void Ligar::solta(ItemLigar& este) {
  if (ativo() == &este) ativo_.reset();  // released on no free item of the other column
}

void Ligar::update(float) {
  for (auto& par : ItensLigar)
    for (auto* it : {item(par.Esquerda), item(par.Direita)}) {
      eng::ui::Line* l = it ? it->linha.get() : nullptr;
      if (!l) continue;
      const auto de = eng::ui::screenToLocal(l->object(), it->ancora());
      if (!de) continue;
      // Both ends start at the anchor, so an idle item's line has no length. The active item is
      // tested first, then a connected partner; if that end cannot be converted, the line also
      // collapses to its anchor.
      std::optional<eng::Vec2> ate = de;
      if (ativo() == it)
        ate = eng::ui::screenToLocal(l->object(), ponteiro_);
      else if (ItemLigar* p = item(it->linhaPara))
        ate = eng::ui::screenToLocal(l->object(), p->ancora());
      l->from = *de;
      l->to = ate ? *ate : *de;
    }
}

// Expects a connected left item, since contaGrude drops by one whatever is found. The partner is
// freed too, whichever of the two held the line.
void Ligar::desfaz(ItemLigar& e) {
  ItemLigar* g = item(e.Grudado);
  if (g) {
    g->linhaPara.reset();
    g->Grudado.reset();
    g->Grudou = false;
  }
  e.linhaPara.reset();
  e.Grudado.reset();
  e.Grudou = false;
  --contaGrude;
}

void Ligar::TestaAcerto() {
  if (!aceitaResposta()) return;
  ofereceOK(false);
  int certo = 0;
  for (auto& par : ItensLigar) {
    ItemLigar* e = item(par.Esquerda);
    ItemLigar* g = item(e->Grudado);
    // Right pairs keep Grudou and stay in contaGrude. With 4 pairs and 2 wrong, the count falls
    // from 4 to 2, and two new connections offer OK again. Both lines are coloured because either
    // item may own the visible one.
    if (g && e->Grudado == e->Irmao) {
      e->linha->color = kVerde;
      g->linha->color = kVerde;
      e->OK = g->OK = true;
      ++certo;
    } else {
      desfaz(*e);
    }
  }
  contaJulgamento(certo == pares());
  startRoutine(VejaErroOuAcerto(certo));
}

eng::Routine Ligar::VejaErroOuAcerto(int certo) {
  julgando_ = true;
  co_await eng::NextFrame{};
  if (certo < pares()) {
    ++erro;
    const eng::ClipRef clip = SonsAcertoErro.size() > 1 ? SonsAcertoErro[1] : eng::ClipRef{};
    co_await tocaVeredito(false, Orelha, clip, 1, false);
    // Answers reopen after the wrong sound, before the limit is tested; the right branch leaves
    // julgando_ set through to the end.
    julgando_ = false;
    if (erro >= kLimiteErros) encerra(0);
  } else {
    co_await tocaVeredito(true, Orelha, SonsAcertoErro[0], 2, false);
    // erro is 0, 1 or 2 here, as the third wrong check ends the game above, so a win gives 10, 9
    // or 8.
    encerra(10 - erro);
  }
}

void Ligar::Limpa() {
  if (encerrado()) return;
  ofereceOK(false);
  for (auto& par : ItensLigar)
    if (ItemLigar* e = item(par.Esquerda); e && e->Grudou) desfaz(*e);
  contaGrude = 0;
}

// Lists possible moves, with OK alone once it is offered. With three pairs and nothing connected,
// it gives left 0 to right 0 as right and left 0 to right 1 as wrong. If wrong moves are followed,
// left 1 takes right 2 and left 2 takes right 0, which fills the board.
std::vector<Resposta> Ligar::respostas() const {
  std::vector<Resposta> out;
  if (auto* b = BtnOK->get<eng::ui::Button>(); b && b->interactable) {
    bool todos = true;
    for (auto& par : ItensLigar) todos = todos && item(par.Esquerda)->Grudado == par.Direita;
    out.push_back({BtnOK, todos, nullptr});
    return out;
  }
  std::vector<ItemLigar*> livres;  // free left items, and whether their partner is free
  for (auto& par : ItensLigar)
    if (ItemLigar* e = item(par.Esquerda); e && !e->Grudou) livres.push_back(e);
  if (livres.empty()) return out;
  ItemLigar* e = livres[0];
  if (ItemLigar* d = item(e->Irmao); d && !d->Grudou)
    out.push_back({e->objectPtr(), true, d->objectPtr()});
  // A wrong partner: the next free item's, so wrong lines can fill the whole board.
  for (size_t i = 1; i < livres.size(); ++i)
    if (ItemLigar* d = item(livres[i]->Irmao); d && !d->Grudou) {
      out.push_back({e->objectPtr(), false, d->objectPtr()});
      return out;
    }
  for (auto& par : ItensLigar)  // the last one: any other free partner
    if (ItemLigar* d = item(par.Direita); d && !d->Grudou && par.Direita != e->Irmao) {
      out.push_back({e->objectPtr(), false, d->objectPtr()});
      break;
    }
  return out;
}

void Ligar::verifica(VerificacaoDeCena& v) const {
  v.exigeTurnos(*this, ItensLigar.size(), 2, "pairs");
  for (size_t i = 0; i < ItensLigar.size(); ++i)
    for (const auto& o : {ItensLigar[i].Esquerda, ItensLigar[i].Direita}) {
      if (!o) {
        v.problema(*this, "pair " + std::to_string(i) + " is missing an item");
        continue;
      }
      if (!o->get<ItemLigar>()) v.problema(*this, "item " + o->path() + " has no ItemLigar");
      // ancora() and the line conversion work in interface space, so an item needs a frame or a
      // RectTransform.
      if (!eng::ui::frameOf(*o) && !o->get<eng::ui::RectTransform>())
        v.problema(*this, "item " + o->path() + " is not an interface object");
    }
  if (BtnOK && !BtnOK->get<eng::ui::Button>()) v.problema(*this, "BtnOK is not a button");
}

void registerMatchingLines() {
  auto& r = eng::ComponentRegistry::instance();
  // These strings are the names the methods are registered under, so they must match what scenes
  // bind to.
  r.add<Ligar>("Ligar").method("TestaAcerto", &Ligar::TestaAcerto).method("Limpa", &Ligar::Limpa);
  r.add<ItemLigar>("ItemLigar");
}

}  // namespace lumira
