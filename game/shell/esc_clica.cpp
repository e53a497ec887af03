/*
 * Passes a cancel on as a click of the button on the same object; without a button nothing
 * happens.
 */
#include "shell/esc_clica.h"

#include "ui/button.h"

namespace lumira {

void EscClica::onCancel() {
  if (auto* botao = object().get<eng::ui::Button>()) botao->click();
}

}  // namespace lumira
