#pragma once
// A label that shows the current player's name as its screen starts.
#include "core/component.h"

namespace lumira {

class Colocausuario : public eng::Component {
 protected:
  void onStart() override;
};

}  // namespace lumira
