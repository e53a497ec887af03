/*
 * Answers what a player has done by reading the stored points and flights again at each call, so a
 * newly stored result counts at once. The broader answers are built from the single checks, which
 * keeps one reading of each key.
 */
#include "course/progresso.h"

#include "shell/nomes_player_prefs.h"
#include "shell/servicos.h"

namespace lumira::progresso {

int melhor(const std::string& jogador, int n) {
  return prefs().getInt(NomesPlayerPrefs::pontos(jogador, n));
}

bool passou(const std::string& jogador, int n) { return regras::passou(melhor(jogador, n)); }

bool vooFeito(const std::string& jogador, int licao) {
  return prefs().getInt(NomesPlayerPrefs::voo(jogador, licao)) == 1;
}

// Lesson 3 waits for task 13, lesson 5 for its only task, 5.
bool liberaVoo(const std::string& jogador, int licao) {
  return temTarefa2(licao) ? passou(jogador, regras::numeroDaTarefa(licao, 2))
                           : passou(jogador, licao);
}

bool completa(const std::string& jogador, int licao) {
  return passou(jogador, licao) && liberaVoo(jogador, licao) && vooFeito(jogador, licao);
}

bool medalha(const std::string& jogador, int licao, bool sem3d) {
  return passou(jogador, licao) && liberaVoo(jogador, licao) && (sem3d || vooFeito(jogador, licao));
}

int proximaLicao(const std::string& jogador, bool sem3d) {
  for (int licao = 1; licao <= 10; ++licao)
    if (!medalha(jogador, licao, sem3d)) return licao;
  return 0;
}

bool tudoFeito(const std::string& jogador, bool sem3d) {
  for (int licao = 1; licao <= 10; ++licao) {
    // With 3D only the flight flags are asked, not the points; without it, tasks 1 to 20 except 15
    // must be passed.
    if (sem3d) {
      if (!passou(jogador, licao)) return false;
      if (temTarefa2(licao) && !passou(jogador, regras::numeroDaTarefa(licao, 2))) return false;
    } else if (!vooFeito(jogador, licao)) {
      return false;
    }
  }
  return true;
}

}  // namespace lumira::progresso
