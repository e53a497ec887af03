/*
 * Enters the 2D physics components in the registry under the type names scenes use, with the
 * methods that can be called on them by name.
 */
#include "core/registry.h"
#include "physics2d/gravity.h"
#include "physics2d/physics2d.h"

namespace eng::physics2d {

void registerComponents() {
  auto& r = ComponentRegistry::instance();
  r.add<Body2D>("Body2D")
      .method("SetSimulated", &Body2D::setSimulated)
      .method("SetGravityScale", &Body2D::setGravityScale)
      .method("SetKinematic", &Body2D::setKinematic);
  // Shapes offer the setEnabled they inherit from Component.
  r.add<BoxShape2D>("BoxShape2D").method("SetEnabled", &Component::setEnabled);
  r.add<CircleShape2D>("CircleShape2D").method("SetEnabled", &Component::setEnabled);
  r.add<Gravity2D>("Gravity2D");
}

}  // namespace eng::physics2d
