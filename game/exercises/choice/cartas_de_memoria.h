#pragma once
// principal_game2_2: twelve memory cards, six pairs of a picture card and a word card.
// All cards show their faces for 10 s (blocker up), then turn face down; the student
// turns two at a time. A picture and its word are a pair: the spoken word and the right
// clip play and both stay face up. Any other two cards play the wrong clip and turn face
// down again. The sixth pair ends the game.
//
// Card k of cartasTela shows pair k ÷ 2: even k the picture card (its picture is the
// pair's `frente`), odd k the word card (`frenteTexto` with the word on its label). A
// card's picture is the first Image on the card or under it; its label the first Text.
// Each card's button calls infoCartas_game2_2.clicouCarta(itself).
//
// Points (the rule the game's screen states): wrong pairs count. The first three are
// free, each one after them costs a point, and a finished game keeps at least one:
//
// | wrong pairs | 0–3 | 4 | 5 | 6 | 7 | … | 11 | 12 or more |
// | points      | 10  | 9 | 8 | 7 | 6 | … | 2  | 1          |
//
// Timing: the second card of an attempt raises the blocker at once (no third card can
// be turned while the two are judged) and shows the right/wrong mark, 0.2 s later the
// clips play, each waited for its length; the blocker comes down when the last one ends.
// The first card of an attempt is no verdict and shows no mark.
//
// Scripted play answers one card at a time: with no card turned every face-down card is
// both a right and a wrong answer; with one turned the right answer is its partner and
// the wrong answers are the other face-down cards.
#include <string>
#include <vector>

#include "exercises/common/exercicio.h"
#include "ui/image.h"
#include "ui/text.h"

namespace lumira {

class principal_game2_2 : public Exercicio {
 public:
  // One pair: the word card's text, the picture card's face, the spoken word.
  struct cartas_game2_2 {
    std::string palavra;
    eng::SpriteRef frente;
    eng::ClipRef som;
    void reflect(eng::Reflector& r);
  };

  std::vector<cartas_game2_2> infoCartas;  // the six pairs
  eng::Handle<eng::audio::AudioSource> tocarSom;
  eng::ClipRef somAcerto;
  eng::ClipRef somErro;
  eng::ClipRef somPalavra;                               // the word being played
  std::vector<eng::Handle<eng::GameObject>> cartasTela;  // the twelve cards
  eng::Handle<eng::GameObject> clicado1, clicado2;
  eng::Handle<eng::GameObject> fundoEspera;
  int qtdeClicks = 0;
  int acertos = 0;
  int erros = 0;
  int pontos = 0;
  int idClicado1 = 99, idClicado2 = 99, idParClicado1 = 99, idParClicado2 = 99;
  eng::SpriteRef costaCarta;
  eng::SpriteRef frenteTexto;

  static constexpr int kPares = 6;
  static constexpr double kMostra = 10;       // seconds all faces are shown at the start
  static constexpr double kAntesDoSom = 0.2;  // seconds between the second card and its clips
  static constexpr int kErrosLivres = 3;

  void reflect(eng::Reflector& r) override;

  void clickCarta(eng::GameObject* goClicado);
  void fimJogo(int acertos, int erros);
  static int pontosDe(int erros);

  std::vector<Resposta> respostas() const override;
  std::string turno() const override;
  int turnosJogados() const override { return kPares; }
  // Six pairs, twelve cards whose goID and parID match their place, the "Script" object.
  void verifica(VerificacaoDeCena& v) const override;

 protected:
  void onStart() override;
  eng::GameObject* bloqueador() const override { return fundoEspera.get(); }

 private:
  void preencheCartas();
  void testarAcerto();
  eng::Routine viraCartas();
  eng::Routine tocaSom(bool acerto);
  void mostraFace(int k);
  void mostraCosta(eng::GameObject* carta);
  void limpa();
};

// On each card: its pair and place, and the switch that lets it be turned.
class infoCartas_game2_2 : public eng::Component {
 public:
  int parID = 0;          // pair index: goID ÷ 2
  int goID = 0;           // index in cartasTela
  bool acertado = false;  // declared; not used
  bool podeClicar = true;
  eng::Handle<principal_game2_2> scriptPrincipal;  // found on "Script" when the card starts

  void reflect(eng::Reflector& r) override;
  void clicouCarta(eng::GameObject* go);

 protected:
  void onStart() override;
};

void registerMemoryCards();

}  // namespace lumira
