/*
 * Drives each question through a drop, a deal of answers and a countdown. fixedUpdate moves the
 * clouds, then SorteiaRespostas deals the answers and starts Contador. A press, arriving through
 * Validar_Game7_1::Clique, or a time-out closes the question and calls proxima, which starts
 * another drop or has Validar_Game7_1 report the points. respondivel_ and cadeia_ keep a question
 * from being closed twice.
 */
#include "exercises/fall/nuvens.h"

#include <numeric>

#include "audio/audio_source.h"
#include "core/engine.h"
#include "exercises/common/verificacao.h"
#include "shell/randomizar.h"
#include "ui/button.h"

namespace lumira {

namespace {
// The last drop step of each cloud: they settle at different heights.
constexpr int kUltimoPasso[3] = {31, 33, 32};
// Must stay above the largest entry of kUltimoPasso (33), so that answers appear only on clouds
// that have settled.
constexpr int kPassoDasRespostas = 39;
}  // namespace

void Jogar_Game7_1::Pergunta::reflect(eng::Reflector& r) {
  required(r, "Situacao", Situacao);
  required(r, "Respostas", Respostas);
}

void Jogar_Game7_1::reflect(eng::Reflector& r) {
  required(r, "Nuvem", Nuvem);
  required(r, "TextRespostas", TextRespostas);
  required(r, "TextPergunta", TextPergunta);
  required(r, "TextTempo", TextTempo);
  required(r, "Relogio", Relogio);
  required(r, "Perguntas", Perguntas);
  required(r, "Validar", Validar);
  field(r, "offset", offset);
  field(r, "Level", Level);
  field(r, "Pontuacao", Pontuacao);
  field(r, "Erros", Erros);
}

void Jogar_Game7_1::onStart() {
  // A shuffled list of indices 0 to 5; atual() reads it through Level, so Perguntas itself keeps
  // its order.
  OrdemPerguntas.resize(kPerguntas);
  std::iota(OrdemPerguntas.begin(), OrdemPerguntas.end(), 0);
  Randomizar::randomizaNumero(OrdemPerguntas);
  NuvemCerta = 0;
  for (auto& t : TextRespostas) t->setText("");
  mostraTempo("");
  // atual() indexes without a check, so this must come before SorteiaPerguntas. caindo_ stays
  // false here and fixedUpdate does nothing.
  if (Perguntas.size() < size_t(kPerguntas)) {  // scene-lint keeps such a scene from shipping
    encerra(0);
    return;
  }
  SorteiaPerguntas();
  caindo_ = true;
}

void Jogar_Game7_1::SorteiaPerguntas() { TextPergunta->setText(atual().Situacao); }

void Jogar_Game7_1::fixedUpdate(float) {
  if (!caindo_) return;
  ++offset;
  if (offset > kPassoDasRespostas || Level >= kPerguntas) {
    caindo_ = false;
    return;
  }
  // The step grows with offset, so a cloud speeds up until its last step. Started at kAltura with
  // offset 0, the three come to rest at 480 - 496 = -16, 480 - 561 = -81 and 480 - 528 = -48.
  for (size_t i = 0; i < Nuvem.size() && i < 3; ++i)
    if (offset <= kUltimoPasso[i]) {
      eng::GameObject& n = *Nuvem[i];
      n.localPosition.y -= float(offset);
    }
  if (offset == kPassoDasRespostas) {
    caindo_ = false;
    SorteiaRespostas();
  }
}

// OrdemRespostas[i] is the answer cloud i shows: with {2, 0, 1} cloud 1 shows answer 0, so
// NuvemCerta becomes 1.
void Jogar_Game7_1::SorteiaRespostas() {
  Randomizar::randomizaNumero(OrdemRespostas);
  const Pergunta& p = atual();
  for (size_t i = 0; i < 3 && i < TextRespostas.size(); ++i) {
    if (OrdemRespostas[i] == 0) NuvemCerta = int(i);
    const size_t r = size_t(OrdemRespostas[i]);
    TextRespostas[i]->setText(r < p.Respostas.size() ? p.Respostas[r] : "");
  }
  Tempo = 15;
  PodeContar = true;
  respondivel_ = true;
  startRoutine(Contador(++cadeia_));
}

// Presses already count during the first 2 s, before any number shows. Left alone, it shows 15 at
// 2 s and 1 at 16 s, and times out at 17 s.
eng::Routine Jogar_Game7_1::Contador(int cadeia) {
  co_await eng::WaitSeconds{2};
  for (int t = 15; t > 0; --t) {
    // PodeContar alone is not enough: the next drop lasts 39 steps, about 0.65 s, so a countdown
    // still in its 1 s wait could wake after the next question set it true again. Its old cadeia
    // number then stops it.
    if (!PodeContar || cadeia != cadeia_) co_return;  // answered: this countdown is over
    mostraTempo(std::to_string(t));
    co_await eng::WaitSeconds{1};
  }
  // Checked once more for a press made during the last second.
  if (!PodeContar || cadeia != cadeia_) co_return;
  // Timed out: an error, and the question is used up; no sound.
  PodeContar = false;
  respondivel_ = false;
  contaJulgamento();  // counted, no mark: nothing was pressed
  ++Erros;
  ++Level;
  proxima();
}

// Closes the question before judging it, so a second press is refused and the running countdown
// finds its number out of date.
bool Jogar_Game7_1::responde(int nuvem) {
  if (!aceitaResposta()) return false;  // the clouds still drop, or it is over
  PodeContar = false;
  respondivel_ = false;
  ++cadeia_;
  Tempo = 10;
  const bool certo = nuvem == NuvemCerta;
  contaJulgamento(certo);
  if (certo)
    ++Pontuacao;
  else
    ++Erros;
  ++Level;
  Validar->TocaSom(certo);
  proxima();
  return true;
}

void Jogar_Game7_1::proxima() {
  // Callers raise Level and the score or error count first. Ending at Level 6 also keeps atual()
  // within OrdemPerguntas.
  if (Level >= kPerguntas || Erros >= kLimiteErros) {
    mostraTempo("");
    Validar->FinalizaJogo(Pontuacao);
    return;
  }
  SorteiaPerguntas();
  // The old answers go with the old question: empty clouds drop in for the new one.
  for (auto& t : TextRespostas) t->setText("");
  mostraTempo("");
  // Offset and height go back together, since the resting heights hold only for a full drop from
  // kAltura.
  offset = 0;
  for (auto& n : Nuvem) n->localPosition.y = kAltura;
  caindo_ = true;
}

void Jogar_Game7_1::mostraTempo(const std::string& segundos) {
  TextTempo->setText(segundos);
  Relogio->setActive(!segundos.empty());
}

// NuvemCerta keeps the last deal's value while new clouds drop, so the marks hold only while
// aceitaResposta() is true.
std::vector<Resposta> Jogar_Game7_1::respostas() const {
  std::vector<Resposta> out;
  for (size_t i = 0; i < Nuvem.size(); ++i)
    out.push_back({Nuvem[i].get(), int(i) == NuvemCerta, {}});
  return out;
}

void Jogar_Game7_1::verifica(VerificacaoDeCena& v) const {
  v.exigeTurnos(*this, Perguntas.size(), kPerguntas, "situations");
  // With fewer than three answers, SorteiaRespostas would leave a cloud blank.
  for (size_t k = 0; k < Perguntas.size(); ++k)
    if (Perguntas[k].Respostas.size() != 3)
      v.problema(*this, "situation " + std::to_string(k + 1) + " has " +
                            std::to_string(Perguntas[k].Respostas.size()) +
                            " answers; three clouds show three");
  if (Nuvem.size() != 3 || TextRespostas.size() != 3)
    v.problema(*this, "the game drops three clouds, each with its answer label");
}

void Validar_Game7_1::reflect(eng::Reflector& r) {
  required(r, "ScriptJogar", ScriptJogar);
  required(r, "Orelha", Orelha);
  required(r, "SomAcerto", SomAcerto);
  required(r, "SomErro", SomErro);
  field(r, "Pontos", Pontos);
}

// The result is not needed: responde itself ignores a press that comes too early or too late.
void Validar_Game7_1::Clique(int Botao) { ScriptJogar->responde(Botao); }

// Turns the count of right answers into points, for example 3 of 6 into 5, and ends the exercise
// on ScriptJogar, since this component is not an Exercicio itself.
void Validar_Game7_1::FinalizaJogo(int Pontuacao) {
  Pontos = Exercicio::pontosProporcionais(Pontuacao, Jogar_Game7_1::kPerguntas);
  ScriptJogar->encerra(Pontos);
}

void Validar_Game7_1::TocaSom(bool acerto) { Orelha->playOneShot(acerto ? SomAcerto : SomErro); }

}  // namespace lumira
