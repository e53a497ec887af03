#pragma once
// Falling words (controller `Principal_Game10_2` on the catching box "Caixa", and a
// `Colisor_Game10_2` on each of the five word boxes "Palavras1" to "Palavras5"): fifteen
// phrases fall from the top; the student moves the catching box along the bottom to catch
// the ones that go with the scene's key word and lets the others fall to the floor.
//
// Timing (game time): the words are shuffled at the start; box a (0..4) gets word a and
// is released 3 s × (a + 1) after the start, from (x, 450) in its parent (x drawn from
// −530..529), under gravity scale 5 of the scene's world. Every release happens on
// time, during a feedback too, so every box falls and every run ends. A box that touches
// the catching box or the floor is hidden and judged: a right word caught or a wrong
// word let fall is right, the rest is an error (mark, sound); 2 s later the box comes back
// at the top with the next word while words are left. The fifteenth contact ends the
// exercise unjudged: points = 10 − errors, never below 0 (the first 14 contacts count).
// Word boxes passing through each other are no contact.
//
// Moving the box: a drag (the box follows the pointer across), a click on the field (the
// box glides there; the drag layer's click-to-carry works too), or the arrow keys / A
// and D held. Its anchored x stays within −510..515, narrowed where the field it moves in
// (the canvas: 1280 units across, more on a wider window) is too narrow for the whole box
// to stay kMargem inside its edges there: −489..489 on a 1280-unit field.
//
// Scripted play: a turn is the lowest falling box once it is within reach of the
// catching box; its answer is the drag (or, with clicks, a click on the field) that puts
// the catching box under it or out of its way.
#include <optional>
#include <string>
#include <vector>

#include "core/handle.h"
#include "exercises/common/exercicio.h"
#include "physics2d/trigger.h"
#include "ui/handlers.h"
#include "ui/text.h"

namespace eng::physics2d {
class Body2D;
}

namespace lumira {

class Colisor_Game10_2;

class Principal_Game10_2 : public Exercicio, public eng::ui::DragHandler {
 public:
  std::vector<std::string> Palavras;                        // the 15 phrases (required)
  std::vector<std::string> PalavrasErradas;                 // the ones that don't go (required)
  std::vector<eng::Handle<eng::GameObject>> FundoPalavras;  // the 5 word boxes (required)
  std::vector<eng::Handle<eng::ui::Text>> EscritaPalavras;  // their labels (required)
  eng::Handle<eng::GameObject> Chao;                        // the floor (required)
  eng::Handle<eng::audio::AudioSource> Orelha;              // plays the feedback (required)
  eng::ClipRef SomAcerto, SomErro;                          // (required)
  int numPalavras = 4;                                      // index of the last word handed out
  bool PodeDescer = true;                                   // false during a feedback
  int Nivel = 0;                                            // contacts so far
  int Erros = 0;
  float PosicaoY = 0;  // the horizontal start drawn last

  static constexpr int kContatos = 15;
  static constexpr int kCaixas = 5;
  static constexpr float kLimiteEsquerdo = -510, kLimiteDireito = 515;
  static constexpr float kMargem = 16;  // canvas units between the box and the field's edge
  static constexpr float kAlturaInicial = 450;
  static constexpr int kInicioMin = -530, kInicioMax = 529;
  static constexpr float kEscalaDaGravidade = 5;
  static constexpr double kIntervaloInicial = 3, kFeedback = 2;
  // Canvas units per second: a click's glide, and the arrow keys.
  static constexpr float kDeslize = 1800, kTeclas = 700;

  void reflect(eng::Reflector& r) override;

  // The catching box to the pointer's x (window point), within its limits.
  void ArrastaCaixa(eng::Vec2 ponteiro);
  // The catching box glides to the window point's x (a click on the field).
  void levaCaixaAte(eng::Vec2 ponteiro);
  // Arms box numPalavra: gravity scale 5, shown.
  void CaiPalavras(int numPalavra);
  // The next word on box numItem, sent to the top; hidden when none is left.
  void EscrevePalavra(int numItem);
  // A contact of box numItem with colisor ("Caixa" or "Chao") while it shows palavra.
  void ValidaPalavras(const std::string& colisor, const std::string& palavra, int numItem);
  // A word box touched other (called by its Colisor_Game10_2).
  void contato(Colisor_Game10_2& caixa, eng::GameObject& other);
  // Switches the colliders off and reports 10 − errors.
  void finaliza();
  // Points of a run with these errors.
  static int pontosDe(int erros) { return erros >= 10 ? 0 : 10 - erros; }
  bool vaiComAChave(const std::string& palavra) const;

  // The catching box's anchored x, and how far it may go to either side (kLimiteEsquerdo
  // and kLimiteDireito, narrowed where they would take the box within kMargem of the edge).
  float posicaoDaCaixa() const;
  float limiteEsquerdo() const;
  float limiteDireito() const;

  void onBeginDrag(const eng::ui::PointerEvent& e) override;
  void onDrag(const eng::ui::PointerEvent& e) override;

  bool aceitaResposta() const override;
  bool semRelogio() const override { return false; }  // a word left alone reaches the floor
  std::vector<Resposta> respostas() const override;
  int turnosJogados() const override { return kContatos - 1; }
  std::string turno() const override { return "word " + std::to_string(Nivel + 1); }
  void verifica(VerificacaoDeCena& v) const override;

 protected:
  void onStart() override;
  void onEnable() override;
  void onDisable() override;
  void fixedUpdate(float dt) override;

 private:
  eng::Routine EscrevePalavraFirst();
  eng::Routine TocaSom(bool acerto, int numItem);
  void solta(int numItem);
  void poeNaCaixa(float x);
  float sorteiaInicio(int numItem);
  // The falling box the next contact will likely come from (nullptr: none within reach).
  eng::GameObject* caixaDaVez() const;
  eng::Vec2 pontoDaJanela(float x, float acimaDaCaixa) const;
  float xLivre(const eng::GameObject& evitar) const;
  float alcanceNoCampo() const;

  std::optional<float> destino_;  // where a click sends the box (anchored x)
  std::vector<bool> caindo_;      // box i falls and has not touched anything yet
  int feedbacks_ = 0;             // feedbacks running
  bool comecou_ = false;
};

class Colisor_Game10_2 : public eng::Component, public eng::physics2d::TriggerHandler {
 public:
  eng::Handle<Principal_Game10_2> Script_Principal;  // (required)
  int Pontos = 0;                                    // a copy of the final points

  void reflect(eng::Reflector& r) override;

  void onTriggerEnter(const eng::physics2d::TriggerEvent& e) override;
  void FinalizaJogo();
  // n of "Palavras<n>": the box's index in FundoPalavras (-1 when the name has none).
  int numero() const;
};

// On the field under the falling words: a click there sends the catching box to it.
class AlcanceDaCaixa : public eng::Component, public eng::ui::PointerHandler {
 public:
  eng::Handle<Principal_Game10_2> Caixa;  // (required)

  void reflect(eng::Reflector& r) override;
  void onPointerClick(const eng::ui::PointerEvent& e) override;
};

}  // namespace lumira
