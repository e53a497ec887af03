/*
 * Plays one word at a time as a cycle of spelling, shuffling, swapping and judging. novaRodada
 * writes the letters and awaits colocaBts, which shuffles the tiles, slides panel and clock in,
 * lifts the blocker and starts contador. From then on two paths compete to set julgada_:
 * ClickLetras leading to testaAcerto, and contador running out of time. The one that sets it
 * starts fimDaPalavra, which resets the shared state and awaits novaRodada again. The row's child
 * order is what gets checked, so a move on screen needs a matching move among the siblings.
 */
#include "exercises/boards/embaralha_letras.h"

#include <algorithm>

#include "core/engine.h"
#include "core/registry.h"
#include "exercises/common/verificacao.h"
#include "shell/kro_tween.h"
#include "ui/button.h"
#include "ui/image.h"
#include "ui/query.h"
#include "ui/utf8.h"

namespace lumira {

namespace {
constexpr double kPausa = 1.0;   // after the letters are spelt, and after the shuffle
constexpr float kForaX = -1300;  // a word's panel waits off screen to the left
constexpr float kForaY = -600;   // the clock below
constexpr float kEntra = 1.0f;   // panel and clock slide in
constexpr double kAntesDoRelogio = 0.2;
constexpr float kTroca = 0.3f;                    // a swap
constexpr double kParada = 0.01;                  // time up: everything stops, then the wrong chime
constexpr float kSelecionada = 1.12f;             // a selected tile stands out a little
constexpr int kPoucoTempo = 10;                   // seconds left when the clock's bar turns red
const eng::Color kCerta{0.82f, 0.95f, 0.85f, 1};  // solved: the tiles turn green
const eng::Color kErrada{0.98f, 0.85f, 0.84f, 1};            // time up: red
const eng::Color kBarra{0.243f, 0.624f, 0.878f, 1};          // the theme's primary
const eng::Color kBarraAcabando{0.894f, 0.341f, 0.306f, 1};  // and its error red

// Gives the row's direct children that carry a Button, in child order. Other children are left
// out, so an index into the result can differ from a sibling index.
std::vector<eng::GameObject*> pecas(const eng::GameObject& linha) {
  std::vector<eng::GameObject*> out;
  for (const auto& c : linha.children())
    if (c->get<eng::ui::Button>()) out.push_back(c.get());
  return out;
}
}  // namespace

void Game19::Questao::reflect(eng::Reflector& r) {
  required(r, "content", content);
  required(r, "contentInterno", contentInterno);
  required(r, "palavra", palavra);
  required(r, "som", som);
}

void Game19::reflect(eng::Reflector& r) {
  reflectQuadro(r);
  required(r, "questoes", questoes);
  required(r, "relogio", relogio);
  field(r, "barraTempo", barraTempo);
  field(r, "tempo", tempo);
  field(r, "xPainel", xPainel);
  field(r, "yRelogio", yRelogio);
}

// Both the first listed word and the current one go off screen, as the board order may start with
// another word than questoes.front(). With no questions it returns early, because front() and
// atual() need at least one; the blocker stays up.
void Game19::preparaInicio() {
  bloqueia(true);
  if (questoes.empty()) return;
  tiraBts(questoes.front());
  tiraBts(atual());
  mostraTempo(tempo);
}

void Game19::tiraBts(const Questao& q) {
  poeEm(*q.content, {kForaX, lugar(*q.content).y});
  poeEm(*relogio, {lugar(*relogio).x, kForaY});
}

eng::Routine Game19::novaRodada() {
  auto p = pendente();
  const Questao& q = atual();
  bloqueia(true);
  colocaLetras(q);
  co_await eng::WaitSeconds{kPausa};
  co_await colocaBts(q);
}

// Cuts the word by character rather than by byte, so a multi-byte letter such as ã fills one tile.
// Tiles beyond the word's length get an empty label and add nothing to letrasNaOrdem.
void Game19::colocaLetras(const Questao& q) {
  const auto tiles = pecas(*q.contentInterno);
  const size_t n = eng::ui::utf8::count(q.palavra);
  for (size_t i = 0; i < tiles.size(); ++i)
    if (auto* t = tiles[i]->getInChildren<eng::ui::Text>(true))
      t->text = i < n ? eng::ui::utf8::slice(q.palavra, i, i + 1) : "";
}

eng::Routine Game19::colocaBts(const Questao& q) {
  btLetras.clear();
  int i = 0;
  eng::Handle<Game19> self = this;
  for (eng::GameObject* tile : pecas(*q.contentInterno)) {
    btLetras.push_back(tile);
    tile->setName(std::to_string(i++));
    eng::Handle<eng::GameObject> h = tile;
    tile->get<eng::ui::Button>()->onClick.add([self, h] {
      if (self && h) self->ClickLetras(h.get());
    });
  }
  trocaLugares(btLetras);
  co_await eng::WaitSeconds{kPausa};
  ordenaPorPosicao(q);
  desliza(*q.content, {xPainel, lugar(*q.content).y}, kEntra);
  co_await eng::WaitSeconds{kAntesDoRelogio};
  eng::GameObject* r = relogio.get();
  if (!r) co_return;
  co_await eng::until(desliza(*r, {lugar(*r).x, yRelogio}, kEntra));
  bloqueia(false);
  startRoutine(contador());
}

void Game19::ordenaPorPosicao(const Questao& q) {
  // The check reads the row's child order: make it the order on screen.
  std::stable_sort(btLetras.begin(), btLetras.end(),
                   [](const auto& a, const auto& b) { return lugar(*a).x < lugar(*b).x; });
  // Each tile goes last in turn, which leaves them in left-to-right order: tiles 0, 1, 2 at x 300,
  // 100, 200 end up as 1, 2, 0.
  for (const auto& t : btLetras)
    if (t->parent() == q.contentInterno.get()) t->setAsLastSibling();
}

// Waits before it shows: with tempo at 30, the first second shows 30 again and leaves 29. The 31st
// shows 0 and leaves -1, and the test at the top then ends the word without another wait.
eng::Routine Game19::contador() {
  for (;;) {
    if (jaAcertou || julgada_) co_return;
    if (tempo < 0) {
      // Time is up: nothing more is taken, everything that moves stops where it is.
      julgada_ = true;
      bloqueia(true);
      // Pausing also holds back the onComplete of a swap in flight, so testaAcerto does not follow
      // from it after the time is up.
      if (auto* t = kro::tweens()) t->pauseAll();
      pinta(kErrada);
      co_await eng::WaitSeconds{kParada};
      startRoutine(fimDaPalavra(1));
      co_return;
    }
    co_await eng::WaitSeconds{1};
    if (jaAcertou || julgada_) co_return;
    mostraTempo(tempo);
    tempo -= 1;
  }
}

void Game19::mostraTempo(int segundos) {
  if (auto* rotulo = relogio->getInChildren<eng::ui::Text>(true))
    rotulo->text = std::to_string(std::max(0, segundos));
  eng::GameObject* barra = barraTempo.get();
  auto* img = barra ? barra->get<eng::ui::Image>() : nullptr;
  if (!img) return;
  img->fillAmount = float(std::clamp(segundos, 0, kTempo)) / float(kTempo);
  img->color = segundos <= kPoucoTempo ? kBarraAcabando : kBarra;
}

void Game19::ClickLetras(eng::GameObject* bt) {
  if (!bt || encerrado() || julgada_ || trocando_) return;
  if (bt->parent() != atual().contentInterno.get()) return;  // a tile of another word
  eng::GameObject* primeira = letra1.get();
  contaPasso();  // one click of a word (scripted play gives the next)
  if (contaClick == 0 || !primeira) {
    letra1 = bt;
    ind1 = bt->siblingIndex();
    contaClick = 1;
    bt->localScale = {kSelecionada, kSelecionada, 1};
    return;
  }
  if (primeira == bt) return;  // the same tile stays selected
  ind2 = bt->siblingIndex();
  const eng::Vec2 a = lugar(*primeira), b = lugar(*bt);
  primeira->localScale = {1, 1, 1};
  desliza(*primeira, {b.x, a.y}, kTroca)->setEase(eng::tween::Ease::OutQuad);
  // The two sibling moves together make an exact swap. With tiles A B C D, ind1 = 1 and ind2 = 3,
  // moving B to 3 gives A C D B, and moving D to 1 then gives A D C B. ind1 dates from the first
  // click and must still be that tile's index here.
  primeira->setSiblingIndex(ind2);
  auto volta = desliza(*bt, {a.x, b.y}, kTroca);
  volta->setEase(eng::tween::Ease::OutQuad);
  bt->setSiblingIndex(ind1);
  contaClick = 0;
  letra1 = {};
  trocando_ = true;
  eng::Handle<Game19> self = this;
  // Both slides last kTroca, so the end of the second stands for the whole swap; only then do
  // clicks open again and the word get checked.
  volta->onComplete([self] {
    if (!self) return;
    self->trocando_ = false;
    self->testaAcerto();
  });
}

std::string Game19::letrasNaOrdem() const {
  std::string s;
  for (eng::GameObject* t : pecas(*atual().contentInterno)) s += eng::ui::labelText(*t);
  return s;
}

void Game19::pinta(eng::Color cor) {
  for (eng::GameObject* t : pecas(*atual().contentInterno))
    if (auto* g = kro::opacityGraphic(*t, false)) g->color = cor;
}

void Game19::testaAcerto() {
  if (julgada_ || encerrado()) return;
  if (letrasNaOrdem() != atual().palavra || tempo < 0) return;
  pinta(kCerta);
  jaAcertou = true;
  julgada_ = true;
  startRoutine(fimDaPalavra(0));
}

eng::Routine Game19::fimDaPalavra(int qual) {
  auto p = pendente();
  // Holds the word just played for tiraBts below, whatever atual() gives by then. The reference
  // points into questoes, which must not be resized while this routine is suspended.
  const Questao& q = atual();
  contaJulgamento(qual == 0);
  bloqueia(true);
  const eng::ClipRef nenhum;
  co_await julgaResposta(qual == 0, nenhum, q.som);
  if (encerrado()) co_return;
  if (eng::GameObject* s = letra1.get()) s->localScale = {1, 1, 1};
  letra1 = {};
  // A swap the time stopped stays where it stopped; the rest of the scene goes on.
  if (auto* t = kro::tweens()) {
    // Killing comes before resumeAll: a half-done swap that resumed would finish its slide and run
    // its onComplete during the steps below.
    for (const auto& tile : btLetras)
      if (tile) t->killTweensOf(tile.get());
    t->resumeAll();
  }
  trocando_ = false;
  btLetras.clear();
  co_await eng::WaitSeconds{kPausa};
  tiraBts(q);
  co_await eng::WaitSeconds{kPausa};
  // The flags are reset only after two pauses of 1 s. The old contador sleeps 1 s at a time, so it
  // has seen them and ended before the next one starts.
  tempo = kTempo;
  jaAcertou = false;
  julgada_ = false;
  rodadas += 1;
  mostraTempo(tempo);
  contaClick = 0;
  co_await novaRodada();
}

void Game19::verifica(VerificacaoDeCena& v) const {
  QuadroDePerguntas::verifica(v);
  std::vector<const eng::GameObject*> paineis;
  for (size_t k = 0; k < questoes.size(); ++k) {
    const Questao& q = questoes[k];
    const std::string onde = "question " + std::to_string(k + 1);
    if (std::find(paineis.begin(), paineis.end(), q.content.get()) != paineis.end())
      v.problema(*this, onde + " shares its panel with another word");
    paineis.push_back(q.content.get());
    if (!q.contentInterno) continue;
    const size_t letras = eng::ui::utf8::count(q.palavra), tiles = pecas(*q.contentInterno).size();
    if (letras != tiles)
      v.problema(*this, onde + " (\"" + q.palavra + "\") has " + std::to_string(tiles) +
                            " tiles for " + std::to_string(letras) + " letters");
  }
}

bool Game19::aceitaResposta() const {
  return !trocando_ && !julgada_ && QuadroDePerguntas::aceitaResposta();
}

std::vector<Resposta> Game19::respostas() const {
  const Questao& q = atual();
  const auto tiles = pecas(*q.contentInterno);
  std::vector<std::string> letras;
  for (eng::GameObject* t : tiles) letras.push_back(eng::ui::labelText(*t));
  const size_t n = std::min(tiles.size(), eng::ui::utf8::count(q.palavra));
  auto letraCerta = [&](size_t i) { return eng::ui::utf8::slice(q.palavra, i, i + 1); };
  // The first tile out of place; tiles already in order need one swap (of the first two)
  // before the check runs.
  size_t i = 0;
  while (i < n && letras[i] == letraCerta(i)) ++i;
  eng::GameObject* clique = nullptr;
  const eng::GameObject* escolhida = contaClick == 1 ? letra1.get() : nullptr;
  if (i == n) {
    clique = n < 2 ? nullptr : (escolhida == tiles[0] ? tiles[1] : tiles[0]);
  } else if (escolhida != tiles[i]) {
    clique = tiles[i];
  } else {
    // Looks to the right for the needed letter, passing over one that already stands in its own
    // place. For AABA shown as BAAA with tile 0 selected, tile 1 is skipped and tile 2 is clicked,
    // which solves the word.
    for (size_t j = i + 1; j < n && !clique; ++j)
      if (letras[j] == letraCerta(i) && letras[j] != letraCerta(j)) clique = tiles[j];
  }
  std::vector<Resposta> out;
  if (clique) out.push_back({const_cast<eng::GameObject*>(clique), true, {}});
  out.push_back({{}, false, {}});  // wrong: let the time run out
  return out;
}

void registerLetterBoard() { eng::ComponentRegistry::instance().add<Game19>("Game19"); }

}  // namespace lumira
