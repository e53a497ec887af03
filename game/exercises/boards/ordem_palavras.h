#pragma once
// Game15, the word-order board: the words of a sentence stand as buttons in a shuffled
// grid (`content`); each clicked word flies to the sentence line (`contentOculto`) in
// click order; undo takes the last one back, clear takes all back, check judges the
// sentence, next skips it (a skipped sentence is wrong). Ten sentences in the shared
// board order; four wrong sentences end the game; points = right sentences (quadro.h).
//
// A sentence is right when every placed word reads like the sentence's word at its place
// (so two equal words may go in either order). In `Game15`, `acertos` counts the words in
// place at the last check; the score is `acertosGeral`.
//
// Timing (game time): 1 s before the first sentence; a new sentence builds its buttons
// behind the blocker, waits 1 s, then the four control buttons grow in one after another
// (0.5 s each, 0.2 s apart; the blocker goes as the last one starts) while the word grid
// slides up over 1 s. Words take clicks once the grid has arrived. A word flies 0.5 s; undo
// and clear bring words home over 1 s. While anything moves, every action is ignored.
//
// Scene: the controller sits on the object named "script" (the word buttons find it
// there); `content` has a GridLayoutGroup, switched on while a sentence is laid out and
// off while its words move; `contentOculto` has one too (top-left start) that places the
// placed words in click order. The word template holds a Button, a label and a btGame15.
#include <string>
#include <vector>

#include "exercises/boards/quadro.h"

namespace lumira {

class Game15 : public QuadroDePerguntas {
 public:
  struct Questao {
    std::vector<std::string> palavras;  // in the right order
    eng::ClipRef som;                   // the sentence, spoken after a right check
    void reflect(eng::Reflector& r);
  };
  enum Controle { Checa = 0, Desfaz = 1, Limpa = 2, Proxima = 3 };

  std::vector<eng::Handle<eng::GameObject>> bts;  // [0] check, [1] undo, [2] clear, [3] next
  std::string palavra;                            // the word button template
  eng::Handle<eng::GameObject> novaPalavra;       // the word button made last
  eng::Handle<eng::GameObject> content;           // the words at home, in a grid
  eng::Handle<eng::GameObject> contentOculto;     // the sentence line
  std::vector<eng::Handle<eng::GameObject>> ultimaPalavra2;  // placed words, click order
  eng::Handle<eng::GameObject> ultimaPalavra;                // the word placed last
  int contaPalavras = 0;
  float acertosGeral = 0;
  bool podeClicar = true;
  std::vector<eng::Handle<eng::GameObject>> btPalavras;  // this sentence's words, in order
  std::vector<Questao> questoes;
  std::vector<eng::Vec2> posBts;  // home place of each word, by word index

  void reflect(eng::Reflector& r) override;

  void ClicaPalavra(eng::GameObject* bt);
  void Undo();
  void Clear();
  void ChecaFrase();
  void Next();

  bool aceitaResposta() const override;
  // Right: the next word of the sentence, then check (undo first if a wrong word lies
  // there). Wrong: next.
  std::vector<Resposta> respostas() const override;
  // scene-lint: the controller on "script", four control buttons, the two grids.
  void verifica(VerificacaoDeCena& v) const override;

 protected:
  void preparaInicio() override;
  eng::Routine novaRodada() override;
  int perguntasNaCena() const override { return int(questoes.size()); }
  float certas() const override { return acertosGeral; }
  void contaCerta() override { acertosGeral += 1; }

 private:
  void tiraBts();
  void instanciaPalavras(const Questao& q);
  eng::Routine colocaBts();
  void embaralhaPalavras(const Questao& q);
  void chegou(eng::GameObject& palavra);
  void voltaParaCasa(eng::GameObject& palavra);
  void interativo(Controle c, bool sim);
  // The end of a sentence: its chime (and clip when right), the count, the next one.
  eng::Routine fimDaFrase(int qual, bool checada);
  void pintaLinha(eng::Color cor);
  bool fraseCerta();
  std::vector<std::string> colocadas() const;
};

// A word button of Game15: forwards its clicks to the controller on "script".
class btGame15 : public eng::Component {
 public:
  int id = 0;  // the word's index in the sentence

  void reflect(eng::Reflector& r) override { field(r, "id", id); }

 protected:
  void onStart() override;

 private:
  eng::Handle<Game15> script_;
};

void registerWordOrderBoard();

}  // namespace lumira
