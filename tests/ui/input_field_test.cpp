/*
 * Checks a text field from the keys and taps that go in to the text, events and drawing that come
 * out. The scene holds two fields, a plain one with a placeholder and a password limited to eight
 * characters. A case normally taps a field to focus it, types or presses keys, then reads the
 * field's text, its recorded events or the draw commands of a stepped frame. Typing without focus
 * must change nothing, so the tap comes first.
 */
#include "ui/input_field.h"

#include "ui/query.h"
#include "ui/text.h"
#include "ui/theme.h"
#include "ui/utf8.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

using eng::ui::InputField;

class InputFieldTest : public UiTest {
 protected:
  void SetUp() override {
    loadScene(canvasWith(R"([
      { "template": "Ui/InputField", "name": "Name", "rect": { "anchoredPosition": [0, 100] },
        "overrides": [ { "component": "InputField", "fields": { "placeholderText": "Your name" } } ] },
      { "template": "Ui/InputField", "name": "Password", "rect": { "anchoredPosition": [0, -100] },
        "overrides": [ { "component": "InputField",
                         "fields": { "contentType": "password", "characterLimit": 8 } } ] }
    ])"));
  }
  InputField& name() { return comp<InputField>("Canvas/Name"); }
  InputField& password() { return comp<InputField>("Canvas/Password"); }
  // Taps the middle of the object's rectangle on screen, so focus arrives the way a user's press
  // brings it.
  void clickOn(const std::string& path) { tap(eng::ui::screenCenter(obj(path))); }
  // Reads the commands already drawn, so a case has to step() after a change before it looks here.
  std::vector<std::string> textsDrawn() const {
    std::vector<std::string> out;
    for (auto& c : draw->cmds)
      if (c.kind == eng::render::DrawCmd::Kind::Text) out.push_back(c.text);
    return out;
  }
};

TEST_F(InputFieldTest, TypesAndErasesWholeCharacters) {
  std::vector<std::string> changes;
  // Gathers the text after each change. A whole type() call counts as one change, and moving the
  // caret or typing without focus adds none, which is why the list below has six entries.
  name().valueChanged.add([&](const std::string& t) { changes.push_back(t); });
  type("ignored");  // not focused yet
  EXPECT_EQ(name().text, "");

  clickOn("Canvas/Name");
  ASSERT_TRUE(name().focused());
  type("Jos\xC3\xA9");  // "José"
  EXPECT_EQ(name().text, "José");
  key("backspace");
  EXPECT_EQ(name().text, "Jos") << "the é goes as one character, leaving valid text";
  type("é!");
  // Two lefts from the end of "José!" put the caret between s and é, so delete takes the é and
  // leaves "Jos!".
  key("left");
  key("left");
  key("delete");
  EXPECT_EQ(name().text, "Jos!");
  key("home");
  type("¡");
  key("end");
  key("backspace");
  EXPECT_EQ(name().text, "¡Jos");
  EXPECT_EQ(changes, (std::vector<std::string>{"José", "Jos", "José!", "Jos!", "¡Jos!", "¡Jos"}));
  EXPECT_EQ(eng::ui::labelText(obj("Canvas/Name")), "¡Jos");
}

TEST_F(InputFieldTest, SelectionIsReplacedByTyping) {
  clickOn("Canvas/Name");
  type("Mariana");
  key("left", {"lshift"});
  key("left", {"lshift"});
  EXPECT_EQ(name().selectedText(), "na");
  type("o");
  EXPECT_EQ(name().text, "Mariao");
  key("a", {"lctrl"});
  key("backspace");
  EXPECT_EQ(name().text, "");
  // A left arrow with a selection collapses it to its start.
  type("abc");
  // This selects "abc" back to the start. The underscore then lands in front of it; had the left
  // arrow kept the selection, typing would have replaced the text.
  key("home", {"lshift"});
  key("left");
  type("_");
  EXPECT_EQ(name().text, "_abc");
}

