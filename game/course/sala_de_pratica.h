#pragma once
// The practice room (scene "PracticeRoom", opened by the map's BtnPractice): one entry per
// practice scene of the course plan, each a button named after its scene with its theme
// and a picture. Entries whose scene does not exist (yet) are hidden, and the grid takes
// bigger cells while there are few entries, so the room looks finished with five entries
// and with eighteen; a grid taller than the room below the title is scaled down whole. An entry opens its scene through the loader with its result going to
// the practice room: shown, never stored, OK back here.
#include <string>

#include "core/component.h"

namespace lumira {

class SalaDePratica : public eng::Component {
 public:
  eng::Handle<eng::GameObject> Entradas;  // the grid of entries (required)

  void reflect(eng::Reflector& r) override;

  // Opens practice scene cena.
  void Abre(const std::string& cena);
  // Back to the map.
  void Volta();

  // Entries shown (scenes that exist).
  int entradasVisiveis() const;
  // Cell size and columns for the entries shown.
  void ajustaGrade();
  // At most this many entries get the big cells.
  static constexpr int POUCAS_ENTRADAS = 8;

 protected:
  void onStart() override;
};

}  // namespace lumira
