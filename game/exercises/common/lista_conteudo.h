#pragma once
// The content-list controllers (Game3_1_Principal, Game8_1_Principal, Game9_2_Principal,
// Game9_1_Principal): the course content is a list of turn records in the scene
// (PreencheLista), shown in a shuffled order, on one fixed set of controls.
//
// A controller is its table row plus what its records show and what follows a feedback:
//
//   class Game8_1_Principal : public QuadroDeConteudo<GameInfo8_1> {
//    public:
//     Game8_1_Principal() : QuadroDeConteudo({.turnos = 8, .botaoRepete = "BtnRepete",
//                                             .vezesRepete = "VezesRepeteAudio"}) {}
//    protected:
//     eng::Routine aposFeedback() override;   // count the turn, hide, end or next turn
//   };
//
// What the base does:
// - start (onStart): SorteiaRodada = 0, 1, ..., R-1 shuffled; turn k shows the record
//   SorteiaRodada[k] (R = the row's turns; records past R are never shown). Then
//   ProximaRodada: replay count 0, the answer buttons (GuardaBotao) labelled with the
//   record's answers in a shuffled order, the record shown (mostraRegistro), the buttons
//   activated, the record's question clip played with everything locked (a record without
//   one starts unlocked).
// - VerificaAcerto(id): right when button id's label equals the record's right answer
//   exactly; acerto or erro grows by one; the right or the wrong clip plays as feedback,
//   then aposFeedback() runs. A press while locked or after the end does nothing. The
//   pressed button shows its child "Acertou" or "Errou" (when the scene gives it one)
//   until the next turn, so the answer is judged on screen as well as by the clip.
// - RepeteSom: replays the question; the replay button is non-interactable while any clip
//   plays, and after a clip becomes interactable again only while the turn's replay count
//   is at most 1: two replays per turn.
// - BloqueiaBotao(true) switches the answer buttons' click handling off (they keep their
//   look) and greys the replay button; BloqueiaBotao(false) undoes it.
// - AcabaJogo(points): reported once (Exercicio::encerra).
//
// Every clip plays on the sound player (AudioSource) of the controller's own object.
//
// scene-lint (verifica): see below; a game adds what its own records and layout need.
//
// Timing contract: a clip is waited for exactly its length in game seconds; input is
// locked from an answer until the next turn's question has been heard.
#include <string>
#include <vector>

#include "audio/audio_source.h"
#include "core/handle.h"
#include "exercises/common/exercicio.h"

namespace lumira {

// A content-list game's row of its table, and the scene names of its counters.
struct LinhaDeConteudo {
  int turnos = 8;  // R: records shown, one per turn
  int botoes = 3;  // answer buttons in GuardaBotao (0: the game answers otherwise)
  // Scene names of the counters (the games spell them differently).
  const char* rodada = "Rodada";
  const char* acerto = "Acerto";
  const char* erro = "Erro";
  const char* pontos = "pontos";
  // The replay button and its count; nullptr: the game has no replay.
  const char* botaoRepete = nullptr;
  const char* vezesRepete = nullptr;
};

class ListaDeConteudo : public Exercicio {
 public:
  std::vector<int> SorteiaRodada;                         // record order
  std::vector<eng::Handle<eng::GameObject>> GuardaBotao;  // answer buttons, label child each
  eng::Handle<eng::GameObject> botaoRepete;               // the row's replay button
  int vezesRepete = 0;                                    // replays used in this turn
  eng::ClipRef SomAcerto;
  eng::ClipRef SomErro;
  int rodada = 0;  // index of the current turn
  int acerto = 0;
  int erro = 0;
  int pontos = 0;

  explicit ListaDeConteudo(LinhaDeConteudo linha) : linha_(linha) {}

  void reflect(eng::Reflector& r) override;

  // Answer button id (its index in GuardaBotao) was pressed.
  void VerificaAcerto(int id);
  // Replays the current record's question (two replays a turn).
  void RepeteSom();
  // Ends with these points, once.
  void AcabaJogo(int pontosFinais);

  bool aceitaResposta() const override;
  std::vector<Resposta> respostas() const override;
  std::string turno() const override;
  int turnosJogados() const override { return linha_.turnos; }
  // scene-lint: enough records, each with its right answer once among as many answers as
  // buttons; button i calls VerificaAcerto(i) and has a label; the replay button; the
  // controller's sound player.
  void verifica(VerificacaoDeCena& v) const override;
  const LinhaDeConteudo& linha() const { return linha_; }
  bool travado() const { return travado_; }
  // The record shown in the current turn (-1 when none).
  int registroAtual() const;
  // The label text of answer button i ("" when it has none).
  std::string rotulo(size_t i) const;

 protected:
  void onStart() override;

  // --- What a game's records say (r: index in PreencheLista). ---
  virtual size_t registros() const = 0;
  virtual std::vector<std::string> respostasDe(int r) const = 0;
  virtual std::string corretaDe(int r) const = 0;
  virtual eng::ClipRef perguntaDe(int /*r*/) const { return {}; }
  virtual std::string nomeDe(int /*r*/) const { return ""; }
  // Shows record r beside the buttons (picture, written question).
  virtual void mostraRegistro(int /*r*/) {}
  // What follows the feedback clip of an answer (count the turn, end or go on).
  virtual eng::Routine aposFeedback() = 0;

  // --- Steps ---
  // The start: by default the first turn and the answer buttons shown.
  virtual void comeca();
  // Sets up turn `rodada` (see the header comment).
  virtual void ProximaRodada();
  // Activates or deactivates every answer button.
  void SomeBotao(bool aparece);
  virtual void BloqueiaBotao(bool bloqueia);
  // Plays clip with input locked; a question unlocks after it, feedback goes on to
  // aposFeedback.
  eng::Routine TocarSom(eng::ClipRef clip, bool ehFeedback);
  // Shows the pressed button's right or wrong mark (mostra false: hides both).
  static void marca(eng::GameObject& botao, bool mostra, bool certo);
  static constexpr const char* kMarcaAcerto = "Acertou";
  static constexpr const char* kMarcaErro = "Errou";
  // The sound player of the controller's object (nullptr when it has none).
  eng::audio::AudioSource* fonte() const;
  bool fimDosRegistros() const;
  void verificaRegistro(VerificacaoDeCena& v, int r) const;
  void verificaBotao(VerificacaoDeCena& v, size_t i) const;
  // Every shown answer button stands in the window (none is still sliding in or out).
  bool botoesEmVista() const;

 private:
  LinhaDeConteudo linha_;
  bool travado_ = false;
};

// A content-list game whose records are of type Info (with reflect()).
template <class Info>
class QuadroDeConteudo : public ListaDeConteudo {
 public:
  std::vector<Info> PreencheLista;  // the course content, one record per turn

  using ListaDeConteudo::ListaDeConteudo;

  void reflect(eng::Reflector& r) override {
    ListaDeConteudo::reflect(r);
    required(r, "PreencheLista", PreencheLista);
  }

 protected:
  size_t registros() const override { return PreencheLista.size(); }
  const Info& registro(int r) const { return PreencheLista[size_t(r)]; }
  std::string nomeDe(int r) const override { return registro(r).NomeRodada; }
};

}  // namespace lumira
