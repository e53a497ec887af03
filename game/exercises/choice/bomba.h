#pragma once
// Game6_2: six sentence beginnings to drag onto their endings before a bomb's clock runs
// out. The pieces (Game6_2ArrastarSoltar, drag scheme B) are dragged, or carried by a
// click or the keyboard, onto the endings (tagged "colisor"); a beginning and its ending
// end in the same last character of their names.
//
// Clock: 45 s, counted only while no feedback plays. Every second one tick: while the
// clock counts, one second less and the beep. The label reads "00:00:SS"; the fuse bar
// (`pavio`, optional) burns down with it and both turn red in the last 10 s.
//
// | event                        | then                                               |
// |------------------------------|----------------------------------------------------|
// | start button                 | pieces and endings change places, clock starts     |
// | drop on an ending            | blocker, clock paused, clip + 0.5 s; a right pair  |
// |                              | disappears; then the clock goes on                 |
// | drop away from every ending  | the piece springs back, nothing counted            |
// | fourth wrong pair            | the bomb explodes (0 points)                       |
// | sixth right pair             | defused: the clock blinks 4 × 1 s (10 points)      |
// | clock at 00:00:00            | the bomb explodes (0 points)                       |
//
// The game ends once: whichever of the explosion and the defusing starts first decides,
// and nothing is judged or counted after it, so the result panel opens exactly once.
// Before the start the sentences are not shown (the endings would give away the pairs in
// their first order); the start fills them in after changing their places.
// While a drop is judged, the piece and the ending turn green (right) or red (wrong) and
// the kit's right/wrong mark shows.
// The explosion shows `particulaExplosao` (a ParticleBurst plays when shown) in the
// exercise's own canvas; the bomb picture and the clock go.
#include <string>
#include <vector>

#include "exercises/common/arrasto.h"
#include "exercises/common/exercicio.h"
#include "ui/image.h"
#include "ui/text.h"

namespace lumira {

class Game6_2 : public Exercicio {
 public:
  struct Frases {
    std::vector<eng::Handle<eng::GameObject>> Arrastaveis;  // the beginnings
    std::vector<eng::Handle<eng::GameObject>> Colisores;    // their endings, same order
    std::vector<std::string> ComecoFrase;                   // text of Arrastaveis[i]
    std::vector<std::string> FinalFrase;                    // text of Colisores[i]
    void reflect(eng::Reflector& r);
  };

  Frases exercicio;
  eng::Handle<eng::ui::Text> relogio;
  eng::Handle<eng::GameObject> telaBloqueio;
  std::vector<eng::ClipRef> sons;  // 0 right pair, 1 wrong pair
  eng::ClipRef apito;              // every counted second
  eng::ClipRef explosao;
  eng::ClipRef defuse;
  eng::Handle<eng::GameObject> particulaExplosao;
  eng::Handle<eng::GameObject> bomba;
  eng::Handle<eng::GameObject> btStart;
  eng::Handle<eng::ui::Image> pavio;    // the fuse bar (optional)
  eng::Handle<eng::ui::Text> mensagem;  // "Defused!" or "Boom!" at the end (optional)
  int segundos = 45;
  float contaAcerto = 0;
  int contaErro = 0;
  int pontos = 0;
  bool podeContar = true;

  static constexpr int kPares = 6;
  static constexpr int kSegundos = 45;
  static constexpr int kLimiteErros = 4;
  static constexpr int kAviso = 10;  // seconds left from which the clock shows red

  void reflect(eng::Reflector& r) override;

  void comecaJogo();
  // A piece was dropped on an ending: qualSom 0 right, 1 wrong; id the piece's itemID.
  // Piece and ending (alvo, when given) show the verdict in their colours meanwhile.
  void tocaSom(int qualSom, int id, eng::GameObject* alvo = nullptr);
  // Whether a drop would be judged now (started, no feedback, not ended).
  bool julgando() const;

  // The clock's text for s seconds left.
  static std::string textoDoRelogio(int s);

  bool aceitaResposta() const override;
  bool semRelogio() const override { return false; }  // the bomb's clock ends the game
  std::vector<Resposta> respostas() const override;
  std::string turno() const override;
  int turnosJogados() const override { return kPares; }
  // Six pieces and endings paired by their names' last characters, the endings tagged
  // "colisor", every piece's itemID its place.
  void verifica(VerificacaoDeCena& v) const override;

 protected:
  void onStart() override;
  eng::GameObject* bloqueador() const override { return telaBloqueio.get(); }

 private:
  eng::Routine contaSegundo();
  eng::Routine feedback(int qualSom, int id, eng::Handle<eng::GameObject> alvo);
  eng::Routine explodeBomba();
  eng::Routine piscaBomba();
  void mostraRelogio();
  void mostraMensagem(const std::string& texto);
  bool iniciado_ = false;
  bool emFeedback_ = false;
  bool fim_ = false;  // exploding or defusing: the outcome is decided
  eng::audio::AudioSource* fonte() const;
};

// On every sentence beginning.
class Game6_2ArrastarSoltar : public PecaEsquemaB {
 public:
  int itemID = 0;  // index in Arrastaveis
  eng::Handle<Game6_2> scriptPrincipal;

  void reflect(eng::Reflector& r) override;
  void onEndDrag(const eng::ui::PointerEvent& e) override;
  // The ending the piece would be judged against if released now: of the endings it
  // overlaps, the one whose centre is nearest to its own (nullptr when none). A piece
  // between two rows overlaps both; leaving one keeps the other.
  eng::GameObject* colididoOBJ() const { return alvoLembrado(); }

 protected:
  bool ehAlvo(const eng::GameObject& other) const override { return other.tag() == "colisor"; }
  void solta(eng::GameObject& alvo) override;
  bool lembraNoInicioDoArrasto() const override { return true; }
};

void registerBomb();

}  // namespace lumira
