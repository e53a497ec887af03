#pragma once
// The exercise-list click games: each is its table row on the exercise kit
// (exercises/common/lista_exercicios.h) plus its feedback routine. Every game has 10 turns,
// an error limit of 4 and points = right answers, except Game1 (9 turns, its own table).
//
// | game   | right answer                         | wrong answer             | switch             |
// |--------|--------------------------------------|--------------------------|--------------------|
// | Game8  | gap filled; right clip, "audio"      | wrong clip               | after the feedback |
// | Game1  | gap filled; no clip: blocker 2 s     | clip, switch at once     | after the answer   |
// | Game2  | gap filled; right clip, "audio"      | clip, switch with it     | 0.1 s pause        |
// | Game4  | gap filled; right clip, "a1"         | clip                     | then blocker 2 s   |
// | Game6  | gap filled; right clip, "audio"      | clip, switch with it     | 0.1 s pause        |
// | Game9  | show Sentencas[N-1]; right clip      | clip                     | blocker 2 s, prompt|
// | Game11 | right clip                           | clip                     | prompt, then shown |
// | Game12 | gap filled; right clip, "audio", then counted | counted, then clip | 0.1 s pause  |
//
// "Gap filled": the games with a sentence ("sentenca") show it filled in with the right word
// during a right answer's feedback (see ListaDeExercicios::aoAcertar); Game4 also has 2 s of
// blocker at its start.
// The error limit ends Game1, Game2, Game4 and Game6 at the wrong answer itself (the clip
// still plays), Game8, Game11 and Game12 after the wrong clip, and Game9 at the end test
// after its 2 s pause. scene-lint checks each scene against its game's row (the turns, one
// "acerto" answer per turn, "sentenca"/"audio"/"a1" in every turn) and, for Game9 and
// Game11, the "exN" names against their clip lists; for Game12 the "colidido" gaps.
// N is the number in the visible turn object's name "exN": the prompt
// of Game9 and Game11 stays tied to its turn object whatever order the shuffle gives.
#include <vector>

#include "exercises/common/arrasto.h"
#include "exercises/common/lista_exercicios.h"

namespace lumira {

class Game8 : public ListaDeExercicios {
 public:
  Game8()
      : ListaDeExercicios(
            {.turnos = 10, .limiteErros = 4, .clipDoTurno = "audio", .sentenca = "sentenca"}) {}

 protected:
  eng::Routine tocaSom(bool certo) override;
};

class Game1 : public ListaDeExercicios {
 public:
  Game1()
      : ListaDeExercicios({.turnos = 9,
                           .somDeAcerto = false,
                           .pontos = &Game1::pontosDe,
                           .sentenca = "sentenca"}) {}
  // 9 right → 10, 8 → 9, 7 → 8, otherwise right × 10 ÷ 9.
  static int pontosDe(int acertos, int turnos);

 protected:
  eng::Routine tocaSom(bool certo) override;
};

// Game2 and Game6: a right answer's feedback, then the switch after 0.1 s; a wrong answer's
// feedback and the switch start together. acEx is declared by both and not used.
class ComSomAntesDaTroca : public ListaDeExercicios {
 public:
  using ListaDeExercicios::ListaDeExercicios;
  std::vector<eng::Handle<eng::audio::AudioSource>> acEx;

  void reflect(eng::Reflector& r) override;

 protected:
  eng::Routine tocaSom(bool certo) override;
};

class Game2 : public ComSomAntesDaTroca {
 public:
  Game2()
      : ComSomAntesDaTroca(
            {.turnos = 10, .limiteErros = 4, .clipDoTurno = "audio", .sentenca = "sentenca"}) {}
};

class Game4 : public ListaDeExercicios {
 public:
  Game4()
      : ListaDeExercicios({.turnos = 10,
                           .limiteErros = 4,
                           .abertura = 2,
                           .clipDoTurno = "a1",
                           .sentenca = "sentenca"}) {}

 protected:
  eng::Routine tocaSom(bool certo) override;
};

class Game6 : public ComSomAntesDaTroca {
 public:
  Game6()
      : ComSomAntesDaTroca(
            {.turnos = 10, .limiteErros = 4, .clipDoTurno = "audio", .sentenca = "sentenca"}) {}
};

class Game9 : public ListaDeExercicios {
 public:
  Game9() : ListaDeExercicios({.turnos = 10, .limiteErros = 4}) {}
  std::vector<eng::ClipRef> Audios;                     // "exN" is prompted by Audios[N-1]
  std::vector<eng::Handle<eng::GameObject>> Sentencas;  // "exN" reveals Sentencas[N-1]

  void reflect(eng::Reflector& r) override;
  void verifica(VerificacaoDeCena& v) const override;
  // Plays the visible turn's prompt (blocker up while it plays); a replay button may call it.
  void ChamaTocarSom();

 protected:
  void comeca() override;
  void julga(bool certo) override;
  eng::Routine tocaSom(bool certo) override;

 private:
  eng::Routine tocaPrompt();
  int n_ = 0;  // N of the turn being judged
};

class Game11 : public ListaDeExercicios {
 public:
  Game11() : ListaDeExercicios({.turnos = 10, .limiteErros = 4}) {}
  std::vector<eng::ClipRef> AudiosRodada;  // "exN" is prompted by AudiosRodada[N-1]
  int rodadaAudio = 0;                     // N of the visible turn object

  void reflect(eng::Reflector& r) override;
  void verifica(VerificacaoDeCena& v) const override;
  // Replays the visible turn's prompt.
  void CliqueAudio();

 protected:
  void comeca() override;
  eng::Routine tocaSom(bool certo) override;

 private:
  eng::Routine tocaPrompt(eng::Handle<eng::GameObject> turno);
};

class Game12 : public ListaDeExercicios {
 public:
  Game12()
      : ListaDeExercicios(
            {.turnos = 10, .limiteErros = 4, .clipDoTurno = "audio", .sentenca = "sentenca"}) {}

  // The word pieces with a Game12Drag are answered by a drag onto the gap (a wrong one
  // onto the same gap); without it by a click.
  std::vector<Resposta> respostas() const override;
  // Besides the row's: a turn with word pieces has one gap tagged "colidido", named like
  // exactly one of them, with a label to show the word; every piece judges here.
  void verifica(VerificacaoDeCena& v) const override;

 protected:
  // Game12 counts in its feedback and its switch, not at the answer.
  void julga(bool) override {}
  void aoAcertar() override;
  eng::Routine tocaSom(bool certo) override;

 private:
  eng::Routine troca();
};

// A word piece of Game12 (drag scheme A): dropped on the gap named like it, it fills the
// gap; dropped on a gap named otherwise it springs back as a wrong answer.
class Game12Drag : public PecaEsquemaA {
 public:
  eng::Handle<Game12> scriptPrincipal;  // the controller that judges

  void reflect(eng::Reflector& r) override;
  // A click on a piece answers it (the piece is a button too) and, as for every drag
  // piece, picks it up for the click-to-carry way of dragging; a piece picked up while
  // the turn takes no answer is put back at once.
  void onBeginDrag(const eng::ui::PointerEvent& e) override;

 protected:
  void solta(eng::GameObject& alvo, bool certo) override;

 private:
  eng::Routine poeDeVolta();
};

void registerClickGames();

}  // namespace lumira
