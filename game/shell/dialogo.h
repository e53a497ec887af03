#pragma once
// The interface texts that several screens share, the three-language tutorial texts,
// and the message box.
//
// A yes/no question:
//   Dialogo::EVENTO_SIM = std::make_shared<eng::Event>();
//   Dialogo::EVENTO_SIM->add([] { ... });
//   Dialogo::EVENTO_NAO = std::make_shared<eng::Event>();
//   Dialogo::EVENTO_NAO->add([] { ... });
//   Dialogo::MENSAGEM(Dialogo::DELET_USUAIO);
// A plain message: Dialogo::MENSAGEM(Dialogo::SEM_INTERNET) with both yes/no slots
// empty. Something to do after OK: set EVENTO_OK, then call MENSAGEM.
//
// A slot is "set" when it holds an event, even one without listeners; every answer
// empties all three, so a question or OK action applies to one box only (two boxes
// open at once share the slots: the first answer consumes both boxes' handlers).
#include <memory>
#include <string>
#include <vector>

#include "core/component.h"
#include "core/reflect.h"

namespace lumira {

class Dialogo {
 public:
  // English texts, shown as they are (never split by language).
  static inline const std::string USUARIO_EXISTE = "Username already taken";
  static inline const std::string USUARIO_PEQUENO = "Very short value";
  static inline const std::string SEM_INTERNET = "Internet Error";
  static inline const std::string LOGIN_ERRADO = "Incorrect username or password";
  static inline const std::string DLG_SAI = "Do you want to quit game?";
  static inline const std::string DLG_COMPLETOU = "Congratulations, you completed your trip";
  static inline const std::string DLG_POUSO = "Cleared to land";
  static inline const std::string DLG_TRY = "Try Again...";
  static inline const std::string DLG_Altura = "Change your altitude to ";  // + the altitude
  static inline const std::string DLG_Chuva = "Watch out! Heavy rain.";
  static inline const std::string DLG_POSICAO = "Watch out! Strong wind";
  static inline const std::string LESSON = "Lesson";
  static inline const std::string TASK = "Task";
  static inline const std::string DELET_USUAIO = "Delete selected user?";
  static inline const std::string LOGOUT = "Are you sure you want to log out?";
  static inline const std::string SELECT = "Select user";
  static inline const std::string SELECTED = "Selected: ";  // + the player name
  static inline const std::string EMPTY = "Empty";
  static inline const std::string USUARIO_DMAIS =
      "Maximum of six users. Delete one to create another.";
  static inline const std::string DLG_ESPERA = "Go to the arrow sign and wait.";
  static inline const std::string DLG_DECOLA = "Cleared to take off.";
  static inline const std::string DLG_CONTA_TEMPO = "Follow the control tower instructions.";

  // Tutorial texts of the help screen (1 to 9) and the flight tutorial, each in three
  // languages ("Portuguese|English|Spanish"); show them through traduz().
  static inline std::vector<std::string> DialogosTutos;
  // Replaces DialogosTutos with the full list.
  static void CarregaTutos();

  // The variant of a three-language text for Estaticos::IDIOMA. An index the text
  // has no variant for gets the English one (slot 1), or the only one there is.
  static std::string traduz(const std::string& threeLanguageText);

  // Message box slots: empty (nullptr) or an event with the caller's handlers.
  static inline std::shared_ptr<eng::Event> EVENTO_SIM;
  static inline std::shared_ptr<eng::Event> EVENTO_NAO;
  static inline std::shared_ptr<eng::Event> EVENTO_OK;

  // Text of the box being opened; set only by MENSAGEM.
  static const std::string& DLG() { return dlg_; }

  // Opens a message box with txt over everything in the current scene. Returns at
  // once with the box (nullptr when none could be made); the answer arrives through
  // the slots.
  static eng::GameObject* MENSAGEM(std::string txt);

  // A yes/no question whose answers call sim or nao on quem, for as long as quem
  // exists: the box may outlive the screen that asked (its scene replaced), and then
  // the answer reaches nobody.
  template <class C>
  static eng::GameObject* PERGUNTA(std::string txt, C& quem, void (C::*sim)(), void (C::*nao)()) {
    const eng::Handle<C> eu = &quem;
    auto responde = [eu](void (C::*handler)()) {
      return [eu, handler] {
        if (C* c = eu.get()) (c->*handler)();
      };
    };
    EVENTO_SIM = std::make_shared<eng::Event>();
    EVENTO_SIM->add(responde(sim));
    EVENTO_NAO = std::make_shared<eng::Event>();
    EVENTO_NAO->add(responde(nao));
    return MENSAGEM(std::move(txt));
  }

  // Back to the launch state: no text, empty slots, tutorial texts loaded.
  static void reset();

 private:
  static inline std::string dlg_;
};

}  // namespace lumira
