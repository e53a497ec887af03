#include "core/registry.h"
#include "shell/dlg_tela.h"
#include "shell/esc_clica.h"
#include "shell/register.h"

namespace lumira {

// Message box and shared utilities.
void registerShellComponents() {
  auto& r = eng::ComponentRegistry::instance();
  r.add<DlgTela>("DlgTela").method("clicou", &DlgTela::clicou);
  r.add<EscClica>("EscClica");
}

}  // namespace lumira
