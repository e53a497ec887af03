/*
 * Drives pointer input through the UI and checks who receives it: clicks, blockers, stacking
 * order, switched-off buttons, drags and drops, hover tint and lookup by label. A case loads a
 * small JSON scene, feeds it input, then reads the result from a recording component, a raycast or
 * the drawn tint. Most input goes through the fixture's press, moveTo, release and tap; cases
 * about scripted presses or frame stepping call ui or input directly.
 */
#include "ui/button.h"
#include "ui/canvas.h"
#include "ui/panel.h"
#include "ui/query.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

using eng::ui::Button;

class EventsTest : public UiTest {
 protected:
  // A button at the centre wired to TestClickTarget.Hit(1), plus what a case adds.
  void buttonScene(const std::string& extraObjects = "", const std::string& buttonExtra = "") {
    // Both extras are spliced into JSON text, so their commas matter: extraObjects follows Go's
    // closing brace and must start with one, while buttonExtra stands before the components key
    // and must end with one. What extraObjects adds is a later sibling of Go and so lies over it.
    loadScene(R"([
      { "name": "Target", "components": [ { "type": "TestClickTarget" } ] },
      { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "Go", "rect": { "sizeDelta": [200, 80] }, )" +
              buttonExtra + R"(
          "components": [ { "type": "Panel" },
            { "type": "Button", "onClick": [
              { "target": "Target", "component": "TestClickTarget", "method": "Hit", "int": 1 } ] } ],
          "children": [ { "name": "Label", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1],
                          "sizeDelta": [0, 0] },
                          "components": [ { "type": "Text", "text": "Go" } ] } ] } )" +
              extraObjects + R"( ] } ])");
  }
  // Looks the target up on each call; a reference must not be kept across another buttonScene(),
  // which loads the scene again.
  std::vector<int>& clicks() { return comp<ClickTarget>("Target").calls; }
  // Go has no anchoredPosition and so sits here, covering x 540 to 740 and y 320 to 400.
  const Vec2 center{640, 360};
};

TEST_F(EventsTest, ClickNeedsPressAndReleaseOverTheButton) {
  buttonScene();
  press(center);
  EXPECT_TRUE(clicks().empty()) << "a press alone is not a click";
  release(center + Vec2(60, 20));  // still inside the 200×80 button
  EXPECT_EQ(clicks(), std::vector<int>{1});

  press(center);
  release(center + Vec2(300, 0));  // let go outside
  EXPECT_EQ(clicks().size(), 1u);

  press(center + Vec2(300, 0));  // pressed outside, released inside
  release(center);
  EXPECT_EQ(clicks().size(), 1u);

  press(center);  // out and back in before letting go still counts
  moveTo(center + Vec2(300, 0));
  moveTo(center);
  release(center);
  EXPECT_EQ(clicks().size(), 2u);

  tap(center);  // press and release within one frame
  EXPECT_EQ(clicks().size(), 3u);
}

TEST_F(EventsTest, ABlockerCatchesThePressMeantForTheButtonUnderIt) {
  buttonScene(R"(, { "template": "Ui/Blocker", "name": "Blocker" })");
  tap(center);
  EXPECT_TRUE(clicks().empty());
  // The scripted click obeys the same cover as the pointer: it reports false instead of reaching
  // the button through its object.
  EXPECT_FALSE(eng::ui::click(engine, obj("Canvas/Go")));
  EXPECT_TRUE(clicks().empty());
  EXPECT_EQ(ui->raycast(center), &obj("Canvas/Blocker"));

  // An invisible blocker blocks as well.
  comp<eng::ui::Panel>("Canvas/Blocker").color.a = 0;
  tap(center);
  EXPECT_TRUE(clicks().empty());

  // With the blocker inactive the same call goes through, so the refusals above came from the
  // cover and not from the button.
  obj("Canvas/Blocker").setActive(false);
  EXPECT_TRUE(eng::ui::click(engine, obj("Canvas/Go")));
  EXPECT_EQ(clicks(), std::vector<int>{1});
}

