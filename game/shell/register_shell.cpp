#include "core/registry.h"
#include "shell/dlg_tela.h"
#include "shell/register.h"

namespace lumira {

// Message box and shared utilities.
void registerShellComponents() {
  eng::ComponentRegistry::instance().add<DlgTela>("DlgTela").method("clicou", &DlgTela::clicou);
}

}  // namespace lumira
