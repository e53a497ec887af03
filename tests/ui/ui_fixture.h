/*
 * Gives each UI test a throwaway asset folder and an engine that reads from it. A test loads a
 * scene with loadScene, drives it with helpers such as press, moveTo and release, which run one
 * frame each, and then reads components, Recorder events or the draw list. Log lines from warning
 * level up collect in problems, which loadScene requires to be empty. Recorder and ClickTarget are
 * registered under test names so that scenes can use them like other components.
 */
#pragma once
// An engine with the UI system, a scene folder of its own (sharing the repo's theme
// and Ui templates) and helpers that feed Input frame by frame.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/engine.h"
#include "core/log.h"
#include "core/registry.h"
#include "data/file_factory.h"
#include "platform/input.h"
#include "render/draw_list.h"
#include "ui/handlers.h"
#include "ui/query.h"
#include "ui/register.h"
#include "ui/ui_system.h"

namespace uitest {

namespace fs = std::filesystem;
using eng::Vec2;

// Records what the event system delivers to it.
class Recorder : public eng::Component,
                 public eng::ui::PointerHandler,
                 public eng::ui::DragHandler,
                 public eng::ui::DropHandler {
 public:
  std::vector<std::string> events;
  std::vector<eng::ui::PointerEvent> drags;  // begin, drags..., end
  std::vector<int> hits;
  std::string dropped;
  void Hit(int n) { hits.push_back(n); }
  void onPointerDown(const eng::ui::PointerEvent&) override { events.push_back("down"); }
  void onPointerUp(const eng::ui::PointerEvent&) override { events.push_back("up"); }
  void onPointerClick(const eng::ui::PointerEvent&) override { events.push_back("click"); }
  void onBeginDrag(const eng::ui::PointerEvent& e) override { log("begin", e); }
  void onDrag(const eng::ui::PointerEvent& e) override {
    log("drag", e);
    // The event is recorded first, then the object follows by the pointer's movement since the
    // last event.
    if (follow) eng::ui::moveByScreenDelta(object(), e.delta);
  }
  void reflect(eng::Reflector& r) override { eng::field(r, "follow", follow); }
  bool follow = false;  // moves with the drag
  void onEndDrag(const eng::ui::PointerEvent& e) override { log("end", e); }
  void onDrop(const eng::ui::PointerEvent&, eng::GameObject& dragged) override {
    events.push_back("drop");
    dropped = dragged.name();
  }

 private:
  // Drag phases go into both lists, so a test can check their order among the other events and
  // also their positions.
  void log(const char* what, const eng::ui::PointerEvent& e) {
    events.push_back(what);
    drags.push_back(e);
  }
};

// Only counts onClick bindings (no pointer handling of its own).
class ClickTarget : public eng::Component {
 public:
  std::vector<int> calls;
  void Hit(int n) { calls.push_back(n); }
};

// A scene holding one canvas with these children (a JSON list).
inline std::string canvasWith(const std::string& children, const std::string& canvasFields = "") {
  // The extra fields are spliced in after the type, so they need no leading comma: passing
  // "sortOrder": 1 gives { "type": "Canvas", "sortOrder": 1 }.
  return R"([{ "name": "Canvas", "components": [ { "type": "Canvas")" +
         (canvasFields.empty() ? "" : ", " + canvasFields) + R"( } ], "children": )" + children +
         " }]";
}

// mkdtemp overwrites the six X in place and so needs a writable buffer. The theme and Ui templates
// are links, so tests see the repo's current files.
inline fs::path makeTempDir() {
  std::string pattern = (fs::temp_directory_path() / "lumira-ui-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  const fs::path dir = pattern;
  fs::create_directories(dir / "scenes");
  fs::create_directories(dir / "templates");
  const fs::path repo = fs::path(LUMIRA_SOURCE_DIR) / "assets";
  fs::create_directory_symlink(repo / "templates" / "Ui", dir / "templates" / "Ui");
  fs::create_symlink(repo / "theme.json", dir / "theme.json");
  return dir;
}

class UiTest : public ::testing::Test {
 public:
  // dir is declared before engine and so is initialised first; the engine options already need the
  // path.
  UiTest() : dir(makeTempDir()), engine(eng::EngineOptions{dir, dir / "data", 7}) {
    eng::ui::registerComponents();
    eng::ComponentRegistry::instance().add<Recorder>("TestRecorder").method("Hit", &Recorder::Hit);
    eng::ComponentRegistry::instance()
        .add<ClickTarget>("TestClickTarget")
        .method("Hit", &ClickTarget::Hit);
    engine.setFactory(std::make_shared<eng::data::FileObjectFactory>(dir));
    ui = &eng::ui::UiSystem::install(engine);
    input = engine.service<eng::Input>();
    draw = engine.service<eng::render::DrawList>();
    eng::log::setSink([this](eng::log::Level l, std::string_view line) {
      if (l >= eng::log::Level::Warn) problems.emplace_back(line);
    });
    eng::log::setEcho(false);
  }
  ~UiTest() override {
    // The sink holds this, and problems is destroyed before engine, so a warning logged while the
    // engine shuts down must no longer reach it.
    eng::log::setSink({});
    eng::log::setEcho(true);
    std::error_code ec;
    // Removes the links themselves without following them, so the repo's assets stay. The error
    // code keeps a failed removal from throwing out of the destructor.
    fs::remove_all(dir, ec);
  }

  // Writes a scene of these objects (a JSON list) and makes it current.
  void loadScene(const std::string& objectsJson) {
    const std::string name = "T" + std::to_string(++scenes);
    // The temporary stream closes with this statement, so the file is complete before the scene is
    // loaded.
    std::ofstream(dir / "scenes" / (name + ".json"))
        << "{ \"name\": \"" << name << "\", \"objects\": " << objectsJson << " }";
    std::string all;
    for (auto& p : problems) all += p + "\n";
    ASSERT_TRUE(engine.scenes().loadNow(name)) << all;
    // Warnings from before the load count too. A test that expects warnings has to write and load
    // its scene itself.
    ASSERT_TRUE(problems.empty()) << all;
  }
  // Throws instead of returning null, so a wrong path fails the test with its name. Inactive
  // objects are found as well.
  eng::GameObject& obj(const std::string& path) {
    eng::GameObject* o = engine.scene().findAny(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  template <class T>
  T& comp(const std::string& path) {
    T* c = obj(path).get<T>();
    if (!c) throw std::runtime_error("no component on " + path);
    return *c;
  }

  // One frame; feed puts this frame's events into Input first.
  void step(const std::function<void(eng::Input&)>& feed = {}) {
    // The old frame's input has to be cleared before feed adds events, and the engine runs last so
    // that it sees them in this same frame.
    input->newFrame();
    if (feed) feed(*input);
    engine.frame(1.f / 60);
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) step();
  }
  void press(Vec2 p) {
    step([&](eng::Input& in) { in.pointerDown(p); });
  }
  void moveTo(Vec2 p) {
    step([&](eng::Input& in) { in.pointerMove(p); });
  }
  void release(Vec2 p) {
    step([&](eng::Input& in) { in.pointerUp(p); });
  }
  void tap(Vec2 p) {
    step([&](eng::Input& in) {
      in.pointerDown(p);
      in.pointerUp(p);
    });
  }
  void type(const std::string& utf8) {
    step([&](eng::Input& in) { in.text(utf8); });
  }
  // Presses and lets go of a key (with modifiers held meanwhile).
  void key(const std::string& k, std::vector<std::string> held = {}) {
    step([&](eng::Input& in) {
      for (auto& h : held) in.keyDown(h);
      in.keyDown(k);
    });
    // Keys go up only after the frame has run, so the engine sees the key and its modifiers held
    // together.
    input->keyUp(k);
    for (auto& h : held) input->keyUp(h);
  }

  // Commands drawn by an object, in order.
  std::vector<const eng::render::DrawCmd*> drawnBy(const eng::GameObject& o) const {
    // The pointers lead into the draw list and are good only until it is rebuilt; copy a command
    // to keep it across a step.
    std::vector<const eng::render::DrawCmd*> out;
    for (auto& c : draw->cmds)
      if (c.source == &o) out.push_back(&c);
    return out;
  }

  fs::path dir;
  eng::Engine engine;
  eng::ui::UiSystem* ui = nullptr;
  eng::Input* input = nullptr;
  eng::render::DrawList* draw = nullptr;
  std::vector<std::string> problems;
  int scenes = 0;
};

}  // namespace uitest
