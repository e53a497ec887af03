#pragma once
// Game18: a crime to solve. Ten click questions (the exercise-list design: turn objects in
// `exercicios`, answers tagged "randomizar" calling testaAcerto("acerto") when right)
// follow an opening screen "telaStart"; a right answer to the question shown in turn k
// reveals clue pistas[k] and ticks the question's "checkMark". After the tenth question
// the final screen `telaFinal` asks for the culprit among five suspect buttons
// ("suspeito1".."suspeito5") and then for the crime (`crimes`), both through
// respondeFinal("acerto" when right).
//
// | event                                   | then                                    |
// |-----------------------------------------|-----------------------------------------|
// | answer to a question                    | blocker, clip waited for, then counted  |
// | fourth wrong answer to a question       | lost at once                            |
// | tenth question answered                 | the final screen, the clues still shown |
// | wrong culprit, or wrong crime           | lost                                    |
// | right culprit                           | suspects locked, the crimes shown       |
// | right culprit and right crime           | solved                                  |
// | solved                                  | telaGanhou, 3 s, 10 points              |
// | lost                                    | telaPerdeu, 4 s, 0 points               |
//
// The number of right answers to the questions only decides how many clues the student
// has; the points are 10 or 0. The case ends once: answers after it do nothing.
#include <string>
#include <vector>

#include "exercises/common/lista_exercicios.h"

namespace lumira {

class Game18 : public ListaDeExercicios {
 public:
  Game18() : ListaDeExercicios({.turnos = 10, .limiteErros = 4}) {}

  std::vector<eng::Handle<eng::GameObject>> pistas;  // clue k: revealed by a right answer in turn k
  eng::Handle<eng::GameObject> telaFinal;            // the suspects
  eng::Handle<eng::GameObject> crimes;               // the second final question
  eng::Handle<eng::GameObject> telaGanhou, telaPerdeu;
  int acertosTotais = 0;  // right final answers
  int roda = 0;           // final answers given

  static constexpr double kEsperaGanhou = 3;
  static constexpr double kEsperaPerdeu = 4;

  void reflect(eng::Reflector& r) override;

  // The opening screen's start button.
  void comecaJogo();
  // The suspect and crime buttons.
  void respondeFinal(const std::string& resultado);
  // "ganhou" (solved) or anything else (lost).
  void acabaJogo(const std::string& resultado);

  bool aceitaResposta() const override;
  std::vector<Resposta> respostas() const override;
  std::string turno() const override;
  // The list game's checks, ten clues, a checkMark per question, the named objects, one
  // right suspect and one right crime.
  void verifica(VerificacaoDeCena& v) const override;

 protected:
  void comeca() override;
  void julga(bool) override {}  // counted after the feedback clip
  eng::Routine tocaSom(bool certo) override;

 private:
  void trocaExercicio();
  void mostraFinal();
  eng::Routine acabou(bool ganhou);
  bool caso_ = false;  // the case has ended (solved or lost)
};

void registerCrimeInvestigation();

}  // namespace lumira
