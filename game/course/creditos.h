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
  eng::GameObject* Tela = nullptr;  // the credits' root

  void reflect(eng::Reflector& r) override { field(r, "Tela", Tela); }

  void Fecha();
};

// A credited picture with its label: every time it is shown, the label reads what the
// picture is called (its title in the credits, else its source's), never the name it is
// stored under.
class CreditosImg : public eng::Component {
 public:
  eng::ui::Text* TxtCredito = nullptr;
  eng::ui::RawImage* Img = nullptr;
  eng::ui::Image* Imagem = nullptr;
  bool SemRawImage = false;  // take the name from Imagem instead of Img

  void reflect(eng::Reflector& r) override {
    field(r, "TxtCredito", TxtCredito);
    field(r, "Img", Img);
    field(r, "Imagem", Imagem);
    field(r, "SemRawImage", SemRawImage);
  }

 protected:
  void onEnable() override;
};

}  // namespace lumira
