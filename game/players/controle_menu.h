#pragma once
// The roster screen ("Menu"): creates, loads and deletes the device's local players,
// signs the account out, and opens the settings panel and the credits.
//
// The roster is one stored string under NomesPlayerPrefs::DADOS_USUARIOS: the names in
// order of creation, each followed by ',' ("Ana,Bruno,"). A deletion may leave one
// leading ',' (",Carla,"), which readers skip. Per player it writes the 3D flag under
// the bare name (1 with flights, 0 without) and "Level" + name (0 easy, 1 normal).
//
// Every public operation is a button handler bound in the scene file.
#include <array>
#include <string>
#include <vector>

#include "core/component.h"
#include "ui/input_field.h"
#include "ui/toggle.h"

namespace lumira {

class Botao3D;

class ControleMenu : public eng::Component {
 public:
  // Each of the load panel's slots holds one player, so no more can exist.
  static constexpr int MAX_JOGADORES = 10;
  static constexpr int VAGAS = 10;
  static constexpr int MIN_CARACTERES = 4;
  // Refusals of a typed name beside the shared ones of Dialogo.
  static inline const std::string USUARIO_DMAIS_DEZ =
      "Maximum of ten users. Delete one to create another.";
  static inline const std::string NOME_COM_VIRGULA = "A name can't contain a comma.";
  static inline const std::string NOME_RESERVADO =
      "This name is reserved by the app. Please choose another.";
  static inline const std::string NOME_COM_SIMBOLOS =
      "Please use only letters, numbers and spaces in a name.";
  // The roster's logout signs the account out and keeps the players.
  static inline const std::string SAIR_MANTEM_JOGADORES =
      "Log out of the school account? The players and their progress stay on this device.";
  // The delete question, naming the player: "Delete Ana and all of Ana's progress?".
  static std::string perguntaApagar(const std::string& nome);

  eng::Handle<eng::GameObject> Btns;       // main buttons, shown after the first seconds
  eng::Handle<eng::GameObject> PainelNew;  // new-player panel
  eng::Handle<eng::ui::InputField> Usuario;
  eng::Handle<eng::ui::Toggle> levelEasy;
  eng::Handle<eng::GameObject> PainelLoad;  // slots "Usu1".."Usu10", icons "3D1".."3D10"
  std::vector<eng::SpriteRef> Imagens3D;    // [0] with 3D, [1] without
  eng::Handle<eng::GameObject> GO_Creditos;
  std::string templateConfig = "Config";  // settings panel
  float esperaBotoes = 3.f;               // seconds before the main buttons show

  void reflect(eng::Reflector& r) override;

  void ClicouPlayNew(bool Novo);
  // Shows or hides the load panel and refills its slots from the stored roster.
  void ClicouPlayLoad(bool Novo);
  // Creates the player typed in Usuario and opens the map, or says why not.
  void ClicouNew();
  // Selects slot Quem (1..10); an empty slot changes nothing.
  void ClicouEmUmUsuarioParaLoad(int Quem);
  void ClicouOKLoad();
  // Asks whether to delete the selected player.
  void BDeleteLoad();
  // Asks, then forgets the signed-in account (the players stay) and goes back to the
  // sign-in.
  void ClicouLogout();
  void ChamaCreditos();
  void fechaCreditos();
  void ChamaConfig();
  void Quit();

 protected:
  void onStart() override;

 private:
  void clicouSm();
  void ClicouNao();
  void saiDaConta();
  // Removes a player's points, flight and closing-animation keys.
  static void limpa(const std::string& name);

  eng::Routine mostraBotoes();
  // The new-player panel's 3D switch, when it has one.
  Botao3D* botao3D() const;
  eng::GameObject* noPainelLoad(const std::string& name) const;
  // The optional ring "Marca" + k that shows which slot is selected.
  void marcaVaga(int k, bool marcada);
  void paraMusica();
  void tocaSom(const std::string& clip);

  // Name shown in each slot by the last refill ("" for an empty slot).
  std::array<std::string, VAGAS> nomesVagas_;
};

}  // namespace lumira