TEST_F(EventsTest, TopMostIsTheLaterSiblingAndTheHigherCanvas) {
  loadScene(R"([
    { "name": "Top", "components": [ { "type": "Canvas", "sortOrder": 5 } ], "children": [
      { "name": "High", "rect": { "sizeDelta": [100, 100], "anchoredPosition": [-300, 0] },
        "components": [ { "type": "Image" }, { "type": "TestRecorder" } ] } ] },
    { "name": "Base", "components": [ { "type": "Canvas" } ], "children": [
      { "name": "A", "rect": { "sizeDelta": [100, 100] },
        "components": [ { "type": "Image" }, { "type": "TestRecorder" } ] },
      { "name": "B", "rect": { "sizeDelta": [100, 100], "anchoredPosition": [50, 0] },
        "components": [ { "type": "Image" }, { "type": "TestRecorder" } ] },
      { "name": "Low", "rect": { "sizeDelta": [100, 100], "anchoredPosition": [-300, 0] },
        "components": [ { "type": "Image" }, { "type": "TestRecorder" } ] } ] }
  ])");
  // A covers x 590 to 690 and B, shifted by 50, covers 640 to 740; 665 is the middle of the strip
  // they share.
  const Vec2 overlap{640 + 25, 360};
  EXPECT_EQ(ui->raycast(overlap), &obj("Base/B"));
  // Index 0 puts B ahead of A in the child list, so A is now the later one and comes out on top.
  obj("Base/B").setSiblingIndex(0);
  EXPECT_EQ(ui->raycast(overlap), &obj("Base/A"));
  // The canvas listed first in the scene draws last: its sortOrder is higher.
  EXPECT_EQ(ui->raycast({340, 360}), &obj("Top/High"));
  // The point is 640 - 300, the centre of both High and Low. The list runs from front to back, so
  // its order is part of the check.
  auto all = ui->raycastAll({340, 360});
  EXPECT_EQ(all, (std::vector<eng::GameObject*>{&obj("Top/High"), &obj("Base/Low")}));

  tap({340, 360});
  // The recorder takes drags too, so the click also picks it up.
  EXPECT_EQ(comp<Recorder>("Top/High").events,
            (std::vector<std::string>{"down", "up", "click", "begin"}));
  EXPECT_TRUE(comp<Recorder>("Base/Low").events.empty());
}

