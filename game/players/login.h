#pragma once
// The sign-in screen (scene "Inicio"). A student already signed in passes through
// after 15 s without seeing the form. Otherwise BtnLoga (the button, or Enter in the
// password field) asks the school's service about the typed name and password:
//   no answer or an error status -> "Internet Error"
//   refused ("0")                -> "Incorrect username or password"
//   unreadable answer            -> RESPOSTA_ILEGIVEL
//   a readable record            -> stored with the typed name; the form animates away
//                                   and proximaCena opens 5 s after the answer.
// The password is sent once, percent-encoded, and kept nowhere.
#include <string>

#include "core/component.h"
#include "core/routine.h"

namespace eng::ui {
class InputField;
class Text;
}  // namespace eng::ui

namespace lumira {

class KroTween;

class Login : public eng::Component {
 public:
  // Shown when the service's page holds no record the app can read.
  static inline const std::string RESPOSTA_ILEGIVEL =
      "The school's server sent an answer we could not read. Please try again later.";

  std::string proximaCena = "Menu";
  eng::Handle<eng::ui::InputField> Usuario;  // the account name
  eng::Handle<eng::ui::InputField> Senha;
  // Covers the screen while the request runs, so the form can't be sent twice.
  eng::Handle<eng::GameObject> Esconde;
  eng::Handle<eng::GameObject> load;  // shown for the last seconds before the scene changes
  // The form's exit animation, played by enabling it.
  eng::Handle<KroTween> TweenSaida;
  // Shown instead of the form to a student already signed in: who it is, and a
  // Continue button that goes on at once rather than after the 15 s pass.
  eng::Handle<eng::GameObject> Bemvindo;
  eng::Handle<eng::ui::Text> TxtBemvindo;

  void reflect(eng::Reflector& r) override;

  // Starts a sign-in with what the fields hold. Ignored while one is under way or
  // once the screen is on its way out.
  void BtnLoga();
  // Continue on the welcome-back card: the next scene now.
  void Continua();

  // Whether a sign-in request is under way.
  bool tentando() const { return tentando_; }

 protected:
  void onStart() override;

 private:
  eng::Routine loga(std::string nome, std::string senha);
  eng::Routine sai(bool esperamesmo);

  bool tentando_ = false;
  bool saindo_ = false;
  bool continuou_ = false;
};

}  // namespace lumira
