#pragma once
// Ligar: matching lines. Two columns of items, each left item with one partner on the
// right; the student draws a line from an item to an item of the other column. When every
// item of a column is connected, OK is offered: right pairs turn green and stay, wrong
// ones are undone; all right ends the game with 10 − wrong checks, the third wrong check
// ends it with 0. Clear undoes every connection. OK shows the right/wrong mark (right
// when every pair is); a line drawn shows none.
//
// The items live in the interface (cards of a canvas), and so do the lines (ui/line.h):
// each item owns a line from its anchor (x of PosFixa in the item's parent, the item's
// own y) to the pointer while it is drawn and to the partner's anchor once connected.
// The drag layer carries the line: press an item and drag to the other, or click an item
// and then its partner, or Enter on one and Enter on the other (the items are drag pieces
// and drop targets at once). A release on nothing, on the same column or on a connected
// item withdraws the line; a press on a connected item starts none.
//
// Where the items of each column stand is shuffled at the start (Pos1, Pos2), each column
// among itself.
#include <string>
#include <vector>

#include "exercises/common/exercicio.h"
#include "ui/button.h"
#include "ui/handlers.h"
#include "ui/line.h"

namespace lumira {

class Ligar;

class JogoLigar {
 public:
  enum class Lado { ESQUEDO = 0, DIREIO = 1 };
};

class ItemLigar : public eng::Component, public eng::ui::DragHandler, public eng::ui::DropHandler {
 public:
  eng::Handle<eng::GameObject> Irmao;    // the right partner in the other column
  eng::Vec3 NovaPos{0, 0, 0};            // where the shuffle puts it
  bool Grudou = false;                   // connected
  eng::Handle<eng::GameObject> Grudado;  // the item it is connected to
  int lado = 0;                          // JogoLigar::Lado
  eng::Vec3 PosFixa{0, 0, 0};            // x: the x of its line's anchor, in its parent
  bool OK = false;                       // its pair was found right
  eng::Handle<Ligar> jogo;               // the board

  void reflect(eng::Reflector& r) override;
  void onBeginDrag(const eng::ui::PointerEvent& e) override;
  void onDrag(const eng::ui::PointerEvent& e) override;
  void onEndDrag(const eng::ui::PointerEvent& e) override;
  void onDrop(const eng::ui::PointerEvent& e, eng::GameObject& dragged) override;

  // Its line (made by CreateDefaultLineRenderer) and where the line goes: a connected
  // partner (linhaPara), the pointer while drawn, else nowhere (an invisible line).
  eng::Handle<eng::ui::Line> linha;
  eng::Handle<eng::GameObject> linhaPara;
  // The anchor's window point.
  eng::Vec2 ancora() const;
};

class Ligar : public Exercicio {
 public:
  struct LadoLigar {
    eng::Handle<eng::GameObject> Esquerda, Direita;
    void reflect(eng::Reflector& r);
  };

  std::vector<LadoLigar> ItensLigar;  // the pairs
  eng::Handle<eng::GameObject> BtnOK;
  eng::Handle<eng::audio::AudioSource> Orelha;
  std::vector<eng::ClipRef> SonsAcertoErro;  // [0] right, [1] wrong
  std::vector<int> Pos1, Pos2;
  int contaGrude = 0;
  int erro = 0;
  eng::Handle<eng::GameObject> Linhas;  // the layer the lines are drawn in
  float larguraLinha = 8;               // canvas units
  // The input blocker of what shares the board (its sound buttons, say), if anything
  // does: while it is up the board takes no answer.
  eng::Handle<eng::GameObject> fundoEspera;

  static constexpr int kLimiteErros = 3;

  void reflect(eng::Reflector& r) override;
  void TestaAcerto();
  void Limpa();
  // Gives item onde its line.
  virtual eng::Handle<eng::ui::Line> CreateDefaultLineRenderer(eng::GameObject& onde);
  // |dx| < 5 and |dy| < 1: the hit test of a world-space board; the interface's own hit
  // test serves here, and this is kept for boards laid out in the world.
  static bool clicouMesmoOuNao(eng::Vec3 p1, eng::Vec3 p2);
  // The line of este becomes the one being drawn / este takes the line being drawn.
  void clicouDown(ItemLigar& este, eng::Vec2 ponteiro);
  void clicouUp(ItemLigar& este);
  // The line being drawn follows the pointer; released without a target it is withdrawn.
  void arrasta(ItemLigar& este, eng::Vec2 ponteiro);
  void solta(ItemLigar& este);
  ItemLigar* ativo() const { return ativo_.get(); }
  // The partner of the item last pressed.
  eng::GameObject* Certo() const { return certo_.get(); }

  bool aceitaResposta() const override { return Exercicio::aceitaResposta() && !julgando_; }
  std::vector<Resposta> respostas() const override;
  // scene-lint: pairs with items that carry ItemLigar, an OK button, the line layer.
  void verifica(VerificacaoDeCena& v) const override;
  int turnosJogados() const override { return 1; }
  int pares() const { return int(ItensLigar.size()); }

 protected:
  void onStart() override;
  void update(float dt) override;
  bool updatesOnlyOnInput() const override { return true; }
  eng::GameObject* bloqueador() const override { return fundoEspera.get(); }

 private:
  eng::Routine Inicia();
  void Coloca();
  void Testa(ItemLigar& alvo);
  void desfaz(ItemLigar& esquerda);
  eng::Routine VejaErroOuAcerto(int certo);
  void ofereceOK(bool sim);
  ItemLigar* item(const eng::Handle<eng::GameObject>& o) const;

  eng::Handle<ItemLigar> ativo_;  // JogoLigar::Ativo: at most one line is drawn at a time
  eng::Handle<eng::GameObject> certo_;
  eng::Vec2 ponteiro_{0, 0};
  bool julgando_ = false;
};

void registerMatchingLines();

}  // namespace lumira
