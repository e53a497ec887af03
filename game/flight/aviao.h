#pragma once
// The tuning record of the coming flight, built by the airplane chooser when the
// student presses fly (kept in Estaticos::aviao) and read by the flight when it starts.
// Also the shared control axes of the flight, written by the on-screen sticks and the
// keyboard and read by the flight controller.
//
// Units: speeds in km/h as the instruments show them, the acceleration in km/h per
// second, heights in metres.

namespace lumira {

class Aviao {
 public:
  float VELOCIDADE_MAXIMA = 350;  // top speed; also scales engine pitch and cruise speed
  float GANHO_ACELERACAO = 1;     // kept equal to ForcaPropurcao; the flight reads the latter
  float ALTITUDE_MAXIMA = 1000;   // ceiling; the mission's cruise altitude derives from it
  float ForcaPropurcao = 0;       // speed change per second (accelerating, braking, settling)

  // Left stick: turn and pitch; right stick: only the sign of eixoY2 is used. -1..1.
  static inline float eixoX = 0;
  static inline float eixoY = 0;
  static inline float eixoX2 = 0;
  static inline float eixoY2 = 0;

  void Configura(float Velocidade_maxima, float Ganho_velocidade, float altiudeMax) {
    VELOCIDADE_MAXIMA = Velocidade_maxima;
    GANHO_ACELERACAO = Ganho_velocidade;
    ALTITUDE_MAXIMA = altiudeMax;
  }

  // The record of airplane i (0..9): each model is a little faster, livelier and
  // higher-flying than the one before.
  static Aviao doModelo(int i) {
    Aviao a;
    a.Configura(float(800 + 40 * i), float(100 + 5 * i), float(300 + 10 * i));
    a.ForcaPropurcao = float(100 + 5 * i);
    return a;
  }

  static void zeraEixos() { eixoX = eixoY = eixoX2 = eixoY2 = 0; }
};

}  // namespace lumira
