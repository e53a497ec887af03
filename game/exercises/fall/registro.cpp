/*
 * Enters the components of these games in the engine's shared registry, each under a string name,
 * together with the methods registered by name. The strings stand apart from the C++ identifiers:
 * renaming a class or method in the code leaves its string as it was, so the two have to be kept
 * in step by hand.
 */
#include "exercises/fall/registro.h"

#include "core/registry.h"
#include "exercises/fall/balao.h"
#include "exercises/fall/duas_frases.h"
#include "exercises/fall/forca.h"
#include "exercises/fall/nuvens.h"
#include "exercises/fall/palavras_caindo.h"
#include "exercises/fall/palavras_flutuantes.h"
#include "exercises/fall/pares_de_figuras.h"

namespace lumira {

void registerFallGames() {
  auto& r = eng::ComponentRegistry::instance();
  r.add<Script>("Script")
      .method("Checa", &Script::Checa)
      .method("ChamaTocaSom", &Script::ChamaTocaSom)
      .method("AcabaJogo", &Script::AcabaJogo);
  r.add<principal20>("principal20").method("fimJogo", &principal20::fimJogo);
  r.add<Game16>("Game16")
      .method("testaAcerto", &Game16::testaAcerto)
      .method("botaoClear", &Game16::botaoClear)
      .method("acabaJogo", &Game16::acabaJogo);
  r.add<Game16Drag>("Game16Drag")
      .method("InicioDrag", &Game16Drag::InicioDrag)
      .method("FimDrag", &Game16Drag::FimDrag)
      .method("retornaAoComeco", &Game16Drag::retornaAoComeco);
  r.add<ScriptPrincipal_Hangman>("ScriptPrincipal_Hangman")
      .method("clicouLetra", &ScriptPrincipal_Hangman::clicouLetra)
      .method("clicouVoltar", &ScriptPrincipal_Hangman::clicouVoltar)
      .method("Restart", &ScriptPrincipal_Hangman::Restart);
  // Added without methods, so the registry gets the type's name but no callable names for it here.
  r.add<Jogar_Game7_1>("Jogar_Game7_1");
  r.add<Validar_Game7_1>("Validar_Game7_1")
      .method("Clique", &Validar_Game7_1::Clique)
      .method("FinalizaJogo", &Validar_Game7_1::FinalizaJogo);
  r.add<Apoio20>("Apoio20").method("funcaoanima", &Apoio20::funcaoanima);
  r.add<Principal_Game10_2>("Principal_Game10_2");
  r.add<Colisor_Game10_2>("Colisor_Game10_2")
      .method("FinalizaJogo", &Colisor_Game10_2::FinalizaJogo);
  r.add<AlcanceDaCaixa>("AlcanceDaCaixa");
  // Principal_Game7_2::verifica asks for buttons that call these three method names, so a change
  // to one belongs in both places.
  r.add<Principal_Game7_2>("Principal_Game7_2")
      .method("MudaPerguntas", &Principal_Game7_2::MudaPerguntas)
      .method("MudaRespostas", &Principal_Game7_2::MudaRespostas)
      .method("ValidaResposta", &Principal_Game7_2::ValidaResposta);
}

}  // namespace lumira
