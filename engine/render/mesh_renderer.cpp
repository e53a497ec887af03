/*
 * Resolves the mesh name once, at start, and keeps the shared mesh for later bounds queries; an
 * unknown name only logs a warning.
 */
#include "render/mesh_renderer.h"

#include "core/log.h"
#include "render/mesh_library.h"

namespace eng::render {

void MeshRenderer::reflect(Reflector& r) {
  field(r, "mesh", mesh);
  field(r, "tint", tint);
  field(r, "visible", visible);
  field(r, "unlit", unlit);
  field(r, "fog", fog);
  field(r, "doubleSided", doubleSided);
}

void MeshRenderer::onStart() {
  // A mesh set from code before the start wins over the name.
  if (mesh_ || mesh.empty()) return;
  mesh_ = MeshLibrary::of(engine()).get(mesh);
  if (!mesh_) log::warn("MeshRenderer on " + object().path() + ": no mesh named '" + mesh + "'");
}

Bounds MeshRenderer::worldBounds() const {
  if (!mesh_) return {};
  return mesh_->bounds.transformed(object().worldMatrix());
}

}  // namespace eng::render
