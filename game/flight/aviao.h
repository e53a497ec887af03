#pragma once
// The tuning record of an airplane, chosen before a flight and read by the
// flight controller. The airplane chooser fills it from the chosen model.

namespace lumira {

struct Aviao {
  int indice = 0;
  float velocidadeMax = 0;
  float aceleracao = 0;
  float sensibilidade = 0;
};

}  // namespace lumira
