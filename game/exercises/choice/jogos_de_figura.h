#pragma once
// The listen-and-pick-the-picture games: exercise-list controllers
// (exercises/common/lista_exercicios.h) whose answers are pictures.
//
// Game9Lum1 (6 turns, no error limit, points right × 10 ÷ 6):
// - The answer pictures (`ex1`, tagged "randomizar") stand in one row for every turn and
//   change places once, at the start. Each picture's click calls setaIdImg(its number d)
//   and then testarAcerto(); the turn object's child "rodadaId" (Game9_SetaID) holds the
//   number of the picture that answers it, so a turn is judged by its own number whatever
//   place the shuffle gave it.
// - Every turn starts with 4 s of input blocker; the question is heard on request
//   ("btnRepetir" calls tocarPergunta: acPerg[d], blocker up and the button
//   non-interactable while it plays; as often as the student likes).
// - Feedback: blocker up, right or wrong clip, blocker down; then the next turn (4 s of
//   blocker) or, after the sixth, the end. Wrong answers are not counted (`erros` stays
//   0): six wrong answers still play six turns and score 0.
//
// Game1Lum1 (8 turns, ends at the third wrong answer, points right × 10 ÷ 8):
// - The scene judges: the right picture calls acertou(), every other one errou(). The
//   pictures of each turn (tagged "randomizar") change places before the turn is seen.
// - Feedback: blocker up, right or wrong clip, blocker down, then the switch; the third
//   wrong answer reports the points at once (its clip still plays) and no turn follows.
#include <string>
#include <vector>

#include "exercises/common/lista_exercicios.h"

namespace lumira {

// The number of the turn object it sits in (on its child "rodadaId").
class Game9_SetaID : public eng::Component {
 public:
  int idDaRodada = 0;
  void reflect(eng::Reflector& r) override { field(r, "idDaRodada", idDaRodada); }
};

class Game9Lum1 : public ListaDeExercicios {
 public:
  static constexpr int kSemLimite = 1 << 30;
  Game9Lum1() : ListaDeExercicios({.turnos = 6, .limiteErros = kSemLimite}) {}
  std::vector<eng::Handle<eng::GameObject>> ex1;  // the answer pictures
  std::vector<eng::ClipRef> acPerg;               // turn d asks acPerg[d]
  eng::Handle<Game9_SetaID> scriptId;             // declared; not used
  int contagemAudio = 0;                          // questions played
  int idImg = 0;                                  // the picture picked last
  int idRodadas = 0;                              // the visible turn's number d

  void reflect(eng::Reflector& r) override;
  void setaIdImg(int id) { idImg = id; }
  void testarAcerto();
  void tocarPergunta();

  std::vector<Resposta> respostas() const override;
  // scene-lint: the turns, each with its "rodadaId", and one picture of each turn's number.
  void verifica(VerificacaoDeCena& v) const override;

 protected:
  void comeca() override;
  eng::Routine tocaSom(bool certo) override;

 private:
  void leIdDaRodada();
  eng::Routine pergunta();
  eng::Routine esperaNovoTurno();
};

class Game1Lum1 : public ListaDeExercicios {
 public:
  Game1Lum1() : ListaDeExercicios({.turnos = 8, .limiteErros = 3}) {}
  // ex1 to ex8: the pictures of each turn object (declared by the game; the places of the
  // visible turn's pictures, tagged "randomizar", are what changes).
  std::vector<eng::Handle<eng::GameObject>> ex[8];

  void reflect(eng::Reflector& r) override;
  void acertou() { testaAcerto("acerto"); }
  void errou() { testaAcerto("errou"); }

  std::vector<Resposta> respostas() const override;
  // scene-lint: the turns, each with one acertou picture and errou ones, tagged "randomizar".
  void verifica(VerificacaoDeCena& v) const override;

 protected:
  eng::Routine tocaSom(bool certo) override;
};

void registerPictureGames();

}  // namespace lumira
