#pragma once
// A lesson's terrain as the flight scenes draw it: the map cut into square chunks, each
// built at three levels of detail (every terrain point, every second, every fourth),
// with the coarser levels drawn farther from the camera. Far chunks cost a sixteenth of
// the triangles, and the view and fog culling of the 3D pass leave out whole chunks
// behind the camera and beyond the fog. Each chunk carries a skirt hanging from its
// edges, so no gap opens where chunks of two levels meet.
//
//   {"name": "Terreno", "components": [{"type": "Terreno", "licao": 3}]}
//
// The chunks are children of the object, built when it starts (a few milliseconds;
// the meshes of a lesson are kept for the next visit), and their level is chosen again
// every frame from the main camera's distance.
#include <memory>
#include <vector>

#include "core/component.h"
#include "render/mesh.h"

namespace lumira {

// The meshes of one lesson's terrain: pedacos[level][chunk], chunks row by row (z)
// then column (x), plus where each chunk's centre lies.
struct TerrenoEmPedacos {
  static constexpr int NIVEIS = 3;
  std::vector<eng::render::MeshPtr> pedacos[NIVEIS];
  std::vector<eng::Vec3> centros;
  eng::render::MeshPtr mar;  // the sea sheet under the whole map
};

// Built once per lesson and kept.
const TerrenoEmPedacos& terrenoEmPedacos(int licao);

class Terreno : public eng::Component {
 public:
  static constexpr int CELULAS_POR_PEDACO = 16;
  // Metres from the camera to a chunk's centre at which the next coarser level starts.
  static constexpr float DISTANCIA_NIVEL1 = 1100, DISTANCIA_NIVEL2 = 2300;

  int licao = 0;

  void reflect(eng::Reflector& r) override;
  // The level (0 the finest) a chunk at that distance is drawn at.
  static int nivelPara(float distancia);

 protected:
  void onStart() override;
  void lateUpdate(float dt) override;
};

}  // namespace lumira
