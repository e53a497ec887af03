/*
 * Copies all positions first, shuffles a list of indices with embaralha, then hands the positions
 * out again.
 */
#include "shell/randomizar.h"

namespace lumira {

void Randomizar::trocaPosicoes(std::vector<eng::Handle<eng::GameObject>>& objetos, bool local) {
  std::vector<eng::Vec3> posicoes;
  std::vector<int> ordem;
  for (size_t i = 0; i < objetos.size(); ++i) {
    posicoes.push_back(local ? objetos[i]->localPosition : objetos[i]->position());
    ordem.push_back(int(i));
  }
  embaralha(ordem);
  for (size_t i = 0; i < objetos.size(); ++i) {
    // With ordem {2, 0, 1}, object 0 takes the old place of object 2.
    const eng::Vec3& p = posicoes[size_t(ordem[i])];
    if (local)
      objetos[i]->localPosition = p;
    else
      objetos[i]->setPosition(p);
  }
}

}  // namespace lumira
