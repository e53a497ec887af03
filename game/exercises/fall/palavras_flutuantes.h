#pragma once
// Floating word drop (controller `principal20`, word buttons `Apoio20`): ten turns, each a
// sentence with a blank (fourteen underscores) and five word buttons drifting slowly about
// the screen; the student drags the word that completes the sentence onto the blank.
//
// Turn: the blocker goes down, the sentence is shown, button 0 gets the right word and
// buttons 1 to 4 four different wrong words (sorteiaNum: never the last word of the
// content, never the right one, never one the four slots still hold, which on the first
// turn rules out word 0 too). A drop on the blank (an object tagged "espaco" whose
// trigger area the button overlaps at drag end) judges the button's label:
// - right: the sentence shows completed and its recording plays; wait its length;
// - wrong: the error sound plays; wait 0.5 s.
// Then the next turn, or the end after the tenth turn or at the fourth wrong answer:
// points = right answers.
//
// Drifting (Apoio20): each button glides to a random point of the drift area (the
// rectangle of the controller's AreaDeDeriva) over 4 to 6 s, then to another, from the
// scene's start to its end; a dragged button stops drifting, and one dropped anywhere
// goes back to where it stood at the start: off the blank it drifts again at once, on
// the blank it waits still until the feedback is over. One drift chain per button.
//
// Drags come from the pointer, the click-to-carry way and the keyboard alike (the
// blank is a DropTarget). Timing: game time.
#include <optional>
#include <string>
#include <vector>

#include "core/handle.h"
#include "exercises/common/arrasto.h"
#include "exercises/common/exercicio.h"
#include "ui/text.h"

namespace lumira {

class Apoio20;

class principal20 : public Exercicio {
 public:
  std::vector<int> sortRodada;                    // content order: turn t uses item sortRodada[t]
  int index = 0;                                  // the current turn
  std::vector<std::string> frases;                // the sentences, blank as 14 underscores
  std::vector<std::string> frasesCorretas;        // the completed sentences
  std::vector<std::string> alternativas;          // the answer words, one per sentence
  std::vector<std::string> corretas;              // the right word of each sentence
  std::vector<eng::ClipRef> audios;               // the recording of each completed sentence
  eng::ClipRef somErro;                           // the error sound
  eng::Handle<eng::audio::AudioSource> btnAudio;  // plays every clip
  std::vector<eng::Handle<Apoio20>> Botoes;       // the 5 word buttons; 0 gets the right word
  eng::Handle<eng::ui::Text> texto;               // the sentence
  eng::Handle<eng::GameObject> AreaDeDeriva;      // the buttons' centres drift inside it
  std::vector<int> sortaeados{0, 0, 0, 0};        // the four wrong words of the turn
  int acertos = 0, erros = 0;
  bool podArrastar = true;
  eng::Handle<eng::GameObject> Bloqueio;  // the input blocker
  int NumJogo = 20;

  static constexpr int kTurnos = 10;
  static constexpr int kLimiteErros = 4;

  void reflect(eng::Reflector& r) override;

  // Judges the word button dropped on the blank.
  void Checa(Apoio20& botao);
  void fimJogo();

  bool aceitaResposta() const override;
  std::vector<Resposta> respostas() const override;
  int turnosJogados() const override { return kTurnos; }
  std::string turno() const override { return "turn " + std::to_string(index + 1); }
  // Ten sentences, each with one blank, completed by its right word; ten different words;
  // five word buttons with trigger areas; a blank tagged "espaco" with a trigger area.
  void verifica(VerificacaoDeCena& v) const override;

 protected:
  void onStart() override;
  eng::GameObject* bloqueador() const override { return Bloqueio.get(); }

 private:
  void iniciaRodada();
  void sorteiaNum();
  void JogaNoTexto();
  eng::Routine qualSom(bool acerto, eng::Handle<Apoio20> btn);
  void checaPonto();
  int itens() const;
  int certo() const { return sortRodada[size_t(index)]; }

  bool julgando_ = false;
  bool comecou_ = false;                  // the first turn has been dealt
  std::optional<eng::Color> corDaFrase_;  // the sentence's colour in the scene
};

class Apoio20 : public PecaEsquemaB {
 public:
  eng::Vec3 posIncial{0, 0, 0};          // where the button stood when the scene started
  eng::Handle<principal20> p;            // the controller
  eng::Handle<eng::GameObject> colisao;  // the area the button overlaps now, or none
  bool podAnima = true;                  // the button keeps drifting

  void reflect(eng::Reflector& r) override;

  // Starts (again) the drift chain; an earlier chain of this button stops.
  void funcaoanima();
  // After the feedback of a drop: drifting again.
  void voltaADerivar();
  // The word on the button.
  std::string palavra() const;
  void definePalavra(const std::string& p);

  void onBeginDrag(const eng::ui::PointerEvent& e) override;
  void onEndDrag(const eng::ui::PointerEvent& e) override;
  void onTriggerEnter(const eng::physics2d::TriggerEvent& e) override;
  void onTriggerExit(const eng::physics2d::TriggerEvent& e) override;

 protected:
  void onStart() override;
  bool ehAlvo(const eng::GameObject& other) const override { return other.tag() == "espaco"; }
  void solta(eng::GameObject& alvo) override;

 private:
  eng::Routine deriva(int cadeia);
  void lembraInicio();
  eng::Vec2 pontoLivre(eng::Vec2 de, eng::Vec2 ate) const;
  void paraDeDerivar();
  int cadeia_ = 0;  // the running drift chain; an older one ends at its next step
  bool arrastado_ = false;
  bool temInicio_ = false;   // posIncial taken
  eng::Vec2 destino_{0, 0};  // where the button is drifting to
};

}  // namespace lumira
