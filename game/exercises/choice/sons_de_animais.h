#pragma once
// Game3: animal sounds, word then animal. Each of six sounds asks for two picks in a row:
// the word that names the sound (word phase: the word buttons and the play-sound button
// "botaoSons" are there), then the animal that makes it (animal phase: the animal
// buttons, the play-sound button locked). Each word found reveals the next reference
// object on the board.
//
// Pick n (1 to 12, `rodadas`) is right when the pressed button's number equals n: the word
// of the k-th sound carries 2k − 1, its animal 2k. A button's click calls
// setaIdObjeto(number), then testaAcerto(). A wrong pick keeps the phase and the sound.
// The prompt audiosBixos[n − 1] plays only when the student presses the play-sound
// button, as often as wanted while it is interactable; the blocker is up while any clip
// plays.
//
// Points: right picks × 10 ÷ picks judged (truncated); at the fourth wrong pick the game
// ends at once and scores at most 6. Twelve right picks end it with 10.
//
// | right | wrong | points |          | right | wrong | points |
// |-------|-------|--------|          |-------|-------|--------|
// | 12    | 0     | 10     |          | 12    | 3     | 8      |
// | 12    | 1     | 9      |          | 11    | 4     | 6 (7)  |
// | 12    | 2     | 8      |          | 0     | 4     | 0      |
#include <optional>
#include <string>
#include <vector>

#include "exercises/common/exercicio.h"

namespace lumira {

class Game3 : public Exercicio {
 public:
  std::vector<eng::ClipRef> audiosBixos;              // prompt of pick n: entry n − 1
  std::vector<eng::Handle<eng::GameObject>> objsRef;  // revealed one per word found
  std::vector<eng::Handle<eng::GameObject>> sons;     // the word buttons
  std::vector<eng::Handle<eng::GameObject>> objs;     // the animal buttons
  int acertosRef = 0;
  int acertos = 0;
  int erros = 0;
  int rodadas = 1;  // the pick asked for now
  int pontos = 0;
  bool qual = true;     // true in the word phase
  int errosRodada = 0;  // declared; not used
  eng::Handle<eng::audio::AudioSource> tocador;
  eng::ClipRef acAcerto;
  eng::ClipRef acErro;
  eng::Handle<eng::GameObject> fundoEspera;
  int idObj = 0;       // number of the button pressed last
  int idSom = 0;       // declared; not used
  int contRodada = 0;  // picks judged

  static constexpr int kPicks = 12;
  static constexpr int kLimiteErros = 4;

  void reflect(eng::Reflector& r) override;

  void setaIdObjeto(int id) { idObj = id; }
  void setaIdSom(int) {}
  void testaAcerto();
  void tocaPergunta();
  void acabaJogo();

  // The points of a game with these counts (see the table above).
  static int pontosDe(int acertos, int julgadas, int erros);

  std::vector<Resposta> respostas() const override;
  std::string turno() const override;
  int turnosJogados() const override { return kPicks; }
  // Twelve prompts, six board objects, six word and six animal buttons numbered as above,
  // the play-sound button.
  void verifica(VerificacaoDeCena& v) const override;

 protected:
  void onStart() override;
  eng::GameObject* bloqueador() const override { return fundoEspera.get(); }

 private:
  // Plays clip with the blocker up; with a verdict the pressed button shows it meanwhile.
  eng::Routine tocaSom(eng::ClipRef clip, std::optional<bool> veredito);
  eng::GameObject* botaoPressionado() const;
  void mostraFase();
  eng::Handle<eng::GameObject> botaoSons_;
};

void registerAnimalSounds();

}  // namespace lumira
