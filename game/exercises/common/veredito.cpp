/*
 * Swaps a panel's colours and border width for a verdict's and hands back the old ones, so that
 * the caller can restore them later.
 */
#include "exercises/common/veredito.h"

#include "ui/panel.h"

namespace lumira {

namespace {
const CoresDoPainel kCerto{{0.87f, 0.96f, 0.9f, 1}, {0.14f, 0.53f, 0.31f, 1}, 4};
const CoresDoPainel kErrado{{0.99f, 0.89f, 0.88f, 1}, {0.85f, 0.25f, 0.2f, 1}, 4};

std::optional<CoresDoPainel> pinta(eng::GameObject* o, const CoresDoPainel& c) {
  auto* p = o ? o->get<eng::ui::Panel>() : nullptr;
  if (!p) return std::nullopt;
  // Read before painting. A second verdict before the restore would return the first verdict's
  // colours, so the caller must keep the earliest result.
  const CoresDoPainel antes{p->color, p->borderColor, p->borderWidth};
  p->color = c.fundo;
  p->borderColor = c.borda;
  p->borderWidth = c.largura;
  return antes;
}
}  // namespace

std::optional<CoresDoPainel> mostraVeredito(eng::GameObject* o, bool certo) {
  return pinta(o, certo ? kCerto : kErrado);
}

void restauraCores(eng::GameObject* o, const std::optional<CoresDoPainel>& antes) {
  if (antes) pinta(o, *antes);
}

}  // namespace lumira
