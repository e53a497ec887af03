#pragma once
// A button: a click (press and release over it) invokes onClick while it is
// interactable. Scene files bind onClick to controller methods by name.
//
// Every click, from the pointer, the keyboard or click(), goes through the app's click
// decorator when one is set (the app adds its click sound there), so all buttons answer
// a press alike.
#include <functional>

#include "ui/selectable.h"

namespace eng::ui {

class Button : public Selectable {
 public:
  Event onClick;
  // Left out of the click decorator's sound: its handlers alone decide what a press
  // sounds like (a press that does nothing stays silent).
  bool quiet = false;

  void reflect(Reflector& r) override;
  // Invokes onClick when interactable, as a click would, and shows the press.
  void click();

  // Wraps every click: called with the button and its onClick's invocation, which it
  // must run once. Empty: the invocation alone.
  using ClickDecorator = std::function<void(Button&, const std::function<void()>& invoke)>;
  static void setClickDecorator(ClickDecorator d) { decorator_() = std::move(d); }

  void onPointerClick(const PointerEvent&) override;

 private:
  void invoke();
  static ClickDecorator& decorator_() {
    static ClickDecorator d;
    return d;
  }
};

}  // namespace eng::ui
