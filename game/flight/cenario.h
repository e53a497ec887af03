#pragma once
// The scenery of the flight scenes, built in code and registered in the MeshLibrary
// (built on first use): each lesson's terrain from noise ("Terreno0" … "Terreno10"),
// the shared airport pieces ("Pista", "Torre", "Hangar"), a cloud and a ring, and one landmark-like
// block per destination city ("Marco0" … "Marco10", by the lesson whose flight ends there).
//
// Frame: metres, y up; the runway lies along z at the origin, at height 0, and the
// terrain is flat around it. The sea is at height SEA_LEVEL, below the airport.
#include "core/engine.h"
#include "render/mesh.h"

namespace lumira {

struct Relevo {
  float mar;        // 0..1: how much of the map is sea, on the side `ladoMar` faces
  float ladoMar;    // degrees: where the sea lies (0 = +z, 90 = +x)
  float montanhas;  // metres of the highest peaks
  float colinas;    // metres of the rolling hills
  int semente;
};

inline constexpr int NUM_VOOS = 11;  // Game_0 … Game_10
inline constexpr float SEA_LEVEL = -6;
inline constexpr float TERRENO_CELULA = 60;  // metres between terrain points
inline constexpr int TERRENO_PONTOS = 129;   // per side

// Where the destination airport ("Aeroporto02") lies; its runway runs along z too.
inline constexpr float DESTINO_X = 600, DESTINO_Z = 2700;
// How high the land may rise near the straight way between the runways: under the
// lowest altitude the tower asks for (the lowest cruise altitude, 150 m, less its random
// changes of up to 70 m), so a student who holds the tower's altitude meets no mountain.
inline constexpr float VALE_TETO = 40;

const Relevo& relevo(int licao);
// The terrain's height at (x, z) for a lesson: flat (0) around both airports.
float alturaTerreno(int licao, float x, float z);
// The colour of terrain at a height: beach, lowland, forest, rock, snow.
eng::Color corDoTerreno(float y);
// The whole terrain in one mesh (the terrain's collider; the scenes draw it in chunks,
// terreno.h).
eng::render::MeshPtr constroiTerreno(int licao);
eng::render::MeshPtr constroiPista();
eng::render::MeshPtr constroiTorre();
eng::render::MeshPtr constroiHangar();
eng::render::MeshPtr constroiMarco(int licao);
// A low-poly cumulus about 70 m across ("Nuvem") and a striped ring 28 m across that the
// airplane flies through along z ("Argola").
eng::render::MeshPtr constroiNuvem();
eng::render::MeshPtr constroiArgola();
// The waiting mark painted on the runway ("MarcaEspera") and the arrow that points the
// way to the destination ("Flecha", along +z).
eng::render::MeshPtr constroiMarcaDeEspera();
eng::render::MeshPtr constroiFlecha();
void registraCenario(eng::Engine& engine);

}  // namespace lumira
