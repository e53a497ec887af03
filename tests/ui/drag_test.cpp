// Drag pieces by pointer, by click and by keyboard: the three ways must look the
// same to the piece, the targets and anyone listening to drags.
#include <cmath>

#include "ui/query.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

// What a scheme's piece does: follows the pointer while dragged and springs back to
// its start at the end, logging what it hears. Targets log the drops they take.
std::vector<std::string>* gLog = nullptr;

void note(const std::string& line) {
  // Runs of drag steps read as one "drag over X".
  if (gLog->empty() || gLog->back() != line || line.rfind("drag", 0) != 0) gLog->push_back(line);
}
std::string nameOf(const eng::GameObject* o) { return o ? o->name() : "none"; }

class TestPiece : public eng::Component, public eng::ui::DragHandler {
 public:
  Vec2 start{0, 0};
  Vec2 lastDrag{-1, -1};
  void onBeginDrag(const eng::ui::PointerEvent&) override {
    start = {object().localPosition.x, object().localPosition.y};
    note("begin");
  }
  void onDrag(const eng::ui::PointerEvent& e) override {
    eng::ui::moveToScreenPoint(object(), e.position);
    lastDrag = e.position;
    note("drag over " + nameOf(e.dropTarget));
  }
  void onEndDrag(const eng::ui::PointerEvent& e) override {
    object().localPosition.x = start.x;
    object().localPosition.y = start.y;
    note("end on " + nameOf(e.dropTarget));
  }
};

class TestTarget : public eng::Component, public eng::ui::DropHandler {
 public:
  void onDrop(const eng::ui::PointerEvent&, eng::GameObject& dragged) override {
    note("drop " + dragged.name() + " on " + object().name());
  }
};

class DragTest : public UiTest {
 protected:
  DragTest() {
    eng::ComponentRegistry::instance().add<TestPiece>("TestPiece");
    eng::ComponentRegistry::instance().add<TestTarget>("TestTarget");
    gLog = &log;
    listener = ui->addDragListener([this](const eng::ui::UiSystem::DragNotice& n) {
      const char* names[] = {"Begin", "Move", "End"};
      const std::string line = n.piece.name() + " " + names[int(n.phase)];
      if (heard.empty() || heard.back() != line) heard.push_back(line);
    });
  }
  ~DragTest() override {
    ui->removeDragListener(listener);
    gLog = nullptr;
  }

  // A piece at the left, two targets at the right, a button below.
  void board() {
    loadScene(canvasWith(R"([
      { "name": "TargetA", "rect": { "sizeDelta": [140, 140], "anchoredPosition": [250, 120] },
        "components": [ { "type": "Panel" }, { "type": "TestTarget" } ] },
      { "name": "TargetB", "rect": { "sizeDelta": [140, 140], "anchoredPosition": [250, -120] },
        "components": [ { "type": "Panel" }, { "type": "TestTarget" } ] },
      { "name": "Piece", "rect": { "sizeDelta": [100, 100], "anchoredPosition": [-250, 0] },
        "components": [ { "type": "Image" }, { "type": "TestPiece" } ] },
      { "name": "Ok", "template": "Ui/Button", "rect": { "anchoredPosition": [0, -300] } }
    ])"));
    step();
  }
  Vec2 at(const std::string& name) { return eng::ui::screenCenter(obj("Canvas/" + name)); }
  // Frames until a piece put down has arrived and let go.
  void settle() {
    for (int i = 0; i < 60 && (ui->carried() || ui->carryMoving()); ++i) step();
  }
  void tabTo(const std::string& name) {
    for (int i = 0; i < 10 && ui->focusedControl() != &obj("Canvas/" + name); ++i) key("tab");
    ASSERT_EQ(ui->focusedControl(), &obj("Canvas/" + name));
  }

  std::vector<std::string> log, heard;
  int listener = 0;
};

