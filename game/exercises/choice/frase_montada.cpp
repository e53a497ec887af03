/*
 * Runs rounds in which word pieces are dragged onto numbered slots to rebuild a sentence.
 * ProximaRodada creates pieces and slots from the current record; a released DragAndDrop springs
 * back, and the trigger exit this causes hands slot and piece to VerificaAcerto. That counts the
 * drop and, once the round is decided, starts VerificaRodada, which clears the board and goes on
 * or ends the game. A slot's name is its index into GuardaResp, and its label holds the word
 * placed there. decidido_ stops further judging between the deciding drop and the next round.
 */
#include "exercises/choice/frase_montada.h"

#include <algorithm>
#include <numeric>

#include "core/engine.h"
#include "core/registry.h"
#include "exercises/common/verificacao.h"
#include "shell/randomizar.h"
#include "ui/button.h"
#include "ui/grid_layout.h"
#include "ui/query.h"
#include "ui/text.h"

namespace lumira {

namespace {
eng::ui::Text* rotuloDe(eng::GameObject& o) { return o.getInChildren<eng::ui::Text>(true); }
std::string textoDe(eng::GameObject& o) {
  auto* t = rotuloDe(o);
  return t ? t->text : "";
}
// Reads a name made of one to three digits: "12" gives 12, while "Slot1" and "" give -1. The
// length limit also keeps std::stoi within the range of int.
int numeroDe(const eng::GameObject& o) {
  const std::string& n = o.name();
  if (n.empty() || n.size() > 3 || n.find_first_not_of("0123456789") != std::string::npos)
    return -1;
  return std::stoi(n);
}
std::vector<std::string> separa(const std::string& s) {
  // Starts with one empty part, so the result has one part more than there are bars: "a|b" gives
  // two, "a||b" three with an empty middle, and "" a single empty one.
  std::vector<std::string> out(1);
  for (char c : s) {
    if (c == '|')
      out.emplace_back();
    else
      out.back() += c;
  }
  return out;
}
}  // namespace

void GameInfo9_1::reflect(eng::Reflector& r) {
  field(r, "NomeRodada", NomeRodada);
  required(r, "PrimeiroAudio", PrimeiroAudio);
  required(r, "RespEmbaralhada", RespEmbaralhada);
  required(r, "RespCorreta", RespCorreta);
  required(r, "AudioFinal", AudioFinal);
}

void Game9_1_Principal::reflect(eng::Reflector& r) {
  QuadroDeConteudo::reflect(r);
  required(r, "PecaArrasta", PecaArrasta);
  required(r, "ColisorPeca", ColisorPeca);
  field(r, "SorteiaTexto", SorteiaTexto);
  field(r, "GuardaResp", GuardaResp);
  field(r, "AcertoRod", AcertoRod);
  field(r, "ErroRod", ErroRod);
}

void Game9_1_Principal::verifica(VerificacaoDeCena& v) const {
  QuadroDeConteudo::verifica(v);
  for (int r = 0; r < int(PreencheLista.size()); ++r) {
    const GameInfo9_1& info = registro(r);
    std::vector<std::string> frase = separa(info.RespCorreta), pecas = info.RespEmbaralhada;
    // Sorting both lists compares the words with their repeats and without their order: "a|b|a"
    // fits {a, a, b} but not {a, b}.
    std::sort(frase.begin(), frase.end());
    std::sort(pecas.begin(), pecas.end());
    if (frase != pecas)
      v.problema(*this, "record " + std::to_string(r) + " (" + info.NomeRodada +
                            "): the words of RespCorreta are not those of RespEmbaralhada");
  }
  bool grade = false, encaixes = false;
  for (const auto& raiz : v.raizes()) {
    for (auto* o : VerificacaoDeCena::comNome(*raiz, "Pecas"))
      grade = grade || o->get<eng::ui::GridLayoutGroup>();
    encaixes = encaixes || !VerificacaoDeCena::comNome(*raiz, "PecasEncaixa").empty();
  }
  if (!grade) v.problema(*this, "no object \"Pecas\" with a grid layout holds the pieces");
  if (!encaixes) v.problema(*this, "no object \"PecasEncaixa\" holds the slots");
}

eng::GameObject* Game9_1_Principal::pecas() const { return engine().find("Pecas"); }
eng::GameObject* Game9_1_Principal::encaixes() const { return engine().find("PecasEncaixa"); }

// Returns a separate list, so callers can destroy the children while walking it. Children already
// marked destroyed are left out, so old pieces and slots are not taken for those of the new round.
std::vector<eng::GameObject*> Game9_1_Principal::filhos(eng::GameObject* pai) const {
  std::vector<eng::GameObject*> out;
  if (pai)
    for (auto& c : pai->children())
      if (!c->destroyed()) out.push_back(c.get());
  return out;
}

void Game9_1_Principal::ProximaRodada() {
  const GameInfo9_1& info = registro(registroAtual());
  vezesRepete = 0;
  startRoutine(TocarSom(info.PrimeiroAudio, false));
  AcertoRod = 0;
  ErroRod = 0;
  decidido_ = false;
  eng::GameObject* grade = pecas();
  eng::GameObject* slots = encaixes();
  // The grid must be on while the new pieces are added, so that it can place them; DesabilitaGrid
  // turns it off again so that dragged pieces are free of it.
  if (auto* g = grade ? grade->get<eng::ui::GridLayoutGroup>() : nullptr) g->setEnabled(true);
  GuardaResp = separa(info.RespCorreta);
  const size_t n = info.RespEmbaralhada.size();
  SorteiaTexto.resize(n);
  // Holds the indices 0 to n-1 once each, so shuffling neither loses nor repeats a word. With {2,
  // 0, 1}, piece 0 shows RespEmbaralhada[2].
  std::iota(SorteiaTexto.begin(), SorteiaTexto.end(), 0);
  Randomizar::randomizaNumero(SorteiaTexto);
  for (size_t p = 0; p < n; ++p) {
    if (auto* peca = engine().instantiate(PecaArrasta, {}, {1, 0, 0, 0}, grade)) {
      peca->setName(std::to_string(p));
      if (auto* t = rotuloDe(*peca)) t->text = info.RespEmbaralhada[size_t(SorteiaTexto[p])];
    }
    // One slot is made per piece, while its name indexes GuardaResp; the two counts agree as long
    // as the record passes the word comparison in verifica.
    if (auto* slot = engine().instantiate(ColisorPeca, {}, {1, 0, 0, 0}, slots))
      slot->setName(std::to_string(p));
  }
  startRoutine(DesabilitaGrid());
}

eng::Routine Game9_1_Principal::DesabilitaGrid() {
  // While this is set aceitaResposta says no, so no answer is asked for before the pieces have
  // their places.
  montando_ = true;
  co_await eng::WaitSeconds{0.5};
  montando_ = false;
  if (auto* grade = pecas())
    if (auto* g = grade->get<eng::ui::GridLayoutGroup>()) g->setEnabled(false);
}

void Game9_1_Principal::BloqueiaBotao(bool bloqueia) {
  for (eng::GameObject* o : engine().findWithTag("Botao"))
    if (auto* b = o->get<eng::ui::Button>()) b->interactable = !bloqueia;
  ListaDeConteudo::BloqueiaBotao(bloqueia);  // the replay button's two-replay rule last
}

void Game9_1_Principal::VerificaAcerto(eng::GameObject& Colisor, eng::GameObject& Peca) {
  if (encerrado() || decidido_) return;
  const int index = numeroDe(Colisor);
  // An object whose name is no index into the sentence is ignored and counts neither as right nor
  // as wrong.
  if (index < 0 || size_t(index) >= GuardaResp.size()) return;
  const std::string palavra = textoDe(Peca);
  // The slot that takes the word may be another than the one dropped on, when the sentence repeats
  // the word.
  eng::GameObject* slot = encaixeLivre(Colisor, palavra);
  contaJulgamento(slot != nullptr);
  if (slot) {
    // The label is also the mark of a filled slot: encaixeLivre treats an empty one as free.
    if (auto* t = rotuloDe(*slot)) t->text = palavra;
    engine().destroy(&Peca);
    ++AcertoRod;
  } else {
    startRoutine(tocaEEspera(fonte(), SomErro));
    ++ErroRod;
  }
  // The third wrong drop loses the round. One drop raises just one of the two counters, so it
  // cannot lose and complete the round at once.
  if (ErroRod > 2) {
    ++erro;
    // Set before the routine starts, so a drop during its wait is not judged and cannot decide the
    // round twice.
    decidido_ = true;
    startRoutine(VerificaRodada(0.1, false));
  } else if (size_t(AcertoRod) == GuardaResp.size()) {
    ++acerto;
    decidido_ = true;
    startRoutine(VerificaRodada(0.1, true));
  }
}

eng::Routine Game9_1_Principal::VerificaRodada(double espera, bool acertou) {
  BloqueiaBotao(true);
  co_await eng::WaitSeconds{espera};
  // The third lost round ends the game even if records remain; the score then rests on the rounds
  // won so far.
  if (erro >= 3) {
    AcabaJogo(pontosProporcionais(acerto, linha().turnos));
  } else if (acertou) {
    co_await TocarFinal();
  } else {
    limpa();
    ProximaOuFim();
  }
}

eng::Routine Game9_1_Principal::TocarFinal() {
  // The finished sentence stays on the board until its clip has ended, and rodada goes up after
  // the record has been read.
  co_await tocaEEspera(fonte(), registro(registroAtual()).AudioFinal);
  limpa();
  ++rodada;
  if (fimDosRegistros()) {
    AcabaJogo(pontosProporcionais(acerto, linha().turnos));  // no right clip after the last
    co_return;
  }
  co_await tocaEEspera(fonte(), SomAcerto);
  ProximaRodada();
}

void Game9_1_Principal::ProximaOuFim() {
  ++rodada;
  if (fimDosRegistros())
    AcabaJogo(pontosProporcionais(acerto, linha().turnos));
  else
    ProximaRodada();
}

void Game9_1_Principal::limpa() {
  for (eng::GameObject* o : filhos(pecas())) engine().destroy(o);
  for (eng::GameObject* o : filhos(encaixes())) engine().destroy(o);
}

// Finds where a word may go, or null for a wrong drop. For "a|b|a" with slot 0 filled, an "a"
// dropped on slot 0 goes to slot 2, while one dropped on slot 1 is wrong. The filled slot still
// has to expect the word before another is searched.
eng::GameObject* Game9_1_Principal::encaixeLivre(eng::GameObject& slot,
                                                 const std::string& palavra) const {
  auto espera = [&](eng::GameObject& s) {
    const int i = numeroDe(s);
    return i >= 0 && size_t(i) < GuardaResp.size() && GuardaResp[size_t(i)] == palavra;
  };
  if (!espera(slot)) return nullptr;
  if (textoDe(slot).empty()) return &slot;
  for (eng::GameObject* s : filhos(encaixes()))
    if (espera(*s) && textoDe(*s).empty()) return s;
  return nullptr;
}

bool Game9_1_Principal::aceitaResposta() const {
  return ListaDeConteudo::aceitaResposta() && !decidido_ && !montando_;
}

// Offers at most one right and one wrong slot per visible piece. The right one must be empty; the
// wrong one may be filled, since encaixeLivre refuses a slot that expects another word either way.
std::vector<Resposta> Game9_1_Principal::respostas() const {
  std::vector<Resposta> out;
  const std::vector<eng::GameObject*> slots = filhos(encaixes());
  for (eng::GameObject* peca : filhos(pecas())) {
    if (!peca->get<DragAndDrop>() || !eng::ui::isVisible(*peca)) continue;
    const std::string palavra = textoDe(*peca);
    eng::GameObject* certo = nullptr;
    eng::GameObject* errado = nullptr;
    for (eng::GameObject* s : slots) {
      const int i = numeroDe(*s);
      if (i < 0 || size_t(i) >= GuardaResp.size()) continue;
      const bool cabe = GuardaResp[size_t(i)] == palavra && textoDe(*s).empty();
      if (cabe && !certo) certo = s;
      if (GuardaResp[size_t(i)] != palavra && !errado) errado = s;
    }
    if (certo) out.push_back({peca, true, certo});
    if (errado) out.push_back({peca, false, errado});
  }
  return out;
}

// DragAndDrop.
void DragAndDrop::reflect(eng::Reflector& r) {
  field(r, "somenteY", somenteY);
  field(r, "XFixo", XFixo);
  field(r, "Volta", Volta);
  field(r, "posIni", posIni);
  field(r, "arrastando", arrastando);
}

// The place is saved at each start of a drag, so the spring-back returns to where this drag began.
void DragAndDrop::onBeginDrag(const eng::ui::PointerEvent&) { posIni = object().position(); }

void DragAndDrop::onDrag(const eng::ui::PointerEvent& e) {
  arrastando = true;
  object().setAsLastSibling();
  // With somenteY set, each event moves the piece sideways by XFixo instead of the pointer's own
  // step; an XFixo of 0 leaves a purely vertical drag.
  eng::ui::moveByScreenDelta(object(), {somenteY ? XFixo : e.delta.x, e.delta.y});
}

void DragAndDrop::onEndDrag(const eng::ui::PointerEvent&) {
  arrastando = false;
  if (auto* v = Volta.get()) {
    v->setActive(true);
    // Moving the piece home takes it off the slot under it, and that exit is what reports the drop
    // in onTriggerExit.
    object().setPosition(posIni);
  }
  // Opens the short window in which an exit counts as a drop; esqueceSoltura closes it, so an exit
  // from some later movement is not judged.
  soltou_ = true;
  startRoutine(esqueceSoltura());
}

eng::Routine DragAndDrop::esqueceSoltura() {
  // The spring-back's exit comes at the next fixed step; a few frames cover it.
  for (int i = 0; i < 3; ++i) co_await eng::NextFrame{};
  soltou_ = false;
}

void DragAndDrop::onTriggerExit(const eng::physics2d::TriggerEvent& e) {
  // Exits during a drag mean that the piece merely passed over a slot.
  if (arrastando || !soltou_ || !e.other || e.other->tag() != "Colisor") return;
  // Cleared before judging, so a piece that overlapped two slots is judged against the first exit
  // reported and not twice.
  soltou_ = false;
  if (auto* board = engine().scene().findFirst<Game9_1_Principal>())
    board->VerificaAcerto(*e.other, object());
}

void registerSentenceBuilder() {
  eng::ComponentRegistry::instance()
      .add<Game9_1_Principal>("Game9_1_Principal")
      .method("RepeteSom", &Game9_1_Principal::RepeteSom);
  eng::ComponentRegistry::instance().add<DragAndDrop>("DragAndDrop");
}

}  // namespace lumira
