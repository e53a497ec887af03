#pragma once
// The timed question boards: ten questions, each shown after a fixed pause, one press
// per question, a feedback clip, a stop at the fourth wrong answer, points = right
// answers (the shared rules are in quadro.h).
//
// | board  | question                              | answers                             | right |
// |--------|---------------------------------------|-------------------------------------|------------------|
// | Game13 | a picture                             | two written answers slide in (left) | button 0
// | | Game14 | a phrase typed letter by letter (1 s) | two fixed buttons slide up          |
// `certas[phrase]` | | Game17 | spoken, on the question-mark control  | spoken, each with a listen
// control  | answer 1         |
//
// Timing (game time): 1 s before the first question; Game13 and Game14 then hold the
// blocker 1 s more while the question appears, slide the buttons in over 1 s (out-quint)
// and take the blocker down as a slide ends. Game17 shows each question at once with its
// answers in new places. A right answer of Game13 plays the question's clip, then the
// right chime; of Game14 the phrase's clip, then the chime; Game17 plays its chime and
// only then counts the answer.
//
// A press is judged once: the blocker goes up with it, and any press that still reaches
// the controller before the next question is ready is ignored.
#include <algorithm>
#include <string>
#include <vector>

#include "exercises/boards/quadro.h"
#include "ui/text.h"

namespace lumira {

class Game13 : public QuadroDePerguntas {
 public:
  struct Questao {
    std::vector<std::string> respostas;  // [0] right, [1] wrong
    eng::SpriteRef imagem;
    eng::ClipRef som;  // played after a right answer
    void reflect(eng::Reflector& r);
  };
  std::vector<eng::Handle<eng::GameObject>> bts;  // button i calls ChamaCheck(i)
  eng::Handle<eng::GameObject> imagem;            // the question's picture
  std::vector<Questao> questoes;

  void reflect(eng::Reflector& r) override;
  void ChamaCheck(int id);
  std::vector<Resposta> respostas() const override;
  void verifica(VerificacaoDeCena& v) const override;

 protected:
  void onStart() override;
  int perguntasNaCena() const override { return int(questoes.size()); }

 private:
  void tiraBts();
  eng::Routine comeca();
  eng::Routine novaRodada();
  eng::Routine check(int qual);
  std::vector<eng::Vec2> lugares_;  // the buttons' places as the scene has them
};

class Game14 : public QuadroDePerguntas {
 public:
  std::vector<std::string> frases;                        // the phrases, one per question
  std::vector<eng::ClipRef> Audios;                       // Audios[k] speaks frases[k]
  eng::Handle<eng::ui::Text> texto;                       // where the phrase is typed
  std::vector<eng::Handle<eng::GameObject>> bts;          // button i calls ChamaCheck(i)
  std::vector<int> certas{0, 1, 0, 0, 1, 0, 0, 1, 0, 0};  // the right button of phrase k

  void reflect(eng::Reflector& r) override;
  void ChamaCheck(int id);
  std::vector<Resposta> respostas() const override;
  void verifica(VerificacaoDeCena& v) const override;

 protected:
  void onStart() override;
  int perguntasNaCena() const override { return int(std::min(frases.size(), Audios.size())); }

 private:
  bool certa(int id) const;
  void tiraBts();
  eng::Routine comeca();
  eng::Routine novaRodada();
  eng::Routine check(int qual);
  std::vector<eng::Vec2> lugares_;
};

class Game17 : public QuadroDePerguntas {
 public:
  struct Questao {
    std::vector<eng::ClipRef> audios;  // [0] the question, then one clip per answer
    void reflect(eng::Reflector& r);
  };
  std::vector<Questao> questoes;
  std::vector<eng::Handle<eng::GameObject>> bts;  // the answers, whose places change
  eng::Handle<eng::GameObject> interrogacao;      // the question-mark control (scene look)

  void reflect(eng::Reflector& r) override;
  // The question-mark control plays clip 0; an answer's listen control its number.
  void ChamaTocaSom(int id);
  // Answer 1 is right; every other number is wrong.
  void ChamaCheck(int id);
  std::vector<Resposta> respostas() const override;
  // scene-lint: the question-mark control plays clip 0; each answer has its listen control
  // and its ✓ "Escolhe", wired with its number, answer 1 among them; a clip for each.
  void verifica(VerificacaoDeCena& v) const override;

 protected:
  void onStart() override;
  int perguntasNaCena() const override { return int(questoes.size()); }

 private:
  void permutaBts();
  eng::Routine comeca();
  eng::Routine ouve(int id);
  eng::Routine check(bool certo);
};

void registerTimedBoards();

}  // namespace lumira
