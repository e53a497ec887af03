/*
 * Registers the screen animation components under the names given here and attaches the methods
 * that can be called by name. addAnimations holds the part that KroTween and Animacoes have in
 * common.
 */
#include "core/registry.h"
#include "shell/ani_images.h"
#include "shell/anima.h"
#include "shell/animacoes.h"
#include "shell/click.h"
#include "shell/escala_para_tela.h"
#include "shell/kro_tween.h"
#include "shell/register.h"
#include "shell/script_config_posi_meio.h"

namespace lumira {

namespace {

template <class T>
void addAnimations(const std::string& name) {
  // Each fun_ name is bound to the comeca method that starts the routine; fun_escala itself only
  // returns a routine and does not pass it to startRoutine.
  eng::ComponentRegistry::instance()
      .add<T>(name)
      .method("fun_escala", &T::comecaEscala)
      .method("fun_posicao", &T::comecaPosicao)
      .method("fun_rotacao", &T::comecaRotacao)
      .method("fun_alpha", &T::comecaAlpha)
      .method("fun_fill", &T::comecaFill);
}

}  // namespace

// Screen animation components.
void registerAnimationComponents() {
  auto& registry = eng::ComponentRegistry::instance();
  addAnimations<KroTween>("KroTween");
  addAnimations<Animacoes>("Animacoes");
  registry.add<anima>("anima");
  registry.add<aniImages>("aniImages");
  registry.add<escalaParaTela>("escalaParaTela");
  registry.add<script_configPosiMeio>("script_configPosiMeio");
  registry.add<click>("click").method("remover", &click::remover);
}

}  // namespace lumira
