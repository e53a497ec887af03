#pragma once
// The task chooser of one lesson (stored template "EscolhaGame"), opened over the map:
// the city's picture and description, task 1, task 2 once task 1 is passed (always
// without 3D), and the lesson's flight once its tasks are passed.
#include <string>
#include <vector>

#include "core/component.h"
#include "ui/image.h"
#include "ui/text.h"

namespace lumira {

class EscolhaGame : public eng::Component {
 public:
  eng::Handle<eng::ui::Text> TxtTop;
  std::vector<eng::Handle<eng::GameObject>> BtnsGames;  // task 1, task 2 (each with a label)
  std::vector<eng::Handle<eng::GameObject>> Checks;     // task 1 passed, task 2 passed
  eng::Handle<eng::GameObject> BtVoo;
  eng::Handle<eng::GameObject> BTuto;
  eng::Handle<eng::ui::Text> CampoDescricaoCidade;
  eng::Handle<eng::ui::Image> Cidade;
  std::vector<eng::SpriteRef> Cidades;    // by lesson 0..10
  std::string templateTitulo = "Titulo";  // the task's instruction panel
  // City descriptions by lesson, filled as the chooser starts.
  std::vector<std::string> Titulos;
  // Optional: the "YOUR NEXT STOP" label (shown only on the next lesson to play), the
  // lock on a closed task 2 and the label that says why it is closed.
  eng::Handle<eng::GameObject> Rotulo;
  eng::Handle<eng::GameObject> Cadeado;
  eng::Handle<eng::ui::Text> TxtBloqueio;

  static inline const std::string POR_QUE_BLOQUEADA = "Pass task 1 with 7 or more to open task 2";

  void reflect(eng::Reflector& r) override {
    required(r, "TxtTop", TxtTop);
    required(r, "BtnsGames", BtnsGames);
    required(r, "Checks", Checks);
    required(r, "BtVoo", BtVoo);
    required(r, "BTuto", BTuto);
    required(r, "CampoDescricaoCidade", CampoDescricaoCidade);
    required(r, "Cidade", Cidade);
    required(r, "Cidades", Cidades);
    required(r, "templateTitulo", templateTitulo);
    field(r, "Rotulo", Rotulo);
    field(r, "Cadeado", Cadeado);
    field(r, "TxtBloqueio", TxtBloqueio);
  }

  // Opens the instruction panel of task quem (1 or 2) and closes the chooser.
  void clicou(int quem);
  void Cancela();
  // The lesson's flight: the airplane chooser.
  void Voa();
  void ChamaTutorial();

 protected:
  void onStart() override;

 private:
  void mostra(size_t i, const std::vector<eng::Handle<eng::GameObject>>& lista, bool sim);
  void liberaTarefa2(bool sim);
  // Shows the lock of task 2 opening (under a second), then hides it.
  void abreCadeado();
};

}  // namespace lumira
