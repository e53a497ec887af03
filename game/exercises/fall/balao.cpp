/*
 * Builds a sentence from dropped words and judges it by comparing label texts. A piece hands its
 * word to recebePalavra(), which appends it to the visible turn's balloon and enables Check at the
 * fifth word. testaAcerto() compares the balloon with the hidden label and starts tocaSom(), which
 * plays the feedback, updates the counters and moves on through proximoTurno(). The sentence lives
 * in the label itself, with preenchidos counting its words, so an attempt that restarts on the
 * same label must reset both.
 */
#include "exercises/fall/balao.h"

#include <algorithm>
#include <sstream>

#include "core/engine.h"
#include "exercises/common/verificacao.h"
#include "ui/query.h"

namespace lumira {

namespace {
constexpr int kPalavrasPorFrase = 5;

// Drops one final period and splits on whitespace: "We like the red car." gives We, like, the,
// red, car. Other punctuation stays attached to its word, and an empty sentence gives an empty
// list.
std::vector<std::string> palavrasDe(std::string frase) {
  if (!frase.empty() && frase.back() == '.') frase.pop_back();
  std::istringstream in(frase);
  std::vector<std::string> out;
  for (std::string p; in >> p;) out.push_back(p);
  return out;
}
}  // namespace

int Game16::pontosDe(int acertos, int turnos) {
  (void)turnos;
  // Six and seven right therefore both give 6, while eight gives 8.
  return acertos == 7 ? 6 : acertos;
}

void Game16::reflect(eng::Reflector& r) {
  // The key "rodadas" fills exercicios, while the member rodadas is stored under "numRodada";
  // swapping them to match the member names would break the scene data.
  required(r, "rodadas", exercicios);
  field(r, "numRodada", rodadas);
  field(r, "objetos", objetos);
  field(r, "preenchidos", preenchidos);
  field(r, "acertos", acertos);
  field(r, "erros", erros);
  field(r, "pontos", pontos);
  required(r, "Audios", Audios);
  required(r, "acAcerto", acAcerto);
  required(r, "acErro", acErro);
  required(r, "tocador", tocador);
  required(r, "fundoEspera", fundoEspera);
  field(r, "preencheRod", preencheRod);
}

eng::ui::Button* Game16::check() const {
  eng::GameObject* o = engine().find("btTestaAcerto");
  return o ? o->get<eng::ui::Button>() : nullptr;
}

// Looks for a direct child first, then among the turn's objects with that name, where the last
// match wins. Null when no turn is visible, so callers test the result.
eng::ui::Text* Game16::rotulo(const char* nome) const {
  eng::GameObject* turno = turnoVisivel();
  eng::GameObject* o = turno ? turno->child(nome) : nullptr;
  if (!o && turno)
    for (auto* achado : VerificacaoDeCena::comNome(*turno, nome)) o = achado;
  return o ? o->get<eng::ui::Text>() : nullptr;
}

std::string Game16::balao() const {
  const eng::ui::Text* t = rotulo("textoBalao");
  return t ? t->text : "";
}

std::string Game16::esperado() const {
  const eng::ui::Text* t = rotulo("comparaTexto");
  return t ? t->text : "";
}

void Game16::recebePalavra(const std::string& palavra) {
  eng::ui::Text* t = rotulo("textoBalao");
  if (!t) return;
  ++preenchidos;
  contaPasso();
  // From the fifth word on each ends the sentence (a turn with more pieces keeps going).
  if (preenchidos >= kPalavrasPorFrase) {
    // The spaces and the period matter, as the comparison is exact: four words leave "We like the
    // red ", and the fifth makes "We like the red car.". A sixth word "now" would give "We like
    // the red car.now.".
    t->setText(t->text + palavra + ".");
    if (auto* b = check()) b->setInteractable(true);
  } else {
    t->setText(t->text + palavra + " ");
  }
}

void Game16::botaoClear() {
  // Pieces were deactivated as they were dropped, so activating them offers them again.
  for (const auto& o : objetos)
    if (auto* p = o.get()) p->setActive(true);
  if (auto* b = check()) b->setInteractable(false);
  if (auto* t = rotulo("textoBalao")) t->setText("");
  preenchidos = 0;
  preencheRod = 1;
}

void Game16::testaAcerto() {
  if (!aceitaResposta()) return;
  eng::ui::Button* b = check();
  if (b && !b->interactable) return;
  // Disabled before the verdict, so a second press on the same sentence is turned away by the test
  // above.
  if (b) b->setInteractable(false);
  const bool certo = balao() == esperado();
  contaJulgamento(certo);
  startRoutine(tocaSom(certo));
}

eng::Routine Game16::tocaSom(bool certo) {
  // p is not read again, but it lives in the routine's frame until the feedback ends; without the
  // variable the returned object would go at once.
  auto p = pendente();
  bloqueia(true);
  if (certo) {
    const int n = numeroDoTurno(turnoVisivel());
    // Turn numbers start at 1, so "ex3" plays Audios[2]. A number outside the list skips the
    // recording and goes straight to the chime.
    if (n >= 1 && size_t(n) <= Audios.size()) co_await tocaEEspera(tocador, Audios[size_t(n - 1)]);
    if (auto* f = tocador.get()) {
      f->volume = 1;
      f->clip = acAcerto;
      f->play();
    }
    co_await eng::WaitSeconds{2};
    // Only the counter is reset here: the finished balloon keeps its sentence, and the next turn
    // has its own label.
    preenchidos = 0;
    ++rodadas;
    ++acertos;
  } else {
    co_await tocaEEspera(tocador, acErro);
    ++erros;
    ++rodadas;
    // Clearing must come before proximoTurno(), because the label is looked up in the visible
    // turn.
    botaoClear();  // on the finished turn
  }
  bloqueia(false);
  proximoTurno();
}

void Game16::proximoTurno() {
  // Tested after tocaSom() has updated the counters and before rodadas is used to show a turn,
  // since it may already be past the last one.
  if (fimDosTurnos() || limiteAlcancado()) {
    acabaJogo();
    return;
  }
  mostraTurno(rodadas);
  permutaRespostas();
  if (auto* b = check()) b->setInteractable(false);
}

bool Game16::aceitaResposta() const {
  return turnoVisivel() && ListaDeExercicios::aceitaResposta();  // started, and not judging
}

std::vector<Resposta> Game16::respostas() const {
  std::vector<Resposta> out;
  eng::GameObject* turno = turnoVisivel();
  if (!turno) return out;
  if (eng::ui::Button* b = check(); b && b->interactable) {
    out.push_back({&b->object(), balao() == esperado(), {}});
    return out;
  }
  const std::vector<std::string> palavras = palavrasDe(esperado());
  std::string caminho;  // the balloon's text on the way to the expected sentence
  for (int i = 0; i < preenchidos && size_t(i) < palavras.size(); ++i)
    caminho += palavras[size_t(i)] + " ";
  // With "We like the red car." expected and two words in, the balloon must read "We like " and
  // "the" is the next right piece. After one misplaced word no piece counts as right. The size
  // test also keeps the index into palavras in range below.
  const bool noCaminho = balao() == caminho && size_t(preenchidos) < palavras.size();
  const auto areas = VerificacaoDeCena::comTag(*turno, "colisor");
  if (areas.empty()) return out;
  for (const auto& o : objetos) {
    eng::GameObject* peca = o.get();
    const auto* d = peca ? peca->get<Game16Drag>() : nullptr;
    if (!d || !peca->activeInHierarchy()) continue;
    // The label, which the piece reads its word from when it starts (maybe not yet).
    const bool certa = noCaminho && eng::ui::labelText(*peca) == palavras[size_t(preenchidos)];
    out.push_back({peca, certa, areas.front()});
  }
  return out;
}

void Game16::verifica(VerificacaoDeCena& v) const {
  v.exigeTurnos(*this, exercicios.size(), linha().turnos);
  v.exigeNumerados(*this, exercicios, Audios.size(), "Audios");
  v.exigeTagSoNosTurnos(*this, "randomizar", exercicios);
  v.exigeBotaoQueChama(*this, "testaAcerto");
  v.exigeBotaoQueChama(*this, "botaoClear");
  bool temCheck = false;
  for (const auto& raiz : v.raizes())
    temCheck |= !VerificacaoDeCena::comNome(*raiz, "btTestaAcerto").empty();
  if (!temCheck) v.problema(*this, "the scene has no Check button named \"btTestaAcerto\"");
  for (const auto& h : exercicios) {
    const eng::GameObject* t = h.get();
    if (!t) continue;
    v.exigeUmNoTurno(*this, *t, "textoBalao", false);
    v.exigeUmNoTurno(*this, *t, "comparaTexto", false);
    const std::string at = "turn " + t->path();
    if (VerificacaoDeCena::comTag(*t, "colisor").size() != 1)
      v.problema(*this, at + " needs one balloon area tagged \"colisor\"");
    std::vector<std::string> pecas;
    for (auto* o : VerificacaoDeCena::comTag(*t, "randomizar"))
      if (const auto* d = o->get<Game16Drag>()) {
        const auto* rot = o->getInChildren<eng::ui::Text>(true);
        pecas.push_back(rot ? rot->text : d->textoAdiciona);
      }
    const auto comp = VerificacaoDeCena::comNome(*t, "comparaTexto");
    std::vector<std::string> palavras;
    if (!comp.empty())
      if (const auto* txt = comp.front()->get<eng::ui::Text>()) palavras = palavrasDe(txt->text);
    // Sorting both lists compares them regardless of order but still counts repeats: a word used
    // twice needs two pieces.
    std::sort(pecas.begin(), pecas.end());
    std::sort(palavras.begin(), palavras.end());
    if (pecas.size() != size_t(kPalavrasPorFrase))
      v.problema(*this, at + " has " + std::to_string(pecas.size()) +
                            " word pieces; a sentence has " + std::to_string(kPalavrasPorFrase));
    else if (pecas != palavras)
      v.problema(*this, at + ": its pieces do not make its expected sentence");
  }
}

// --- Game16Drag ---

void Game16Drag::reflect(eng::Reflector& r) {
  PecaEsquemaA::reflect(r);
  required(r, "script", script);
  field(r, "textoAdiciona", textoAdiciona);
  field(r, "posIni2", posIni2);
}

void Game16Drag::onStart() {
  if (const auto* t = object().getInChildren<eng::ui::Text>(true)) textoAdiciona = t->text;
  // The start place is taken once the answers have changed places and been laid out.
  startRoutine([](eng::Handle<Game16Drag> self) -> eng::Routine {
    // self is a parameter because parameters are copied into the routine's frame, while captures
    // would go away with the temporary lambda. It is looked up again after the wait, when the
    // piece may no longer exist.
    co_await eng::WaitSeconds{0.2};
    // A drag begun meanwhile has taken the place the piece was picked up at.
    if (auto* d = self.get())
      d->posIni2 = d->PosicaoInicial = d->arrastou_ ? d->PosicaoInicial : d->object().position();
  }(this));
}

void Game16Drag::onBeginDrag(const eng::ui::PointerEvent& e) {
  arrastou_ = true;
  PecaEsquemaA::onBeginDrag(e);
}

void Game16Drag::retornaAoComeco() { object().setPosition(posIni2); }

// Any word is taken, right or wrong, since the sentence is judged as a whole. When the controller
// refuses answers the piece stays visible and its word is not added.
void Game16Drag::solta(eng::GameObject&, bool) {
  if (!script->aceitaResposta()) return;
  script->recebePalavra(textoAdiciona);
  object().setActive(false);
}

}  // namespace lumira
