#pragma once
// Every button of the app answers a press alike: the engine shows the press (a short
// shrink, ui/selectable.h) and this adds the click sound, unless the press played a
// sound of its own by the end of its frame (an answer's chime, a panel's "ta-ding3"; the
// app's short sounds start at the end of the frame they are asked in), so no press is
// silent and none sounds twice. A button marked quiet is left to its handlers.
#include <optional>

#include "core/engine.h"

namespace lumira {

inline constexpr const char* kSomDoClique = "click";

// A component whose buttons sound by its own rules: a click bound to it gets no click
// sound of the app's. Every exercise controller is one: the answer's feedback is its
// sound, and some games answer a right click in silence on purpose.
class SoaPorSi {
 public:
  virtual ~SoaPorSi() = default;
};

class SomDoClique : public eng::System {
 public:
  // Adds the system and sets the buttons' click decorator (once, at boot).
  static void instala(eng::Engine& engine);

  // A press was handled with `tocados` clips recorded before it.
  void apertou(size_t tocados);
  void endFrame(eng::Engine& engine) override;

 private:
  std::optional<size_t> pendente_;
};

}  // namespace lumira
