#include "course/creditos.h"

#include "assets/catalog.h"
#include "core/engine.h"
#include "course/lista_creditos.h"

namespace lumira {

void Creditos::Fecha() { engine().destroy(Tela.get()); }

void CreditosImg::onEnable() {
  const eng::ui::Image* imagem = Imagem.get();
  const eng::ui::RawImage* img = Img.get();
  const std::string nome =
      SemRawImage ? (imagem ? imagem->sprite.name : "") : (img ? img->texture.name : "");
  // The picture as people name it ("Speaker with three sound waves"), never the name
  // it is stored under.
  std::string titulo;
  if (auto* catalogo = engine().service<eng::assets::Catalog>())
    titulo = tituloDoAsset(leCreditos(catalogo->folder() / "credits.json"), nome);
  TxtCredito->setText(titulo);
}

}  // namespace lumira
