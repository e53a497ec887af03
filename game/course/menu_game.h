#pragma once
// The lesson map (scene "Principal"): reveals the route's cities, routes and medals
// from the current player's progress, opens a lesson's task chooser, and starts the
// closing animation once everything is done.
#include <string>
#include <vector>

#include "core/component.h"
#include "ui/image.h"
#include "ui/text.h"

namespace lumira {

class MenuGame : public eng::Component {
 public:
  // Map entries and the routes that lead to them, by lesson; index 11 is the start,
  // always revealed. Index 0 stays as the scene sets it.
  std::vector<eng::Handle<eng::GameObject>> ListaCidades;
  std::vector<eng::Handle<eng::GameObject>> ListaRotas;
  std::string templateEscolha = "EscolhaGame";  // the task chooser, opened over the map
  eng::Handle<eng::ui::Image> medalha;          // shows Meldalhas[revealed entries]
  std::vector<eng::SpriteRef> Meldalhas;        // indexed from 1
  eng::Handle<eng::ui::Text> Nome;
  eng::Handle<eng::GameObject> BtnAnimFinal;  // replays the closing animation

  void reflect(eng::Reflector& r) override {
    required(r, "ListaCidades", ListaCidades);
    required(r, "ListaRotas", ListaRotas);
    required(r, "templateEscolha", templateEscolha);
    required(r, "medalha", medalha);
    required(r, "Meldalhas", Meldalhas);
    required(r, "Nome", Nome);
    required(r, "BtnAnimFinal", BtnAnimFinal);
  }

  // A city button: opens the task chooser of lesson qual (0 is the tutorial flight,
  // which players without 3D are not offered).
  void ChamaJogo(int qual);
  void Volta();
  void ChamaTutorial();
  void ChamaScore();
  // The practice room: every practice game, results shown but not stored.
  void ChamaPratica();
  void AnimacaoFinal();

  // Shows the entries (the cities' "done" badges) of the lessons whose medal is earned,
  // their routes (every route without 3D) and the medal count.
  void VejaLiberados();

 protected:
  // The closing check runs before anything else on the screen.
  void awake() override;
  void onStart() override;
};

}  // namespace lumira
