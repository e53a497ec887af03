/*
 * Holds the tutorial texts, picks the variant for the current language and opens the message box.
 * The box gets nothing passed to it: MENSAGEM leaves the text in a static, and DlgTela reads that
 * and the answer slots while it is being created. A caller therefore sets its slots before calling
 * MENSAGEM.
 */
#include "shell/dialogo.h"

#include <algorithm>

#include "core/engine.h"
#include "core/log.h"
#include "shell/estaticos.h"

namespace lumira {

void Dialogo::CarregaTutos() {
  // Assigning the whole list lets reset call this again without doubling entries. Texts are found
  // by position, so a new one belongs at the end. Adjacent literals join into one string and the
  // comma ends an entry; leaving one out would merge two texts and shift all that follow.
  DialogosTutos = {
      "Neste tutorial você aprendera os comandos básicos do jogo.|"
      "In this tutorial you will learn some basic game commands.|"
      "En este tutorial has aprendido los comandos básicos del juego.",
      "Como pilotar o avião|How to fly the airplane.|Cómo pilotar el avión",
      "Use this control to turn the airplane, fly up and fly down.|"
      "Use this control to turn the airplane, fly up and fly down.|"
      "Use this control to turn the airplane, fly up and fly down.",
      "Use this control to accelerate and brake the airplane|"
      "Use this control to accelerate and brake the airplane.|"
      "Use this control to accelerate and brake the airplane",
      "Use as teclas: \nCtrl para acelerar \nAlt para frear|"
      "Use the keys: \nCtrl to accelerate; \nAlt to brake;|"
      "Utilice las teclas: \nCtrl para acelerar \nAlt para frenar",
      "Use as setas para: \nSubir \nDescer \nVirar|"
      "Use the arrow keys to: Fly up, fly down and turn the airplane.|"
      "Utilice las flechas para: \nSubir \nDescer \nVirar",
      "Estes são os seus instrumentos no jogo:|"
      "These are your instruments in the game:|"
      "Estos son sus instrumentos en el juego:",
      "Marcador de altitude|Altitude meter|Marcador de altitud",
      "Marcador de nível de horizonte|Artificial horizon indicator|Marcador de nivel de horizonte",
      "Marcador de velocidade|Speed indicator|Marcador de velocidad",
      "Vamos começar.\nPilote o avião pela pista até a área indicada.|"
      "Let's get started. \nTake the plane to the designated area.|"
      "Vamos a empezar. \nPilote el avión por la pista hasta el área indicada.",
      "You are allowed to fly|Cleared to fly.|You are allowed to fly",
      "Siga a seta e encontre as argolas|"
      "Follow the arrow and find the rings.|"
      "Siga la flecha y encuentre los anillos",
      "text0|"
      "Wait until you are cleared to fly.\nAll control tower instructions must be followed.|"
      "text1",
  };
}

std::string Dialogo::traduz(const std::string& threeLanguageText) {
  // Empty variants count, as "a||c" has three.
  std::vector<std::string> variantes;
  size_t inicio = 0;
  for (;;) {
    const size_t barra = threeLanguageText.find('|', inicio);
    // After the last bar, barra is npos and the length is huge, which substr cuts at the end of
    // the text. For "a|b" the first round takes "a" and moves inicio to 2, the second takes "b"
    // and stops.
    variantes.push_back(threeLanguageText.substr(inicio, barra - inicio));
    if (barra == std::string::npos) break;
    inicio = barra + 1;
  }
  const int n = int(variantes.size());
  const int i = Estaticos::IDIOMA;
  // The lower bound is tested first, because a negative index would turn into a huge one in the
  // cast.
  if (i >= 0 && i < n) return variantes[size_t(i)];
  // The course is in English: a missing language falls back to it, not to nothing.
  return variantes[size_t(std::min(1, n - 1))];
}

eng::GameObject* Dialogo::MENSAGEM(std::string txt) {
  // Must come before instantiate, as the box copies the text in its awake; set later, it would
  // show the previous message.
  dlg_ = std::move(txt);
  eng::Engine* e = eng::Engine::currentPtr();
  // The slots are left as the caller set them here, since no box exists to empty them.
  if (!e) {
    eng::log::error("message box without a running engine: " + dlg_);
    return nullptr;
  }
  // The template's own canvas sorts it above every other panel of the screen.
  return e->instantiate("Dialogo", {0, 0, 0});
}

void Dialogo::reset() {
  dlg_.clear();
  EVENTO_SIM.reset();
  EVENTO_NAO.reset();
  EVENTO_OK.reset();
  CarregaTutos();
}

}  // namespace lumira
