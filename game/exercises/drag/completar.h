#pragma once
// Drag-to-complete sentences: word tiles dragged into blanks, then Check.
//
// GameDragTipo2: one board of qtdeRodadas blanks; Check is offered once every blank holds
// a tile; the game ends at the first right check (blocker, right clip, 1 s, 3 s) or at the
// third wrong one. Points: blanks right in the last check × 10 ÷ 8.
// Game10p2: the same board on each of eight panels of three blanks, stepped by
// Game10p2_ControlaRodada; one check per panel, right or wrong, then the next panel; the
// third wrong panel ends the game. Points: right panels × 10 ÷ 8.
//
// | point            | GameDragTipo2                  | Game10p2                          |
// |------------------|--------------------------------|-----------------------------------|
// | Check offered    | all qtdeRodadas blanks filled  | three tiles placed                |
// | Check pressed    | stays offered                  | taken away                        |
// | wrong check      | wrong tiles back, same board   | wrong tiles back, next panel      |
// | Clear            | every tile back, label white   | the panel's three tiles back      |
//
// A Check (a board's or a panel's) shows the right/wrong mark; a tile placed shows none.
//
// Scene contract: each blank has a trigger area, is tagged "completaTexto" and is named
// "colisor" + its index; tile k (sorteiaGOS[k], itemID k) is the right tile of blank k and
// has a trigger area, a background graphic and a label; the Check button is "btCheck" (in
// Game10p2 the one inside the board's own panel). A tile over no blank springs back; a
// tile on a blank that holds one springs back too.
//
// Chosen: the question recording a board asks for at its start and from a replay button
// ("tocaAudioPergunta") plays nothing: a recording of the sentences would give the answers
// away, so the scenes have no replay button. A Game10p2 panel's feedback keeps the blocker
// up until the next panel shows, so no tile moves meanwhile.
#include <string>
#include <vector>

#include "exercises/common/exercicio.h"
#include "exercises/drag/arrastos.h"

namespace lumira {

// One board's blanks and tiles, shared by both controllers.
struct QuadroDeLacunas {
  struct Lacuna {
    std::string tag;                     // scene data
    eng::Handle<eng::GameObject> frase;  // scene data
    std::string fraseCompleta;           // scene data
    bool bloqueia = false;               // the blank holds a tile
    void reflect(eng::Reflector& r);
  };

  std::vector<Lacuna> frases;
  int qtdeRodadas = 0;
  std::vector<eng::Handle<eng::GameObject>> sorteiaGOS;  // tile k belongs in blank k
  std::vector<int> nunsRespAluno;                        // itemID per blank; 999 = none
  std::vector<eng::Handle<eng::GameObject>> guardaObjsArrastados;
  int numColisor = 0;
  std::string nomeColisor;
  int encaixados = 0;
  int acertosFrases = 0;
  int acertos = 0, erros = 0, rodadaAtual = 0, pontos = 0;
  eng::ClipRef acAcerto, acErro;
  eng::Handle<eng::audio::AudioSource> tocador;
  eng::Handle<eng::GameObject> fundoEspera;
  bool podeJogar = true;

  void reflect(eng::Reflector& r);
  // The start of a board: blanks empty, tiles exchange places; btCheck found under dono.
  void comeca(const eng::GameObject& dono, int blanks);
  // A tile dropped on a blank: placed (true), or sent back when the blank is taken.
  bool coloca(int id, eng::GameObject& peca, eng::GameObject& lacuna);
  // Judges the blanks: wrong tiles go back; true when all are right.
  bool confere();
  // Tile k back to its place, draggable, background shown; with branco its label white.
  void devolve(size_t k, bool branco);
  void ofereceCheck(bool sim);
  // The next answers scripted play can give: a tile into the first free blank (its own
  // tile, right; another, wrong) or, with every blank filled, the Check button (right when
  // every blank holds its own tile).
  std::vector<Resposta> proximasRespostas(int blanks) const;
  // scene-lint: blanks records and tiles for every judged blank; tile k has itemID k and
  // a trigger area; blank "colisor" + k lies beside the tiles, tagged "completaTexto", with
  // a trigger area and a DropTarget; a Check button "btCheck" under raiz.
  void verifica(VerificacaoDeCena& v, const eng::Component& c, const eng::GameObject& raiz,
                int blanks) const;

