/*
 * Reads Estaticos::USUARIOEMJOGO once, at start; a later change isn't shown.
 */
#include "players/colocausuario.h"

#include "shell/estaticos.h"
#include "ui/text.h"

namespace lumira {

void Colocausuario::onStart() {
  if (auto* label = object().get<eng::ui::Text>()) label->setText(Estaticos::USUARIOEMJOGO);
}

}  // namespace lumira
