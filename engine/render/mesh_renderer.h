#pragma once
// Draws a mesh at its object's transform in the 3D pass. The mesh comes from code
// (setMesh, e.g. from MeshBuilder) or by name from the MeshLibrary service
// (mesh_library.h), looked up when the component starts: procedural meshes the game
// registers at boot ("Runway", "Aviao3"), so scene files can name them.
//
//   {"type": "MeshRenderer", "mesh": "Tower", "tint": [1, 1, 1, 1]}
//
// `visible` hides the mesh without switching the object off (its components keep
// running: landing gear, markers). tint multiplies the vertex colours; an alpha below 1
// draws it blended after the opaque meshes. The object's world bounds are tested against
// the camera's view each frame and meshes outside it are not sent (frustum culling).
#include <string>

#include "core/component.h"
#include "render/mesh.h"

namespace eng::render {

class MeshRenderer : public Component {
 public:
  std::string mesh;  // a MeshLibrary name; empty when the mesh is set from code
  Color tint{1, 1, 1, 1};
  bool visible = true;
  bool unlit = false;
  bool fog = true;  // false: fog does not hide it
  bool doubleSided = false;

  void reflect(Reflector& r) override;

  void setMesh(MeshPtr m) { mesh_ = std::move(m); }
  const MeshPtr& meshData() const { return mesh_; }
  void setVisible(bool v) { visible = v; }
  void setTint(Color c) { tint = c; }

  // World-space box of the mesh at the object's transform (empty without a mesh).
  Bounds worldBounds() const;

 protected:
  void onStart() override;

 private:
  MeshPtr mesh_;
};

}  // namespace eng::render
