#pragma once
// The closing screen (scene "CenaFinal"): after a while of celebration it types
// "CONGRATULATIONS" one letter at a time, then offers the way back to the map.
#include <string>

#include "core/component.h"
#include "ui/text.h"

namespace lumira {

class AnimacaoFinal : public eng::Component {
 public:
  eng::Handle<eng::ui::Text> CampoTxt;  // empty in the scene file
  eng::Handle<eng::GameObject> Btnfinal;
  // Shown with the last letter (its confetti plays), with the success chime.
  eng::Handle<eng::GameObject> Celebracao;
  std::string texto = "CONGRATULATIONS";

  static constexpr double ESPERA = 18.0;    // seconds before the first letter
  static constexpr double POR_LETRA = 0.2;  // seconds before each letter

  void reflect(eng::Reflector& r) override {
    required(r, "CampoTxt", CampoTxt);
    required(r, "Btnfinal", Btnfinal);
    required(r, "Celebracao", Celebracao);
    field(r, "texto", texto);
  }

  // Back to the map, without the loading panel.
  void Voltar();

 protected:
  void onStart() override;

 private:
  eng::Routine anima();
};

}  // namespace lumira
