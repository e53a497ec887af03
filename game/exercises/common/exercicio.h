#pragma once
// The exercise kit: what every exercise controller does alike, so that a controller is
// the row of its game's table (turn count, error limit, pauses, points formula) plus its
// few departures, never a copy of the common sequence.
//
// Layers, from the bottom:
// - Exercicio (this file): any exercise controller. The end and its single report
//   (encerra), the input blocker (bloqueia), a clip played and waited for (tocaEEspera),
//   a pause with or without the blocker (pausa), what scripted play asks of an exercise
//   (aceitaResposta, respostas, turno), what scene-lint asks of its scene (verifica), the
//   right/wrong mark shown at every judged answer (contaJulgamento, marca.h) and, for the
//   games that count on their own (the bomb, the cards, the lines, the boards), the
//   feedback of a verdict: its clip and the answered controls in its colours (tocaVeredito).
// - ListaDeExercicios (lista_exercicios.h): the exercise-list controllers (Game1, Game8,
//   ...): the field set exercicios/objetos/acertos/erros/rodadas/pontos/tocador/acAcerto/
//   acErro/fundoEspera, the shuffled start, judging of "acerto", the feedback routine, the
//   turn switch, the error limit and the points formula.
// - ListaDeConteudo (lista_conteudo.h): the content-list controllers (Game3_1_Principal,
//   ...): the shuffled record order, the answer buttons, the two replays of a turn.
// - Drag pieces (arrasto.h): schemes A and B on the drag layer.
// - BarraFixa (barra_fixa.h): the top bar of every exercise scene.
// - VerificacaoDeCena (verificacao.h): scene-lint's checks of a scene against its
//   controller; each layer and controller adds its own by overriding verifica.
//
// Where the result goes (course or practice room) is not the controller's business: it
// reports its points once through encerra() and Resultado (course/score.h) does the rest.
//
// References: every scene object or component a controller keeps is a handle
// (core/handle.h); the fields the scene must fill are declared with required(), so the
// controller uses them unguarded. A routine reads its handles with get() after each wait.
//
// Timing contract: every wait is game time (engine clock, scaled), so under the test
// harness a 2 s pause takes 120 frames of 1/60 s. A clip is waited for exactly its length
// in seconds (AudioSource::clipLength); a clip that can't be found is waited for 0 s.
#include <optional>
#include <string>
#include <vector>

#include "audio/audio_source.h"
#include "core/component.h"
#include "core/handle.h"
#include "core/reflect.h"
#include "core/routine.h"
#include "shell/clique.h"

namespace lumira {

class VerificacaoDeCena;

// An answer that scripted play (and tests) can give the way a student would.
struct Resposta {
  eng::Handle<eng::GameObject> controle;  // the button to click, or the piece to drag
  bool certa = false;
  eng::Handle<eng::GameObject> alvo;  // for a drag: where the piece goes; empty: a click
  // Window points that stand for the centres of controle and alvo: where a student would
  // press a piece that others partly cover, or a drag to a place rather than an object.
  std::optional<eng::Vec2> de = std::nullopt, para = std::nullopt;
  // A window point whose click gives the same answer without a drag (a drag to a place
  // has no target to carry the piece to): what scripted play's "clicks" way presses.
  std::optional<eng::Vec2> clique = std::nullopt;
};

// Plays clip once at volume 1 on fonte; the caller does not wait for it (nothing without a
// source or a clip).
void toca(const eng::Handle<eng::audio::AudioSource>& fonte, const eng::ClipRef& clip);

class Exercicio : public eng::Component, public SoaPorSi {
 public:
  // Points reported, once; later calls do nothing. Calls Uteis::ChamaScore.
  void encerra(int pontosFinais);
  bool encerrado() const { return encerrado_; }

