#pragma once
// A lesson's terrain as the flight scenes draw it: the map cut into square chunks, each
// built at four levels of detail (every terrain point, every second, fourth, eighth),
// with the coarser levels drawn farther from the camera: on a software rasteriser every
// triangle costs its setup whatever its size, so far chunks get a few large ones. The
// view and fog culling of the 3D pass leave out whole chunks behind the camera and
// beyond the fog. Each chunk carries a skirt hanging from its edges, as deep as the
// levels of its neighbours can differ there, so no gap opens where two levels meet.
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
  static constexpr int NIVEIS = 4;
  std::vector<eng::render::MeshPtr> pedacos[NIVEIS];
  std::vector<eng::Vec3> centros;
  eng::render::MeshPtr mar;  // the sea sheet under the whole map
};

// Built once per lesson and kept.
const TerrenoEmPedacos& terrenoEmPedacos(int licao);

class Terreno : public eng::Component {
 public:
  static constexpr int CELULAS_POR_PEDACO = 16;
  // Metres from the camera to a chunk's centre at which each coarser level starts.
  static constexpr float DISTANCIA_NIVEL1 = 1000, DISTANCIA_NIVEL2 = 2000, DISTANCIA_NIVEL3 = 3500;

  int licao = 0;

  void reflect(eng::Reflector& r) override;
  // The level (0 the finest) a chunk at that distance is drawn at.
  static int nivelPara(float distancia);

 protected:
  void onStart() override;
  void lateUpdate(float dt) override;
};

}  // namespace lumira
