#pragma once
// Named meshes for scene files: the game builds its procedural meshes (airplanes,
// runways, towers, landmarks) and adds them here at boot or when a scene needs them;
// MeshRenderer.mesh names one. A service of the engine:
//
//   auto& lib = eng::render::MeshLibrary::of(engine);   // made on first use
//   lib.add("Tower", MeshBuilder().box(...).build());
//   lib.addMaker("Terrain_3", [] { return buildTerrain(3); });  // built on first get
#include <functional>
#include <map>
#include <string>

#include "core/engine.h"
#include "render/mesh.h"

namespace eng::render {

class MeshLibrary {
 public:
  static MeshLibrary& of(Engine& engine);

  void add(const std::string& name, MeshPtr mesh);
  // A maker runs once, when the name is first asked for; its mesh is kept.
  void addMaker(const std::string& name, std::function<MeshPtr()> make);
  bool has(const std::string& name) const;
  // Null when the name is unknown.
  MeshPtr get(const std::string& name);
  // Drops built meshes (makers stay); the GPU copies go once nothing draws them.
  void clearBuilt();

 private:
  std::map<std::string, MeshPtr, std::less<>> meshes_;
  std::map<std::string, std::function<MeshPtr()>, std::less<>> makers_;
};

}  // namespace eng::render
