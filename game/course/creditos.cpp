#include "course/creditos.h"

#include "core/engine.h"

namespace lumira {

void Creditos::Fecha() {
  if (Tela) engine().destroy(Tela);
}

void CreditosImg::onEnable() {
  if (!TxtCredito) return;
  if (SemRawImage) {
    if (Imagem) TxtCredito->setText(Imagem->sprite.name);
  } else if (Img) {
    TxtCredito->setText(Img->texture.name);
  }
}

}  // namespace lumira
