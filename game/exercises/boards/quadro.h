#pragma once
// The ten-question boards (timed question boards, word order, letter unscramble): what
// they share on top of the exercise kit (exercises/common/exercicio.h).
//
// - The questions are played in the order `sorteiaRodada`, a cyclic shuffle of 0..N-1
//   made at the start (N = the scene's questions, at most ten), so no question keeps its
//   place: the first of the list never comes first.
// - One judged answer per question; `rodadas` counts the questions finished and is the
//   position in the order.
// - The game ends after the last question or at the fourth wrong answer; its points are
//   the right answers (0..10): `acertos` × 10 ÷ 10, rounded.
// - Feedback clips are `sons` ([0] right, [1] wrong), played on the controller's own
//   AudioSource and waited for.
// - Every board starts alike (onStart): the order is drawn, what comes in with a
//   question is put away (preparaInicio), 1 s passes, then the first question comes
//   (novaRodada); a board without questions reports 0 then.
// - Every judged answer ends alike (julgaResposta): its chime and clips, the count, and
//   the end of the game where it has come.
//
// Scripted play: aceitaResposta() is false while the blocker `telaBloqueio` is up or a
// routine marked with pendente() runs.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/audio_source.h"
#include "exercises/common/exercicio.h"
#include "tween/tween.h"

namespace lumira {

class QuadroDePerguntas : public Exercicio {
 public:
  static constexpr int kPerguntas = 10;
  static constexpr int kLimiteErros = 4;

  eng::Handle<eng::GameObject> telaBloqueio;  // the input blocker
  std::vector<eng::ClipRef> sons;             // [0] right, [1] wrong
  float acertos = 0;
  int erros = 0;
  int rodadas = 0;
  std::vector<int> sorteiaRodada;  // made at the start

  bool aceitaResposta() const override;
  std::string turno() const override;
  int turnosJogados() const override { return kPerguntas; }
  // scene-lint: ten questions and the two feedback clips; each board adds its wiring.
  void verifica(VerificacaoDeCena& v) const override;

  // The controls exchange their places (anchored positions) in a uniform shuffle, so a
  // place may stay; works on a turn not laid out yet.
  static void trocaLugares(const std::vector<eng::Handle<eng::GameObject>>& controles);
  // Anchored position of a control (zero without a RectTransform).
  static eng::Vec2 lugar(const eng::GameObject& controle);
  static void poeEm(eng::GameObject& controle, eng::Vec2 lugar);
  // Slides a control to an anchored position with the boards' out-quint easing.
  static std::shared_ptr<eng::tween::Tween> desliza(eng::GameObject& controle, eng::Vec2 para,
                                                    float segundos);

 protected:
  // The shared fields: the blocker and the clips are required.
  void reflectQuadro(eng::Reflector& r);
  eng::GameObject* bloqueador() const override { return telaBloqueio.get(); }

  void onStart() override;
  // Called once the order is drawn, before the first second: what a question brings in
  // waits off screen.
  virtual void preparaInicio() {}
  // Shows the current question and lets it take its answer.
  virtual eng::Routine novaRodada() = 0;
  // The right answers so far, and one more (the word-order board keeps `acertos` for the
  // words in place at its last check).
  virtual float certas() const { return acertos; }
  virtual void contaCerta() { acertos += 1; }
  // A judged answer: right plays `antes`, the right chime, then `depois`, and counts after
  // the chime; wrong plays the wrong chime and counts an error. After the last question or
  // the fourth wrong answer it reports the points (encerrado() tells the caller to stop).
  // Pass the clips as named values: a temporary in a co_await's arguments is not safe with
  // every compiler we build with.
  eng::Routine julgaResposta(bool certo, eng::ClipRef antes, eng::ClipRef depois);
  eng::Routine julgaResposta(bool certo);

  // How many questions the scene holds (the order covers at most kPerguntas of them).
  virtual int perguntasNaCena() const = 0;
  // Makes and shuffles the order (onStart does, once).
  void sorteia();
  // The list index of the question being played.
  int questaoAtual() const;
  // After a judged answer: the last question is done or the error limit is reached.
  bool fimDoJogo() const;
  // Reports the points: `certas` (the right answers) × 10 ÷ 10, rounded.
  void finaliza(float certas);
  // feedback clip i of `sons` on the controller's AudioSource, waited for.
  eng::Routine tocaSom(int i);
  // Any clip on the controller's AudioSource, waited for.
  eng::Routine toca(eng::ClipRef clip);

  // The int a control's click passes to `metodo` of this controller, if it is wired so.
  std::optional<int> numeroDoClique(const eng::GameObject& controle, const char* metodo) const;
  // scene-lint: controle's click calls metodo(numero) on this controller.
  void exigeClique(VerificacaoDeCena& v, const eng::GameObject* controle, const char* metodo,
                   int numero) const;
  // The visible controls wired to `metodo`, right where certa(their number) holds.
  std::vector<Resposta> respostasDe(const std::vector<eng::Handle<eng::GameObject>>& controles,
                                    const char* metodo,
                                    const std::function<bool(int)>& certa) const;

  // Marks a routine as pending for scripted play: hold the returned guard in the routine.
  std::shared_ptr<void> pendente();

 private:
  eng::Routine comeca();
  std::shared_ptr<int> pendentes_ = std::make_shared<int>(0);
};

}  // namespace lumira
