/*
 * Serves meshes by name from two tables: finished meshes, and makers that build one on demand. A
 * finished mesh is found before a maker of the same name.
 */
#include "render/mesh_library.h"

namespace eng::render {

MeshLibrary& MeshLibrary::of(Engine& engine) {
  if (auto* lib = engine.service<MeshLibrary>()) return *lib;
  return engine.provide(std::make_shared<MeshLibrary>());
}

void MeshLibrary::add(const std::string& name, MeshPtr mesh) { meshes_[name] = std::move(mesh); }

void MeshLibrary::addMaker(const std::string& name, std::function<MeshPtr()> make) {
  makers_[name] = std::move(make);
}

bool MeshLibrary::has(const std::string& name) const {
  return meshes_.contains(name) || makers_.contains(name);
}

MeshPtr MeshLibrary::get(const std::string& name) {
  if (auto it = meshes_.find(name); it != meshes_.end()) return it->second;
  auto maker = makers_.find(name);
  if (maker == makers_.end()) return nullptr;
  MeshPtr m = maker->second();
  // A null result is kept too, so that maker is not run again until clearBuilt().
  meshes_[name] = m;
  return m;
}

void MeshLibrary::clearBuilt() {
  // A mesh given to add() goes too when its name also has a maker.
  std::erase_if(meshes_, [this](const auto& kv) { return makers_.contains(kv.first); });
}

}  // namespace eng::render
