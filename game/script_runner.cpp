/*
 * Runs a text script of commands against the live engine, one command at a time, to drive and
 * check the app. Handlers are registered by name with their least number of arguments; load splits
 * and checks each line against that table, so registration has to come before loading and loading
 * before the first tick. Each tick calls the current command's handler with a Context: Continue
 * keeps it for the next frame, Done moves on, often within the same tick, and Failed stops the
 * whole script with an error that names the file and line. What a command needs to remember
 * between frames lives in the runner: start time, frame count and anchor point.
 */
#include "script_runner.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <sstream>

#include "core/log.h"
#include "platform/input.h"
#include "render/render_system.h"
#include "render/renderer.h"
#include "shell/estaticos.h"
#include "shell/servicos.h"
#include "ui/query.h"
#include "ui/ui_system.h"

namespace lumira {

namespace {
constexpr double kSceneWait = 5.0;

// The whole text has to be a number: "12" passes, while "12x" stops after 2 of its 3 characters
// and is refused. Empty text or a value too big for int makes stoi throw, which also gives false.
// Use out only after true, since "12x" still leaves 12 in it.
bool parseInt(const std::string& s, int& out) {
  try {
    size_t used = 0;
    out = std::stoi(s, &used);
    return used == s.size();
  } catch (...) {
    return false;
  }
}
// Works like parseInt, and also refuses negative numbers, as the callers use the result as a
// length of time. NaN fails the comparison too.
bool parseDouble(const std::string& s, double& out) {
  try {
    size_t used = 0;
    out = std::stod(s, &used);
    return used == s.size() && out >= 0;
  } catch (...) {
    return false;
  }
}
// Joins the arguments from the given index with single spaces, so a run of spaces outside quotes
// shrinks to one: log a   b gives "a b". An index past the end gives empty text.
std::string rest(const ScriptRunner::Line& l, size_t from) {
  std::string out;
  for (size_t i = from; i < l.args.size(); ++i) out += (i > from ? " " : "") + l.args[i];
  return out;
}
// An object by name or by a path of names ("Panel/BtnLoga"), active ones first.
eng::GameObject* object(eng::Engine& e, const std::string& path) {
  if (auto* o = e.scene().find(path)) return o;
  return e.scene().findAny(path);
}

using Step = ScriptRunner::Step;

// Commands that act on the app: the next command runs a frame later, when their effect
// (a routine started, a layout redone) has had its frame.
bool endsTheFrame(const std::string& command) {
  return command == "click" || command == "click-text" || command == "drag" || command == "answer";
}

// Looks the object up afresh on each call, so a command lasting several frames holds no pointer
// between them. It does not wait for the object to appear: a missing one fails the command at
// once. Reads args[1], so the command must be registered with at least 1 argument.
Step needObject(ScriptRunner::Context& c, eng::GameObject*& out) {
  out = object(c.engine, c.line.args[1]);
  if (out) return Step::Done;
  c.failure = "no object " + c.line.args[1] + " in scene " + c.engine.scene().name();
  return Step::Failed;
}

// Canvas units (1280x720 reference, origin bottom-left, y up) to window pixels.
eng::Vec2 canvasToWindow(eng::Engine& e, eng::Vec2 p) {
  auto* ui = e.system<eng::ui::UiSystem>();
  const eng::Vec2 w = ui ? ui->windowSize() : eng::Vec2(1280, 720);
  // The scale is the geometric mean of the width and height ratios. A 1920x1080 window gives 1.5
  // for both, so s is 1.5 and canvas (100, 100) becomes (150, 930), y being flipped because window
  // y grows downwards. At 2560x720 the ratios are 2 and 1, and s is about 1.41.
  const float s = std::exp(0.5f * (std::log(w.x / 1280.f) + std::log(w.y / 720.f)));
  return {p.x * s, w.y - p.y * s};
}

eng::Input* input(eng::Engine& e) { return e.service<eng::Input>(); }

double seconds(const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; }
double seconds(const timespec& t) { return double(t.tv_sec) + double(t.tv_nsec) * 1e-9; }

// One line for the benchmarks on stdout: wall time, CPU of every thread of the process
// (the GL driver draws on its own threads), CPU of this (the main) thread, frames
// presented so far and the process's peak resident memory.
void printReport(eng::Engine& e, const std::string& label) {
  // The wall figure is the raw monotonic clock, while cpu and main are running totals, so a
  // measurement is the difference between two reports: wall=100.0 and later wall=102.5 means 2.5 s
  // between them.
  rusage self{};
  getrusage(RUSAGE_SELF, &self);
  timespec mono{}, main{};
  clock_gettime(CLOCK_MONOTONIC, &mono);
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &main);
  auto* draw = e.system<eng::render::RenderSystem>();
  std::printf("report %s wall=%.6f cpu=%.6f main=%.6f frames=%llu peak_rss_kib=%ld\n",
              label.c_str(), seconds(mono), seconds(self.ru_utime) + seconds(self.ru_stime),
              seconds(main), static_cast<unsigned long long>(draw ? draw->framesPresented() : 0),
              self.ru_maxrss);
  // When stdout is a pipe or a file it is buffered in blocks; flushing lets a reader see the line
  // now and not at exit.
  std::fflush(stdout);
}

// Key names as the scripts spell them, to the names the input state uses.
std::string keyName(std::string k) {
  // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes,
  // hence the cast.
  for (auto& ch : k) ch = char(std::tolower(static_cast<unsigned char>(ch)));
  if (k == "enter") return "return";
  if (k == "ctrl") return "lctrl";
  if (k == "alt") return "lalt";
  if (k == "shift") return "lshift";
  if (k == "esc") return "escape";
  return k;
}
}  // namespace

