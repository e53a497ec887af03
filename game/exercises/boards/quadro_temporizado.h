#pragma once
// The timed question boards: ten questions, each shown after a fixed pause, one press
// per question, a feedback clip, a stop at the fourth wrong answer, points = right
// answers (the shared rules are in quadro.h).
//
// - Game13: a picture; two written answers slide in from the left; button 0 is right.
// - Game14: a phrase typed letter by letter (1 s); two fixed buttons come up from below;
//   the right one is certas[phrase].
// - Game17: a spoken question on the question-mark control, spoken answers each with a
//   listen control; answer 1 is right, wherever its place.
//
// Timing (game time): 1 s before the first question; Game13 and Game14 then hold the
// blocker 1 s more while the question appears, slide the buttons in over 1 s (out-quint)
// and take the blocker down as a slide ends. Game17 shows each question at once with its
// answers in new places. A right answer of Game13 plays the question's clip, then the
// right chime; of Game14 the phrase's clip, then the chime; Game17 plays its chime and
// only then counts the answer. Every judged press shows the right/wrong mark at once.
//
// A press is judged once: the blocker goes up with it, and any press that still reaches
// the controller before the next question is ready is ignored.
#include <algorithm>
#include <string>
#include <vector>

#include "exercises/boards/quadro.h"
#include "ui/text.h"

namespace lumira {

// Game13 and Game14: the answer buttons wait off screen and slide in with each question;
// a right answer plays the question's own clip before the right chime.
class QuadroDeslizante : public QuadroDePerguntas {
 public:
  std::vector<eng::Handle<eng::GameObject>> bts;  // button i calls ChamaCheck(i)

  void ChamaCheck(int id);
  std::vector<Resposta> respostas() const override;
  // scene-lint: button i calls ChamaCheck(i).
  void verifica(VerificacaoDeCena& v) const override;

 protected:
  void preparaInicio() override;
  eng::Routine novaRodada() override;
  // The shared fields and bts.
  void reflectDeslizante(eng::Reflector& r);
  // Whether button id answers the current question right.
  virtual bool certa(int id) const = 0;
  // Played after a right answer, before the right chime.
  virtual eng::ClipRef somDaCerta() const = 0;
  // The buttons go off screen (and the question is cleared, where it is text).
  virtual void tiraBts() = 0;
  // Shows the current question behind the blocker.
  virtual void mostraPergunta() = 0;
  // Where each button slides to.
  virtual std::vector<eng::Vec2> destinos() const = 0;

  std::vector<eng::Vec2> lugares_;  // the buttons' places as the scene has them

 private:
  eng::Routine check(int qual);
};

class Game13 : public QuadroDeslizante {
 public:
  struct Questao {
    std::vector<std::string> respostas;  // [0] right, [1] wrong
    eng::SpriteRef imagem;
    eng::ClipRef som;  // played after a right answer
    void reflect(eng::Reflector& r);
  };
  eng::Handle<eng::GameObject> imagem;  // the question's picture
  std::vector<Questao> questoes;

  void reflect(eng::Reflector& r) override;
  void verifica(VerificacaoDeCena& v) const override;

 protected:
  int perguntasNaCena() const override { return int(questoes.size()); }
  bool certa(int id) const override { return id == 0; }
  eng::ClipRef somDaCerta() const override { return questoes[size_t(questaoAtual())].som; }
  void tiraBts() override;
  void mostraPergunta() override;
  std::vector<eng::Vec2> destinos() const override;
};

class Game14 : public QuadroDeslizante {
 public:
  std::vector<std::string> frases;                        // the phrases, one per question
  std::vector<eng::ClipRef> Audios;                       // Audios[k] speaks frases[k]
  eng::Handle<eng::ui::Text> texto;                       // where the phrase is typed
  std::vector<int> certas{0, 1, 0, 0, 1, 0, 0, 1, 0, 0};  // the right button of phrase k

  void reflect(eng::Reflector& r) override;
  void verifica(VerificacaoDeCena& v) const override;

 protected:
  int perguntasNaCena() const override { return int(std::min(frases.size(), Audios.size())); }
  bool certa(int id) const override;
  eng::ClipRef somDaCerta() const override { return Audios[size_t(questaoAtual())]; }
  void tiraBts() override;
  void mostraPergunta() override;
  std::vector<eng::Vec2> destinos() const override;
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
  void preparaInicio() override;
  eng::Routine novaRodada() override;
  int perguntasNaCena() const override { return int(questoes.size()); }

 private:
  eng::Routine ouve(int id);
  eng::Routine check(bool certo);
};

void registerTimedBoards();

}  // namespace lumira
