#pragma once
// Hangman (controller `ScriptPrincipal_Hangman`, scene "Jogo_Forca"): eight turns, each a
// phrasal verb of two words hidden behind one field per letter, with a hint in which
// "***" marks the gap. Letters come from the 27 alphabet buttons (A to Z and "-") or the
// physical keyboard (A to Z); each letter is taken once per turn, whichever way it comes.
//
// Layout of a phrase: the first word from field 0, the second from field 13 (field 12 only
// for a single word of 13 letters or more); scene-lint keeps every phrase within it (a
// first word of at most 12 letters, a second that ends by field 23, at most one space).
//
// A letter reveals every field hiding it (each grows in over 0.2 s); a letter found
// nowhere counts one wrong letter and plays the error sound, and the figure shows one more
// part. All letters found: the turn is won (the hint shows the phrase, the right sound
// plays twice, then 0.3 s). The seventh wrong letter loses it (the error sound again,
// 1 s more, then 0.3 s). After the third lost turn the exercise ends with the turns won;
// after eight turns with 10 − lost turns.
//
// Timing: game time; a clip is waited for exactly its length.
#include <string>
#include <vector>

#include "core/handle.h"
#include "exercises/common/exercicio.h"
#include "ui/button.h"
#include "ui/text.h"

namespace lumira {

class ScriptPrincipal_Hangman : public Exercicio {
 public:
  std::vector<std::string> palavras;  // the phrases, played in this order
  std::vector<std::string> dicas;     // their hints, "***" where the phrase goes
  std::vector<std::string> alfabeto;  // "A" to "Z", then "-"
  int QtdeTodadas = 8;                // turns
  std::vector<eng::Handle<eng::ui::Button>> letrasAlfabeto;  // button i takes alfabeto[i]
  std::vector<eng::Handle<eng::ui::Text>> txtCampos_GO;      // the 24 letter fields
  eng::Handle<eng::ui::Text> Dica;                           // the hint
  std::vector<eng::Handle<eng::GameObject>> PartesDaForca;   // the figure, one part a wrong letter
  eng::Handle<eng::ui::Text> ContaErros;                     // "2 of 7 wrong letters"
  eng::Handle<eng::audio::AudioSource> PlayerSom;
  eng::ClipRef acAcerto, acErro;

  int rodadaAtual = 0;
  std::string palavraAtual;
  int espacosPalavra = 0;
  int acertosRodada = 0;       // letters revealed this turn (each occurrence)
  int errosRodada = 0;         // wrong letters this turn
  int acertoTemp = 0;          // occurrences revealed by the last letter
  std::vector<int> saiu;       // alphabet indices taken this turn
  int acertos = 0, erros = 0;  // turns won and lost
  bool podeJogar = false;

  static constexpr int kCampos = 24;
  static constexpr int kErrosPorRodada = 7;
  static constexpr int kRodadasPerdidas = 3;  // the third lost turn ends the exercise

  ScriptPrincipal_Hangman();
  void reflect(eng::Reflector& r) override;

  void clicouLetra(int numLetraClicada);
  // Back to the practice room (where the exercise is reached from).
  void clicouVoltar();
  // The scene again, from its first turn.
  void Restart();

  bool aceitaResposta() const override { return !encerrado() && podeJogar; }
  // Letters of the visible turn: right when the phrase holds it; each letter given is a
  // step, and the turn's end is the judged answer.
  std::vector<Resposta> respostas() const override;
  int turnosJogados() const override { return QtdeTodadas; }
  std::string turno() const override { return "turn " + std::to_string(rodadaAtual + 1); }
  void verifica(VerificacaoDeCena& v) const override;

  // Where the phrase's character at position j goes (-1: no field).
  static int campoDe(const std::string& frase, size_t j);

 protected:
  void onStart() override;
  void update(float dt) override;

 private:
  void chamaRodada();
  void tomaLetra(int indice);
  void testarAcerto(const std::string& letra);
  void mostraErros();
  void travaLetras();
  eng::Routine LiberaAcao(bool ganhou);
  eng::Routine ChamaFim();
};

}  // namespace lumira