// Splits at spaces, tabs and '\r' (so CRLF files work). Quotes may open in the middle of a word:
// a"b c"d is the single argument ab cd. Backslash escapes a quote or a backslash inside quotes and
// is an ordinary character elsewhere. ok, which may be null, receives false when a quote is left
// open.
std::vector<std::string> ScriptRunner::split(const std::string& line, bool* ok) {
  std::vector<std::string> out;
  std::string cur;
  bool quoted = false, has = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\'))
        cur += line[++i];
      else if (c == '"')
        quoted = false;
      else
        cur += c;
    } else if (c == '"') {
      // Setting has here makes "" count as an argument, though it adds no characters.
      quoted = has = true;
    } else if (c == ' ' || c == '\t' || c == '\r') {
      if (has) out.push_back(cur);
      cur.clear();
      has = false;
    } else {
      cur += c;
      has = true;
    }
  }
  if (has) out.push_back(cur);
  if (ok) *ok = !quoted;
  return out;
}

// The number given with each command counts the arguments after its name. load refuses shorter
// lines, which is why handlers can index args up to that number unchecked; anything beyond it is
// optional and has to be tested for.
ScriptRunner::ScriptRunner() {
  addCommand("wait", 1, [](Context& c) {
    double s = 0;
    if (!parseDouble(c.line.args[1], s)) {
      c.failure = "wait needs a number of seconds";
      return Step::Failed;
    }
    // The small tolerance keeps rounding in the summed frame times from costing an extra frame.
    return c.engine.clock().time + 1e-9 >= c.startTime + s ? Step::Done : Step::Continue;
  });
  addCommand("expect-scene", 1, [](Context& c) {
    const std::string& want = c.line.args[1];
    const std::string& now = c.engine.scene().name();
    if (now == want) return Step::Done;
    // Time runs from the command's first tick, so a scene that is already current passes in that
    // same tick.
    if (c.engine.clock().time - c.startTime >= kSceneWait) {
      c.failure = "expected scene " + want + ", the scene is " + (now.empty() ? "(none)" : now);
      return Step::Failed;
    }
    return Step::Continue;
  });
  // A flight's phases take their time (the clearance comes 3 to 10 s after the mark):
  // waits up to 60 s of game time.
  addCommand("expect-flight-status", 1, [](Context& c) {
    static const char* const nomes[] = {"ESPERA",   "DECOLAR",  "POUSAR",  "NABOA",
                                        "VENTANDO", "CHOVENDO", "ALTITUDE"};
    const std::string& want = c.line.args[1];
    // The names are indexed by the status value, so their order has to follow it. The clamp keeps
    // the index within the 7 entries.
    const char* now = nomes[std::clamp(int(Estaticos::status), 0, 6)];
    if (want == now) return Step::Done;
    if (c.engine.clock().time - c.startTime >= 60) {
      c.failure = "expected flight status " + want + ", it is " + now;
      return Step::Failed;
    }
    return Step::Continue;
  });
  addCommand("expect-pref-int", 2, [](Context& c) {
    int want = 0;
    if (!parseInt(c.line.args[2], want)) {
      c.failure = "expect-pref-int needs an integer value";
      return Step::Failed;
    }
    const int got = prefs().getInt(c.line.args[1]);
    // Checked once with no waiting: whatever writes the preference has to have run before this
    // command.
    if (got == want) return Step::Done;
    c.failure = "expected " + c.line.args[1] + " = " + std::to_string(want) + ", found " +
                std::to_string(got);
    return Step::Failed;
  });
  addCommand("expect-pref-string", 1, [](Context& c) {
    const std::string want = rest(c.line, 2);
    const std::string got = prefs().getString(c.line.args[1]);
    if (got == want) return Step::Done;
    c.failure = "expected " + c.line.args[1] + " = \"" + want + "\", found \"" + got + "\"";
    return Step::Failed;
  });
  addCommand("log", 0, [](Context& c) {
    eng::log::info("script: " + rest(c.line, 1));
    return Step::Done;
  });
  addCommand("report", 1, [](Context& c) {
    printReport(c.engine, rest(c.line, 1));
    return Step::Done;
  });
  addCommand("quit", 0, [](Context& c) {
    c.engine.requestQuit();
    return Step::Done;
  });
  addUiCommands();
  addAnswerCommands();
  addFlightCommands();
}

