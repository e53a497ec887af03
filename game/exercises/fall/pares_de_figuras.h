#pragma once
// Picture and sentence pairing (controller `Principal_Game7_2`): eight pictures and eight
// sentences, sentence k describing picture k. One picture and one sentence show at a
// time; arrow buttons step through each as a ring of eight (MudaPerguntas and
// MudaRespostas with "mais" forward, "menos" back, any other word nothing; they work
// during a feedback too). Check judges the shown pair.
//
// Start: Ordem (0..7) is shuffled; ring position p shows item Ordem[p]; the picture ring
// starts at Ordem[3] and the sentence ring at Ordem[1].
//
// Check: the pair is right when both rings show the same item: one more right, the
// picture counts as matched (shown faded at half opacity; Check is never offered on it
// again); otherwise one more error. The right/wrong mark and sound come at once; Check is
// off for 2 s, then each ring jumps ahead by 2 to 10 positions (drawn 1..9, plus one) and
// Check comes back. The eighth right pair ends the exercise: points 10 − errors, but 6
// for three errors, never below 0. Errors never end it.
//
// Scripted play: a right answer is the arrow steps to a matching pair, then Check; a wrong
// one the steps to a pair that does not match, then Check (each step counts, see
// Exercicio::passosDados).
#include <string>
#include <vector>

#include "core/handle.h"
#include "exercises/common/exercicio.h"
#include "ui/button.h"
#include "ui/image.h"
#include "ui/text.h"

namespace lumira {

class Principal_Game7_2 : public Exercicio {
 public:
  std::vector<int> Ordem;
  std::vector<eng::SpriteRef> Perguntas;      // the 8 pictures (required)
  std::vector<std::string> Frases;            // sentence k describes picture k (required)
  eng::Handle<eng::ui::Image> FundoPergunta;  // shows the picture (required)
  eng::Handle<eng::ui::Text> TextResposta;    // shows the sentence (required)
  eng::Handle<eng::ui::Button> Check;         // judges the shown pair (required)
  eng::Handle<eng::ui::Text> Progresso;       // "3 of 8 matched" (required)
  eng::Handle<eng::GameObject> SetaPerguntaMais, SetaRespostaMais;  // for scripted steps
  int PosicaoPerguntas = 0, PosicaoRespostas = 0;
  bool PodeApertar = true;
  std::vector<int> Acertos;  // picture indices matched
  int Corretas = 0, Erros = 0, Pontos = 0;
  eng::ClipRef SomAcerto, SomErro;              // (required)
  eng::Handle<eng::audio::AudioSource> Orelha;  // (required)

  static constexpr int kItens = 8;
  static constexpr double kFeedback = 2;

  void reflect(eng::Reflector& r) override;

  void MudaPerguntas(const std::string& acao);
  void MudaRespostas(const std::string& acao);
  void ValidaResposta();
  // Points of a finished game with these errors.
  static int pontosDe(int erros);

  int figuraMostrada() const { return Ordem[size_t(PosicaoPerguntas)]; }
  int fraseMostrada() const { return Ordem[size_t(PosicaoRespostas)]; }
  bool casada(int figura) const;

  bool aceitaResposta() const override { return comecou_ && !encerrado() && PodeApertar; }
  std::vector<Resposta> respostas() const override;
  int turnosJogados() const override { return kItens; }
  std::string turno() const override { return "pair " + std::to_string(Corretas + 1); }
  void verifica(VerificacaoDeCena& v) const override;

 protected:
  void onStart() override;

 private:
  eng::Routine TocaSom(bool acerto);
  static void passo(int& posicao, const std::string& acao);
  // What the screen shows follows the rings and the matches (SorteiaPerguntas,
  // SorteiaRespostas, VerificaAcerto), after every change.
  void mostra();
  void FinalizaJogo();

  bool comecou_ = false;
};

}  // namespace lumira
