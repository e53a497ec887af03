/*
 * Drives the tutorial as a state machine on one number, idex: whatever changes it then calls Acao,
 * which hides the panels, rings and arrows, clamps the number and shows what that step needs. The
 * changes come from the buttons through Avanca, from the height check in update, and from the
 * markers, which write idex from their own component. The clock's stopped state is tracked so that
 * leaving the scene sets time running again.
 */
#include "flight/tuto.h"

#include <algorithm>

#include "core/engine.h"
#include "core/object.h"
#include "flight/componentes_voo.h"
#include "flight/controle_desafio.h"
#include "flight/move_aviao.h"
#include "shell/dialogo.h"
#include "shell/estaticos.h"
#include "shell/servicos.h"
#include "shell/uteis.h"
#include "ui/text.h"

namespace lumira {

namespace {

constexpr int IDIOMA_INGLES = 1;
constexpr int LICAO_TUTORIAL = 0;

// Entries of Dialogo::DialogosTutos on the panels.
constexpr size_t TEXTO_ABERTURA = 0, TEXTOS_CONTROLES = 1, TEXTOS_INSTRUMENTOS = 6,
                 TEXTO_COMECO = 10, TEXTO_ARGOLAS = 12, TEXTO_ESPERA = 13;

// An index past the loaded texts gives an empty string, so a short list leaves blank labels.
std::string textoTuto(size_t i) {
  const auto& t = Dialogo::DialogosTutos;
  return i < t.size() ? Dialogo::traduz(t[i]) : std::string();
}

// Label k gets entry primeiro + k: the four instrument labels, starting at 6, show entries 6 to 9.
void preenche(const std::vector<eng::Handle<eng::ui::Text>>& rotulos, size_t primeiro) {
  for (size_t k = 0; k < rotulos.size(); ++k) rotulos[k]->setText(textoTuto(primeiro + k));
}

bool telaDeToque(const std::string& plataforma) {
  return plataforma == "Android" || plataforma == "iOS";
}

// The taxiing hint: the getting-started panel's task (its last line) and the controls
// that do it on this device.
std::string textoDica(bool toque) {
  std::string tarefa = textoTuto(TEXTO_COMECO);
  // Without a line break the whole text is kept.
  if (const size_t n = tarefa.rfind('\n'); n != std::string::npos) tarefa = tarefa.substr(n + 1);
  return tarefa + (toque ? "\nThe right stick up accelerates, the left stick steers."
                         : "\nCtrl accelerates, Alt brakes, the arrow keys steer.");
}

}  // namespace

void Tuto::reflect(eng::Reflector& r) {
  required(r, "aviao", aviao);
  required(r, "ObjsTutos", ObjsTutos);
  required(r, "TutoObj", TutoObj);
  required(r, "TxtPri", TxtPri);
  required(r, "TxtParte1", TxtParte1);
  required(r, "TxtParte2", TxtParte2);
  required(r, "TxtParte3", TxtParte3);
  required(r, "TxtParte4", TxtParte4);
  required(r, "TxtParte5", TxtParte5);
  required(r, "BoxDesk", BoxDesk);
  required(r, "BoxMobile", BoxMobile);
  required(r, "Seta1", Seta1);
  required(r, "Seta2", Seta2);
  required(r, "Argolas", Argolas);
  field(r, "BtnVolta", BtnVolta);
  field(r, "Dica", Dica);
  field(r, "TxtDica", TxtDica);
  field(r, "idex", idex);
  field(r, "somAviso", somAviso);
}

void Tuto::onStart() {
  // The texts have to be loaded before Acao, below, fills the first step.
  Dialogo::CarregaTutos();
  Estaticos::IDIOMA = IDIOMA_INGLES;
  Estaticos::LESSON_ESCOLHIDA = LICAO_TUTORIAL;
  // Opened from the map, no chooser has made a tuning record: fly airplane 0. A record
  // always has a speed change (the bare default cannot even roll).
  if (Estaticos::aviao.ForcaPropurcao <= 0) {
    Estaticos::aviao = Aviao::doModelo(0);
    Estaticos::Aviao_Escolido = 0;
  }
  Acao();
}

void Tuto::onDestroy() {
  // Only when the tutorial itself holds the clock at 0; a scale set elsewhere is left alone.
  if (parouTempo_) engine().clock().timeScale = 1;
}

void Tuto::update(float) {
  // Leaving step 6 at once makes this fire a single time, however long the airplane stays above
  // the height.
  if (idex == 6 && aviao->position().y > ALTURA_DECOLOU) {
    idex = 7;
    Torre::Tira();
    Acao();
  }
}

// Stepping past either end is harmless, as Acao clamps idex to 0..12 before using it.
void Tuto::Avanca(bool sim) {
  idex += sim ? 1 : -1;
  Acao();
}

void Tuto::volta() { Fim(); }

void Tuto::Fim() {
  // The loader's waits are game time: leaving from a stopped panel must not freeze it.
  tempo(1);
  startRoutine(Estaticos::CARREGA_CENA("Principal"));
}

void Tuto::mostra(const eng::Handle<eng::GameObject>& o, bool v) {
  if (auto* obj = o.get()) obj->setActive(v);
}

// Steps change the time scale through here, so that parouTempo_ is true just while the tutorial
// has time stopped; onDestroy relies on it.
void Tuto::tempo(float escala) {
  engine().clock().timeScale = escala;
  parouTempo_ = escala == 0;
}

void Tuto::apontaPara(const eng::Handle<eng::GameObject>& alvo) {
  if (auto* s = Seta2->get<SegueObjeto>()) s->ObjetoASerSeguido = alvo;
}

void Tuto::pararAviao() {
  if (auto* m = aviao->get<MoveAviao>()) m->speed = 0;
}

void Tuto::Acao() {
  startRoutine(Uteis::TocaSom(somAviso));
  // Starting from a blank display lets each case below show just its own objects, whichever step
  // came before. Hiding a marker also keeps it from moving the tutorial on.
  for (auto& p : ObjsTutos) mostra(p, false);
  for (auto& a : Argolas) mostra(a, false);
  mostra(Seta1, false);
  mostra(Seta2, false);
  mostra(TutoObj, false);
  idex = std::clamp(idex, 0, PASSOS - 1);
  mostra(Dica, idex == 4);
  mostra(BtnVolta, idex >= 1 && idex <= 3);
  if (idex != 0) TxtPri->setText("");
  // The steps that need the frame behind a panel; the others leave the view of the flight free.
  const bool painel = idex <= 3 || idex == 5 || idex == 7;
  mostra(TutoObj, painel);
  switch (idex) {
    case 0: TxtPri->setText(textoTuto(TEXTO_ABERTURA)); break;
    case 1: {
      const bool toque = telaDeToque(app().platformName());
      mostra(BoxMobile, toque);
      mostra(BoxDesk, !toque);
      mostra(ObjsTutos[0], true);
      preenche(TxtParte1, TEXTOS_CONTROLES);
      break;
    }
    case 2:
      mostra(ObjsTutos[1], true);
      preenche(TxtParte2, TEXTOS_INSTRUMENTOS);
      break;
    case 3:
      mostra(ObjsTutos[2], true);
      TxtParte3->setText(textoTuto(TEXTO_COMECO));
      break;
    case 4:
      mostra(Seta1, true);
      if (auto* t = TxtDica.get()) t->setText(textoDica(telaDeToque(app().platformName())));
      break;
    case 5:
      mostra(ObjsTutos[3], true);
      TxtParte4->setText(textoTuto(TEXTO_ESPERA));
      // The speed is zeroed before time stops, so the airplane doesn't resume at its taxiing speed
      // when step 6 restarts the clock.
      pararAviao();
      tempo(0);
      break;
    case 6:
      tempo(1);
      Torre::Comando(Dialogo::DLG_DECOLA, *this);
      break;
    case 7:
      mostra(ObjsTutos[4], true);
      TxtParte5->setText(textoTuto(TEXTO_ARGOLAS));
      mostra(Seta2, true);
      tempo(0);
      break;
    case 8:
    case 9:
    case 10: {
      // Steps 8, 9 and 10 pick rings 0, 1 and 2, so Argolas needs three entries. Step 8 also
      // restarts the time that step 7 stopped.
      const auto& argola = Argolas[size_t(idex - 8)];
      tempo(1);
      mostra(Seta2, true);
      mostra(argola, true);
      apontaPara(argola);
      break;
    }
    case 11:
      mostra(Seta1, true);
      mostra(Seta2, true);
      Torre::Comando(Dialogo::DLG_POUSO, *this);
      // The marker of the taxiing step serves again as the landing target; reaching it leads to
      // step 12.
      apontaPara(Seta1);
      break;
    default: {  // 12: done
      Torre::Tira();
      // The OK callback can run after this component is gone, so it keeps a handle and checks it
      // instead of capturing this.
      eng::Handle<Tuto> eu(this);
      pararAviao();
      mensagemComOk(DLG_TUTORIAL, [eu] {
        if (Tuto* t = eu.get()) t->Fim();
      });
      break;
    }
  }
}

void TutoSeta1::reflect(eng::Reflector& r) {
  required(r, "tuto", tuto);
  field(r, "distancia", distancia);
}

void TutoSeta1::onStart() {
  const auto jogadores = engine().scene().findWithTag("Player");
  aviao_ = jogadores.empty() ? nullptr : jogadores.front();
}

void TutoSeta1::update(float) {
  const eng::GameObject* a = aviao_.get();
  // The distance is three-dimensional, so height counts too. With distancia 2, an airplane 1.9 m
  // away triggers the marker and one at exactly 2 m does not.
  if (!a || glm::length(a->position() - object().position()) >= float(distancia)) return;
  tuto->idex += 1;
  // Acao hides the marker just reached, which stops it from advancing another step on the next
  // frame.
  tuto->Acao();
}

}  // namespace lumira