void ScriptRunner::addUiCommands() {
  // Visibility is tested first so that a hidden object gets its own message. When the click
  // doesn't land, a raycast at the object's centre names what lies on top. The commands capture
  // this lambda by value because they outlive this function.
  auto clickOn = [](Context& c, eng::GameObject* o) {
    if (!eng::ui::isVisible(*o)) {
      c.failure = o->path() + " is not visible";
      return Step::Failed;
    }
    auto* ui = c.engine.system<eng::ui::UiSystem>();
    const eng::Vec2 at = eng::ui::screenCenter(*o);
    if (!eng::ui::click(c.engine, *o)) {
      eng::GameObject* cover = ui ? ui->raycast(at) : nullptr;
      c.failure = o->path() + " is covered by " + (cover ? cover->path() : "nothing clickable");
      return Step::Failed;
    }
    return Step::Done;
  };
  addCommand("click", 1, [clickOn](Context& c) {
    eng::GameObject* o = nullptr;
    if (needObject(c, o) == Step::Failed) return Step::Failed;
    return clickOn(c, o);
  });
  addCommand("click-text", 1, [clickOn](Context& c) {
    const std::string text = rest(c.line, 1);
    eng::GameObject* o = eng::ui::buttonWithLabel(c.engine, text);
    if (!o) {
      c.failure = "no visible, interactable button reads \"" + text + "\"";
      return Step::Failed;
    }
    return clickOn(c, o);
  });
  // drag OBJECT X Y, or drag OBJECT TARGET: press on the object, move in steps over a
  // few frames, release.
  addCommand("drag", 2, [](Context& c) {
    constexpr int kSteps = 10;
    eng::GameObject* o = nullptr;
    if (needObject(c, o) == Step::Failed) return Step::Failed;
    auto* ui = c.engine.system<eng::ui::UiSystem>();
    if (!ui) {
      c.failure = "no user interface";
      return Step::Failed;
    }
    eng::Vec2 to{0, 0};
    // Three entries are the command, the object and a target; with more, the third and fourth are
    // read as X and Y. The end point is worked out again on each frame, so a target that moves is
    // followed.
    if (c.line.args.size() == 3) {
      eng::GameObject* target = object(c.engine, c.line.args[2]);
      if (!target) {
        c.failure = "no object " + c.line.args[2] + " to drag onto";
        return Step::Failed;
      }
      to = eng::ui::screenCenter(*target);
    } else {
      double x = 0, y = 0;
      try {
        x = std::stod(c.line.args[2]);
        y = std::stod(c.line.args[3]);
      } catch (...) {
        c.failure = "drag needs canvas coordinates X Y or a target object";
        return Step::Failed;
      }
      to = canvasToWindow(c.engine, {float(x), float(y)});
    }
    // The dragged object may follow the pointer, so taking its centre again on later frames would
    // shift the start of the path.
    eng::Vec2& from = c.anchor;  // fixed on the first frame
    if (c.frames == 0) {
      from = eng::ui::screenCenter(*o);
      ui->pointerDown(from);
      return Step::Continue;
    }
    // Frame 0 presses, frames 1 to 10 move by a tenth of the way each, and frame 11 releases. From
    // x=100 to x=200, frame 1 is at 110 and frame 10 at 200.
    if (c.frames <= kSteps) {
      ui->pointerMove(from + (to - from) * (float(c.frames) / kSteps));
      return Step::Continue;
    }
    ui->pointerUp(to);
    return Step::Done;
  });
  addCommand("point", 1, [](Context& c) {
    eng::GameObject* o = nullptr;
    if (needObject(c, o) == Step::Failed) return Step::Failed;
    if (eng::Input* in = input(c.engine)) in->pointerMove(eng::ui::screenCenter(*o));
    return Step::Done;
  });
  addCommand("type", 2, [](Context& c) {
    eng::GameObject* o = nullptr;
    if (needObject(c, o) == Step::Failed) return Step::Failed;
    eng::Input* in = input(c.engine);
    // Click on frame 0, text on frame 1, done on frame 2: the field gets a frame to take the focus
    // before the text arrives, and another to handle it before the next command.
    if (c.frames == 0) {
      if (!eng::ui::click(c.engine, *o)) {
        c.failure = o->path() + " can't be clicked to type into it";
        return Step::Failed;
      }
      return Step::Continue;
    }
    if (c.frames == 1) {
      if (in) in->text(rest(c.line, 2));
      return Step::Continue;
    }
    return Step::Done;
  });
  // key NAME or key MOD+NAME (shift+tab): the modifiers are held around the key.
  addCommand("key", 1, [](Context& c) {
    eng::Input* in = input(c.engine);
    // Without an input service there is nothing to press, and the command counts as done.
    if (!in) return Step::Done;
    std::vector<std::string> keys;
    std::stringstream parts(c.line.args[1]);
    for (std::string part; std::getline(parts, part, '+');) keys.push_back(keyName(part));
    // Keys go down in the order written, so in shift+tab the modifier is already held when tab
    // arrives. They are released one frame later, which lets a frame see them down.
    if (c.frames == 0) {
      for (auto& k : keys) in->keyDown(k);
      return Step::Continue;
    }
    for (auto& k : keys) in->keyUp(k);
    return Step::Done;
  });
  // Waits a frame for the focus to settle, then checks which control has it.
  addCommand("expect-focus", 1, [](Context& c) {
    eng::GameObject* o = nullptr;
    if (needObject(c, o) == Step::Failed) return Step::Failed;
    auto* ui = c.engine.system<eng::ui::UiSystem>();
    eng::GameObject* f = ui ? ui->focusedControl() : nullptr;
    // o is not null here, so f == o also implies that ui exists.
    if (f == o && ui->focusRingShown()) return Step::Done;
    c.failure = "the keyboard focus is on " + (f ? f->path() : std::string("nothing")) +
                (ui && ui->focusRingShown() ? "" : " (ring hidden)") + ", not " + o->path();
    return Step::Failed;
  });
  addCommand("hold", 2, [](Context& c) {
    eng::Input* in = input(c.engine);
    double s = 0;
    if (!parseDouble(c.line.args[2], s)) {
      c.failure = "hold needs a number of seconds";
      return Step::Failed;
    }
    const std::string k = keyName(c.line.args[1]);
    if (!in) return Step::Done;
    if (c.engine.clock().time + 1e-9 < c.startTime + s) {
      // Pressed again if something released it meanwhile, without repeating the press while it is
      // still down.
      if (!in->key(k)) in->keyDown(k);
      return Step::Continue;
    }
    in->keyUp(k);
    return Step::Done;
  });
  addCommand("expect-text", 1, [](Context& c) {
    eng::GameObject* o = nullptr;
    if (needObject(c, o) == Step::Failed) return Step::Failed;
    const std::string want = rest(c.line, 2), got = eng::ui::labelText(*o);
    if (got == want) return Step::Done;
    c.failure = o->path() + " reads \"" + got + "\", not \"" + want + "\"";
    return Step::Failed;
  });
  addCommand("expect-visible", 1, [](Context& c) {
    eng::GameObject* o = nullptr;
    if (needObject(c, o) == Step::Failed) return Step::Failed;
    if (eng::ui::isVisible(*o)) return Step::Done;
    c.failure = o->path() + " is not visible";
    return Step::Failed;
  });
  addCommand("expect-hidden", 1, [](Context& c) {
    // A missing object counts as hidden, so this doesn't use needObject, which would fail the
    // command.
    eng::GameObject* o = object(c.engine, c.line.args[1]);
    if (!o || !eng::ui::isVisible(*o)) return Step::Done;
    c.failure = o->path() + " is visible";
    return Step::Failed;
  });
  addCommand("expect-interactable", 1, [](Context& c) {
    eng::GameObject* o = nullptr;
    if (needObject(c, o) == Step::Failed) return Step::Failed;
    if (eng::ui::isVisible(*o) && eng::ui::isInteractable(*o)) return Step::Done;
    c.failure = o->path() + " is not interactable";
    return Step::Failed;
  });
  // A message box is open with this text (its label is "DiaTXT").
  addCommand("expect-message", 1, [](Context& c) {
    const std::string want = rest(c.line, 1);
    std::vector<std::string> open;
    // A std::function because the walk calls itself. An inactive object ends its branch, as
    // nothing below it can be showing. Several boxes may be open: a match with any of them passes,
    // and a failure quotes the first one found.
    std::function<void(eng::GameObject&)> walk = [&](eng::GameObject& o) {
      if (!o.activeSelf()) return;
      if (o.name() == "DiaTXT" && eng::ui::isVisible(o)) open.push_back(eng::ui::labelText(o));
      for (auto& ch : o.children()) walk(*ch);
    };
    for (auto& r : c.engine.scene().roots()) walk(*r);
    for (auto& t : open)
      if (t == want) return Step::Done;
    c.failure =
        open.empty() ? "no message box is open" : "the message box reads \"" + open.front() + "\"";
    return Step::Failed;
  });
  addCommand("screenshot", 1, [](Context& c) {
    auto* r = c.engine.service<eng::render::Renderer>();
    // The frame must have been drawn once.
    if (c.frames == 0) return Step::Continue;
    if (r && r->capture(rest(c.line, 1))) return Step::Done;
    c.failure = "could not save the screenshot " + rest(c.line, 1);
    return Step::Failed;
  });
}

