/*
 * Two components that remove their own object, one by platform name at start, one on enable
 * without 3D.
 */
#include "course/destroy_condicional.h"

#include "core/engine.h"
#include "shell/estaticos.h"
#include "shell/servicos.h"

namespace lumira {

void DestroyPorPlataforma::onStart() {
  if (app().platformName() == EstaPlafaforma) engine().destroy(objectPtr());
}

void DestroySem3d::onEnable() {
  if (Estaticos::SEM3D) engine().destroy(objectPtr());
}

}  // namespace lumira
