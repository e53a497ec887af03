#include "course/creditos.h"

#include "assets/catalog.h"
#include "core/engine.h"
#include "course/lista_creditos.h"

namespace lumira {

void Creditos::Fecha() {
  if (Tela) engine().destroy(Tela);
}

void CreditosImg::onEnable() {
  if (!TxtCredito) return;
  const std::string nome =
      SemRawImage ? (Imagem ? Imagem->sprite.name : "") : (Img ? Img->texture.name : "");
  // The picture as people name it ("Speaker with three sound waves"), never the name
  // it is stored under.
  std::string titulo;
  if (auto* catalogo = engine().service<eng::assets::Catalog>())
    titulo = tituloDoAsset(leCreditos(catalogo->folder() / "credits.json"), nome);
  TxtCredito->setText(titulo);
}

}  // namespace lumira
