/*
 * Registers the sign-in components under string names, two Login methods with them, and resets the
 * student record's static state through Aluno.
 */
#include "core/registry.h"
#include "players/aluno.h"
#include "players/gira.h"
#include "players/login.h"
#include "players/register.h"

namespace lumira {

// Sign-in screen and student record.
void registerLoginComponents() {
  auto& r = eng::ComponentRegistry::instance();
  r.add<Login>("Login").method("BtnLoga", &Login::BtnLoga).method("Continua", &Login::Continua);
  r.add<Gira>("Gira");
}

void resetLoginStatics() { Aluno::reset(); }

}  // namespace lumira
