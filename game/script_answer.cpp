// Scripted play of exercises: "answer right|wrong|timeout [all] [clicks]".
//
// Each answer waits (game time, up to kAcceptWait) until the exercise's visible turn takes
// an answer, asks the controller for the turn's right (or a wrong) answer and gives it
// through the real input path: a click on its control, or a drag of its piece onto its
// target in kDragSteps frames. It then waits until the controller has judged it; an answer
// of several steps (words into a balloon, then Check) goes on with its next step each time
// the controller counts one (Exercicio::passosDados). With
// "all" it goes on until the exercise has reported its points. With "clicks" a piece is
// never dragged: a click picks it up and a click on its target drops it (the drag layer's
// click and keyboard way), so a whole game can be played without a single drag.
// "timeout" gives no answer at all: once the turn takes one it waits (up to kTimeoutWait)
// for the turn's time to run out and the controller to judge that. A wrong answer that the
// controller gives without a control (Resposta with neither control nor target) means the
// same: let the time run out. An exercise without a clock (Exercicio::semRelogio) fails
// "timeout" at once: nothing would ever run out.
#include <memory>

#include "exercises/common/exercicio.h"
#include "script_runner.h"
#include "ui/query.h"
#include "ui/ui_system.h"

namespace lumira {

namespace {
constexpr double kAcceptWait = 30.0;
constexpr double kJudgeWait = 5.0;
// Real seconds between looks while a turn takes no answer (instead of every frame: a
// benchmark must not count a script's polling as the app's work).
constexpr double kRecheck = 0.1;
constexpr double kTimeoutWait = 120.0;
constexpr int kDragSteps = 10;

struct Jogada {
  enum class Fase { Espera, Arrasta, Carrega, Julgamento, Passo } fase = Fase::Espera;
  bool porCliques = false;     // "clicks": a piece is carried by two clicks, never dragged
  bool tempoEsgotado = false;  // "timeout": no answer, the time runs out
  bool esperaOTempo = false;   // this answer is no press: waiting for the time to run out
  eng::Handle<eng::GameObject> alvo;
  double desde = 0;  // game time the phase began
  int julgadasAntes = 0;
  int passosAntes = 0;
  int dadas = 0;
  int passo = 0;
  eng::Vec2 de{0, 0}, para{0, 0};
  std::string turno;
};

using Step = ScriptRunner::Step;

Step falha(ScriptRunner::Context& c, const Exercicio* ex, const std::string& porque) {
  c.failure = "scene " + c.engine.scene().name() + (ex ? ", " + ex->turno() : "") + ": " + porque;
  return Step::Failed;
}

// A click at a window point that lands on obj (or one of its children).
bool clicaEm(ScriptRunner::Context& c, eng::Vec2 ponto, const eng::GameObject& obj) {
  auto* ui = c.engine.system<eng::ui::UiSystem>();
  if (!ui) return false;
  for (const eng::GameObject* o = ui->raycast(ponto); o; o = o->parent())
    if (o == &obj) {
      ui->click(ponto);
      return true;
    }
  return false;
}

// Starts giving answer r; Continue while a drag is under way.
Step daResposta(ScriptRunner::Context& c, Exercicio& ex, const Resposta& r, Jogada& j) {
  j.julgadasAntes = ex.respostasJulgadas();
  j.passosAntes = ex.passosDados();
  j.turno = ex.turno();
  j.desde = c.engine.clock().time;
  j.esperaOTempo = !r.controle && !r.alvo && !r.para;
  if (j.esperaOTempo) {  // nothing to press: the time runs out
    j.fase = Jogada::Fase::Julgamento;
    return Step::Continue;
  }
  if (!r.alvo && !r.para) {
    if (!eng::ui::click(c.engine, *r.controle))
      return falha(c, &ex, r.controle->path() + " can't be clicked (covered or not visible)");
    j.fase = Jogada::Fase::Julgamento;
    return Step::Continue;
  }
  if (j.porCliques && !r.alvo && r.clique) {
    auto* ui = c.engine.system<eng::ui::UiSystem>();
    if (!ui) return falha(c, &ex, "no user interface to click with");
    ui->click(*r.clique);
    j.fase = Jogada::Fase::Julgamento;
    return Step::Continue;
  }
  if (j.porCliques && r.alvo) {
    // The drag layer's other way: a click picks the piece up, a click on the target drops it.
    // Pressed where the controller says it shows (others may cover its centre).
    if (r.de ? !clicaEm(c, *r.de, *r.controle) : !eng::ui::click(c.engine, *r.controle))
      return falha(c, &ex, r.controle->path() + " can't be picked up (covered or not visible)");
    j.alvo = r.alvo;
    j.passo = 0;
    j.fase = Jogada::Fase::Carrega;
    return Step::Continue;
  }
  auto* ui = c.engine.system<eng::ui::UiSystem>();
  if (!ui) return falha(c, &ex, "no user interface to drag with");
  j.de = r.de.value_or(eng::ui::screenCenter(*r.controle));
  j.para = r.para ? *r.para : eng::ui::screenCenter(*r.alvo);
  ui->pointerDown(j.de);
  j.passo = 0;
  j.fase = Jogada::Fase::Arrasta;
  return Step::Continue;
}

Step arrasta(ScriptRunner::Context& c, Jogada& j) {
  auto* ui = c.engine.system<eng::ui::UiSystem>();
  if (++j.passo <= kDragSteps) {
    ui->pointerMove(j.de + (j.para - j.de) * (float(j.passo) / kDragSteps));
  } else {
    ui->pointerUp(j.para);
    j.fase = Jogada::Fase::Julgamento;
  }
  return Step::Continue;
}

// The answer has been judged: done, or on to the next with "all".
Step julgada(const Exercicio& ex, Jogada& j, bool todas, double agora) {
  ++j.dadas;
  if (!todas || ex.encerrado()) return Step::Done;
  j.fase = Jogada::Fase::Espera;
  j.desde = agora;
  return Step::Continue;
}

// Drops the carried piece on its target once it is up (a frame after the pick-up click).
Step carrega(ScriptRunner::Context& c, Exercicio& ex, Jogada& j) {
  if (++j.passo < 2) return Step::Continue;
  eng::GameObject* alvo = j.alvo.get();
  if (!alvo || !eng::ui::click(c.engine, *alvo))
    return falha(c, &ex, "the carried piece can't be dropped on its target");
  j.fase = Jogada::Fase::Julgamento;
  return Step::Continue;
}

Step joga(ScriptRunner::Context& c, Jogada& j, bool certa, bool todas) {
  auto* ex = c.engine.scene().findFirst<Exercicio>();
  if (!ex) return falha(c, nullptr, "no exercise is running");
  const double agora = c.engine.clock().time;
  switch (j.fase) {
    case Jogada::Fase::Arrasta: return arrasta(c, j);
    case Jogada::Fase::Carrega: return carrega(c, *ex, j);
    case Jogada::Fase::Julgamento:
      if (ex->respostasJulgadas() != j.julgadasAntes) return julgada(*ex, j, todas, agora);
      if (ex->passosDados() != j.passosAntes) {  // one step of a longer answer
        j.fase = Jogada::Fase::Passo;
        j.desde = agora;
        return Step::Continue;
      }
      if (j.esperaOTempo) {
        // A clock that ends the whole game (the bomb's) judges no single answer.
        if (ex->encerrado()) return Step::Done;
        if (agora - j.desde <= kTimeoutWait) {
          c.recheckAfter = kRecheck;  // the clock's own routine wakes the app meanwhile
          return Step::Continue;
        }
        return falha(c, ex, "the time of " + j.turno + " did not run out in 120 s");
      }
      if (agora - j.desde <= kJudgeWait) return Step::Continue;
      return falha(c, ex, "the answer given in " + j.turno + " was not judged");
    case Jogada::Fase::Passo:
      // Judged after its last step (maybe once a closing pause is over), or its next step.
      if (ex->respostasJulgadas() != j.julgadasAntes) return julgada(*ex, j, todas, agora);
      if (ex->encerrado() || !ex->aceitaResposta()) {
        if (agora - j.desde <= kAcceptWait) return Step::Continue;
        return falha(c, ex, "the answer given in " + j.turno + " was not judged");
      }
      break;
    case Jogada::Fase::Espera: break;
  }
  if (ex->encerrado())
    return todas && j.dadas > 0 ? Step::Done : falha(c, ex, "the exercise has already ended");
  if (j.tempoEsgotado && ex->semRelogio())  // nothing would ever run out: say so at once
    return falha(c, ex, "answer timeout: this exercise has no clock, a turn left alone waits");
  if (!ex->aceitaResposta()) {
    // The turn takes answers after its own routine or tween: the app wakes for that.
    c.recheckAfter = kRecheck;
    if (agora - j.desde <= kAcceptWait) return Step::Continue;
    return falha(c, ex, "no answer was taken for 30 s");
  }
  if (j.tempoEsgotado) return daResposta(c, *ex, Resposta{}, j);
  const std::vector<Resposta> respostas = ex->respostas();
  for (const Resposta& r : respostas)
    if (r.certa == certa && r.controle.get()) return daResposta(c, *ex, r, j);
  for (const Resposta& r : respostas)  // a turn answered wrong by letting its time run out
    if (r.certa == certa && !r.controle && !r.alvo && !r.para) return daResposta(c, *ex, r, j);
  // A turn shown this very frame has not been laid out yet: its answers show next frame.
  if (agora - j.desde <= kAcceptWait) return Step::Continue;
  return falha(c, ex, std::string("no ") + (certa ? "right" : "wrong") + " answer to give");
}
}  // namespace

void ScriptRunner::addAnswerCommands() {
  addCommand("answer", 1, [j = std::make_shared<Jogada>()](Context& c) {
    const auto& a = c.line.args;
    bool todas = false, cliques = false,
         bem = a[1] == "right" || a[1] == "wrong" || a[1] == "timeout";
    for (size_t i = 2; i < a.size(); ++i) {
      bool& opcao = a[i] == "all" ? todas : cliques;
      bem = bem && (a[i] == "all" || a[i] == "clicks") && !opcao;
      opcao = true;
    }
    if (!bem) {
      c.failure = "answer takes right, wrong or timeout, and optionally all and clicks";
      return Step::Failed;
    }
    if (c.frames == 0) {
      *j = Jogada{};
      j->desde = c.engine.clock().time;
      j->porCliques = cliques;
      j->tempoEsgotado = a[1] == "timeout";
    }
    return joga(c, *j, a[1] == "right", todas);
  });
}

}  // namespace lumira
