#pragma once
// The flight tutorial (scene "Tutorial"): information panels on the controls and the
// instruments, then one guided flight flown with MoveAviao: taxi to the marked area, wait
// for the tower, take off, follow the arrow through three rings and land back on the
// marked area. Tuto moves from step to step (idex 0..12) on the panels' next and back
// buttons, on the airplane's height (step 6: above 20 m) and on the markers (TutoSeta1 on
// the marked area and on each ring).
//
// Steps: 0 opening, 1 controls, 2 instruments, 3 getting started (pages; back on 1..3),
// 4 taxi to the area (the hint strip says how), 5 wait panel (time stopped), 6 cleared to take off,
// 7 rings panel (time stopped), 8..10 the rings in order, 11 cleared to land on the area, 12 done.
//
// The tutorial is lesson 0 (no altitude or landing rules in MoveAviao) and always in
// English. Opened from the map, nothing has put a tuning record in Estaticos::aviao: the
// tutorial then flies airplane 0. Time is given back (scale 1) when the scene goes.
#include <string>
#include <vector>

#include "core/component.h"
#include "core/handle.h"

namespace eng::ui {
class Text;
}

namespace lumira {

class Tuto : public eng::Component {
 public:
  static constexpr int PASSOS = 13;  // steps 0..12
  static constexpr float ALTURA_DECOLOU = 20;
  static inline const std::string DLG_TUTORIAL =
      "Congratulations, you have completed the tutorial.";

  eng::Handle<eng::GameObject> aviao;
  std::vector<eng::Handle<eng::GameObject>> ObjsTutos;  // the five panels
  eng::Handle<eng::GameObject> TutoObj;                 // the frame behind them
  eng::Handle<eng::ui::Text> TxtPri;
  std::vector<eng::Handle<eng::ui::Text>> TxtParte1, TxtParte2;  // 5 and 4 labels
  eng::Handle<eng::ui::Text> TxtParte3, TxtParte4, TxtParte5;
  eng::Handle<eng::GameObject> BoxDesk, BoxMobile, Seta1, Seta2;
  std::vector<eng::Handle<eng::GameObject>> Argolas;  // the three rings
  // Optional: the back button, shown only where paging back means something (1..3).
  eng::Handle<eng::GameObject> BtnVolta;
  // Optional: a strip over the flight while taxiing to the marked area (step 4), saying
  // what to do and which keys do it; no panel covers the flight then.
  eng::Handle<eng::GameObject> Dica;
  eng::Handle<eng::ui::Text> TxtDica;
  int idex = 0;
  eng::ClipRef somAviso{"Aviso"};

  void reflect(eng::Reflector& r) override;

  void Avanca(bool sim);  // next (true) or back (false)
  void volta();           // the exit button
  void Fim();             // back to the map
  void Acao();            // shows the step idex

 protected:
  void onStart() override;
  void update(float dt) override;
  void onDestroy() override;

 private:
  void mostra(const eng::Handle<eng::GameObject>& o, bool v);
  void tempo(float escala);
  void apontaPara(const eng::Handle<eng::GameObject>& alvo);
  void pararAviao();
  bool parouTempo_ = false;
};

// A marker of the tutorial (the marked area, a ring): while shown, the airplane coming
// closer than `distancia` metres moves the tutorial on one step.
class TutoSeta1 : public eng::Component {
 public:
  eng::Handle<Tuto> tuto;
  int distancia = 2;  // metres

  void reflect(eng::Reflector& r) override;

 protected:
  void onStart() override;
  void update(float dt) override;

 private:
  eng::Handle<eng::GameObject> aviao_;
};

}  // namespace lumira
