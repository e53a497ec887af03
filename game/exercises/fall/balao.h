#pragma once
// Balloon sentence builder (controller `Game16`, word pieces `Game16Drag`): ten turns, each
// a turn object "exN" holding five word pieces, a balloon label "textoBalao" and a hidden
// label "comparaTexto" with the expected sentence. Each piece dropped on the balloon (an
// area tagged "colisor"; judged as it springs back, drag scheme A) is appended to the
// balloon's text and hidden: a word and a space, the fifth a word and ".", which offers
// the Check button "btTestaAcerto". Clear (botaoClear) brings the pieces back and empties
// the balloon.
//
// Check: right when the balloon reads exactly the expected sentence.
// - right: the turn's recording (Audios[N - 1]) plays; wait its length; the right chime;
//   wait 2 s; the next turn;
// - wrong: the wrong chime; wait its length; Clear; the next turn (a wrong sentence uses
//   up the turn).
// End: after the tenth turn or at the third wrong sentence; points = right sentences,
// except 7 right with 3 wrong, which gives 6.
//
// The blocker (fundoEspera) is up for the whole feedback, so no piece can be dropped and
// no Check offered while a sentence is being judged. Timing: game time; clips are waited
// for exactly their length.
#include <string>
#include <vector>

#include "core/handle.h"
#include "exercises/common/arrasto.h"
#include "exercises/common/lista_exercicios.h"
#include "ui/button.h"
#include "ui/text.h"

namespace lumira {

class Game16 : public ListaDeExercicios {
 public:
  Game16() : ListaDeExercicios({.turnos = 10, .limiteErros = 3, .pontos = &Game16::pontosDe}) {}

  int preenchidos = 0;               // words in the balloon in this attempt
  std::vector<eng::ClipRef> Audios;  // "exN" is spoken by Audios[N - 1]
  int preencheRod = 0;               // set to 1 at every reset; not read

  // 7 right (and so 3 wrong) → 6; otherwise the right sentences.
  static int pontosDe(int acertos, int turnos);

  // The scene names: the turn objects are `rodadas`, the turn count `numRodada`.
  void reflect(eng::Reflector& r) override;

  // The Check button.
  void testaAcerto();
  // The Clear button.
  void botaoClear();
  // A piece was dropped on the balloon.
  void recebePalavra(const std::string& palavra);

  // The visible turn's balloon text and expected sentence.
  std::string balao() const;
  std::string esperado() const;

  bool aceitaResposta() const override;
  // The pieces of the visible turn (right: the next word of the expected sentence while
  // the balloon is on its way to it), then the Check button once five words are in.
  std::vector<Resposta> respostas() const override;
  void verifica(VerificacaoDeCena& v) const override;

 protected:
  eng::Routine tocaSom(bool certo) override;

 private:
  eng::ui::Button* check() const;
  eng::ui::Text* rotulo(const char* nome) const;
  void proximoTurno();
};

class Game16Drag : public PecaEsquemaA {
 public:
  std::string textoAdiciona;   // the piece's word
  eng::Handle<Game16> script;  // the controller
  eng::Vec3 posIni2{0, 0, 0};  // the piece's place 0.2 s after the start

  void reflect(eng::Reflector& r) override;

  // Back to where the piece stood after the start.
  void retornaAoComeco();

  void onBeginDrag(const eng::ui::PointerEvent& e) override;

 protected:
  void onStart() override;
  const char* tagDoAlvo() const override { return "colisor"; }
  void solta(eng::GameObject& alvo, bool certo) override;

 private:
  bool arrastou_ = false;  // a drag has begun since the start
};

}  // namespace lumira