TEST_F(DragTest, PointerClickAndKeyboardGiveTheSameEvents) {
  // Where the piece goes: a target's name, or "" for nowhere (it must spring back).
  enum class Way { Pointer, Click, Keys };
  const char* wayNames[] = {"pointer", "click", "keys"};
  struct Case {
    std::string target;
    std::vector<std::string> events;
  } cases[] = {
      {"TargetA",
       {"begin", "drag over none", "drag over TargetA", "drop Piece on TargetA", "end on TargetA"}},
      {"TargetB",
       {"begin", "drag over none", "drag over TargetB", "drop Piece on TargetB", "end on TargetB"}},
      {"", {"begin", "drag over none", "end on none"}},
  };
  for (const auto& c : cases) {
    for (Way way : {Way::Pointer, Way::Click, Way::Keys}) {
      SCOPED_TRACE(std::string(wayNames[int(way)]) + " to " +
                   (c.target.empty() ? "nowhere" : c.target));
      board();
      log.clear();
      heard.clear();
      const Vec2 from = at("Piece");
      const Vec2 to = c.target.empty() ? Vec2(640, 360) : at(c.target);  // the middle is empty
      switch (way) {
        case Way::Pointer:
          press(from);
          for (int i = 1; i <= 8; ++i) moveTo(from + (to - from) * (float(i) / 8));
          release(to);
          break;
        case Way::Click:
          tap(from);
          EXPECT_EQ(ui->carried(), &obj("Canvas/Piece"));
          tap(to);
          settle();
          break;
        case Way::Keys:
          tabTo("Piece");
          key("return");
          EXPECT_EQ(ui->carried(), &obj("Canvas/Piece"));
          if (c.target.empty()) {
            key("escape");
          } else {
            tabTo(c.target);
            key("space");
          }
          settle();
          break;
      }
      EXPECT_EQ(log, c.events);
      EXPECT_EQ(heard, (std::vector<std::string>{"Piece Begin", "Piece Move", "Piece End"}));
      EXPECT_EQ(ui->carried(), nullptr);
      // Every way springs the piece back to where it started.
      EXPECT_LT(glm::distance(at("Piece"), from), 0.01f);
      if (!c.target.empty()) {
        // It travelled all the way onto the target before it was let go.
        const Vec2 last = comp<TestPiece>("Canvas/Piece").lastDrag;
        EXPECT_LT(glm::distance(last, to), 0.01f) << last.x << "," << last.y;
      }
    }
  }
}

TEST_F(DragTest, APickedUpPieceLooksPickedUpUntilItIsLetGo) {
  board();
  auto drawnSize = [&] {
    for (auto* c : drawnBy(obj("Canvas/Piece")))
      if (c->kind == eng::render::DrawCmd::Kind::Sprite)
        return glm::distance(c->corners[0], c->corners[1]);
    return 0.f;
  };
  auto rings = [&] {
    int n = 0;
    for (auto* c : drawnBy(obj("Canvas/Piece"))) n += c->hollow;
    return n;
  };
  const float size = drawnSize();
  EXPECT_EQ(rings(), 0);
  tap(at("Piece"));
  step();
  EXPECT_GT(drawnSize(), size * 1.05f) << "a piece in hand draws larger";
  EXPECT_GT(rings(), 0) << "and has a ring";
  EXPECT_EQ(eng::ui::rectOnScreen(obj("Canvas/Piece"))->max -
                eng::ui::rectOnScreen(obj("Canvas/Piece"))->min,
            Vec2(100, 100))
      << "hit tests still see its real size";
  key("escape");
  step();
  EXPECT_EQ(rings(), 0);
  EXPECT_FLOAT_EQ(drawnSize(), size);
}

TEST_F(DragTest, ClicksWhileHoldingAPiece) {
  board();
  tap(at("Piece"));
  tap(at("Piece"));  // a second click on the piece puts it back
  EXPECT_EQ(log, (std::vector<std::string>{"begin", "drag over none", "end on none"}));
  EXPECT_EQ(ui->carried(), nullptr);

  // Dragging another way while one is held lets the held one go first.
  log.clear();
  tap(at("Piece"));
  const Vec2 from = at("Piece");
  press(from);
  moveTo(from + Vec2(60, 0));
  release(at("TargetB"));
  EXPECT_EQ(log, (std::vector<std::string>{"begin", "drag over none", "end on none", "begin",
                                           "drag over none", "drag over TargetB",
                                           "drop Piece on TargetB", "end on TargetB"}));

  // The piece gone while held: nothing is left in hand, and nothing breaks.
  tap(at("Piece"));
  engine.destroy(&obj("Canvas/Piece"));
  steps(2);
  EXPECT_EQ(ui->carried(), nullptr);
  tap(at("TargetA"));
  steps(20);
}

TEST_F(DragTest, TargetsJoinTheFocusOrderOnlyWhileAPieceIsHeld) {
  board();
  auto names = [&] {
    std::vector<std::string> out;
    for (auto* o : ui->focusOrder()) out.push_back(o->name());
    return out;
  };
  EXPECT_EQ(names(), (std::vector<std::string>{"Piece", "Ok"}));
  tap(at("Piece"));
  EXPECT_EQ(names(), (std::vector<std::string>{"TargetA", "Piece", "TargetB", "Ok"}));
}

}  // namespace
}  // namespace uitest
