#pragma once
// Whether a label's text, as last drawn, fits its rectangle when the real renderer
// measures it (the glyphs of the font on screen, not the null renderer's estimate).
#include <string>

#include "core/engine.h"
#include "render/draw_list.h"
#include "render/renderer.h"

namespace lumira::test {

struct TextoDesenhado {
  bool achou = false;
  std::string texto;
  float largura = 0, caixa = 0;  // window pixels
  bool cabe() const { return achou && largura <= caixa + 1; }
};

inline TextoDesenhado textoDesenhado(eng::Engine& e, const eng::GameObject& o) {
  TextoDesenhado t;
  auto* lista = e.service<eng::render::DrawList>();
  auto* r = e.service<eng::render::Renderer>();
  if (!lista || !r) return t;
  for (const auto& c : lista->cmds) {
    if (c.source != &o || c.kind != eng::render::DrawCmd::Kind::Text) continue;
    t.achou = true;
    t.texto = c.text;
    t.caixa = c.corners[1].x - c.corners[0].x;
    t.largura = r->measureText(c.font, c.fontSize, c.bold, c.text, c.wrap ? t.caixa : 0).x;
  }
  return t;
}

}  // namespace lumira::test