TEST_F(InputFieldTest, LimitCountsCharactersAndPasswordsShowDots) {
  clickOn("Canvas/Password");
  // The é takes two bytes, so the eight characters kept are nine bytes long; a limit counted in
  // bytes would stop at "Joséphi".
  type("Joséphine1");  // ten characters, limit eight
  EXPECT_EQ(password().text, "Joséphin");
  type("x");
  EXPECT_EQ(password().text, "Joséphin");
  step();
  const auto texts = textsDrawn();
  EXPECT_NE(std::find(texts.begin(), texts.end(), eng::ui::utf8::repeat("•", 8)), texts.end());
  // No drawn text may hold even the start of the password.
  for (const auto& t : texts) EXPECT_EQ(t.find("Jos"), std::string::npos) << t;
  // A scripted value is held to the limit too.
  password().setText("0123456789");
  EXPECT_EQ(password().text, "01234567");
}

TEST_F(InputFieldTest, EnterSubmitsTheTextAndLeavesTheField) {
  std::vector<std::string> submitted;
  name().submitted.add([&](const std::string& t) { submitted.push_back(t); });
  int endEdits = 0;
  name().onEndEdit.add([&] { ++endEdits; });
  clickOn("Canvas/Name");
  type("Ana");
  key("return");
  EXPECT_EQ(submitted, std::vector<std::string>{"Ana"});
  EXPECT_FALSE(name().focused());
  EXPECT_EQ(endEdits, 1);
  type("more");
  EXPECT_EQ(name().text, "Ana");
}

TEST_F(InputFieldTest, FocusFollowsPressesAndTab) {
  clickOn("Canvas/Name");
  EXPECT_TRUE(name().focused());
  clickOn("Canvas/Password");
  EXPECT_FALSE(name().focused());
  EXPECT_TRUE(password().focused());
  tap({20, 20});  // empty space
  EXPECT_EQ(ui->focused(), nullptr);

  clickOn("Canvas/Name");
  key("tab");
  EXPECT_TRUE(password().focused());
  // With two fields the order wraps, so Tab from the last goes to the first and Shift+Tab from the
  // first goes to the last.
  key("tab");
  EXPECT_TRUE(name().focused());
  key("tab", {"lshift"});
  EXPECT_TRUE(password().focused());
  key("escape");
  EXPECT_EQ(ui->focused(), nullptr);

  // A field switched off loses the focus and takes no typing.
  clickOn("Canvas/Name");
  // The field is switched off while it has the focus, so the focus must be dropped before the
  // typed x can go in.
  name().interactable = false;
  type("x");
  EXPECT_EQ(ui->focused(), nullptr);
  EXPECT_EQ(name().text, "");
}

TEST_F(InputFieldTest, FocusShowsInTheFieldsBorder) {
  const auto& theme = eng::ui::Theme::current();
  auto border = [&] {
    auto cmds = drawnBy(obj("Canvas/Name"));
    return cmds.empty() ? std::pair<eng::Color, float>{}
                        : std::pair{cmds[0]->border, cmds[0]->borderWidth};
  };
  step();
  EXPECT_EQ(border(),
            std::pair(theme.panel("input")->borderColor, theme.panel("input")->borderWidth));
  clickOn("Canvas/Name");
  EXPECT_EQ(border(), std::pair(theme.focusRing, theme.focusRingWidth));
  tap({20, 20});
  steps(20);  // the pressed look fades
  EXPECT_EQ(border(),
            std::pair(theme.panel("input")->borderColor, theme.panel("input")->borderWidth));
}

