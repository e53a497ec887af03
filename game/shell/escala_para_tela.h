#pragma once
// Fits a layout authored for a screen 2208 pixels wide to the real one: as it starts,
// multiplies the anchored position and size of every screen rectangle in the object and
// below it (hidden ones too, so they fit when shown) by window width / 2208.
#include "core/component.h"

namespace lumira {

class escalaParaTela : public eng::Component {
 public:
  static constexpr float kLarguraDoLayout = 2208;

 protected:
  void onStart() override;
};

}  // namespace lumira
