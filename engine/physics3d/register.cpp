/*
 * Enters the 3D physics components in the shared component registry under their type names,
 * together with the setters that can be called by name; AircraftController is entered without any.
 */
#include "core/registry.h"
#include "physics3d/physics3d.h"

namespace eng::physics3d {

void registerComponents() {
  auto& r = ComponentRegistry::instance();
  r.add<RigidBody>("RigidBody")
      .method("SetUseGravity", &RigidBody::setUseGravity)
      .method("SetKinematic", &RigidBody::setKinematic)
      .method("SetEnabled", &Component::setEnabled);
  r.add<BoxCollider>("BoxCollider").method("SetEnabled", &Component::setEnabled);
  r.add<SphereCollider>("SphereCollider").method("SetEnabled", &Component::setEnabled);
  r.add<MeshCollider>("MeshCollider").method("SetEnabled", &Component::setEnabled);
  r.add<AircraftController>("AircraftController");
}

}  // namespace eng::physics3d
