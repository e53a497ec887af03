#pragma once
// Draggable answer pieces, on the UI's drag events (which the drag layer's click and
// keyboard alternative also produces) and on 2D physics trigger areas. A piece needs a
// BoxShape2D with "trigger": true on its object; so does every target.
//
// Scheme A, judged when the piece springs back (Game12Drag):
//   InicioDrag  the piece is drawn above its siblings; its position is remembered.
//   arrastando  the piece follows the pointer; `arrasta` is set.
//   FimDrag     `arrasta` is cleared and the piece goes back to the remembered position.
//   When the piece's area stops overlapping another area while `arrasta` is clear (which
//   is exactly when a piece dropped on a target springs back) and the other object is
//   tagged "colidido", solta(alvo, certo) judges: right when the piece's name equals the
//   target's. Areas left while dragging, and a release over no target, judge nothing.
//   Only the spring-back of a release judges: an area left because the layout moved the
//   piece (a new turn laid out, answers changing places) is not a drop.
//
//   class MinhaPeca : public PecaEsquemaA {
//    protected:
//     void solta(eng::GameObject& alvo, bool certo) override { ... }
//   };
//
// Scheme B, the target remembered during the drag:
//   The start position is remembered when the piece starts (and again at each drag begin
//   when lembraNoInicioDoArrasto). While podeArrastar is set the piece follows the pointer.
//   Every target its area overlaps (ehAlvo decides, by tag or name) is remembered, and
//   forgotten when they part; the remembered target is the active one of those whose centre
//   is nearest to the piece's, so a piece over two targets that leaves one still has the
//   other. At drag end solta(alvo) gets the remembered target, or nothing happens without
//   one; voltaAoInicio() and colocaNoAlvo() place it.
//
// Positions are world positions, which in the UI are canvas units; a piece placed at the
// pointer sits under the finger.
#include <vector>

#include "core/component.h"
#include "core/handle.h"
#include "physics2d/trigger.h"
#include "ui/handlers.h"

namespace lumira {

class PecaEsquemaA : public eng::Component,
                     public eng::ui::DragHandler,
                     public eng::physics2d::TriggerHandler {
 public:
  eng::Vec3 PosicaoInicial{0, 0, 0};  // the piece's position at drag begin
  bool arrasta = false;               // true while dragging

  void reflect(eng::Reflector& r) override;

  void InicioDrag();
  void arrastando(eng::Vec2 ponteiro);
  void FimDrag();

  void onBeginDrag(const eng::ui::PointerEvent&) override { InicioDrag(); }
  void onDrag(const eng::ui::PointerEvent& e) override { arrastando(e.position); }
  void onEndDrag(const eng::ui::PointerEvent&) override { FimDrag(); }
  void onTriggerExit(const eng::physics2d::TriggerEvent& e) override;

 protected:
  // A drop on a target: certo when the names match.
  virtual void solta(eng::GameObject& alvo, bool certo) = 0;
  // The tag of the targets ("colidido"; a game with other targets names its own).
  virtual const char* tagDoAlvo() const { return "colidido"; }
  void voltaAoInicio();

 private:
  eng::Routine esqueceSoltura();
  bool soltou_ = false;  // a release has just sprung the piece back
};

class PecaEsquemaB : public eng::Component,
                     public eng::ui::DragHandler,
                     public eng::physics2d::TriggerHandler {
 public:
  bool podeArrastar = true;
  eng::Vec3 posicaoInicial{0, 0, 0};

  void reflect(eng::Reflector& r) override;

  void onBeginDrag(const eng::ui::PointerEvent&) override;
  void onDrag(const eng::ui::PointerEvent& e) override;
  void onEndDrag(const eng::ui::PointerEvent&) override;
  void onTriggerEnter(const eng::physics2d::TriggerEvent& e) override;
  // Still over a target: remembered too, should its enter have come while this piece did
  // not listen (switched off for a moment, say).
  void onTriggerStay(const eng::physics2d::TriggerEvent& e) override { onTriggerEnter(e); }
  void onTriggerExit(const eng::physics2d::TriggerEvent& e) override;

  // The target remembered now: of the active targets overlapped, the one whose centre is
  // nearest to the piece's (nullptr when none).
  eng::GameObject* alvoLembrado() const;

 protected:
  void onStart() override;
  // Whether other is one of this game's targets.
  virtual bool ehAlvo(const eng::GameObject& other) const = 0;
  // The piece was released over alvo.
  virtual void solta(eng::GameObject& alvo) = 0;
  // Whether each drag begin remembers the start position again.
  virtual bool lembraNoInicioDoArrasto() const { return false; }
  void voltaAoInicio();
  void colocaNoAlvo(eng::GameObject& alvo);

 private:
  std::vector<eng::Handle<eng::GameObject>> sobre_;  // the targets overlapped now
};

}  // namespace lumira
