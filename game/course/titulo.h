#pragma once
// The task instruction panel ("Titulo" template), placed over the map or an exercise:
// the lesson and task numbers, the task's instruction, go and cancel.
//
// Go opens "Game" + n (n = lesson for task 1, lesson + 10 for task 2) through the
// loader, or the tester screen "GameTeste" when the current player is the tester.
#include <string>
#include <vector>

#include "core/component.h"
#include "ui/text.h"

namespace lumira {

class Titulo : public eng::Component {
 public:
  eng::Handle<eng::ui::Text> TxtTop;     // "LESSON 3 TASK 2"
  eng::Handle<eng::ui::Text> Enunciado;  // the instruction, upper-cased
  // Optional: the language buttons, shown only when the instruction reads differently
  // in another language (a switch that changes nothing only confuses).
  eng::Handle<eng::GameObject> Idiomas;

  void reflect(eng::Reflector& r) override;

  void ClicouVai();
  // Closes the panel: the editor passes the panel's root.
  void ClicouCancela(eng::GameObject* TiraEste);
  // qual: 0 Portuguese, 1 English, 2 Spanish.
  void TrocaIdioma(int qual);

  // The player whose name matches the tester code, ignoring letter case (ASCII
  // letters only: the code is plain ASCII, and a name's other letters never match it).
  static bool EhTestador(const std::string& nome);
  // Whether a "pt|en|es" text has two variants that differ.
  static bool TemTraducoes(const std::string& texto);

 protected:
  void onStart() override;

 private:
  void ColocaEnunciado();

  std::vector<std::string> Titulos;
};

// ASCII letters upper-cased; every other byte (UTF-8 included) kept as it is.
std::string maiusculas(std::string s);

}  // namespace lumira
