/*
 * Takes one factor from the width alone: a window 1104 wide gives 0.5, which halves positions and
 * sizes, heights included.
 */
#include "shell/escala_para_tela.h"

#include "ui/layout.h"
#include "ui/rect_transform.h"

namespace lumira {

void escalaParaTela::onStart() {
  const float s = eng::ui::currentWindowSize().x / kLarguraDoLayout;
  std::vector<eng::ui::RectTransform*> rects;
  object().collectInChildren(rects, true);
  for (auto* r : rects) {
    r->anchoredPosition *= s;
    r->sizeDelta *= s;
  }
}

}  // namespace lumira
