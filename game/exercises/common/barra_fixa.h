#pragma once
// The top bar of every exercise scene ("BarraFixa" template): the instruction button and
// the quit button, both bound to Clicou(onde).
//
// - onde = 2: the instruction panel, created from TituloPrefab at the origin (pressing
//   twice creates two panels, as the panel's own cancel closes one).
// - onde = 1: "Do you want to quit game?" in the message box; yes leaves through the loader
//   to where the exercise came from (the map, or the practice room), reporting no points;
//   no does nothing.
// - any other value does nothing.
#include <string>

#include "core/component.h"

namespace lumira {

class BarraFixa : public eng::Component {
 public:
  std::string TituloPrefab = "Titulo";  // the instruction panel template

  void reflect(eng::Reflector& r) override;
  void Clicou(int onde);

 private:
  void sai();
  void fica() {}
};

}  // namespace lumira
