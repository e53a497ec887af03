#pragma once
// The credits panel: who made the pictures, sounds and fonts the app uses, and under
// which licence.
#include <string>
#include <vector>

#include "core/component.h"
#include "ui/image.h"
#include "ui/text.h"

namespace lumira {

class Creditos : public eng::Component {
 public:
  eng::Handle<eng::GameObject> Tela;  // the credits' root

  void reflect(eng::Reflector& r) override { required(r, "Tela", Tela); }

  void Fecha();
};

// A credited picture with its label: every time it is shown, the label reads what the
// picture is called (its title in the credits, else its source's), never the name it is
// stored under.
class CreditosImg : public eng::Component {
 public:
  eng::Handle<eng::ui::Text> TxtCredito;
  // The picture: Img, or Imagem with SemRawImage set.
  eng::Handle<eng::ui::RawImage> Img;
  eng::Handle<eng::ui::Image> Imagem;
  bool SemRawImage = false;

  void reflect(eng::Reflector& r) override {
    required(r, "TxtCredito", TxtCredito);
    field(r, "Img", Img);
    field(r, "Imagem", Imagem);
    field(r, "SemRawImage", SemRawImage);
  }

 protected:
  void onEnable() override;
};

}  // namespace lumira
