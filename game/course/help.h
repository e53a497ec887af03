#pragma once
// The help panel with the flight instructions (stored template "Help"), opened from the
// map and during flights: three pages of tutorial texts, always in English. While it is
// open, game time stands still.
#include <vector>

#include "core/component.h"
#include "ui/text.h"

namespace lumira {

class Help : public eng::Component {
 public:
  eng::Handle<eng::GameObject> ObjetoFelp;              // the panel, shown or hidden
  std::vector<eng::Handle<eng::GameObject>> TelasTuto;  // pages 0..2
  std::vector<eng::Handle<eng::ui::Text>> TxtParte1;    // page 0: tutorial texts 1-5
  std::vector<eng::Handle<eng::ui::Text>> TxtParte2;    // page 1: tutorial texts 6-9
  int TelaAtual = 0;
  // Optional: previous and next buttons, hidden where there is no page to go to, and
  // a "1 / 3" page label.
  eng::Handle<eng::GameObject> BtnVolta;
  eng::Handle<eng::GameObject> BtnTroca;
  eng::Handle<eng::ui::Text> TxtPagina;

  static constexpr int NUM_TELAS = 3;

  void reflect(eng::Reflector& r) override {
    required(r, "ObjetoFelp", ObjetoFelp);
    required(r, "TelasTuto", TelasTuto);
    required(r, "TxtParte1", TxtParte1);
    required(r, "TxtParte2", TxtParte2);
    field(r, "TelaAtual", TelaAtual);
    field(r, "BtnVolta", BtnVolta);
    field(r, "BtnTroca", BtnTroca);
    field(r, "TxtPagina", TxtPagina);
  }

  // Opens or closes the panel; time scale 0 while it is open, as it was before once closed.
  void ClicouHelp();
  // Next and previous page; a press past the first or last page is ignored.
  void ClicouTroca();
  void ClicouVolta();
  // Language buttons: the help is written for English, and stays in English.
  void TrocaIdioma(int qual);

 protected:
  void onStart() override;
  // A panel that goes while open (its scene replaced) gives the time back, or the next
  // screen would start frozen.
  void onDestroy() override;

 private:
  void mostraTela(int tela);
  void preencheTextos();
  bool parouTempo_ = false;
  float escalaAntes_ = 1;
};

}  // namespace lumira