TEST_F(EventsTest, SwitchedOffButtonsGetNothing) {
  // The two flags are separate because they can disagree: a disabled button still stops the press,
  // while a group with blocksRaycasts off lets it pass although the button counts as usable.
  struct Case {
    const char* name;
    std::function<void(EventsTest&)> switchOff;
    bool blocks;        // whether the press still stops at the button
    bool interactable;  // whether the button still counts as usable
  } cases[] = {
      {"inactive object", [](EventsTest& t) { t.obj("Canvas/Go").setActive(false); }, false, false},
      {"not interactable", [](EventsTest& t) { t.comp<Button>("Canvas/Go").interactable = false; },
       true, false},
      {"disabled button", [](EventsTest& t) { t.comp<Button>("Canvas/Go").setEnabled(false); },
       true, false},
      {"group not interactable",
       [](EventsTest& t) { t.obj("Canvas").add<eng::ui::CanvasGroup>()->interactable = false; },
       true, false},
      {"group lets presses through",
       [](EventsTest& t) { t.obj("Canvas").add<eng::ui::CanvasGroup>()->blocksRaycasts = false; },
       false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Loading the scene again for each case keeps one case's switch from carrying over to the
    // next.
    buttonScene();
    c.switchOff(*this);
    tap(center);
    eng::ui::click(engine, obj("Canvas/Go"));
    EXPECT_TRUE(clicks().empty());
    EXPECT_EQ(eng::ui::isInteractable(obj("Canvas/Go")), c.interactable);
    EXPECT_EQ(ui->raycast(center) != nullptr, c.blocks);
    // The lookup by label follows interactable and not blocks: in the last case the button is
    // found though the raycast hits nothing.
    EXPECT_EQ(eng::ui::buttonWithLabel(engine, "Go") != nullptr, c.interactable);
  }
}

TEST_F(EventsTest, DragBeginsPastTheThresholdAndEndsWhereReleased) {
  loadScene(canvasWith(R"([
    { "name": "Slot", "rect": { "sizeDelta": [120, 120], "anchoredPosition": [300, 0] },
      "components": [ { "type": "Image" }, { "type": "TestRecorder" } ] },
    { "name": "Piece", "rect": { "sizeDelta": [100, 100] },
      "components": [ { "type": "Image" }, { "type": "TestRecorder" } ] }
  ])"));
  auto& piece = comp<Recorder>("Canvas/Piece");
  const Vec2 start{640, 360};
  press(start);
  // This move is about 3.6 units long and must stay under the drag threshold; the 40 units of the
  // next one must pass it.
  moveTo(start + Vec2(3, 2));  // a wobble, not a drag
  EXPECT_EQ(piece.events, std::vector<std::string>{"down"});

  const Vec2 mid = start + Vec2(40, 0);
  moveTo(mid);
  // One move past the threshold yields both begin and the first drag. A mismatch stops the case
  // here, since drags[0] is read next.
  ASSERT_EQ(piece.events, (std::vector<std::string>{"down", "begin", "drag"}));
  EXPECT_EQ(piece.drags[0].position, mid);
  EXPECT_EQ(piece.drags[0].pressPosition, start);

  const Vec2 end{940, 360};  // over the slot, 300 units right of the centre
  moveTo({800, 300});
  // The pointer jumps from (800, 300) to the slot with no moveTo between, so the release itself
  // has to deliver that last stretch as a drag.
  release(end);
  ASSERT_EQ(piece.events.back(), "end");
  EXPECT_EQ(piece.drags.back().position, end);
  // The drags' deltas add up to the whole way, so a piece following them keeps its grip.
  Vec2 sum{0, 0};
  // The first and last entries belong to begin and end and are left out, so no stretch counts
  // twice. What remains is (40, 0), (120, -60) and (140, 60), together (300, 0).
  for (auto& e : piece.drags)
    if (&e != &piece.drags.front() && &e != &piece.drags.back()) sum += e.delta;
  EXPECT_EQ(sum, end - start);
  // After a drag there is no click; the slot under the release gets the drop.
  EXPECT_EQ(std::count(piece.events.begin(), piece.events.end(), "click"), 0);
  EXPECT_EQ(comp<Recorder>("Canvas/Slot").events, std::vector<std::string>{"drop"});
  EXPECT_EQ(comp<Recorder>("Canvas/Slot").dropped, "Piece");
}

TEST_F(EventsTest, ADraggedPieceKeepsItsGripThroughScaleAndRotation) {
  loadScene(canvasWith(R"([
    { "name": "Board", "scale": [1.5, 1.5, 1], "rotation": [0, 0, 30], "rect": { "sizeDelta": [600, 400] },
      "children": [
        { "name": "Piece", "rect": { "sizeDelta": [80, 80], "anchoredPosition": [-100, 50] },
          "components": [ { "type": "Image" }, { "type": "TestRecorder", "follow": true } ] } ] }
  ])"));
  // The press is off the piece's centre by (10, -5). Adding the same offset at the end compares
  // the gripped point, which must have moved by (-150, 100) on screen whatever the board's scale
  // and rotation do to the piece's local position.
  const Vec2 start = eng::ui::screenCenter(obj("Canvas/Board/Piece")) + Vec2(10, -5);
  press(start);
  moveTo(start + Vec2(30, 40));
  moveTo(start + Vec2(-120, 90));
  release(start + Vec2(-150, 100));
  const Vec2 now = eng::ui::screenCenter(obj("Canvas/Board/Piece")) + Vec2(10, -5);
  EXPECT_NEAR(now.x, start.x - 150, 0.01f);
  EXPECT_NEAR(now.y, start.y + 100, 0.01f);
}

TEST_F(EventsTest, ScriptedDragThroughTheSystem) {
  loadScene(canvasWith(R"([
    { "name": "Piece", "rect": { "sizeDelta": [100, 100] },
      "components": [ { "type": "Image" }, { "type": "TestRecorder" } ] } ])"));
  ui->pointerDown({640, 360});
  ui->pointerMove({700, 360});
  // The release is 40 units from the last move, so it brings a drag of its own before up and end.
  ui->pointerUp({700, 400});
  EXPECT_EQ(comp<Recorder>("Canvas/Piece").events,
            (std::vector<std::string>{"down", "begin", "drag", "drag", "up", "end"}));
}

TEST_F(EventsTest, HoverAndPressShowInTheButtonsTint) {
  buttonScene();
  const eng::GameObject& go = obj("Canvas/Go");
  // Reads the tint of the first thing the button drew; with nothing drawn it gives transparent
  // black instead of reading from an empty list.
  auto tintNow = [&] {
    auto cmds = drawnBy(go);
    return cmds.empty() ? eng::Color{0, 0, 0, 0} : cmds.front()->tint;
  };
  // Tint changes fade over several frames, so ten go by before a reading counts as settled.
  steps(10);
  const eng::Color normal = tintNow();
  moveTo(center);
  steps(10);
  const eng::Color hovered = tintNow();
  EXPECT_LT(hovered.r, normal.r);
  // A tap is over at once, yet the pressed look shows for a moment.
  tap(center);
  step();
  EXPECT_LT(tintNow().r, hovered.r);
  // The pointer is still over the button, so the tint settles at the hovered value and not at the
  // normal one.
  steps(30);
  EXPECT_FLOAT_EQ(tintNow().r, hovered.r);
  moveTo({10, 10});
  steps(10);
  EXPECT_FLOAT_EQ(tintNow().r, normal.r);

  comp<Button>("Canvas/Go").interactable = false;
  steps(10);
  EXPECT_LT(tintNow().a, normal.a);
}

TEST_F(EventsTest, ButtonWithLabelFindsTheTopMostUsableOne) {
  loadScene(canvasWith(R"([
    { "template": "Ui/Button", "name": "First",
      "overrides": [ { "path": "Label", "component": "Text", "fields": { "text": "Sign in" } } ] },
    { "template": "Ui/Button", "name": "Second",
      "overrides": [ { "path": "Label", "component": "Text", "fields": { "text": "Sign in" } } ] },
    { "template": "Ui/Button", "name": "Off", "active": false,
      "overrides": [ { "path": "Label", "component": "Text", "fields": { "text": "Sign in" } } ] },
    { "template": "Ui/Button", "name": "Elsewhere", "rect": { "anchoredPosition": [3000, 0] },
      "overrides": [ { "path": "Label", "component": "Text", "fields": { "text": "Far" } } ] }
  ])"));
  // First and Second lie at the same place, so Second, the later sibling, is on top. Off has the
  // same label and comes later still, but is inactive and must be passed over.
  EXPECT_EQ(eng::ui::buttonWithLabel(engine, "Sign in"), &obj("Canvas/Second"));
  comp<Button>("Canvas/Second").interactable = false;
  // Second is still active and over First, yet once unusable it no longer keeps First from being
  // found.
  EXPECT_EQ(eng::ui::buttonWithLabel(engine, "Sign in"), &obj("Canvas/First"));
  EXPECT_EQ(eng::ui::buttonWithLabel(engine, "Far"), nullptr) << "outside the window";
  EXPECT_EQ(eng::ui::buttonWithLabel(engine, "Nope"), nullptr);
  EXPECT_EQ(eng::ui::labelText(obj("Canvas/First")), "Sign in");
}

TEST_F(EventsTest, AButtonGoneBeforeTheReleaseIsNotClicked) {
  buttonScene();
  press(center);
  engine.destroy(&obj("Canvas/Go"));
  step();
  release(center);
  EXPECT_TRUE(clicks().empty());
  // And one that reappears under the pointer is not clicked by that old press either.
  buttonScene();
  press(center);
  obj("Canvas/Go").setActive(false);
  // The step puts a whole frame between off and on, so the button is really missing for a frame
  // while the pointer is held.
  step();
  obj("Canvas/Go").setActive(true);
  release(center);
  EXPECT_TRUE(clicks().empty());
}

TEST_F(EventsTest, FramesSteppedWithoutFreshInputDoNotRepeatPresses) {
  buttonScene();
  // newFrame() runs once and five engine frames follow on the same recorded press and release;
  // acting on them in every frame would give five clicks instead of one.
  input->newFrame();
  input->pointerDown(center);
  input->pointerUp(center);
  for (int i = 0; i < 5; ++i) engine.frame(1.f / 60);
  EXPECT_EQ(clicks().size(), 1u);

  input->newFrame();
  input->pointerDown(center);
  for (int i = 0; i < 5; ++i) engine.frame(1.f / 60);
  EXPECT_EQ(clicks().size(), 1u);
  // The release comes without a newFrame() before it and must still complete the held press, once.
  input->pointerUp(center);
  for (int i = 0; i < 5; ++i) engine.frame(1.f / 60);
  EXPECT_EQ(clicks().size(), 2u);
}

TEST_F(EventsTest, APressMadeByHandOutlivesFrames) {
  loadScene(canvasWith(R"([
    { "name": "Piece", "rect": { "sizeDelta": [100, 100] },
      "components": [ { "type": "Image" }, { "type": "TestRecorder" } ] } ])"));
  // This press goes to ui directly, while the input that the frames read was given none. The
  // stepped frames must not take that for a release.
  ui->pointerDown({640, 360});
  steps(3);
  ui->pointerMove({700, 360});
  steps(3);
  ui->pointerUp({700, 360});
  EXPECT_EQ(comp<Recorder>("Canvas/Piece").events,
            (std::vector<std::string>{"down", "begin", "drag", "up", "end"}));
}

TEST_F(EventsTest, ClickingNothingIsHarmless) {
  loadScene(canvasWith("[]"));
  EXPECT_EQ(ui->click({5, 5}), nullptr);
  tap({5, 5});
  // This release has no press to match and must leave the pointer up.
  release({5, 5});
  EXPECT_FALSE(ui->pointerIsDown());
}

}  // namespace
}  // namespace uitest
