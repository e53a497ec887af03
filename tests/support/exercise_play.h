#pragma once
// An exercise scene played in the headless harness as a student would: opened as the
// course or the practice room opens it, answered through the real input path (a click on
// the answer's control, or a pointer drag of its piece onto its target), with what the
// tests ask of the result panel and the sounds played.
#include <gtest/gtest.h>

#include <string>

#include "audio/audio_system.h"
#include "course/score.h"
#include "exercises/common/exercicio.h"
#include "shell/estaticos.h"
#include "support/app_harness.h"
#include "ui/ui.h"

namespace lumira::test {

class ExercisePlay : public ::testing::Test {
 protected:
  // Opens scene for the player "Ana" as lesson and task of the course, or the practice room.
  void openScene(const std::string& scene, int lesson, int task, Resultado::Destino d) {
    Estaticos::USUARIOEMJOGO = "Ana";
    Estaticos::LESSON_ESCOLHIDA = lesson;
    Estaticos::GAME_ATUAL = task;
    Resultado::defineDestino(d);
    ASSERT_TRUE(h.loadScene(scene)) << scene;
    h.step();
    ASSERT_NE(exercise(), nullptr) << scene << " has no exercise controller";
  }
  Exercicio* exercise() { return h.engine().scene().findFirst<Exercicio>(); }
  bool accepts() { return exercise()->aceitaResposta(); }
  bool waitForTurn() {
    return h.runUntil([&] { return accepts() || exercise()->encerrado(); }, 30);
  }
  Resposta pick(bool right) {
    for (const Resposta& r : exercise()->respostas())
      if (r.certa == right) return r;
    ADD_FAILURE() << "no " << (right ? "right" : "wrong") << " answer in " << exercise()->turno();
    return {};
  }
  // A click on the answer's control, or a drag of its piece onto its target.
  void give(const Resposta& r) {
    ASSERT_TRUE(r.controle);
    if (!r.alvo) {
      ASSERT_TRUE(eng::ui::click(h.engine(), *r.controle)) << r.controle->path();
      return;
    }
    auto* ui = h.engine().system<eng::ui::UiSystem>();
    const eng::Vec2 de = eng::ui::screenCenter(*r.controle), para = eng::ui::screenCenter(*r.alvo);
    ui->pointerDown(de);
    for (int i = 1; i <= 8; ++i) {
      ui->pointerMove(de + (para - de) * (float(i) / 8));
      h.step();
    }
    ui->pointerUp(para);
    h.step(3);
  }
  // Waits for the turn and gives its right or a wrong answer.
  void answer(bool right) {
    ASSERT_TRUE(waitForTurn()) << "the turn never took an answer";
    ASSERT_FALSE(exercise()->encerrado()) << "the game ended early";
    give(pick(right));
  }
  int resultPanels() {
    int n = 0;
    for (auto& o : h.engine().scene().roots()) n += o->name() == "Score";
    return n;
  }
  std::string shownPoints() {
    eng::GameObject* p = h.findAny("Score/Cartao/Placar/Pontos");
    return p ? eng::ui::labelText(*p) : "(no result panel)";
  }
  eng::audio::AudioSystem* audio() { return eng::audio::AudioSystem::of(h.engine()); }
  double length(const std::string& clip) {
    auto c = audio()->clips().get(clip);
    return c ? c->length() : 0;
  }

  AppHarness h{{.loadFirstScene = false}};
};

}  // namespace lumira::test
