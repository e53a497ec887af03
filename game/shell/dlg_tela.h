#pragma once
// The message box of the stored template "Dialogo": shows Dialogo::DLG with OK, or
// with Yes and No when a question was asked, and passes the answer on to the slots.
#include "core/component.h"
#include "ui/text.h"

namespace lumira {

class DlgTela : public eng::Component {
 public:
  eng::Handle<eng::GameObject> BOK;
  eng::Handle<eng::GameObject> BYes;
  eng::Handle<eng::GameObject> BNo;
  eng::Handle<eng::ui::Text> DiaTXT;

  void reflect(eng::Reflector& r) override {
    required(r, "BOK", BOK);
    required(r, "BYes", BYes);
    required(r, "BNo", BNo);
    required(r, "DiaTXT", DiaTXT);
  }

  // The box's buttons: 1 OK, 2 yes, 3 no. Invokes that answer's slot (OK only when
  // one is set), empties all three slots and closes the box. Other values only
  // empty the slots and close.
  void clicou(int onde);

  // What Enter and Escape answer: No when the box asks, else OK. A question that
  // deletes or erases is never confirmed by a stray key.
  int respostaPadrao() const;

 protected:
  // The box takes its text and buttons as it is created, not at its first frame, so
  // two boxes opened in one frame each keep their own text and question.
  void awake() override;
  // A box that goes unanswered (its scene replaced) takes its question with it, so
  // the next message doesn't offer a stale Yes and No.
  void onDestroy() override;
  // Enter or Escape answers the top-most box with its default.
  void update(float dt) override;
  bool updatesOnlyOnInput() const override { return true; }  // Enter and Escape

 private:
  bool respondida_ = false;
};

}  // namespace lumira
