/*
 * Lets the player build a sentence by moving word buttons between two parents: content, where each
 * word has a home place, and contentOculto, the line whose child order is the answer. novaRodada
 * builds, shuffles and slides in the words, then records their homes. ClicaPalavra and chegou
 * carry a word to the line, Undo and Clear send words back through voltaParaCasa, and ChecaFrase
 * or Next starts fimDaFrase, which awaits the next novaRodada. podeClicar is the shared lock: an
 * action closes it, and the end of its movement or the next round opens it again.
 */
#include "exercises/boards/ordem_palavras.h"

#include <cmath>

#include "core/engine.h"
#include "core/registry.h"
#include "exercises/common/verificacao.h"
#include "shell/kro_tween.h"
#include "shell/randomizar.h"
#include "ui/button.h"
#include "ui/grid_layout.h"
#include "ui/query.h"
#include "ui/rect_transform.h"
#include "ui/text.h"

namespace lumira {

namespace {
constexpr double kPausa = 1.0;     // a new sentence's buttons wait this long
constexpr float kForaY = -600;     // the word grid waits below the screen
constexpr float kCresce = 0.5f;    // a control button grows in
constexpr double kEntreBts = 0.2;  // and the next one starts this much later
constexpr float kSobe = 1.0f;      // the word grid slides up
constexpr float kVoo = 0.5f;       // a clicked word flies to the line
constexpr float kAparece = 0.1f;   // and its picture comes back
constexpr float kVolta = 1.0f;     // undo and clear bring words home
// A checked sentence's words turn green or red while its feedback plays.
const eng::Color kCerta{0.82f, 0.95f, 0.85f, 1};
const eng::Color kErrada{0.98f, 0.85f, 0.84f, 1};

// Words sit with their anchors on the top-left corner of their parent (where a grid puts
// its cells): these turn such an anchored position into a point in canvas units and back.
eng::Vec2 cantoSuperior(const eng::GameObject& pai) {
  const auto* r = pai.get<eng::ui::RectTransform>();
  return r ? eng::Vec2{r->rect().min.x, r->rect().max().y} : eng::Vec2{0, 0};
}

eng::Vec3 noMundo(const eng::GameObject& pai, eng::Vec2 ancorado) {
  const eng::Vec2 local = cantoSuperior(pai) + ancorado;
  return eng::Vec3(pai.worldMatrix() * eng::Vec4(local, 0, 1));
}

eng::Vec2 ancoradoEm(const eng::GameObject& pai, eng::Vec3 mundo) {
  const eng::Vec4 local = glm::inverse(pai.worldMatrix()) * eng::Vec4(mundo, 1);
  return eng::Vec2(local) - cantoSuperior(pai);
}

// The anchored place of cell k of a grid that fills rows from its top-left corner.
eng::Vec2 celula(const eng::GameObject& linha, int k) {
  const auto* g = linha.get<eng::ui::GridLayoutGroup>();
  const auto* r = linha.get<eng::ui::RectTransform>();
  if (!g || !r) return {0, 0};
  const float largura = r->rect().size.x - g->padding.x - g->padding.y;
  int colunas = std::max(1, g->constraintCount);
  // A row of n cells needs only n - 1 gaps, hence the added spacing: width 430, cells of 100 and
  // gaps of 10 give 440 / 110 = 4 columns. The 1e-3 keeps a rounding error from losing the last
  // one.
  if (g->constraint != "fixedColumnCount")
    colunas = std::max(
        1, int(std::floor((largura + g->spacing.x) / (g->cellSize.x + g->spacing.x) + 1e-3f)));
  const int col = k % colunas, lin = k / colunas;
  // Gives the cell's centre, with y going down from the top. With cells of 100 by 40, gaps of 10,
  // 4 columns and no padding, k = 5 is column 1 of row 1 and lands at (160, -70).
  return {g->padding.x + float(col) * (g->cellSize.x + g->spacing.x) + 0.5f * g->cellSize.x,
          -(g->padding.z + float(lin) * (g->cellSize.y + g->spacing.y) + 0.5f * g->cellSize.y)};
}

void grade(eng::GameObject& o, bool ligada) {
  if (auto* g = o.get<eng::ui::GridLayoutGroup>()) g->setEnabled(ligada);
}

void botaoLigado(eng::GameObject& o, bool sim) {
  if (auto* b = o.get<eng::ui::Button>()) b->interactable = sim;
}

std::string rotulo(const eng::GameObject& o) { return eng::ui::labelText(o); }
}  // namespace

void Game15::Questao::reflect(eng::Reflector& r) {
  required(r, "palavras", palavras);
  required(r, "som", som);
}

void Game15::reflect(eng::Reflector& r) {
  reflectQuadro(r);
  required(r, "bts", bts);
  required(r, "palavra", palavra);
  required(r, "content", content);
  required(r, "contentOculto", contentOculto);
  required(r, "questoes", questoes);
  field(r, "acertosGeral", acertosGeral);
  field(r, "contaPalavras", contaPalavras);
  field(r, "podeClicar", podeClicar);
}

void Game15::preparaInicio() {
  podeClicar = false;
  tiraBts();
}

void Game15::tiraBts() {
  for (const auto& b : bts) b->localScale = {0, 0, 1};
  poeEm(*content, {lugar(*content).x, kForaY});
}

eng::Routine Game15::novaRodada() {
  auto p = pendente();
  const Questao& q = questoes[size_t(questaoAtual())];
  podeClicar = false;
  bloqueia(true);
  for (const auto& w : btPalavras)
    if (eng::GameObject* o = w.get()) engine().destroy(o);
  btPalavras.clear();
  instanciaPalavras(q);
  co_await eng::WaitSeconds{kPausa};
  startRoutine(colocaBts());
  embaralhaPalavras(q);
  co_await eng::until(desliza(*content, {lugar(*content).x, 0}, kSobe));
  // The grid has laid the words out: their places are their homes from now on.
  posBts.clear();
  // One entry per word index, not per shuffled place, since voltaParaCasa looks homes up by the
  // button's id. A word that is gone still takes a slot, so the others stay aligned.
  for (const auto& w : btPalavras) posBts.push_back(w ? lugar(*w) : eng::Vec2{0, 0});
  // With the grid off, the remaining words do not close up when one leaves, and a returning word
  // can slide home undisturbed.
  grade(*content, false);
  podeClicar = true;
}

void Game15::instanciaPalavras(const Questao& q) {
  posBts.clear();
  grade(*content, true);
  ultimaPalavra2.assign(q.palavras.size(), {});
  for (size_t i = 0; i < q.palavras.size(); ++i) {
    eng::GameObject* w = engine().instantiate(palavra, {}, eng::Quat(1, 0, 0, 0), content.get());
    if (!w) continue;
    w->setName(std::to_string(i));
    if (auto* t = w->getInChildren<eng::ui::Text>(true)) t->text = q.palavras[i];
    if (auto* b = w->get<btGame15>()) b->id = int(i);
    btPalavras.push_back(w);
    novaPalavra = w;
  }
}

eng::Routine Game15::colocaBts() {
  for (const auto& b : bts) {
    if (eng::GameObject* o = b.get())
      if (auto* t = kro::tweens()) t->scaleLocal(o, {1, 1, 1}, kCresce);
    // Waits after each button, the last included, so four buttons take 0.8 s. The blocker then
    // goes while the grid is still on its 1 s slide, and podeClicar keeps the words locked until
    // it arrives.
    co_await eng::WaitSeconds{kEntreBts};
  }
  bloqueia(false);
}

void Game15::embaralhaPalavras(const Questao& q) {
  // A uniform shuffle of the grid's order; a draw that reads as the sentence itself is
  // drawn again, so the answer never stands there already.
  std::vector<size_t> ordem;
  for (size_t i = 0; i < btPalavras.size(); ++i) ordem.push_back(i);
  // Compares by text, so an order that only swaps two equal words counts as unshuffled. The limit
  // of 20 draws is needed for a sentence made of one repeated word, where no order reads
  // differently; the last draw then stands.
  for (int tentativa = 0; tentativa < 20; ++tentativa) {
    Randomizar::embaralha(ordem);
    bool igual = true;
    for (size_t k = 0; k < ordem.size() && igual; ++k)
      igual = q.palavras[ordem[k]] == q.palavras[k];
    if (!igual || ordem.size() < 2) break;
  }
  // Only the child order changes: ordem {2, 0, 1} lays out word 2 first, while btPalavras keeps
  // the sentence order that fraseCerta relies on.
  for (size_t k : ordem)
    if (eng::GameObject* w = btPalavras[k].get()) w->setAsLastSibling();
}

void Game15::interativo(Controle c, bool sim) {
  if (size_t(c) < bts.size()) botaoLigado(*bts[size_t(c)], sim);
}

void Game15::ClicaPalavra(eng::GameObject* bt) {
  if (!podeClicar || !bt || encerrado() || bt->parent() != content.get()) return;
  podeClicar = false;
  contaPasso();  // one click of a sentence (scripted play gives the next)
  botaoLigado(*bt, false);
  // The word stays a child of content while it flies, so the line's next free cell is turned into
  // content's coordinates. For the first word contaPalavras is still 0, which gives cell 0; it is
  // raised only afterwards.
  const eng::Vec2 destino =
      ancoradoEm(*content, noMundo(*contentOculto, celula(*contentOculto, contaPalavras)));
  auto voo = desliza(*bt, destino, kVoo);
  kro::fade(kro::opacityGraphic(*bt, false), 0, kVoo);
  ultimaPalavra = bt;
  if (size_t(contaPalavras) < ultimaPalavra2.size()) ultimaPalavra2[size_t(contaPalavras)] = bt;
  contaPalavras += 1;
  interativo(Desfaz, true);
  interativo(Limpa, true);
  eng::Handle<Game15> self = this;
  eng::Handle<eng::GameObject> w = bt;
  if (voo)
    voo->onComplete([self, w] {
      if (self && w) self->chegou(*w.get());
    });
  else
    chegou(*bt);
}

void Game15::chegou(eng::GameObject& w) {
  // The newcomer is taken as the last child, so child order matches click order. Its position is
  // set anew because the same anchored numbers mean another point under the new parent.
  w.setParent(contentOculto.get());
  poeEm(w, celula(*contentOculto, int(contentOculto->children().size()) - 1));
  podeClicar = true;
  kro::fade(kro::opacityGraphic(w, false), 1, kAparece);
  if (contaPalavras == int(btPalavras.size())) interativo(Checa, true);
}

void Game15::voltaParaCasa(eng::GameObject& w) {
  const auto* b = w.get<btGame15>();
  const size_t id = b ? size_t(b->id) : 0;
  // A word on the line changes parent at its present world point, so its slide starts from where
  // it is seen. A word already at home skips this step; Clear passes those in too.
  if (w.parent() != content.get()) {
    const eng::Vec3 agora = noMundo(*w.parent(), lugar(w));
    w.setParent(content.get());
    poeEm(w, ancoradoEm(*content, agora));
  }
  eng::Handle<Game15> self = this;
  auto t = desliza(w, id < posBts.size() ? posBts[id] : lugar(w), kVolta);
  if (t)
    t->setEase(eng::tween::Ease::OutQuad).onComplete([self] {
      if (self) self->podeClicar = true;
    });
  else
    podeClicar = true;
  botaoLigado(w, true);
  // Set outright because chegou reopens the lock before its 0.1 s fade ends, so an undo can come
  // while the word is still faint.
  kro::setAlpha(kro::opacityGraphic(w, false), 1);
}

void Game15::Undo() {
  if (!podeClicar || contaPalavras <= 0 || encerrado()) return;
  auto& vaga = ultimaPalavra2[size_t(contaPalavras - 1)];
  if (eng::GameObject* w = vaga.get()) {
    podeClicar = false;
    contaPasso();
    voltaParaCasa(*w);
    vaga = {};
    contaPalavras -= 1;
    if (contaPalavras == 0) {
      interativo(Desfaz, false);
      interativo(Limpa, false);
    }
  }
  interativo(Checa, false);
}

void Game15::Clear() {
  if (!podeClicar || encerrado()) return;
  // Closed before the loop, because voltaParaCasa opens it again at once when there is no slide to
  // wait for.
  podeClicar = false;
  for (const auto& w : btPalavras)
    if (eng::GameObject* o = w.get()) voltaParaCasa(*o);
  if (btPalavras.empty()) podeClicar = true;
  interativo(Desfaz, false);
  interativo(Limpa, false);
  interativo(Checa, false);
  // ultimaPalavra2 needs no clearing: Undo reads only the slot just below the count, and new
  // clicks overwrite from slot 0.
  contaPalavras = 0;
}

std::vector<std::string> Game15::colocadas() const {
  std::vector<std::string> out;
  // An object marked destroyed can still be listed among the children, so it is passed over.
  for (const auto& c : contentOculto->children())
    if (!c->destroyed()) out.push_back(rotulo(*c));
  return out;
}

bool Game15::fraseCerta() {
  const std::vector<std::string> linha = colocadas();
  acertos = 0;
  // Compares place by place, by label. A short line cannot pass: three placed words out of five
  // give at most 3, and 5 are needed.
  for (size_t i = 0; i < btPalavras.size(); ++i)
    if (i < linha.size() && btPalavras[i] && rotulo(*btPalavras[i]) == linha[i]) acertos += 1;
  return !btPalavras.empty() && int(acertos) == int(btPalavras.size());
}

void Game15::ChecaFrase() {
  if (!podeClicar || encerrado()) return;
  // Stays false until novaRodada has the next sentence in place, so one sentence is not judged
  // twice.
  podeClicar = false;
  const bool certa = fraseCerta();
  contaJulgamento(certa);
  startRoutine(fimDaFrase(certa ? 0 : 1, true));
}

void Game15::Next() {
  if (!podeClicar || encerrado()) return;
  podeClicar = false;  // one press per sentence, whatever reaches the controller
  contaJulgamento(false);
  startRoutine(fimDaFrase(1, false));
}

void Game15::pintaLinha(eng::Color cor) {
  for (const auto& c : contentOculto->children())
    if (auto* g = kro::opacityGraphic(*c, false)) g->color = cor;
}

eng::Routine Game15::fimDaFrase(int qual, bool checada) {
  auto p = pendente();
  const Questao& q = questoes[size_t(questaoAtual())];
  bloqueia(true);
  interativo(Checa, false);
  interativo(Desfaz, false);
  interativo(Limpa, false);
  contaPalavras = 0;
  if (checada) pintaLinha(qual == 0 ? kCerta : kErrada);
  const eng::ClipRef nenhum;
  co_await julgaResposta(qual == 0, nenhum, q.som);
  if (encerrado()) co_return;
  acertos = 0;
  ultimaPalavra = {};
  rodadas += 1;
  bloqueia(false);
  interativo(Proxima, true);
  tiraBts();
  co_await novaRodada();
}

void Game15::verifica(VerificacaoDeCena& v) const {
  QuadroDePerguntas::verifica(v);
  if (object().name() != "script")
    v.problema(*this, "the controller's object is named \"" + object().name() +
                          "\"; the word buttons look for \"script\"");
  if (bts.size() != 4)
    v.problema(*this, "bts holds " + std::to_string(bts.size()) +
                          " buttons; check, undo, clear and next are four");
  for (const auto* o : {content.get(), contentOculto.get()})
    if (o && !o->get<eng::ui::GridLayoutGroup>())
      v.problema(*this, o->path() + " needs a GridLayoutGroup to arrange the words");
  // celula assumes this layout when it aims a word's flight; with another one the word would fly
  // to one cell and be laid out in a different one.
  const auto* linha = contentOculto ? contentOculto->get<eng::ui::GridLayoutGroup>() : nullptr;
  if (linha && (linha->startCorner != "upper-left" || linha->startAxis != "horizontal" ||
                linha->childAlignment != "top-left"))
    v.problema(*this,
               contentOculto->path() + ": the sentence line fills rows from its top-left corner");
}

bool Game15::aceitaResposta() const { return podeClicar && QuadroDePerguntas::aceitaResposta(); }

std::vector<Resposta> Game15::respostas() const {
  const std::vector<std::string>& frase = questoes[size_t(questaoAtual())].palavras;
  const std::vector<std::string> linha = colocadas();
  // True while the line is a beginning of the sentence. For "o gato viu" with "o viu" placed, the
  // second word differs, so undo comes first; the line is then "o" and "gato" is the next click.
  bool emOrdem = linha.size() <= frase.size();
  for (size_t i = 0; i < linha.size() && emOrdem; ++i) emOrdem = linha[i] == frase[i];
  eng::GameObject* certa = nullptr;
  if (!emOrdem) {
    certa = bts[Desfaz].get();
  } else if (linha.size() == frase.size()) {
    certa = bts[Checa].get();
  } else {
    for (const auto& w : btPalavras)
      if (w && w->parent() == content.get() && rotulo(*w) == frase[linha.size()]) {
        certa = w.get();
        break;
      }
  }
  std::vector<Resposta> out;
  if (certa) out.push_back({certa, true, {}});
  out.push_back({bts[Proxima].get(), false, {}});
  return out;
}

void btGame15::onStart() {
  eng::GameObject* s = engine().find("script");
  script_ = s ? s->get<Game15>() : nullptr;
  auto* b = object().get<eng::ui::Button>();
  if (!b) return;
  eng::Handle<eng::GameObject> eu = objectPtr();
  // Handles are captured, not pointers, so a click after the board or the word has gone does
  // nothing.
  b->onClick.add([eu, s = script_] {
    if (Game15* g = s.get())
      if (eng::GameObject* o = eu.get()) g->ClicaPalavra(o);
  });
}

void registerWordOrderBoard() {
  auto& r = eng::ComponentRegistry::instance();
  r.add<Game15>("Game15")
      .method("Undo", &Game15::Undo)
      .method("Clear", &Game15::Clear)
      .method("ChecaFrase", &Game15::ChecaFrase)
      .method("Next", &Game15::Next);
  r.add<btGame15>("btGame15");
}

}  // namespace lumira
