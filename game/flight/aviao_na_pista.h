#pragma once
// Puts the airplane chosen in the chooser (Estaticos::Aviao_Escolido) under its object
// as the flight scene starts: the model "Prefabs/Aviao" + index, its wheels on the
// ground at the object's position, nose along the object's forward.
#include "core/component.h"

namespace lumira {

class AviaoNaPista : public eng::Component {
 protected:
  void onStart() override;
};

}  // namespace lumira
