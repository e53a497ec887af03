/*
 * Fills the inherited slide record from the arguments, then starts the inherited routine. The
 * record is shared, so a later call overwrites these values.
 */
#include "shell/animacoes.h"

namespace lumira {

void Animacoes::MudaJogo(eng::GameObject* Objeto, float TempoEspera, float Tempo, float PosX,
                         float PosY) {
  go = Objeto;
  posicao.espera = TempoEspera;
  posicao.tempo = Tempo;
  posicao.destino.x = PosX;
  posicao.destino.y = PosY;
  posicao.tipo = eng::tween::Ease::InOutBack;
  posicao.doEstadoAtual = true;
  startRoutine(fun_posicao());
}

}  // namespace lumira
