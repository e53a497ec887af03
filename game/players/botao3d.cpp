/*
 * Keeps its own copy of the flight mode in sem3d_ and pushes it to Estaticos::SEM3D on a click or
 * through aplica, redrawing each time.
 */
#include "players/botao3d.h"

#include "shell/estaticos.h"
#include "ui/image.h"

namespace lumira {

void Botao3D::reflect(eng::Reflector& r) {
  required(r, "Imagens", Imagens);
  required(r, "levelObj", levelObj);
  field(r, "legenda", legenda);
  field(r, "legendas", legendas);
}

void Botao3D::onStart() {
  leModo();
  mostra();
}

void Botao3D::leModo() {
  if (leu_) return;
  sem3d_ = Estaticos::SEM3D;
  leu_ = true;
}

bool Botao3D::semVoos() {
  leModo();
  return sem3d_;
}

// leModo comes first so that a click before onStart flips the mode taken from Estaticos, not the
// default false.
void Botao3D::Clicou() {
  leModo();
  sem3d_ = !sem3d_;
  aplica();
}

void Botao3D::aplica() {
  leModo();
  Estaticos::SEM3D = sem3d_;
  mostra();
}

void Botao3D::mostra() {
  const size_t qual = sem3d_ ? 1 : 0;
  if (auto* imagem = object().getInChildren<eng::ui::Image>(true); imagem && qual < Imagens.size())
    imagem->sprite = Imagens[qual];
  if (auto* l = legenda.get(); l && qual < legendas.size()) l->setText(legendas[qual]);
  levelObj->setActive(!sem3d_);
}

}  // namespace lumira
