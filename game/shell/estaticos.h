#pragma once
// State of the running app that outlives a screen. Memory only: it starts afresh
// at every launch (reset()) and nothing of it is restored from the store.
#include <string>
#include <vector>

#include "core/routine.h"
#include "flight/aviao.h"

namespace lumira {

class Estaticos {
 public:
  enum class Status {
    ESPERA = 0,
    DECOLAR = 1,
    POUSAR = 2,
    NABOA = 3,
    VENTANDO = 4,
    CHOVENDO = 5,
    ALTITUDE = 6
  };

  static inline std::string USUARIO;        // player created last on the roster
  static inline std::string USUARIOEMJOGO;  // current player: prefix of every per-player key
  static inline std::string GUARDA_S3D;     // suffix of the 3D-mode key; never assigned
  static inline int GAME_ATUAL = 0;         // task open in the lesson: 1 or 2
  static inline int LESSON_ESCOLHIDA = 0;   // lesson open on the map: 0..10
  static inline int Aviao_Escolido = 0;     // airplane picked in the chooser
  static inline int IDIOMA = 0;             // 0 Portuguese, 1 English, 2 Spanish
  static inline int PontosAtual = 0;        // points of the exercise that finished last
  static inline bool SEM3D = false;         // current player plays without flights
  static inline int ALTITUDE = 0;           // altitude the tower asks for
  static inline Status status = Status::ESPERA;
  static inline Aviao aviao;

  // Loads scene Cena behind the "Load" panel, whose bar and airplane follow the
  // progress: the scene is built while the panel shows for its first 0.1 s and replaces
  // the screen when both are over. Start it on the calling screen's component.
  static eng::Routine CARREGA_CENA(std::string Cena);
  static std::vector<std::string> CarregaTitulos();

  // Back to the launch state.
  static void reset();

  // Length, in canvas units, of the loading bar that the airplane icon travels.
  static constexpr float COMPRIMENTO_BARRA = 1024.f;
};

}  // namespace lumira
