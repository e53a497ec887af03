/*
 * Plays a recording each turn and asks which of two sentences it says. IniciaRodada() starts the
 * recording and labels the buttons, Checa() counts the answer, and Pontuacao() opens the next turn
 * or ends the game. idex points into the shuffled sortRodada, whose value selects the same entry
 * in alternativas, corretas and Audios, so those lists must stay parallel. Answers are refused
 * while tocando_ is set.
 */
#include "exercises/fall/duas_frases.h"

#include <algorithm>
#include <numeric>

#include "audio/audio_source.h"
#include "exercises/common/verificacao.h"
#include "shell/randomizar.h"
#include "ui/text.h"

namespace lumira {

void Script::Par::reflect(eng::Reflector& r) {
  required(r, "A", A);
  required(r, "B", B);
}

void Script::reflect(eng::Reflector& r) {
  required(r, "alternativas", alternativas);
  required(r, "corretas", corretas);
  required(r, "Audios", Audios);
  required(r, "BtnTxtA", BtnTxtA);
  required(r, "BtnTxtB", BtnTxtB);
  required(r, "BtnAudio", BtnAudio);
  required(r, "SonsAcertoErro", SonsAcertoErro);
  field(r, "limite", limite);
  field(r, "idex", idex);
  field(r, "vezes", vezes);
  field(r, "acertos", acertos);
  field(r, "erros", erros);
  field(r, "media", media);
}

namespace {
void rotula(eng::ui::Button& b, const std::string& texto) {
  if (auto* t = b.object().getInChildren<eng::ui::Text>(true)) t->setText(texto);
}
}  // namespace

eng::audio::AudioSource* Script::fonte() const { return object().get<eng::audio::AudioSource>(); }

void Script::onStart() {
  // Holds each index from 0 to kTurnos - 1 once, so no pair repeats. If the shuffle starts with 3,
  // the first turn uses entry 3 of every list.
  sortRodada.resize(kTurnos);
  std::iota(sortRodada.begin(), sortRodada.end(), 0);
  Randomizar::randomizaNumero(sortRodada);
  acertos = 0;
  IniciaRodada();
}

void Script::IniciaRodada() {
  // A scene with fewer pairs than turns ends cleanly; scene-lint keeps it from shipping.
  const size_t par = size_t(sortRodada[size_t(idex)]);
  // The shortest list sets the bound: with 10 pairs, 10 right sentences and 8 recordings, drawing
  // index 8 ends the game. As the order is shuffled, that can happen on any turn.
  if (par >= std::min({alternativas.size(), corretas.size(), Audios.size()})) {
    AcabaJogo();
    return;
  }
  startRoutine(TocaSom());
  frases_ = {parAtual().A, parAtual().B};
  // The sentences change sides at random, so a button's position says nothing about the answer.
  Randomizar::randomizaTexto(frases_);
  rotula(*BtnTxtA, frases_[0]);
  rotula(*BtnTxtB, frases_[1]);
  vezes = 0;
}

void Script::trava(bool travado) {
  BtnTxtA->setInteractable(!travado);
  BtnTxtB->setInteractable(!travado);
  // Past the limit the replay button stays locked until the next turn.
  BtnAudio->setInteractable(!travado && vezes < limite);
}

eng::Routine Script::TocaSom() {
  auto* f = fonte();
  if (!f) co_return;
  tocando_ = true;
  trava(true);
  f->clip = Audios[size_t(sortRodada[size_t(idex)])];
  const double duracao = f->clipLength();
  f->volume = 1;
  f->play();
  co_await eng::WaitSeconds{duracao};
  tocando_ = false;
  // Counted once a recording has finished, and the automatic first play counts too: a limite of 3
  // leaves two replays.
  ++vezes;
  // Unlocking after the end would undo the lock set by AcabaJogo().
  if (!encerrado()) trava(false);
}

void Script::ChamaTocaSom() {
  if (encerrado() || tocando_ || vezes >= limite) return;
  startRoutine(TocaSom());
}

void Script::Checa(int id) {
  if (!aceitaResposta() || (id != 0 && id != 1)) return;
  // Compares the text shown on the button, not its position. This must run before idex moves on,
  // or the answer would be checked against the next turn.
  const bool certo = frases_[size_t(id)] == corretas[size_t(sortRodada[size_t(idex)])];
  contaJulgamento(certo);
  if (certo)
    ++acertos;
  else
    ++erros;
  // A one-shot, so the next recording, which starts at once, does not cut the chime off.
  if (auto* f = fonte()) {
    const size_t som = certo ? 0 : 1;
    if (som < SonsAcertoErro.size()) f->playOneShot(SonsAcertoErro[som]);
  }
  ++idex;
  Pontuacao();
}

void Script::Pontuacao() {
  // idex now equals the number of turns answered, and being below kTurnos keeps it a valid index
  // into sortRodada.
  if (idex < kTurnos && erros < kLimiteErros) {
    IniciaRodada();
    return;
  }
  // Measured against kTurnos rather than the turns played, so stopping at the error limit does not
  // shrink the total.
  media = pontosProporcionais(acertos, kTurnos);
  AcabaJogo();
}

void Script::AcabaJogo() {
  // Nothing but the last answer's chime can be playing now (answers are taken only after
  // the recording): it is left to finish, so the last answer is heard like the others.
  trava(true);
  encerra(media);
}

namespace {
// The int argument of the Checa binding of b's click, or -1.
int argumentoDeChecagem(const eng::ui::Button& b) {
  // The first Checa binding decides; a button without one gives -1, which fails both tests in
  // verifica().
  for (const auto& l : b.onClick.bindings)
    if (l.method == "Checa") return l.arg.i;
  return -1;
}
}  // namespace

void Script::verifica(VerificacaoDeCena& v) const {
  v.exigeTurnos(*this, alternativas.size(), kTurnos, "sentence pairs");
  v.exigeTurnos(*this, corretas.size(), kTurnos, "right sentences");
  v.exigeTurnos(*this, Audios.size(), kTurnos, "recordings");
  for (size_t i = 0; i < std::min(alternativas.size(), corretas.size()); ++i) {
    const Par& par = alternativas[i];
    // Checa() compares whole texts, so a single differing character would leave the turn with no
    // right button.
    if (corretas[i] != par.A && corretas[i] != par.B)
      v.problema(*this, "right sentence " + std::to_string(i + 1) + " \"" + corretas[i] +
                            "\" is neither sentence of its pair");
    if (par.A == par.B)
      v.problema(*this, "pair " + std::to_string(i + 1) + " shows the same sentence twice");
  }
  if (argumentoDeChecagem(*BtnTxtA) != 0 || argumentoDeChecagem(*BtnTxtB) != 1)
    v.problema(*this, "BtnTxtA must call Checa(0) and BtnTxtB Checa(1)");
  v.exigeBotaoQueChama(*this, "ChamaTocaSom");
}

bool Script::aceitaResposta() const {
  // frases_ is empty until the first turn is set up, and BtnTxtA stands for both answer buttons
  // because trava() switches them together.
  return !encerrado() && !tocando_ && frases_.size() == 2 && BtnTxtA->interactable;
}

std::vector<Resposta> Script::respostas() const {
  std::vector<Resposta> out;
  if (frases_.size() != 2) return out;
  const std::string& certa = corretas[size_t(sortRodada[size_t(idex)])];
  out.push_back({&BtnTxtA->object(), frases_[0] == certa, nullptr});
  out.push_back({&BtnTxtB->object(), frases_[1] == certa, nullptr});
  return out;
}

}  // namespace lumira
