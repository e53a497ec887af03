/*
 * Puts the roster screen's component types into the shared registry under string names, together
 * with the methods of ControleMenu and Botao3D that can be looked up by name.
 */
#include "core/registry.h"
#include "players/botao3d.h"
#include "players/colocausuario.h"
#include "players/controle_menu.h"
#include "players/register.h"

namespace lumira {

// Player roster screen.
void registerRosterComponents() {
  auto& r = eng::ComponentRegistry::instance();
  // The compiler checks the method pointers but not the strings, so renaming a string breaks
  // whatever refers to it without a build error.
  r.add<ControleMenu>("ControleMenu")
      .method("ClicouPlayNew", &ControleMenu::ClicouPlayNew)
      .method("ClicouPlayLoad", &ControleMenu::ClicouPlayLoad)
      .method("ClicouNew", &ControleMenu::ClicouNew)
      .method("ClicouEmUmUsuarioParaLoad", &ControleMenu::ClicouEmUmUsuarioParaLoad)
      .method("ClicouOKLoad", &ControleMenu::ClicouOKLoad)
      .method("BDeleteLoad", &ControleMenu::BDeleteLoad)
      .method("ClicouLogout", &ControleMenu::ClicouLogout)
      .method("ChamaCreditos", &ControleMenu::ChamaCreditos)
      .method("fechaCreditos", &ControleMenu::fechaCreditos)
      .method("ChamaConfig", &ControleMenu::ChamaConfig)
      .method("Quit", &ControleMenu::Quit);
  r.add<Botao3D>("Botao3D").method("Clicou", &Botao3D::Clicou);
  r.add<Colocausuario>("Colocausuario");
}

}  // namespace lumira
