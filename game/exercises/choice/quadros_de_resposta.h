#pragma once
// The listen-and-answer boards: content-list games (exercises/common/lista_conteudo.h)
// whose turn is one record and a row of answer buttons relabelled for it.
//
// | game              | record      | turns | buttons | shown                   | prompt  |
// |-------------------|-------------|-------|---------|-------------------------|---------|
// | Game3_1_Principal | GameInfo3_1 | 8     | 3       | ImagemResp, native size | spoken  |
// | Game8_1_Principal | GameInfo8_1 | 8     | 3       | nothing                 | spoken  |
// | Game9_2_Principal | GameInfo9_2 | 9     | 2       | Imagem scaled, Titulo   | written |
//
// After the feedback clip the turn counter moves on, then:
// - Game3_1_Principal: ends at the eighth turn or the third wrong answer with
//   right × 10 ÷ 8; otherwise the buttons slide out one after another (the "GC" object's
//   Animacoes.MudaJogo to x = -2000, 0.1 s wait, 0.2 s, then 0.3 s each) and are
//   deactivated before the next turn. The scene brings them back: each button carries a
//   KroTween whose slide starts when the button is activated again.
// - Game8_1_Principal: buttons hidden; after the eighth turn 10 - wrong (10, 9, 8, or 7
//   when the eighth turn brought the third wrong answer); at the third wrong answer
//   earlier, the number of turns played (3 to 7).
// - Game9_2_Principal: buttons hidden; ends after the ninth turn or at the third wrong
//   answer with right × 10 ÷ 9. No spoken prompt: a turn starts unlocked.
//
// Pictures are raw images set to the picture's own pixel size; Game9_2_Principal's is
// first scaled by 0.3 (0.23 for record 7, drawn larger), so its pictures are made at
// about three times the size they are seen at.
#include <string>
#include <vector>

#include "exercises/common/lista_conteudo.h"
#include "ui/image.h"

namespace lumira {

struct GameInfo8_1 {
  std::string NomeRodada;             // for the content author
  std::string Pergunta;               // the question's text (not shown)
  std::vector<std::string> Resposta;  // the three answers
  std::string RespCorreta;            // one of them
  eng::ClipRef AudioPergunta;         // the spoken question
  void reflect(eng::Reflector& r);
};

struct GameInfo3_1 : GameInfo8_1 {
  eng::TextureRef Imagem;  // the turn's picture
  void reflect(eng::Reflector& r);
};

struct GameInfo9_2 {
  std::string NomeRodada;
  std::string Pergunta;                // shown in Titulo
  std::vector<std::string> Respostas;  // the two answers
  std::string RespostaCorreta;
  eng::TextureRef Imagem;
  void reflect(eng::Reflector& r);
};

// A spoken question, a picture and three answers.
class Game3_1_Principal : public QuadroDeConteudo<GameInfo3_1> {
 public:
  Game3_1_Principal()
      : QuadroDeConteudo({.turnos = 8,
                          .rodada = "rodada",
                          .acerto = "acerto",
                          .erro = "erro",
                          .botaoRepete = "BtnRepete",
                          .vezesRepete = "VezesRepete"}) {}
  eng::Handle<eng::ui::RawImage> ImagemResp;

  void reflect(eng::Reflector& r) override;
  // scene-lint, beside the base's: "GC" and every answer button's entrance.
  void verifica(VerificacaoDeCena& v) const override;

 protected:
  std::vector<std::string> respostasDe(int r) const override { return registro(r).Resposta; }
  std::string corretaDe(int r) const override { return registro(r).RespCorreta; }
  eng::ClipRef perguntaDe(int r) const override { return registro(r).AudioPergunta; }
  void mostraRegistro(int r) override;
  eng::Routine aposFeedback() override;

 private:
  // Slides the answer buttons out one after another and deactivates them.
  eng::Routine animacao(bool ativa);
};

// A spoken question and three answers.
class Game8_1_Principal : public QuadroDeConteudo<GameInfo8_1> {
 public:
  Game8_1_Principal()
      : QuadroDeConteudo(
            {.turnos = 8, .botaoRepete = "BtnRepete", .vezesRepete = "VezesRepeteAudio"}) {}
  // Points: 10 - wrong after the last turn, the turns played at the third wrong answer.
  static int pontosDe(int rodadas, int erros, int turnos);

 protected:
  std::vector<std::string> respostasDe(int r) const override { return registro(r).Resposta; }
  std::string corretaDe(int r) const override { return registro(r).RespCorreta; }
  eng::ClipRef perguntaDe(int r) const override { return registro(r).AudioPergunta; }
  eng::Routine aposFeedback() override;
};

// A written question, a picture and two answers.
class Game9_2_Principal : public QuadroDeConteudo<GameInfo9_2> {
 public:
  Game9_2_Principal() : QuadroDeConteudo({.turnos = 9, .botoes = 2}) {}
  eng::Handle<eng::ui::RawImage> Imagem;
  eng::Handle<eng::GameObject> Titulo;  // its Text shows the written question

  void reflect(eng::Reflector& r) override;

 protected:
  std::vector<std::string> respostasDe(int r) const override { return registro(r).Respostas; }
  std::string corretaDe(int r) const override { return registro(r).RespostaCorreta; }
  void mostraRegistro(int r) override;
  eng::Routine aposFeedback() override;
};

void registerAnswerBoards();

}  // namespace lumira
