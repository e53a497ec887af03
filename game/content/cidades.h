#pragma once
// The route's cities: the name the chooser's header shows, the English sentence it
// shows under the picture, and where each city lies on the globe (for the map's pins).
#include <array>
#include <string>
#include <vector>

namespace lumira {

inline constexpr int NUM_CIDADES = 11;  // lesson 0 (Miami, the tutorial) to lesson 10

// Header names by lesson number, spelt as the map and the certificate spell them.
extern const std::array<std::string, NUM_CIDADES> NOMES_CIDADES;

// The chooser's city descriptions: index = lesson 0..10, then the placeholder "nada"
// at index 11 (never shown).
std::vector<std::string> descricoesCidades();

struct Coordenada {
  double lat;  // degrees, north positive
  double lon;  // degrees, east positive
};
// Where each lesson's city lies, by lesson number.
extern const std::array<Coordenada, NUM_CIDADES> COORDENADAS_CIDADES;

}  // namespace lumira
