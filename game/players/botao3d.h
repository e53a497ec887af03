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
  std::vector<eng::SpriteRef> Imagens;    // [0] with 3D, [1] without
  eng::Handle<eng::GameObject> levelObj;  // the easy-level switch
  eng::Handle<eng::ui::Text> legenda;     // optional caption
  std::vector<std::string> legendas;      // [0] with 3D, [1] without

  void reflect(eng::Reflector& r) override;

  void Clicou();

  // The mode the switch shows, which is the mode a creation stores. Selecting a player
  // on the load panel changes Estaticos::SEM3D but not the switch.
  bool semVoos();
  // Makes Estaticos::SEM3D the shown mode again and redraws the switch (the new-player
  // panel does this as it opens).
  void aplica();

 protected:
  // SEM3D outlives the screen (back from the map of a player without flights), so the
  // switch starts out in that mode.
  void onStart() override;

 private:
  void mostra();
  // The switch takes the mode left in Estaticos once, the first time it is asked
  // (which may come before it starts, as its panel opens).
  void leModo();

  bool sem3d_ = false;
  bool leu_ = false;
};

}  // namespace lumira
