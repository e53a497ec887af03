#pragma once
// The new-player panel's switch between playing with and without 3D flights. It
// flips Estaticos::SEM3D, shows the matching picture and caption, and hides the
// easy-level switch without flights (there is no flight to make easier).
#include <string>
#include <vector>

#include "core/component.h"
#include "ui/text.h"

namespace lumira {

class Botao3D : public eng::Component {
 public:
  std::vector<eng::SpriteRef> Imagens;  // [0] with 3D, [1] without
  eng::GameObject* levelObj = nullptr;  // the easy-level switch
  eng::ui::Text* legenda = nullptr;     // optional caption
  std::vector<std::string> legendas;    // [0] with 3D, [1] without

  void reflect(eng::Reflector& r) override;

  void Clicou();

 protected:
  // SEM3D outlives the screen (back from the map of a player without flights), so the
  // switch starts out showing what a creation would store.
  void onStart() override;

 private:
  void mostra();
};

}  // namespace lumira
