/*
 * Fills the component registry for the exercises: three components are added directly, and the
 * others come through one registration function per group. A new group needs both its header and
 * its call here, or its components stay unregistered.
 */
#include "core/registry.h"
#include "course/sala_de_pratica.h"
#include "exercises/boards/register_boards.h"
#include "exercises/choice/bomba.h"
#include "exercises/choice/botoes_de_som.h"
#include "exercises/choice/cartas_de_memoria.h"
#include "exercises/choice/frase_montada.h"
#include "exercises/choice/investigacao.h"
#include "exercises/choice/jogos_de_clique.h"
#include "exercises/choice/jogos_de_figura.h"
#include "exercises/choice/quadros_de_resposta.h"
#include "exercises/choice/sons_de_animais.h"
#include "exercises/common/barra_fixa.h"
#include "exercises/common/marca.h"
#include "exercises/common/verificacao.h"
#include "exercises/fall/registro.h"
#include "exercises/drag/registro.h"
#include "exercises/register.h"

namespace lumira {

void registerExerciseComponents() {
  // Held by reference so that the entries go into the shared instance, the same one
  // registerFallGames fills.
  auto& r = eng::ComponentRegistry::instance();
  r.add<BarraFixa>("BarraFixa").method("Clicou", &BarraFixa::Clicou);
  r.add<MarcaDeResposta>("MarcaDeResposta");
  r.add<SalaDePratica>("SalaDePratica")
      .method("Abre", &SalaDePratica::Abre)
      .method("Volta", &SalaDePratica::Volta);
  registerClickGames();
  registerAnimalSounds();
  registerMemoryCards();
  registerCrimeInvestigation();
  registerBomb();
  registerDragGames();
  registerAnswerBoards();
  registerSentenceBuilder();
  registerPictureGames();
  registerSoundButtons();
  registerBoards();
  registraVerificacaoDeExercicios();
  registerFallGames();
}

}  // namespace lumira