  // --- For scripted play and tests (the same answers a student could give). ---
  // Whether the visible turn takes an answer now: not ended, blocker down, no feedback
  // pending. The default looks at the blocker given by bloqueador().
  virtual bool aceitaResposta() const;
  // The answers of the visible turn. The default lists every visible button whose click
  // calls testaAcerto on this controller: right when its argument is "acerto".
  virtual std::vector<Resposta> respostas() const;
  // A short description of the visible turn for messages ("turn 3 (ex7)").
  virtual std::string turno() const { return "turn " + std::to_string(respostasJulgadas_ + 1); }
  // Answers judged so far: scripted play waits for it to move after giving one.
  int respostasJulgadas() const { return respostasJulgadas_; }
  // Steps taken towards an answer that takes several (words placed before a Check): when
  // it moves and nothing was judged, scripted play gives the answer's next step.
  int passosDados() const { return passosDados_; }
  // Turns the controller plays at most (scene-lint checks the scene has as many).
  virtual int turnosJogados() const { return 0; }
  // Whether a turn left alone waits for ever (no clock judges it or ends the game):
  // scripted play's "answer timeout" is then an error, never a wait. Most exercises wait;
  // a controller whose time runs out says so by returning false.
  virtual bool semRelogio() const { return true; }

  // --- For scene-lint (the scene as built, not started). ---
  // Reports through v what this controller would trip over in its scene. A layer or a
  // controller with needs of its own overrides it and calls its base first.
  virtual void verifica(VerificacaoDeCena& /*v*/) const {}
  // The testaAcerto answer controls under raiz (buttons whose click calls testaAcerto on
  // this controller), shown or not: right when the argument is "acerto".
  std::vector<Resposta> controlesDeResposta(const eng::GameObject& raiz) const;

  // Points formula of most games: right answers × 10 ÷ turns, truncated.
  static int pontosProporcionais(int acertos, int turnos);

  // The scene's pictures that its first frame does not show (the next turns', a card's
  // back) are read ahead from then on, so a turn change only uploads them. A controller
  // with an onEnable of its own calls this one.
  void onEnable() override;

 protected:
  // The scene's input blocker, for aceitaResposta and bloqueia.
  virtual eng::GameObject* bloqueador() const { return nullptr; }
  // Counted by every judging, right or wrong, which shows the right/wrong mark
  // (marca.h) over the exercise: every controller that judges through here gets it.
  void contaJulgamento(bool certo);
  // The same without a verdict: counted, no mark shown (pass the verdict to get it).
  void contaJulgamento() { ++respostasJulgadas_; }
  // Counted by every step of an answer that takes several.
  void contaPasso() { ++passosDados_; }
  // The feedback of an answer just judged with contaJulgamento(certo), for the games that
  // keep their own counters and switches: the controles' panels in the verdict's colours
  // (veredito.h), clip once at volume 1 on fonte, a wait of its length (unless
  // !esperaOClip: the clip rings on) plus depois seconds, the controls' own colours back.
  // The blocker and what follows are the caller's. Pass controles as a named vector: GCC 12
  // can't keep a braced list's array (or a braced aggregate) across the routine's waits.
  static eng::Routine tocaVeredito(bool certo, eng::Handle<eng::audio::AudioSource> fonte,
                                   eng::ClipRef clip, double depois = 0, bool esperaOClip = true,
                                   std::vector<eng::Handle<eng::GameObject>> controles = {});

  // Shows or hides the blocker.
  void bloqueia(bool ativo);
  // Plays clip once at volume 1 on fonte and waits its length.
  static eng::Routine tocaEEspera(eng::Handle<eng::audio::AudioSource> fonte, eng::ClipRef clip);
  // Plays fonte's own clip once and waits its length.
  static eng::Routine tocaEEspera(eng::Handle<eng::audio::AudioSource> fonte);
  // Waits seconds; with comBloqueio the blocker is up meanwhile and taken down after.
  eng::Routine pausa(double segundos, bool comBloqueio);

 private:
  bool encerrado_ = false;
  bool figurasPedidas_ = false;
  int respostasJulgadas_ = 0;
  int passosDados_ = 0;
  eng::Handle<eng::GameObject> marca_;  // the mark shown last
};

}  // namespace lumira
