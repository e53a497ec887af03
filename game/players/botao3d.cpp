#include "players/botao3d.h"

#include "shell/estaticos.h"
#include "ui/image.h"

namespace lumira {

void Botao3D::reflect(eng::Reflector& r) {
  field(r, "Imagens", Imagens);
  field(r, "levelObj", levelObj);
  field(r, "legenda", legenda);
  field(r, "legendas", legendas);
}

void Botao3D::onStart() { mostra(); }

void Botao3D::Clicou() {
  Estaticos::SEM3D = !Estaticos::SEM3D;
  mostra();
}

void Botao3D::mostra() {
  const size_t qual = Estaticos::SEM3D ? 1 : 0;
  if (auto* imagem = object().getInChildren<eng::ui::Image>(true); imagem && qual < Imagens.size())
    imagem->sprite = Imagens[qual];
  if (legenda && qual < legendas.size()) legenda->setText(legendas[qual]);
  if (levelObj) levelObj->setActive(!Estaticos::SEM3D);
}

}  // namespace lumira
