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
//
// Keyboard: Tab / Shift+Tab and the arrow keys (Right and Down forward, Left and Up
// back; in a text field being edited only Up and Down) move the focus over every control
// the pointer could reach now (buttons, toggles, fields, drag pieces and, while a
// piece is picked up, drop targets) in reading order, wrapping at the ends; Enter
// or Space presses the focused control as a click would. What a blocker or a
// message box covers is out of reach for the keys exactly as for the pointer. The
// focus ring draws only after a key moved the focus and hides at the next press of
// the pointer. Nothing of this costs a frame while no key is pressed, no piece is
// carried and the ring is hidden.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "core/engine.h"
#include "ui/handlers.h"
#include "ui/layout.h"

namespace eng {
class Input;
}
namespace eng::render {
struct DrawList;
}

namespace eng::ui {

class InputField;

class UiSystem : public System {
 public:
  explicit UiSystem(Engine& engine) : engine_(engine) {}
  ~UiSystem() override;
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
  // 0 while a control's look is fading or a carried piece moves, else (from the last
  // drawn frame) the end of a press's hold or the next blink of a focused field's caret.
  std::optional<double> nextWakeUp(const Engine&) const override;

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

  // ---- picking a piece up instead of dragging it ----
  // The piece picked up (the object owning its DragHandlers), nullptr when none.
  GameObject* carried() const;
  // Picks the piece up (or the piece above obj): onBeginDrag now, at its centre.
  // Puts down any other piece first. False when obj is not part of a drag piece.
  bool pickUp(GameObject& obj);
  // Takes the carried piece to a window point, over carryTravel seconds of real time
  // (onDrag every frame, so trigger areas on the way see it pass), then lets it go
  // there: onDrop on the target under the point, if any, then onEndDrag.
  void putDownAt(Vec2 point);
  // Lets the carried piece go where it was picked up, on no target (Escape).
  void putBack();
  // Whether a put-down is still travelling.
  bool carryMoving() const { return carry_.moving; }
  float carryTravel = 0.18f;

  // Hears every drag step of every piece, by pointer or picked up: a physics world
  // can move the piece's body with it and report what it touches. Returns an id for
  // removeDragListener.
  struct DragNotice {
    enum class Phase { Begin, Move, End } phase;
    GameObject& piece;
    const PointerEvent& event;
  };
  using DragListener = std::function<void(const DragNotice&)>;
  int addDragListener(DragListener listener);
  void removeDragListener(int id);

  // ---- keyboard focus ----
  // The text field being edited (it takes the typed text and editing keys).
  InputField* focused() const;
  void setFocus(InputField* field, bool selectAll = false);
  void clearFocus();
  // The control with the keyboard focus (a field being edited has it too).
  GameObject* focusedControl() const;
  void focusControl(GameObject* control);
  // While the ring shows: moves the focus to control (a panel's or a box's default)
  // and remembers where it was, to go back there once control is gone. A panel that
  // covers the focused control gets the same by itself, on its first control.
  void focusInto(GameObject* control);
  // Every control the keys can reach now, in reading order: rows top to bottom
  // (controls whose centres lie within the first one's height form a row), left to
  // right inside a row.
  std::vector<GameObject*> focusOrder();
  // Moves the focus to the next (or previous) control of focusOrder, wrapping, and
  // shows the ring. From no focus it goes to the first (or the last).
  void focusNext(bool backwards = false);
  // Presses the focused control as a click would (Enter, Space).
  void pressFocused();
  bool focusRingShown() const { return ringShown_; }
  // Whether the UI used this key this frame (Tab, an arrow, Enter or Space on the
  // focused control, Escape for a held piece or a CancelHandler): a component that
  // also reads the key leaves it alone then, so one press is one action.
  bool tookKey(std::string_view key) const;
  // Whether the arrow keys move the focus (a scene steering with them turns it off).
  bool arrowsMoveFocus = true;

