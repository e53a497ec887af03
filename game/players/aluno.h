#pragma once
// The signed-in student's record, as the school's service sent it: one line of
// fields separated by '*' and stored under NomesPlayerPrefs::DADOS_ALUNO.
//   0 Id (number), 1 teacher flag (contains 'S'), 2 Nome, 3 Unidade (number),
//   4 to 7 not read, 8 Email; at least nine fields, extra ones ignored.
// Memory only; reloaded from the stored copy at every launch.
#include <string>

namespace lumira {

class Aluno {
 public:
  static inline int Id = 0;
  static inline bool prof = false;  // a teacher's account
  static inline std::string Nome;
  static inline int Unidade = 0;
  static inline std::string Email;
  static inline std::string Iniciais;  // the first three characters of Nome

  // Stores a record received from the service, switches the sound on (a fresh
  // sign-in always starts with sound) and loads it. Returns Carrega()'s answer; an
  // unreadable record stays stored until the next sign-in overwrites it.
  static bool Salva(const std::string& valor);
  // Loads the stored record. False, leaving every field as it was, when it can't be
  // read: fewer than nine fields, a position 0 or 3 that isn't a whole decimal
  // number, or a name shorter than three characters.
  static bool Carrega();

  // Back to the launch state: nothing loaded.
  static void reset();
};

}  // namespace lumira
