#pragma once
// The splash screen: keeps the display awake for the whole run and opens the
// sign-in screen after a second.
#include "core/component.h"

namespace lumira {

class start : public eng::Component {
 public:
  float espera = 1.0f;  // seconds on the splash
  std::string proximaCena = "Inicio";
  void reflect(eng::Reflector& r) override {
    field(r, "espera", espera);
    field(r, "proximaCena", proximaCena);
  }

 protected:
  void onStart() override;

 private:
  eng::Routine abre();
};

}  // namespace lumira