 private:
  using Visit = std::function<bool(GameObject&, const UiFrame&)>;
  using Leave = std::function<void(GameObject&, const UiFrame&)>;
  void walk(bool drawing, const Visit& visit, const Leave& leave);
  void walkObject(GameObject& obj, const UiFrame& frame, bool drawing, const Visit& visit,
                  const Leave& leave);
  // Every enabled canvas, in drawing order.
  std::vector<GameObject*> canvases();
  std::vector<GameObject*> canvases_;  // in scene order, found again when the shape changes
  uint64_t canvasesStamp_ = 0;
  const void* canvasesScene_ = nullptr;
  size_t pushChildren(const GameObject& obj);
  std::vector<GameObject*> kids_;  // the walks' children still to come down to
  // What the drawing walk does on its way down: draw, find hover targets, and whether
  // the hit frame differs from the drawn one (a pressed or lifted look above).
  struct Way {
    bool draws, hits, split;
  };
  template <class DrawFn, class LeaveFn>
  void drawObject(GameObject& obj, const UiFrame& shown, const UiFrame& hit, Way way, DrawFn& draw,
                  LeaveFn& leave);
  // The hover targets the last drawing walk passed, and whether they still hold now.
  std::vector<Node> drawnTargets_;
  uint64_t drawnStamp_ = 0;  // 0: they do not
  Vec2 drawnWindow_{0, 0};
  uint64_t drawnFrame_ = 0, framesEnded_ = 0;
  bool drawnTargetsHold() const;
  void pointerFromInput(const Input& input);
  // What the pointer can hit: nodes() without the parts whose CanvasGroup lets
  // raycasts through (nothing under them can be hit). Hover asks every frame.
  std::vector<Node> targets();
  size_t targetCount_ = 0;  // the last list's length: the next is made that long at once
  GameObject* topHit(const std::vector<Node>& list, Vec2 point) const;
  void updateHover(Vec2 point, GameObject* hit);
  PointerEvent event(Vec2 point, GameObject* hit) const;
  GameObject* dropTargetAt(Vec2 point, const GameObject* dragged);
  void notifyDrag(DragNotice::Phase phase, GameObject& piece, const PointerEvent& e);
  // Keys: the ones the system takes this frame (Tab, arrows, Enter, Space, Escape).
  void keysFromInput(const Input& input);
  bool cancel();  // whether something took the Escape
  bool reachable(const std::vector<Node>& list, const Node& control) const;
  bool isControl(const GameObject& obj, const UiFrame& frame) const;
  GameObject* controlAbove(GameObject* hit) const;
  std::vector<GameObject*> focusOrder(const std::vector<Node>& list) const;
  void keepFocusReachable();
  // Carry steps, every frame while a piece is picked up.
  void carryFrame(float realDt);
  bool carryClick(Vec2 point, GameObject* hit);
  void endCarry(GameObject* target, Vec2 point);
  void drawFocusRing(render::DrawList& list, const UiFrame& frame, const GameObject& obj) const;
  void drawCarriedLook(render::DrawList& list, const UiFrame& frame, const GameObject& obj,
                       double realNow) const;

  Engine& engine_;
  Vec2 window_{1280, 720};

  bool down_ = false;
  bool fromInput_ = false;  // the press came from the Input state, not by hand
  bool dragging_ = false;
  Vec2 pressPos_{0, 0}, lastPos_{0, 0};
  using Handlers = std::vector<std::weak_ptr<Component>>;
  Handlers pressHandlers_, dragHandlers_;
  std::weak_ptr<GameObject> pressObject_, dragObject_;
  std::vector<std::weak_ptr<Component>> hovered_;
  std::weak_ptr<Component> focus_;

  std::weak_ptr<GameObject> focusObject_;
  std::vector<std::weak_ptr<GameObject>> focusHistory_;  // where covering panels took it from
  bool ringShown_ = false;
  bool ringReachable_ = false;          // the focused control can be reached now
  std::vector<std::string> keysTaken_;  // this frame's

  struct Carry {
    std::weak_ptr<GameObject> piece;
    const GameObject* lifted = nullptr;  // drawn larger while in hand (compared, never read)
    Handlers handlers;
    Vec2 start{0, 0}, at{0, 0}, from{0, 0}, to{0, 0};
    bool moving = false;
    bool arrived = false;  // at the end of its way: it lets go on the next frame
    float t = 0;
  } carry_;

  std::vector<std::pair<int, DragListener>> dragListeners_;
  int nextListener_ = 0;
  std::optional<double> wake_;

  // What the drawing walk does with a component, found once per type: the walk runs
  // every frame, and a dynamic_cast per component and role was most of its cost.
  enum : uint8_t { kSelectable = 1, kToggle = 2, kInputField = 4, kGraphic = 8 };
  uint8_t roles(const Component& c);
  std::vector<std::pair<const std::type_info*, uint8_t>> roles_;
};

}  // namespace eng::ui