// Registering a name again replaces the earlier command.
void ScriptRunner::addCommand(const std::string& name, int minArgs, Command c) {
  commands_[name] = {minArgs, std::move(c)};
}

bool ScriptRunner::load(const std::string& text) {
  std::istringstream in(text);
  std::string raw;
  int n = 0;
  while (std::getline(in, raw)) {
    ++n;
    bool ok = true;
    auto args = split(raw, &ok);
    // Tested before the quote check, so a comment line may contain an unpaired quote.
    if (args.empty() || args[0][0] == '#') continue;
    auto fail = [&](const std::string& why) {
      // n counts blank and comment lines too, so it matches the line number an editor shows.
      error_ = file_ + ":" + std::to_string(n) + ": " + why + ": " + raw;
      failed_ = finished_ = true;
      return false;
    };
    if (!ok) return fail("unclosed quote");
    auto it = commands_.find(args[0]);
    if (it == commands_.end()) return fail("unknown command '" + args[0] + "'");
    if (int(args.size()) - 1 < it->second.minArgs) return fail("missing arguments");
    lines_.push_back({n, raw, std::move(args)});
  }
  // A script with no commands is finished at once and successful. This also keeps tick from
  // indexing an empty list.
  finished_ = lines_.empty();
  return true;
}

bool ScriptRunner::loadFile(const std::string& path) {
  // Set before reading so that errors from load carry the path; text passed straight to load is
  // reported under the default name.
  file_ = path;
  std::ifstream in(path);
  if (!in) {
    error_ = path + ": cannot be read";
    failed_ = finished_ = true;
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return load(ss.str());
}

std::optional<double> ScriptRunner::nextWakeUp(const eng::Engine& e) const {
  if (finished_) return std::nullopt;
  const Line& line = lines_[current_];
  double s = 0;
  const eng::Clock& clock = e.clock();
  // Trusted only once the command has started, since the value otherwise belongs to the previous
  // one.
  if (started_ && recheckAfter_ > 0) return recheckAfter_;
  // A wait that hasn't started has no start time yet, and a stopped clock would mean dividing by
  // zero; both ask for the next frame.
  if (!started_ || line.args[0] != "wait" || !parseDouble(line.args[1], s) || clock.timeScale <= 0)
    return 0.0;
  // Game seconds become real ones: with 3 s of a wait left at a time scale of 0.5, the answer is 6
  // s. A wait already over gives 0 and not a negative time.
  return std::max(0.0, (startTime_ + s - clock.time) / clock.timeScale);
}

void ScriptRunner::tick(eng::Engine& e) {
  // Quick commands run one after another within a single frame; the loop leaves off when one needs
  // another frame, fails, or is in endsTheFrame.
  while (!finished_) {
    const Line& line = lines_[current_];
    if (!started_) {
      started_ = true;
      startTime_ = e.clock().time;
      frames_ = 0;
    }
    std::string failure;
    // Cleared before each run, so a command that wants to sleep has to ask again every time it is
    // called.
    recheckAfter_ = 0;
    // The increment comes after the value is passed, so a command sees 0 on its first call.
    Context ctx{e, line, startTime_, failure, frames_++, anchor_, recheckAfter_};
    const Step s = commands_[line.args[0]].run(ctx);
    if (s == Step::Continue) return;
    if (s == Step::Failed) {
      error_ = file_ + ":" + std::to_string(line.number) + ": " + failure + "  (" + line.text + ")";
      failed_ = finished_ = true;
      return;
    }
    started_ = false;
    if (++current_ >= lines_.size()) finished_ = true;
    // Once a quit is requested, by the script or by the app, the remaining lines are dropped
    // without marking the script as failed.
    if (e.quitRequested()) finished_ = true;
    // line still refers to the command just completed, although current_ has moved on.
    if (endsTheFrame(line.args[0])) return;
  }
}

}  // namespace lumira
