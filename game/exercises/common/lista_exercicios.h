#pragma once
// The exercise-list controllers: one turn object per turn in `exercicios`, shown one at a
// time in shuffled order; the answers of the visible turn (active objects tagged
// "randomizar") stand in shuffled places; an answer control calls testaAcerto("acerto")
// when right and testaAcerto(anything else) when wrong.
//
// A controller is its table row plus its feedback routine, built from the steps below:
//
//   class Game8 : public ListaDeExercicios {
//    public:
//     Game8() : ListaDeExercicios({.turnos = 10, .limiteErros = 4,
//                                  .clipDoTurno = "audio", .sentenca = "sentenca"}) {}
//    protected:
//     eng::Routine tocaSom(bool certo) override {
//       co_await feedback(certo);   // blocker, clip(s), blocker down
//       if (!certo && limiteAlcancado()) acabaJogo(); else trocaRodada();
//     }
//   };
//   // registration: registraListaDeExercicios<Game8>("Game8");
//
// The common sequence:
// - start (onStart): shuffle `exercicios`, show the first, permute its answers; then the
//   row's opening pause with the blocker (abertura, 0 for most games).
// - testaAcerto: after the end it does nothing. Otherwise julga(certo): by default one more
//   right (aoAcertar first) or wrong answer and one more turn used (`rodadas`, a wrong answer
//   uses up the turn too); then tocaSom(certo) runs as a routine.
// - trocaRodada: ends the game when `rodadas` reached the row's turns (or when the scene has
//   no turn object left to show: a scene with too few turns ends cleanly instead of
//   crashing; scene-lint keeps such a scene from shipping); else shows exercicios[rodadas],
//   hides the one before and permutes the new answers.
// - acabaJogo: `pontos` = the row's formula of `acertos`; reported once (Exercicio::encerra).
//
// scene-lint (verifica, see verificacao.h): at least the row's turns in `exercicios`; in
// every turn object at least two answer controls, exactly one of them "acerto", each tagged
// "randomizar"; no "randomizar" object outside a turn (it would change places with the
// answers); exactly one object named like the row's clipDoTurno (with a clip) and sentenca.
//
// Scripted play: aceitaResposta() is false while the blocker is up or any routine started
// through `pendente()` (feedback, switch, prompt) has not finished.
#include <memory>
#include <string>
#include <vector>

#include "core/registry.h"
#include "exercises/common/exercicio.h"

namespace lumira {

// A game's row of its table.
struct LinhaDaTabela {
  int turnos = 10;          // R
  int limiteErros = 4;      // L: the game ends at this many wrong answers
  double abertura = 0;      // seconds of blocker at the start
  bool somDeAcerto = true;  // false: the game has no right-answer clip (no acAcerto field)
  // Points of a finished game from its right answers (default: right × 10 ÷ R).
  int (*pontos)(int acertos, int turnos) = &Exercicio::pontosProporcionais;
  // Objects of the visible turn the game looks up by name; scene-lint wants exactly one in
  // every turn object. clipDoTurno: the turn's own clip ("audio", "a1": a sound source with
  // a clip), played after a right answer by feedback(); sentenca: the sentence ("sentenca").
  const char* clipDoTurno = nullptr;
  const char* sentenca = nullptr;
};

class ListaDeExercicios : public Exercicio {
 public:
  // The shared field set (scene settings and counters), by their scene names.
  std::vector<eng::Handle<eng::GameObject>> exercicios;  // the turn objects (required)
  std::vector<eng::Handle<eng::GameObject>> objetos;     // answers of the visible turn (collected)
  int acertos = 0;
  int erros = 0;
  int rodadas = 0;  // turns answered; also the index of the visible turn object
  int pontos = 0;
  int errosRodada = 0;                           // declared by every game of the family; never used
  eng::Handle<eng::audio::AudioSource> tocador;  // plays the feedback clips (required)
  eng::ClipRef acAcerto;                         // required unless the row has no right clip
  eng::ClipRef acErro;                           // required
  eng::Handle<eng::GameObject> fundoEspera;      // the input blocker (required)
  eng::Handle<eng::audio::AudioSource> audio;    // the source of the turn clip last played

  explicit ListaDeExercicios(LinhaDaTabela linha) : linha_(linha) {}

  // The shared fields; a game with more fields reflects these first.
  void reflect(eng::Reflector& r) override;
  // scene-lint: the turns, their answers and the objects the row names (see verificacao.h).
  void verifica(VerificacaoDeCena& v) const override;

  // Answer entry of every answer control: "acerto" (exactly) is right.
  void testaAcerto(const std::string& teste);
  // Ends the game with the row's points formula.
  void acabaJogo();

  bool aceitaResposta() const override;
  std::string turno() const override;
  int turnosJogados() const override { return linha_.turnos; }
  const LinhaDaTabela& linha() const { return linha_; }
  // N of a turn object named "exN" (0 when the name has no number).
  static int numeroDoTurno(const eng::GameObject* turno);

 protected:
  void onStart() override;
  eng::GameObject* bloqueador() const override { return fundoEspera.get(); }

  // The start; by default the shuffle and first turn, then the opening pause.
  virtual void comeca();
  // Counting of a judged answer (see the header comment).
  virtual void julga(bool certo);
  // What a right answer changes on screen at once. By default it fills the gap: the row's
  // sentenca ("sentenca", the sentence with its gap) is hidden, which shows the sentence
  // filled in with the right word that the turn's layout keeps under it.
  virtual void aoAcertar() { escondeAtivo(linha_.sentenca); }
  // The game's feedback routine, started by testaAcerto.
  virtual eng::Routine tocaSom(bool certo) = 0;

  // --- Steps ---
  void embaralhaTurnos();
  // Shows exercicios[i] and hides exercicios[i - 1].
  void mostraTurno(int i);
  // Collects the active objects tagged "randomizar" into objetos and permutes their places.
  void permutaRespostas();
  // Blocker up; the right or the wrong clip on tocador, waited for; after a right answer
  // also the clip of the row's clipDoTurno ("audio", "a1"), when it has one; blocker down.
  eng::Routine feedback(bool certo);
  // The clip of the sound source on the active object named nome, played on that source
  // and waited for; the source becomes `audio`.
  eng::Routine tocaClipDoTurno(const char* nome);
  // The end test and the switch (see the header comment).
  void trocaRodada();
  // Waits segundos (nothing shown), then trocaRodada.
  eng::Routine trocaAposPausa(double segundos);
  bool fimDosTurnos() const;
  bool limiteAlcancado() const { return erros >= linha_.limiteErros; }
  // The visible turn object (nullptr when none).
  eng::GameObject* turnoVisivel() const;
  // Hides the active object named nome, if any.
  void escondeAtivo(const char* nome);

  // Marks a routine as pending for scripted play: hold the returned guard in the routine.
  std::shared_ptr<void> pendente();

 private:
  LinhaDaTabela linha_;
  std::shared_ptr<int> pendentes_ = std::make_shared<int>(0);
};

// Registers an exercise-list controller with its answer entry and end.
template <class T>
eng::ComponentRegistry::Builder<T> registraListaDeExercicios(const std::string& nome) {
  return eng::ComponentRegistry::instance()
      .add<T>(nome)
      .method("testaAcerto", &T::testaAcerto)
      .method("acabaJogo", &T::acabaJogo);
}

}  // namespace lumira
