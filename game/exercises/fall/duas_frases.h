#pragma once
// Listen and choose between two sentences (controller `Script`): each of 8 turns plays a
// recording and shows two sentences on buttons A and B; one says what the recording means.
//
// Turn: the recording plays at once with A, B and the replay button locked; when it ends
// they unlock. The recording may be heard `limite` (3) times a turn: the automatic play
// and two replays, after which the replay button stays locked until the next turn. An
// answer (Checa(0) for A, Checa(1) for B) plays the right or the wrong chime and the next
// turn's recording starts at once, over the chime.
//
// End: after the eighth answer, or at the fourth wrong one: points = right × 10 ÷ 8
// (8 → 10, 7 → 8, 6 → 7, 5 → 6, 4 → 5).
//
// Scene: the content is the scene's (one record per turn in `alternativas`, the right
// sentence of each in `corretas`, its recording in `Audios`, same index); every clip plays
// on the AudioSource of the controller's own object. Timing: game time; a recording is
// waited for exactly its length.
#include <string>
#include <vector>

#include "core/handle.h"
#include "exercises/common/exercicio.h"
#include "ui/button.h"

namespace lumira {

class Script : public Exercicio {
 public:
  // One turn's two sentences, in their stored order (shown in random order).
  struct Par {
    std::string A, B;
    void reflect(eng::Reflector& r);
  };

  std::vector<Par> alternativas;                  // the pairs
  std::vector<std::string> corretas;              // the right sentence of each pair
  std::vector<eng::ClipRef> Audios;               // the recording of each pair
  std::vector<int> sortRodada;                    // pair order: turn t plays pair sortRodada[t]
  int idex = 0;                                   // the current turn
  eng::Handle<eng::ui::Button> BtnTxtA, BtnTxtB;  // the answers; they call Checa(0) and Checa(1)
  eng::Handle<eng::ui::Button> BtnAudio;          // replays the recording
  int vezes = 0;                                  // plays of the recording finished this turn
  int limite = 3;                                 // plays allowed per turn
  std::vector<eng::ClipRef> SonsAcertoErro;       // [0] right, [1] wrong
  int acertos = 0, erros = 0;
  int media = 0;  // the points

  static constexpr int kTurnos = 8;
  static constexpr int kLimiteErros = 4;

  void reflect(eng::Reflector& r) override;

  // Answer id (0 = A, 1 = B).
  void Checa(int id);
  // The replay button.
  void ChamaTocaSom();
  // Reports media.
  void AcabaJogo();

  // The two sentences of the visible turn, in their order on A and B.
  const std::vector<std::string>& frasesDoTurno() const { return frases_; }

  bool aceitaResposta() const override;
  std::vector<Resposta> respostas() const override;
  int turnosJogados() const override { return kTurnos; }
  // Eight pairs, each with its recording and a right sentence that is one of the pair; A
  // and B answer 0 and 1; a replay button.
  void verifica(VerificacaoDeCena& v) const override;

 protected:
  void onStart() override;

 private:
  void IniciaRodada();
  void Pontuacao();
  eng::Routine TocaSom();
  void trava(bool travado);
  eng::audio::AudioSource* fonte() const;
  const Par& parAtual() const { return alternativas[size_t(sortRodada[size_t(idex)])]; }

  std::vector<std::string> frases_;  // the sentences on A and B
  bool tocando_ = false;
};

}  // namespace lumira
