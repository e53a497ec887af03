#pragma once
// The airplane chooser (scene "EscolhaNave"): one of the ten models at a time, turning
// inside BoxAviao, with its name and description; the arrows step through the models
// (wrapping 9 → 0 and 0 → 9), the fly button is enabled only for an airplane the student
// may fly in the open lesson, and fly stores the airplane and its tuning record
// (Estaticos::Aviao_Escolido, Estaticos::aviao) and loads "Game_" + lesson.
//
// Timing: a switch slides the shown model out over 0.6 s, brings the next one in over
// 0.6 s (0.7 s waited each), about 1.4 s in all, with every button hidden meanwhile, so
// switches never overlap.
#include <string>
#include <vector>

#include "core/component.h"
#include "core/handle.h"
#include "core/reflect.h"
#include "core/routine.h"
#include "ui/text.h"

namespace lumira {

class EscolhaAviao : public eng::Component {
 public:
  static constexpr int MODELOS = 10;

  // Per airplane: "Name:description", each '|' in the description a line break.
  std::vector<std::string> TXTAviaoes;
  // [0] the fly button, [1] and [2] the arrows.
  std::vector<eng::Handle<eng::GameObject>> Botoes;
  eng::Handle<eng::GameObject> BoxAviao;
  std::vector<eng::Handle<eng::ui::Text>> NomeEdescricao;  // name, description
  // Where model i sits inside BoxAviao (local position, rotation and scale).
  std::vector<eng::Handle<eng::GameObject>> InfoTransform;
  eng::ClipRef TrocaNaveAudio;
  eng::Handle<eng::GameObject> AviaoAtual;
  // Optional: says, while fly is off, in which lesson the shown airplane flies.
  eng::Handle<eng::ui::Text> Aviso;
  float giro = 0.4f;  // degrees per frame the shown model turns
  int idexAviao = 0;
  float parAnima = 30;  // how far a model slides out and in

  void reflect(eng::Reflector& r) override;

  void troca(bool mais);
  void VaiGame();
  void Volta();

  // Whether airplane `aviao` may be flown in lesson `licao` by a player whose airplane
  // flag for it is `jaVoou`: the lesson's own airplane (lesson L flies L - 1, the
  // tutorial lesson 0 flies 0), or one the player has flown before.
  static bool podeVoar(int licao, int aviao, int jaVoou);
  // "Prefabs/Aviao" + i: the stored template of model i (the flight scenes use it too).
  // What the chooser says while fly is off for airplane `aviao`.
  static std::string porQueFechado(int aviao);
  static std::string modelo(int i) { return "Prefabs/Aviao" + std::to_string(i); }

 protected:
  void onStart() override;

 private:
  void instanciaAviao(int num);
  void LiberadoParaVoar();
  void Bloqueia(bool v);
  void preencheTextos();
  eng::Routine FazTroca(int passo);
};

}  // namespace lumira