TEST_F(InputFieldTest, PlaceholderShowsOnlyWhileEmpty) {
  step();
  auto texts = textsDrawn();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Your name"), texts.end());
  name().setText("Bia");
  step();
  texts = textsDrawn();
  EXPECT_EQ(std::find(texts.begin(), texts.end(), "Your name"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Bia"), texts.end());
}

TEST_F(InputFieldTest, CaretBlinksByRealTimeAndSitsAfterTheText) {
  const eng::GameObject& field = obj("Canvas/Name");
  clickOn("Canvas/Name");
  type("abc");
  // Caret: the narrow plain sprite the field draws over its text.
  auto caret = [&]() -> const eng::render::DrawCmd* {
    for (auto* c : drawnBy(field))
      if (c->kind == eng::render::DrawCmd::Kind::Sprite && c->corners[1].x - c->corners[0].x < 5)
        return c;
    return nullptr;
  };
  ASSERT_NE(caret(), nullptr) << "shown right after typing";
  // After "abc", left of the box's text start plus three characters.
  const auto text = eng::ui::rectOnScreen(obj("Canvas/Name/Text"));
  EXPECT_GT(caret()->corners[0].x, text->min.x + 10);
  // By the estimated width, three characters take 3 × 26 × 0.55 = 42.9 units, so with 5 to spare
  // the caret must lie between 10 and 47.9 units from the text's left edge.
  EXPECT_LT(caret()->corners[0].x, text->min.x + 3 * 26 * 0.55f + 5);
  steps(36);  // 0.6 s
  EXPECT_EQ(caret(), nullptr);
  steps(30);  // 1.1 s
  EXPECT_NE(caret(), nullptr);
  tap({20, 20});
  steps(30);
  EXPECT_EQ(caret(), nullptr) << "no caret without focus";
}

TEST_F(InputFieldTest, PressPlacesTheCaretAndLongTextScrolls) {
  clickOn("Canvas/Name");
  type("abcdef");
  const auto text = eng::ui::rectOnScreen(obj("Canvas/Name/Text"));
  // With the estimate, a character is 0.55 × 26 units wide; press between b and c.
  tap({text->min.x + 2 * 26 * 0.55f + 1, text->center().y});
  EXPECT_EQ(name().caret(), 2u);
  type("X");
  EXPECT_EQ(name().text, "abXcdef");

  // Far more than fits: the shown part ends at the caret.
  const std::string longText(80, 'w');
  name().setText(longText);
  step();
  const std::string shown = comp<eng::ui::Text>("Canvas/Name/Text").text;
  EXPECT_LT(shown.size(), longText.size());
  EXPECT_GT(shown.size(), 10u);
}

TEST_F(InputFieldTest, AHeldKeyRepeatsAfterADelayAndStopsWhenLetGo) {
  clickOn("Canvas/Name");
  type(std::string(40, 'x'));
  // The key goes down and is not let go, so the frames that follow see it held; the press itself
  // erases one character at once.
  step([](eng::Input& in) { in.keyDown("backspace"); });
  EXPECT_EQ(name().text.size(), 39u);
  steps(20);  // a third of a second: still waiting
  EXPECT_EQ(name().text.size(), 39u);
  steps(30);  // half a second more: repeating, about one per 35 ms
  const size_t held = name().text.size();
  // Half a second at 35 ms each is about 14 repeats, fewer if the delay is still running at first.
  // The bounds accept 9 to 19, so small changes in timing do not break the case.
  EXPECT_LT(held, 39u - 8);
  EXPECT_GT(held, 39u - 20);
  input->keyUp("backspace");
  steps(30);
  EXPECT_EQ(name().text.size(), held);
}

TEST_F(InputFieldTest, TypedTextCountsOnceHoweverFramesAreStepped) {
  clickOn("Canvas/Name");
  input->text("ab");
  input->keyDown("left");
  // Five frames read the same recorded input, yet "ab" goes in once and Left moves once, from 2 to
  // 1. The text must also come before the key: Left in an empty field would do nothing and leave
  // the caret at 2.
  for (int i = 0; i < 5; ++i) engine.frame(1.f / 60);
  input->keyUp("left");
  EXPECT_EQ(name().text, "ab");
  EXPECT_EQ(name().caret(), 1u);
}

TEST_F(InputFieldTest, ControlCharactersAndBrokenBytesAreDropped) {
  clickOn("Canvas/Name");
  // The \x01 and the tab are control characters. \xC3 announces a two-byte character but "("
  // cannot continue it, so that byte goes and the bracket stays; \xE2\x82 is a three-byte
  // character cut short at the end.
  type("a\x01\tb\xC3(c\xE2\x82");
  EXPECT_EQ(name().text, "ab(c");
}

}  // namespace
}  // namespace uitest