  eng::Handle<eng::GameObject> btCheck;
};

// A tile of either board.
class PecaDeLacuna : public PecaDeTurno {
 public:
  int itemID = 0;
  void reflect(eng::Reflector& r) override;
  void onEndDrag(const eng::ui::PointerEvent& e) override;
  // Its background graphic and label colour.
  void mostraFundo(bool sim);
  void rotuloBranco();
  // Back to where it rests (taken at its first drag).
  void volta() { voltaAoInicio(); }

 protected:
  bool ehAlvo(const eng::GameObject& other) const override {
    return other.tag() == "completaTexto";
  }
  void solta(eng::GameObject& alvo) override;
  // The board receives the drop.
  virtual void colidiu(int id, eng::GameObject& peca, eng::GameObject& lacuna) = 0;
};

class GameDragTipo2 : public Exercicio {
 public:
  QuadroDeLacunas q;

  void reflect(eng::Reflector& r) override;
  void colidiu(int ArrastadoID, eng::GameObject* objArrastado, eng::GameObject* objColidido);
  void testarAcerto();
  void clicouClear();
  void tocarSom();
  void LiberaAcao(const std::string& qualAcao);
  void fimJogo();

  std::vector<Resposta> respostas() const override { return q.proximasRespostas(q.qtdeRodadas); }
  void verifica(VerificacaoDeCena& v) const override;
  int turnosJogados() const override { return 1; }

 protected:
  void onStart() override;
  eng::GameObject* bloqueador() const override { return q.fundoEspera.get(); }

 private:
  eng::Routine fecha();
};

class Game10p2_ControlaRodada;

class Game10p2 : public eng::Component {
 public:
  QuadroDeLacunas q;
  eng::Handle<Game10p2_ControlaRodada> scriptControle;

  void reflect(eng::Reflector& r) override;
  void colidiu(int ArrastadoID, eng::GameObject* objArrastado, eng::GameObject* objColidido);
  void testarAcerto();
  void ClicouClear();
  void tocarSom() { LiberaAcao("tocaAudioPergunta"); }
  void LiberaAcao(const std::string& qualAcao);

 protected:
  void onStart() override;
};

class Game10p2_ControlaRodada : public Exercicio {
 public:
  std::vector<eng::Handle<eng::GameObject>> exercicios;  // "quadro-0" .. "quadro-7"
  int rodadaAt = 0;
  std::string exeAtual;
  int acertos = 0, erros = 0, pontos = 0;
  eng::Handle<eng::audio::AudioSource> Orelha;
  std::vector<eng::ClipRef> SonsAcertoErro;  // [0] right, [1] wrong
  std::vector<eng::ClipRef> SonsGame15;      // one per panel, by its name's digit; may be empty

  static constexpr int kPaineis = 8;
  static constexpr int kLimiteErros = 3;

  void reflect(eng::Reflector& r) override;
  void controleAcertos(int acertoErro);
  void avancaRodada();
  int pegaId() const;
  void acabaJogo();
  // A tile placed on the shown board: no verdict, counted for scripted play.
  void jogada() { contaJulgamento(); }
  // The shown board checked: counted with its right/wrong mark.
  void julgada(bool certo) { contaJulgamento(certo); }

  std::vector<Resposta> respostas() const override;
  // scene-lint: eight panels, each a board of three blanks with its own Check.
  void verifica(VerificacaoDeCena& v) const override;
  std::string turno() const override {
    return "panel " + std::to_string(rodadaAt + 1) + " (" + exeAtual + ")";
  }
  int turnosJogados() const override { return kPaineis; }
  Game10p2* quadroVisivel() const;

 protected:
  void onStart() override;
  eng::GameObject* bloqueador() const override;

 private:
  eng::Routine somsom(int acertoErro);
};

class GameDragTipo2_Drag : public PecaDeLacuna {
 public:
  eng::Handle<GameDragTipo2> scriptPrincipal;
  void reflect(eng::Reflector& r) override;

 protected:
  void colidiu(int id, eng::GameObject& peca, eng::GameObject& lacuna) override {
    scriptPrincipal->colidiu(id, &peca, &lacuna);
  }
};

class Game10p2_Drag : public PecaDeLacuna {
 public:
  eng::Handle<Game10p2> scriptPrincipal;
  void reflect(eng::Reflector& r) override;
  // Back to the start, background shown (the label colour is kept).
  void posIni();
  // Empties its label; nothing calls it.
  void LimpaEu();

 protected:
  void colidiu(int id, eng::GameObject& peca, eng::GameObject& lacuna) override {
    scriptPrincipal->colidiu(id, &peca, &lacuna);
  }
};

void registerCompleteGames();

}  // namespace lumira
