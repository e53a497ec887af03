#pragma once
// Scripted mode: one command per line, run in order against the live app.
//
//   wait SECONDS                 game time
//   expect-scene NAME            waits up to 5 s of game time for a load in progress
//   expect-pref-int KEY VALUE
//   expect-pref-string KEY VALUE (the rest of the line; quote to keep spaces at the ends)
//   log TEXT
//   report LABEL                 prints "report LABEL wall= cpu= main= frames= peak_rss_kib="
//                                (seconds; cpu counts every thread) for the benchmarks
//   quit
//   click OBJECT                 a press and release at its centre, as a person would
//   click-text TEXT              the top-most visible, interactable button reading TEXT
//   point OBJECT                 moves the pointer over its centre (hovers it)
//   drag OBJECT X Y              from its centre to X, Y in canvas units (1280x720, y up)
//   drag OBJECT TARGET           from its centre to TARGET's centre
//   type OBJECT TEXT             focuses the field and types TEXT
//   key NAME                     press and release (return, escape, left, tab, a, f11, ...);
//                                shift+tab holds shift around tab
//   expect-focus OBJECT          the keyboard focus (ring shown) is on it
//   hold KEY SECONDS             held down for that long (game time)
//   expect-text OBJECT TEXT      a label's text, or an input field's
//   expect-visible OBJECT / expect-hidden OBJECT / expect-interactable OBJECT
//   expect-message TEXT          a message box showing TEXT is open
//   screenshot FILE              the window (or the headless frame) as a PNG
//   answer right|wrong [all]     in a running exercise: waits (up to 30 s of game time)
//                                until the turn takes an answer, then gives its right (or
//                                a wrong) answer as a student would (a click, or a drag of
//                                the piece onto its target); "all" goes on until the
//                                exercise reports its points
//   answer timeout [all]         gives no answer: waits (up to 120 s of game time) for the
//                                turn's time to run out and be judged (a timed turn); an
//                                exercise without a clock fails it at once, judging nothing
//   expect-flight-status NAME    ESPERA, DECOLAR, NABOA, POUSAR (waits up to 60 s of game time)
//   taxi-to OBJECT               a flight (script_flight.cpp), with the keys a student
//   take-off                     presses: roll along the ground to OBJECT; full throttle
//   fly-to OBJECT [HEIGHT|tower] and the nose up, to 25 m; fly to OBJECT at that height
//   land-on OBJECT               (round the peaks above it) until it is reached or the
//                                flight's status changes; line up with OBJECT's runway,
//                                land and brake to a stop on it
//
// After click, click-text, drag and answer at least one frame runs before the next
// command, so "click X" then "expect-hidden Y" sees what the click did.
// OBJECT is an object's name or a path of names separated by '/'.
// Blank lines and lines starting with '#' are skipped. Arguments with spaces go in
// double quotes.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/engine.h"

namespace lumira {

class ScriptRunner {
 public:
  struct Line {
    int number = 0;
    std::string text;
    std::vector<std::string> args;  // args[0] is the command
  };
  // A command's step: called every frame until it returns Done or Failed.
  enum class Step { Continue, Done, Failed };
  struct Context {
    eng::Engine& engine;
    const Line& line;
    double startTime;      // game time when the command began
    std::string& failure;  // set on Failed
    int frames;            // frames since the command began
    eng::Vec2& anchor;     // a point a command keeps between its frames
    // Set by a command that continues only to watch the app (nothing of its own to
    // do): real seconds it may sleep before looking again. Frames the app wakes for
    // meanwhile still run it, so it sees a change in the frame after it happens.
    double& recheckAfter;
  };
  using Command = std::function<Step(Context&)>;

  ScriptRunner();
  // Reads the script; false (with error()) when a line can't be understood.
  bool load(const std::string& text);
  bool loadFile(const std::string& path);
  void addCommand(const std::string& name, int minArgs, Command c);

  // Runs the current command for this frame; call before each engine frame.
  void tick(eng::Engine& e);
  bool finished() const { return finished_; }
  // Real seconds until the script has something to do: the rest of a wait, a command's
  // recheckAfter, else 0 (its commands look at the app frame by frame); nullopt once it
  // has finished.
  std::optional<double> nextWakeUp(const eng::Engine& e) const;
  bool failed() const { return failed_; }
  const std::string& error() const { return error_; }

  static std::vector<std::string> split(const std::string& line, bool* ok);

 private:
  void addUiCommands();
  void addAnswerCommands();
  void addFlightCommands();
  struct Spec {
    int minArgs;
    Command run;
  };
  std::map<std::string, Spec> commands_;
  std::vector<Line> lines_;
  size_t current_ = 0;
  bool started_ = false;
  double startTime_ = 0;
  int frames_ = 0;
  eng::Vec2 anchor_{0, 0};
  double recheckAfter_ = 0;
  bool finished_ = false, failed_ = false;
  std::string error_;
  std::string file_ = "script";
};

}  // namespace lumira
