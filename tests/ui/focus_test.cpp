// Keyboard focus: the order the keys take, what a cover keeps out of reach, Enter
// and Space, and when the ring shows.
#include "ui/button.h"
#include "ui/input_field.h"
#include "ui/toggle.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

// Counts the Escapes it is given.
class TestCancel : public eng::Component, public eng::ui::CancelHandler {
 public:
  int cancels = 0;
  void onCancel() override { ++cancels; }
};

class FocusTest : public UiTest {
 protected:
  // Two rows of two buttons (the second row's right one a little higher, still the
  // same row), a toggle, a field, and a button switched off.
  void form(const std::string& extra = "") {
    loadScene(R"([
      { "name": "Target", "components": [ { "type": "TestClickTarget" } ] },
      { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
        )" + button("B", 150, 200, 2) +
              "," + button("A", -150, 200, 1) + "," + button("D", 150, 60, 4) + "," +
              button("C", -150, 40, 3) + R"(,
        { "name": "Name", "template": "Ui/InputField", "rect": { "anchoredPosition": [0, -80] } },
        { "name": "Sound", "template": "Ui/Toggle", "rect": { "anchoredPosition": [0, -170] } },
        { "name": "Off", "template": "Ui/Button", "rect": { "anchoredPosition": [0, -260] } } )" +
              extra + R"( ] } ])");
    comp<eng::ui::Button>("Canvas/Off").interactable = false;
    step();
  }
  static std::string button(const std::string& name, int x, int y, int n) {
    return R"({ "name": ")" + name + R"(", "template": "Ui/Button",
        "rect": { "anchoredPosition": [)" +
           std::to_string(x) + "," + std::to_string(y) + R"(] },
        "components": [ { "type": "Button", "onClick": [ { "target": "Target",
          "component": "TestClickTarget", "method": "Hit", "int": )" +
           std::to_string(n) + " } ] } ] }";
  }
  std::string focusedName() {
    auto* o = ui->focusedControl();
    return o ? o->name() : "none";
  }
  std::vector<std::string> walk(const std::string& k, int times,
                                std::vector<std::string> held = {}) {
    std::vector<std::string> out;
    for (int i = 0; i < times; ++i) {
      key(k, held);
      out.push_back(focusedName());
    }
    return out;
  }
  std::vector<int>& clicks() { return comp<ClickTarget>("Target").calls; }
  int rings() {
    int n = 0;
    for (auto& c : draw->cmds) n += c.hollow;
    return n;
  }
};

TEST_F(FocusTest, TabAndArrowsGoInReadingOrderAndWrap) {
  form();
  using V = std::vector<std::string>;
  EXPECT_EQ(walk("tab", 7), (V{"A", "B", "C", "D", "Name", "Sound", "A"}))
      << "rows top to bottom, left to right; the switched-off button is skipped; it wraps";
  EXPECT_EQ(walk("tab", 2, {"lshift"}), (V{"Sound", "Name"}));
  // Arrows walk the same order; a field being edited keeps Left and Right for its caret.
  EXPECT_TRUE(comp<eng::ui::InputField>("Canvas/Name").focused()) << "a field reached is edited";
  key("right");
  EXPECT_EQ(focusedName(), "Name");
  key("escape");
  EXPECT_EQ(walk("right", 2), (V{"Sound", "A"}));
  EXPECT_EQ(walk("up", 2), (V{"Sound", "Name"}));
  EXPECT_EQ(walk("down", 1), (V{"Sound"})) << "Up and Down leave a field being edited";
  key("up");

  ui->arrowsMoveFocus = false;
  key("tab");
  EXPECT_EQ(walk("down", 1), (V{"Sound"}));
}

TEST_F(FocusTest, TheRingShowsForTheKeysAndHidesForThePointer) {
  form();
  EXPECT_EQ(rings(), 0);
  tap(eng::ui::screenCenter(obj("Canvas/C")));
  EXPECT_EQ(rings(), 0) << "the pointer alone never shows it";
  key("tab");
  EXPECT_EQ(focusedName(), "D") << "the keys go on from what the pointer pressed";
  step();
  EXPECT_GT(rings(), 0);
  for (auto& c : draw->cmds)
    if (c.hollow) {
      EXPECT_EQ(c.source, &obj("Canvas/D"));
    }
  press({20, 20});
  release({20, 20});
  EXPECT_EQ(rings(), 0);
}

TEST_F(FocusTest, EnterAndSpacePressLikeAClick) {
  form();
  key("return");
  EXPECT_TRUE(clicks().empty()) << "no ring shown: Enter presses nothing";
  key("tab");
  key("return");
  key("space");
  EXPECT_EQ(clicks(), (std::vector<int>{1, 1}));
  walk("tab", 5);  // to the toggle
  ASSERT_EQ(focusedName(), "Sound");
  key("space");
  EXPECT_TRUE(comp<eng::ui::Toggle>("Canvas/Sound").isOn);
  key("return");
  EXPECT_FALSE(comp<eng::ui::Toggle>("Canvas/Sound").isOn);

  // A field: Enter opens it, typing goes in, Enter closes it, the focus stays.
  key("tab", {"lshift"});
  auto& field = comp<eng::ui::InputField>("Canvas/Name");
  key("return");  // leaves the editing the Tab started
  EXPECT_FALSE(field.focused());
  key("return");
  EXPECT_TRUE(field.focused());
  type("Ana");
  key("space");
  EXPECT_EQ(field.text, "Ana") << "Space while editing is the field's";
  key("return");
  EXPECT_FALSE(field.focused());
  EXPECT_EQ(focusedName(), "Name");
}

TEST_F(FocusTest, ACoverKeepsTheKeysInsideWhatIsReachable) {
  // A box like the message box: a blocker over the screen, a card with two buttons.
  form(R"(, { "name": "Box", "active": false, "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1],
      "sizeDelta": [0, 0] }, "children": [
      { "name": "Blocker", "template": "Ui/Blocker" },
      )" +
       button("Yes", -150, 0, 10) + "," + button("No", 150, 0, 11) + " ] }");
  key("tab");
  key("tab");
  ASSERT_EQ(focusedName(), "B");
  obj("Canvas/Box").setActive(true);
  step();
  EXPECT_EQ(focusedName(), "Yes") << "the focus moves into the box";
  using V = std::vector<std::string>;
  EXPECT_EQ(walk("tab", 3), (V{"No", "Yes", "No"}));
  key("return");
  EXPECT_EQ(clicks(), std::vector<int>{11});

  // A bare blocker (an exercise giving feedback): nothing is reachable, Enter does
  // nothing, and the focus comes back when it goes.
  obj("Canvas/Box/Yes").setActive(false);
  obj("Canvas/Box/No").setActive(false);
  step();
  EXPECT_EQ(walk("tab", 1), (V{"No"}));
  key("return");
  EXPECT_EQ(clicks(), std::vector<int>{11});
  step();
  EXPECT_EQ(rings(), 0);
  obj("Canvas/Box").setActive(false);
  step();
  step();
  EXPECT_EQ(focusedName(), "B") << "the box gone, the focus is back where it was";
  EXPECT_GT(rings(), 0);

  // Gone with nothing to go back to: the first control takes it.
  obj("Canvas/B").setActive(false);
  step();
  EXPECT_EQ(focusedName(), "A");
}

TEST_F(FocusTest, EscapeGoesToTheTopMostPanelThatCanBeReached) {
  eng::ComponentRegistry::instance().add<TestCancel>("TestCancel");
  auto panel = [](const char* name, int x) {
    return std::string(R"(, { "name": ")") + name +
           R"(", "rect": { "sizeDelta": [300, 200], "anchoredPosition": [)" + std::to_string(x) +
           R"(, 0] }, "components": [ { "type": "Panel" }, { "type": "TestCancel" } ] })";
  };
  form(panel("Lower", -100) + panel("Upper", 100));
  auto cancels = [&](const char* name) {
    return comp<TestCancel>(std::string("Canvas/") + name).cancels;
  };
  key("escape");
  EXPECT_EQ(cancels("Upper"), 1);
  EXPECT_EQ(cancels("Lower"), 0);
  EXPECT_TRUE(ui->tookKey("escape"));
  obj("Canvas/Upper").setActive(false);
  key("escape");
  EXPECT_EQ(cancels("Lower"), 1);
  // Covered by a blocker it hears nothing, and the key is left to whoever reads it.
  loadScene(canvasWith(std::string(R"([ { "name": "Lower", "rect": { "sizeDelta": [300, 200] },
      "components": [ { "type": "Panel" }, { "type": "TestCancel" } ] },
      { "name": "Blocker", "template": "Ui/Blocker" } ])")));
  key("escape");
  EXPECT_EQ(cancels("Lower"), 0);
  EXPECT_FALSE(ui->tookKey("escape"));
}

}  // namespace
}  // namespace uitest
