/*
 * Shows one page at a time and refills its labels on each page change, while ClicouHelp opens the
 * panel and stops game time. parouTempo_ records that this panel holds the clock, and escalaAntes_
 * what to give back.
 */
#include "course/help.h"

#include <string>

#include "core/engine.h"
#include "shell/dialogo.h"
#include "shell/estaticos.h"

namespace lumira {

namespace {
constexpr int IDIOMA_INGLES = 1;

// Label k gets text primeiroTexto + k; labels beyond the loaded texts keep what they had.
void preenche(const std::vector<eng::Handle<eng::ui::Text>>& rotulos, size_t primeiroTexto) {
  const auto& textos = Dialogo::DialogosTutos;
  for (size_t k = 0; k < rotulos.size(); ++k)
    if (primeiroTexto + k < textos.size())
      rotulos[k]->setText(Dialogo::traduz(textos[primeiroTexto + k]));
}
}  // namespace

void Help::onStart() {
  Dialogo::CarregaTutos();
  mostraTela(0);
}

void Help::mostraTela(int tela) {
  TelaAtual = tela;
  for (size_t k = 0; k < TelasTuto.size(); ++k) TelasTuto[k]->setActive(int(k) == TelaAtual);
  if (auto* b = BtnVolta.get()) b->setActive(TelaAtual > 0);
  if (auto* b = BtnTroca.get()) b->setActive(TelaAtual < NUM_TELAS - 1);
  if (auto* t = TxtPagina.get())
    t->setText(std::to_string(TelaAtual + 1) + " / " + std::to_string(NUM_TELAS));
  preencheTextos();
}

void Help::preencheTextos() {
  // Overrides whatever TrocaIdioma has just set, before any text is translated.
  Estaticos::IDIOMA = IDIOMA_INGLES;
  if (TelaAtual == 0) preenche(TxtParte1, 1);
  if (TelaAtual == 1) preenche(TxtParte2, 6);
}

void Help::ClicouHelp() {
  const bool abre = !ObjetoFelp->activeSelf();
  ObjetoFelp->setActive(abre);
  float& escala = engine().clock().timeScale;
  // Closing gives back the time as it was: a screen that had stopped it itself (the
  // tutorial's waiting panels) stays stopped.
  if (abre && !parouTempo_) escalaAntes_ = escala;
  // Opened at scale 1, it goes to 0 and back to 1; opened at 0, it stays 0 after closing.
  escala = abre ? 0.f : escalaAntes_;
  parouTempo_ = abre;
}

void Help::onDestroy() {
  // Normal speed rather than the saved scale, which may be the 0 of a screen that is going away
  // too.
  if (parouTempo_) engine().clock().timeScale = 1.f;
}

void Help::ClicouTroca() {
  if (TelaAtual < NUM_TELAS - 1) mostraTela(TelaAtual + 1);
}

void Help::ClicouVolta() {
  if (TelaAtual > 0) mostraTela(TelaAtual - 1);
}

void Help::TrocaIdioma(int qual) {
  Estaticos::IDIOMA = qual;
  preencheTextos();
}

}  // namespace lumira
