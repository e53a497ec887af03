#pragma once
// Places a screen element at mid-height as it starts: an anchored y of 720 or more
// (authored off the top of the 1280×720 layout) becomes 360; any other becomes half the
// element's height. x stays.
#include "core/component.h"

namespace lumira {

class script_configPosiMeio : public eng::Component {
 protected:
  void onStart() override;
};

}  // namespace lumira
