#pragma once
// A picture loop on the object's image: shows each of `sprites` for 0.1 s. When the
// fourth picture has had its 0.1 s, a new pass starts from the first while the old one
// runs to the end of the list, so four pictures loop seamlessly every 0.4 s and longer
// lists overlap their passes (fewer than four play once).
#include <vector>

#include "core/component.h"
#include "core/reflect.h"

namespace lumira {

class aniImages : public eng::Component {
 public:
  std::vector<eng::SpriteRef> sprites;

  void reflect(eng::Reflector& r) override { field(r, "sprites", sprites); }

 protected:
  void onStart() override;

 private:
  eng::Routine ciclo();
};

}  // namespace lumira
