#pragma once
// Falling clouds (controllers `Jogar_Game7_1` and `Validar_Game7_1`): six timed questions.
// Each shows a situation; three clouds drop in from the top and, once settled, each shows
// one of three "I wish" sentences; the student presses the cloud that fits the situation
// before a 15-second countdown runs out.
//
// Drop: every fixed step (60 a second) `offset` grows by one and each cloud moves down by
// `offset` units until its own last step (31, 33, 32): from 480 they fall 496, 561 and 528
// units. At step 39 the answers are dealt in a fresh order (NuvemCerta: the cloud showing
// answer 0, the right one) and the countdown starts: 2 s, then 15, 14, ... 1 a second, and
// at 0 the question has timed out (an error). One countdown per question: a press or a
// time-out ends it for good.
//
// A press on the right cloud is a right answer, on another one an error; a press while
// the clouds still drop (no answers on them yet) is ignored. After a press or a time-out,
// the next question drops in, or, after the sixth question or at the fourth error, the
// exercise ends with right answers × 10 ÷ 6.
//
// The clock (`Relogio`, the circle with TextTempo) shows only while a countdown counts:
// it appears with 15 and goes with the press or the time-out, so it is never an empty
// circle beside the next situation while its clouds drop and its first 2 s pass.
#include <string>
#include <vector>

#include "core/handle.h"
#include "exercises/common/exercicio.h"
#include "ui/text.h"

namespace lumira {

class Validar_Game7_1;

class Jogar_Game7_1 : public Exercicio {
 public:
  // One question: the situation and its three answers, the right one first.
  struct Pergunta {
    std::string Situacao;
    std::vector<std::string> Respostas;
    void reflect(eng::Reflector& r);
  };

  std::vector<eng::Handle<eng::GameObject>> Nuvem;  // the clouds; cloud i calls Clique(i)
  std::vector<eng::Handle<eng::ui::Text>> TextRespostas;
  eng::Handle<eng::ui::Text> TextPergunta, TextTempo;
  eng::Handle<eng::GameObject> Relogio;  // the clock around TextTempo
  std::vector<Pergunta> Perguntas;       // the content
  eng::Handle<Validar_Game7_1> Validar;
  int offset = 0;
  std::vector<int> OrdemPerguntas, OrdemRespostas{0, 1, 2};
  int Level = 0, NuvemCerta = 0, Pontuacao = 0, Erros = 0, Tempo = 0;
  bool PodeContar = false;

  static constexpr int kPerguntas = 6;
  static constexpr int kLimiteErros = 4;
  static constexpr float kAltura = 480;  // the clouds' start height (local units)

  void reflect(eng::Reflector& r) override;

  void SorteiaPerguntas();
  void SorteiaRespostas();
  // The press on cloud i, passed on by Validar_Game7_1; false when it is not taken.
  bool responde(int nuvem);

  bool aceitaResposta() const override { return !encerrado() && respondivel_; }
  bool semRelogio() const override { return false; }  // a question's countdown runs out
  std::vector<Resposta> respostas() const override;
  int turnosJogados() const override { return kPerguntas; }
  std::string turno() const override { return "question " + std::to_string(Level + 1); }
  void verifica(VerificacaoDeCena& v) const override;

 protected:
  void onStart() override;
  void fixedUpdate(float dt) override;

 private:
  eng::Routine Contador(int cadeia);
  void proxima();
  void mostraTempo(const std::string& segundos);  // "" hides the clock
  const Pergunta& atual() const { return Perguntas[size_t(OrdemPerguntas[size_t(Level)])]; }

  bool respondivel_ = false;  // answers dealt and the question not yet answered
  int cadeia_ = 0;            // the countdown of the current question
  bool caindo_ = false;       // the clouds are dropping
};

class Validar_Game7_1 : public eng::Component {
 public:
  eng::Handle<Jogar_Game7_1> ScriptJogar;
  int Pontos = 0;
  eng::Handle<eng::audio::AudioSource> Orelha;
  eng::ClipRef SomAcerto, SomErro;

  void reflect(eng::Reflector& r) override;

  void Clique(int Botao);
  void FinalizaJogo(int Pontuacao);
  void TocaSom(bool acerto);
};

}  // namespace lumira
