#pragma once
// An exercise scene played in the headless harness as a student would: opened as the
// course or the practice room opens it, answered through the real input path (a click on
// the answer's control, or a pointer drag of its piece onto its target), with what the
// tests ask of the result panel, the sounds played and the points stored; and the same
// through the real binary, scripted (ScriptedExercises).
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "audio/audio_system.h"
#include "course/score.h"
#include "exercises/common/exercicio.h"
#include "shell/estaticos.h"
#include "shell/nomes_player_prefs.h"
#include "store/settings_store.h"
#include "support/app_harness.h"
#include "support/app_process.h"
#include "ui/ui.h"
#include "ui/ui_system.h"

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
  // The same for a course scene (lesson > 0) or a practice scene (lesson 0), then a press of
  // the button `start` names (path or name), when the scene waits for one before its first turn.
  void openAndStart(const std::string& scene, int lesson, int task, const char* start) {
    openScene(scene, lesson, task,
              lesson ? Resultado::Destino::Curso : Resultado::Destino::Pratica);
    if (::testing::Test::HasFatalFailure() || !start) return;
    eng::GameObject* b = h.findAny(start);
    ASSERT_TRUE(b && eng::ui::click(h.engine(), *b)) << start;
    h.step();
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
  eng::ui::UiSystem* ui() { return h.engine().system<eng::ui::UiSystem>(); }
  // A pointer pressed at from, moved to `to` in `moves` frames and released there; with
  // pressFrame a frame runs between the press and the first move. No frame runs after the
  // release: the caller lets physics see the drop as its game needs.
  void pointerDrag(eng::Vec2 from, eng::Vec2 to, int moves = 10, bool pressFrame = true) {
    ui()->pointerDown(from);
    if (pressFrame) h.step();
    for (int i = 1; i <= moves; ++i) {
      ui()->pointerMove(from + (to - from) * (float(i) / float(moves)));
      h.step();
    }
    ui()->pointerUp(to);
  }
  // A click on the answer's control, or a drag of its piece onto its target.
  void give(const Resposta& r) {
    ASSERT_TRUE(r.controle);
    if (!r.alvo) {
      ASSERT_TRUE(eng::ui::click(h.engine(), *r.controle)) << r.controle->path();
      return;
    }
    pointerDrag(eng::ui::screenCenter(*r.controle), eng::ui::screenCenter(*r.alvo), 8, false);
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
  // The best points stored for the player "Ana" at task (1-10 task 1, 11-20 task 2).
  int stored(int task) { return h.store().getInt(NomesPlayerPrefs::pontos("Ana", task)); }

  AppHarness h{{.loadFirstScene = false}};
};

// --- The same through the real binary, scripted ---
//
// A signed-in account, a new player "Anna" without flights (every task open), course scenes
// opened from the map and practice scenes from the practice room. A table's rows run in one
// app start; each row begins with "log row <scene>", so a failure names its row.
struct ScriptedRow {
  const char* scene;
  int lesson = 0;  // course rows: where the map opens it
  int task = 0;
  const char* answers;  // one "answer" line each: 'R' right, 'W' wrong, '*' wrong to the end
  int points;           // the points those answers give
};

constexpr const char* kScriptedPlayer = "Anna";

// The store key of the player's best points at task (1-10 task 1, 11-20 task 2).
inline std::string scriptedPointsKey(int task) {
  return std::string(kScriptedPlayer) + "usuariopontos_didaticos_" + std::to_string(task);
}
inline int scriptedTask(const ScriptedRow& r) { return r.task == 2 ? r.lesson + 10 : r.lesson; }

// From the sign-in screen (an account stored) to the map with a new player named `player`
// (four letters or more): with flights, as the new-player panel offers it, or without them
// (the 3D switch turned off: every task open).
inline std::string toTheMap(const std::string& player, bool withFlights) {
  return std::string("wait 16.5\nexpect-scene Menu\nwait 3.5\nclick ClicouPlayNew\n") +
         (withFlights ? "" : "click Botao3D\n") + "type Usuario " + player +
         "\nclick ClicouNew\nwait 5\nexpect-scene Principal\nwait 1\n";
}

// The same for the player "Anna" without flights.
inline std::string toTheMap() { return toTheMap(kScriptedPlayer, false); }

// Script lines written on one line, separated by ';' ("answer right;answer wrong all").
inline std::string scriptLines(std::string joined) {
  std::string s;
  while (!joined.empty()) {
    const size_t cut = joined.find(';');
    s += joined.substr(0, cut) + "\n";
    joined = cut == std::string::npos ? "" : joined.substr(cut + 1);
  }
  return s;
}

// Opens the row's scene from the map (lesson's city, its task, Go).
inline std::string openFromTheMap(const ScriptedRow& r) {
  return "log row " + std::string(r.scene) + "\nclick Cidade" + std::to_string(r.lesson) +
         "\nclick EscolhaGame/Cartao/Acoes/Task" + std::to_string(r.task) +
         "\nwait 1\nclick Titulo/Cartao/Botoes/ClicouVai\nwait 2\nexpect-scene " + r.scene + "\n";
}

inline std::string answerLines(const std::string& answers) {
  std::string s;
  for (char a : answers)
    s += a == 'R' ? "answer right\n" : a == 'W' ? "answer wrong\n" : "answer wrong all\n";
  return s;
}

class ScriptedExercises : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "lumira-e2e-XXXXXX").string();
    dir = mkdtemp(tmpl.data());
    // A signed-in account: the sign-in screen moves on by itself.
    std::filesystem::create_directories(dir / "data");
    auto store = eng::SettingsStore::open(dir / "data" / "prefs.sqlite");
    ASSERT_TRUE(store && store->setString("usuario", "demo"));
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // Runs script; on a failure, names the row whose lines were running.
  void run(const std::string& script, const std::string& options) {
    const Outcome r = runApp(dir, "data", script, options);
    std::string row = "(before the first row)";
    std::istringstream out(r.output);
    for (std::string line; std::getline(out, line);)
      if (auto at = line.find("script: row "); at != std::string::npos) row = line.substr(at + 8);
    EXPECT_EQ(r.code, 0) << "failed in " << row << ":\n" << r.output;
    EXPECT_NE(r.output.find("all rows played"), std::string::npos) << r.output;
  }
  std::filesystem::path dir;
};

}  // namespace lumira::test
