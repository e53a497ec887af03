#pragma once
// The tester screen ("GameTeste"): in place of an exercise, the tester types a number
// of points and reports it for the current task, as an exercise would at its end.
#include <optional>
#include <string>

#include "core/component.h"
#include "ui/input_field.h"

namespace lumira {

class GameTeste : public eng::Component {
 public:
  eng::Handle<eng::ui::InputField> Pontos;

  void reflect(eng::Reflector& r) override;

  // Reports the typed points; a text that is not a whole number does nothing.
  void Clicou();
  // Back to the map, as the exercises' quit does.
  void Volta();

  // A whole number written as an optional sign and decimal digits, nothing else
  // (no spaces, no fraction), that fits in an int.
  static std::optional<int> inteiro(const std::string& texto);
};

}  // namespace lumira
