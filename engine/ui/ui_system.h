#pragma once
// The UI's part of the frame. At the start of a frame it lays out every canvas and
// turns the Input state into pointer events (press, release, click, hover, drag,
// drop) and keys for the focused field; when the frame draws, it fills the
// DrawList with every canvas's graphics, back to front.
//
// Order, top-most last: canvases by sortOrder, then each canvas's hierarchy depth
// first, a parent before its children and later siblings over earlier ones. Inactive
// objects and disabled components neither draw nor receive anything.
//
// Wiring: UiSystem::install(engine) adds it as a system and a service (and an Input
// and a DrawList service when there are none); add it before the render system, so
// the list is filled before it is drawn. The main loop calls setWindowSize whenever
// the window changes (window pixels, the same space as the pointer) and feeds Input
// before each engine.frame(). Once a frame is over it starts a new Input frame, so a
// press or a typed text counts once even where frames are stepped without new input.
#include <functional>
#include <memory>
#include <vector>

#include "core/engine.h"
#include "ui/handlers.h"
#include "ui/layout.h"

namespace eng {
class Input;
}

namespace eng::ui {

class InputField;

class UiSystem : public System {
 public:
  explicit UiSystem(Engine& engine) : engine_(engine) {}
  static UiSystem& install(Engine& engine);

  void setWindowSize(Vec2 size) { window_ = size; }
  Vec2 windowSize() const { return window_; }
  // Pixels a held pointer moves before a drag begins.
  float dragThreshold = 8;
  // Starts a new Input frame once a frame is over, so pressed flags and typed text
  // count once however frames are stepped.
  bool clearInputAfterFrame = true;

  void beginFrame(Engine&) override;
  void render(Engine&) override;
  void endFrame(Engine&) override;
  void sceneReplaced(Engine&) override;

  // ---- what lies where ----
  struct Node {
    GameObject* object;
    UiFrame frame;
  };
  // Every drawn object with its frame, in draw order (top-most last).
  std::vector<Node> nodes();
  // The top-most raycast target under a window point (nullptr: none).
  GameObject* raycast(Vec2 point);
  // Every raycast target under the point, top-most first.
  std::vector<GameObject*> raycastAll(Vec2 point);

  // ---- pointer events by hand (scripts, tests); the same path Input takes ----
  void pointerDown(Vec2 point);
  void pointerMove(Vec2 point);
  void pointerUp(Vec2 point);
  // A press and release at point now; returns what the press hit.
  GameObject* click(Vec2 point);
  bool pointerIsDown() const { return down_; }
  bool dragging() const { return dragging_; }

  // ---- keyboard focus ----
  InputField* focused() const;
  void setFocus(InputField* field, bool selectAll = false);
  void clearFocus();
  // Moves focus to the next (or previous) interactable field in draw order.
  void focusNext(bool backwards = false);

 private:
  using Visit = std::function<bool(GameObject&, const UiFrame&)>;
  using Leave = std::function<void(GameObject&, const UiFrame&)>;
  void walk(bool drawing, const Visit& visit, const Leave& leave);
  void walkObject(GameObject& obj, const UiFrame& frame, bool drawing, const Visit& visit,
                  const Leave& leave);
  void pointerFromInput(const Input& input);
  GameObject* topHit(const std::vector<Node>& list, Vec2 point) const;
  void updateHover(Vec2 point, GameObject* hit);
  PointerEvent event(Vec2 point, GameObject* hit) const;
  void dropAt(Vec2 point);

  Engine& engine_;
  Vec2 window_{1280, 720};

  bool down_ = false;
  bool fromInput_ = false;  // the press came from the Input state, not by hand
  bool dragging_ = false;
  Vec2 pressPos_{0, 0}, lastPos_{0, 0};
  std::vector<std::weak_ptr<Component>> pressHandlers_, dragHandlers_;
  std::weak_ptr<GameObject> pressObject_, dragObject_;
  std::vector<std::weak_ptr<Component>> hovered_;
  std::weak_ptr<Component> focus_;
};

}  // namespace eng::ui
