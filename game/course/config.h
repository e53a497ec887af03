#pragma once
// The settings panel (stored template "Config", opened over the roster screen): the sound
// switch, the store page to rate the app, and the logout that erases everything the app
// stored on the device.
#include <vector>

#include "core/component.h"
#include "core/routine.h"
#include "ui/image.h"
#include "ui/text.h"

namespace lumira {

class Config : public eng::Component {
 public:
  std::vector<eng::SpriteRef> ImagensSons;  // 0 sound on, 1 sound off
  eng::Handle<eng::GameObject> Tela;        // the panel's root
  eng::Handle<eng::ui::Image> ObjSom;       // the sound button's picture, showing the state
  eng::Handle<eng::ui::Text> TxtSom;        // optional: "On" / "Off" beside the button
  eng::ClipRef SomClique{{"click"}};

  void reflect(eng::Reflector& r) override {
    required(r, "ImagensSons", ImagensSons);
    required(r, "Tela", Tela);
    required(r, "ObjSom", ObjSom);
    field(r, "TxtSom", TxtSom);
    field(r, "SomClique", SomClique);
  }

  // Said when no browser opens the store page, followed by its address.
  static inline const std::string SEM_NAVEGADOR =
      "No web browser opened. You can rate Lumira 2 on its store page:\n";

  // The logout question: it erases everything, so it says so.
  static inline const std::string SAIR_APAGA_TUDO =
      "Log out and erase every player and all their progress on this device?";

  void Fecha();
  // The app's page in the Android store on Android, the iOS one everywhere else; says so
  // when no browser opens it.
  void ClicouAvaliar();
  void ClicouSom();
  // Asks Dialogo::LOGOUT as a yes/no question answered by clicouSm / ClicouNao.
  void ClicouLogout();
  // Erases every stored key (players, progress, roster, account, sound) and starts the
  // app again from the splash, so the next start is a first launch.
  void clicouSm();
  void ClicouNao();

 protected:
  void onStart() override;

 private:
  void mostraSom();
  void clique();
  // Watches the browser's helper for a few seconds and says so if it gives up.
  eng::Routine confereNavegador(std::string url);
};

}  // namespace lumira
