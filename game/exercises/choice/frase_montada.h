#pragma once
// Game9_1_Principal: hear a sentence, build it from word pieces. A content-list game
// (exercises/common/lista_conteudo.h): 8 turns, one GameInfo9_1 record each, two replays
// of the prompt per turn (BtnRepeteAudio, VezesRepeteAudio).
//
// A turn: the prompt plays (input locked while it does); one piece per word (template
// PecaArrasta, labelled in a shuffled order, named "0", "1", ...) is laid out by the grid
// of "Pecas", which is switched off 0.5 s later so the pieces can move freely; one empty
// slot per word position (template ColisorPeca, tagged "Colisor", named "0", "1", ...)
// under "PecasEncaixa". Slot p expects word p of RespCorreta ("|" between the words).
//
// A piece dropped on a slot springs back and is judged (DragAndDrop, below):
// - its word is the slot's: the slot shows the word, the piece goes; a word that occurs
//   twice in the sentence fits either of its slots (dropped on the one already filled,
//   it fills the other);
// - otherwise the wrong clip plays and the piece is back where it was;
// - every slot filled: the sentence is complete (Acerto + 1); 0.1 s later AudioFinal
//   plays, the board is cleared and, unless that was the eighth turn (then the game ends
//   at once), the right clip plays before the next turn;
// - the third wrong drop of a turn loses it (Erro + 1): 0.1 s later the board is cleared
//   and the next turn comes, or the end after the eighth; the third lost turn ends the
//   game at once.
// Once a turn is decided its remaining pieces judge nothing more (a fourth wrong drop in
// the 0.1 s would otherwise lose a second turn). A piece released away from every slot
// springs back without any judging. Points: complete sentences × 10 ÷ 8.
//
// Scripted play and the keyboard: the slots are drop targets, so a piece can be carried by
// clicks or the keyboard (the drag layer's alternative), with the same judging.
#include <string>
#include <vector>

#include "exercises/common/lista_conteudo.h"
#include "physics2d/trigger.h"
#include "ui/handlers.h"

namespace lumira {

struct GameInfo9_1 {
  std::string NomeRodada;
  eng::ClipRef PrimeiroAudio;                // the prompt
  std::vector<std::string> RespEmbaralhada;  // one word per piece
  std::string RespCorreta;                   // the words in order, "|" between them
  eng::ClipRef AudioFinal;                   // heard once the sentence is complete
  void reflect(eng::Reflector& r);
};

class Game9_1_Principal : public QuadroDeConteudo<GameInfo9_1> {
 public:
  Game9_1_Principal()
      : QuadroDeConteudo({.turnos = 8,
                          .botoes = 0,
                          .pontos = "Pontos",
                          .botaoRepete = "BtnRepeteAudio",
                          .vezesRepete = "VezesRepeteAudio"}) {}
  std::string PecaArrasta;  // template of a word piece
  std::string ColisorPeca;  // template of a slot
  std::vector<int> SorteiaTexto;
  std::vector<std::string> GuardaResp;  // the word each slot expects
  int AcertoRod = 0;
  int ErroRod = 0;

  void reflect(eng::Reflector& r) override;

  // A piece was dropped on a slot (called by the piece's DragAndDrop).
  void VerificaAcerto(eng::GameObject& Colisor, eng::GameObject& Peca);

  bool aceitaResposta() const override;
  // scene-lint, beside the base's: each record's words, the pieces' grid and the slots.
  void verifica(VerificacaoDeCena& v) const override;
  // Each piece with the slot it fits (right) or a slot it does not fit (wrong).
  std::vector<Resposta> respostas() const override;

 protected:
  std::vector<std::string> respostasDe(int r) const override { return registro(r).RespEmbaralhada; }
  std::string corretaDe(int r) const override { return registro(r).RespCorreta; }
  eng::ClipRef perguntaDe(int r) const override { return registro(r).PrimeiroAudio; }
  void ProximaRodada() override;
  void BloqueiaBotao(bool bloqueia) override;
  eng::Routine aposFeedback() override { co_return; }  // no answer buttons

 private:
  eng::Routine VerificaRodada(double espera, bool acertou);
  eng::Routine TocarFinal();
  eng::Routine DesabilitaGrid();
  void limpa();
  void ProximaOuFim();
  eng::GameObject* pecas() const;
  eng::GameObject* encaixes() const;
  std::vector<eng::GameObject*> filhos(eng::GameObject* pai) const;
  // Where a word dropped on slot goes: slot when it expects the word and is empty; when
  // it is already filled with that word, another empty slot expecting it (a word that
  // occurs twice fits either of its slots); nullptr: a wrong drop.
  eng::GameObject* encaixeLivre(eng::GameObject& slot, const std::string& palavra) const;
  bool decidido_ = false;  // the turn is complete or lost
  bool montando_ = false;  // the grid is still placing the pieces
};

// A word piece: follows the drag by the pointer's movement (only vertically, by XFixo
// across, with somenteY); springs back to where the drag began when it ends; judged by
// the scene's Game9_1_Principal when the spring-back takes it off a slot ("Colisor").
// Only a release's spring-back judges: an area left while dragging, or because the
// layout moved the piece, is no drop.
class DragAndDrop : public eng::Component,
                    public eng::ui::DragHandler,
                    public eng::physics2d::TriggerHandler {
 public:
  bool somenteY = false;
  float XFixo = 0;
  eng::Handle<eng::GameObject> Volta;  // activated when a drag ends (the piece itself)
  eng::Vec3 posIni{0, 0, 0};
  bool arrastando = false;

  void reflect(eng::Reflector& r) override;
  void onBeginDrag(const eng::ui::PointerEvent& e) override;
  void onDrag(const eng::ui::PointerEvent& e) override;
  void onEndDrag(const eng::ui::PointerEvent& e) override;
  void onTriggerExit(const eng::physics2d::TriggerEvent& e) override;

 protected:
  void onStart() override { Volta = objectPtr(); }

 private:
  eng::Routine esqueceSoltura();
  bool soltou_ = false;
};

void registerSentenceBuilder();

}  // namespace lumira
