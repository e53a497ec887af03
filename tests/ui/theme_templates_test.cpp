/*
 * Compares the theme file in the assets folder with the look built into the code, checks the error
 * texts for broken theme files, and loads the Ui templates to see that they draw with theme
 * colours. The ThemeFile tests call Theme::load directly and need no engine. The TemplatesTest
 * ones go through the fixture, whose folder links to the same theme and templates, and read the
 * components the scene loader filled in. A theme change therefore has to be made both in the file
 * and in Theme::builtIn.
 */
#include <fstream>

#include "ui/ui.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

using eng::ui::Theme;

// The tolerance takes up float rounding but is far below one 8-bit colour step (1/255, about
// 0.0039), so a channel that is off by one still fails.
bool sameColor(eng::Color a, eng::Color b) {
  return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f &&
         std::abs(a.b - b.b) < 1e-4f && std::abs(a.a - b.a) < 1e-4f;
}

TEST(ThemeFile, LoadsAndMatchesTheBuiltInLook) {
  std::string error;
  auto t = Theme::load(fs::path(LUMIRA_SOURCE_DIR) / "assets" / "theme.json", &error);
  ASSERT_TRUE(t) << error;
  const Theme b = Theme::builtIn();
  // A run without the file (or with a damaged one) must look the same.
  EXPECT_EQ(t->font, b.font);
  // Counts are compared first because the loop walks only the built-in names and would not notice
  // an extra entry in the file.
  ASSERT_EQ(t->colors.size(), b.colors.size());
  for (auto& [name, c] : b.colors) EXPECT_TRUE(sameColor(t->color(name), c)) << name;
  ASSERT_EQ(t->textStyles.size(), b.textStyles.size());
  for (auto& [name, s] : b.textStyles) {
    // A missing style comes back as null, so the assertion ends the test before the lines below
    // dereference it.
    ASSERT_NE(t->text(name), nullptr) << name;
    EXPECT_EQ(t->text(name)->size, s.size) << name;
    EXPECT_EQ(t->text(name)->bold, s.bold) << name;
    EXPECT_TRUE(sameColor(t->text(name)->color, s.color)) << name;
  }
  ASSERT_EQ(t->panelStyles.size(), b.panelStyles.size());
  for (auto& [name, s] : b.panelStyles) {
    ASSERT_NE(t->panel(name), nullptr) << name;
    EXPECT_TRUE(sameColor(t->panel(name)->color, s.color)) << name;
    EXPECT_TRUE(sameColor(t->panel(name)->borderColor, s.borderColor)) << name;
    EXPECT_EQ(t->panel(name)->radius, s.radius) << name;
    EXPECT_EQ(t->panel(name)->borderWidth, s.borderWidth) << name;
    EXPECT_EQ(t->panel(name)->shadow, s.shadow) << name;
  }
  EXPECT_TRUE(sameColor(t->button.highlighted, b.button.highlighted));
  EXPECT_TRUE(sameColor(t->button.pressed, b.button.pressed));
  EXPECT_TRUE(sameColor(t->button.disabled, b.button.disabled));
  EXPECT_EQ(t->button.pressScale, b.button.pressScale);
  EXPECT_TRUE(sameColor(t->selection, b.selection));
  EXPECT_TRUE(sameColor(t->focusRing, b.focusRing));
}

// Each case holds one mistake and the part of the message that must name the place, so that
// whoever edits the theme can find it.
TEST(ThemeFile, SaysWhatIsWrong) {
  const fs::path file = fs::temp_directory_path() / "lumira-ui-theme-test.json";
  struct Case {
    const char* json;
    const char* message;
  } cases[] = {
      {R"({ "colors": { "primary": "blue" } })", "colour 'primary'"},
      {R"({ "text": { "title": { "color": "nope" } } })", "text style 'title' color"},
      {R"({ "panels": { "card": { "radius": "huge" } } })", "panel style 'card' radius"},
      {R"({ "button": { "wobble": 1 } })", "button wobble"},
      {R"({ "colours": {} })", "unknown key 'colours'"},
      {R"({ "font": )", "parse error"},
  };
  for (const auto& c : cases) {
    // The temporary stream closes at the end of this statement, so the text is on disk before load
    // reads it. Opening the file truncates it, so nothing of the previous case remains.
    std::ofstream(file) << c.json;
    std::string error;
    EXPECT_FALSE(Theme::load(file, &error)) << c.json;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
  // Styles may name palette entries defined in the same file, in any key order.
  std::ofstream(file) << R"({ "panels": { "card": { "color": "brand", "radius": "huge" } },
                              "radius": { "huge": 40 }, "colors": { "brand": "#102030" } })";
  std::string error;
  auto t = Theme::load(file, &error);
  ASSERT_TRUE(t) << error;
  // The panel asks for brand and huge before either is defined, so names have to be resolved after
  // the whole file is read: brand gives 16, 32, 48 and huge gives 40.
  EXPECT_TRUE(sameColor(t->panel("card")->color, eng::Color::rgba8(0x10, 0x20, 0x30)));
  EXPECT_EQ(t->panel("card")->radius, 40);
  fs::remove(file);
}

class TemplatesTest : public UiTest {};

// Works on the assets folder itself rather than the fixture's copy. Checking the file reports
// mistakes as a list of messages, and building it shows that the components can really be created.
TEST_F(TemplatesTest, EveryUiTemplateLoadsCleanly) {
  eng::data::FileObjectFactory factory(fs::path(LUMIRA_SOURCE_DIR) / "assets");
  const std::vector<std::string> names = {"Button", "SecondaryButton", "Panel",  "Label",
                                          "Title",  "InputField",      "Toggle", "Blocker"};
  for (const auto& n : names) {
    const fs::path file = factory.templatePath("Ui/" + n);
    ASSERT_TRUE(fs::exists(file)) << n;
    EXPECT_EQ(factory.checkFile(file), std::vector<std::string>{}) << n;
    EXPECT_NE(factory.buildTemplate("Ui/" + n), nullptr) << n;
  }
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(TemplatesTest, TemplatesTakeTheThemesLook) {
  loadScene(canvasWith(R"([
    { "template": "Ui/Panel", "name": "Card" },
    { "template": "Ui/Button", "name": "Ok", "rect": { "anchoredPosition": [0, -100] },
      "overrides": [ { "path": "Label", "component": "Text", "fields": { "text": "OK" } } ] },
    { "template": "Ui/SecondaryButton", "name": "Back", "rect": { "anchoredPosition": [0, 100] } },
    { "template": "Ui/Title", "name": "Heading",
      "overrides": [ { "component": "Text", "fields": { "text": "Welcome!", "fontSize": 60 } } ] }
  ])"));
  // Expected colours are taken from the current theme by name, so a new palette does not break
  // this test.
  const Theme& theme = Theme::current();
  auto& card = comp<eng::ui::Panel>("Canvas/Card");
  EXPECT_TRUE(sameColor(card.color, theme.color("surface")));
  EXPECT_GT(card.shadow, 0);
  EXPECT_TRUE(sameColor(comp<eng::ui::Panel>("Canvas/Ok").color, theme.color("primary")));
  EXPECT_TRUE(sameColor(comp<eng::ui::Text>("Canvas/Ok/Label").color, theme.color("white")));
  EXPECT_EQ(comp<eng::ui::Panel>("Canvas/Back").borderColor, theme.color("primary"));
  // An override on top of a style wins; the rest of the style stays.
  auto& title = comp<eng::ui::Text>("Canvas/Heading");
  EXPECT_EQ(title.fontSize, 60);
  EXPECT_TRUE(title.bold);
  EXPECT_EQ(title.fontName(), "andika");

  // The search starts from the visible label but returns the button object, not the Label child
  // that holds the text.
  ASSERT_EQ(eng::ui::buttonWithLabel(engine, "OK"), &obj("Canvas/Ok"));
  int clicks = 0;
  comp<eng::ui::Button>("Canvas/Ok").onClick.add([&] { ++clicks; });
  EXPECT_TRUE(eng::ui::click(engine, obj("Canvas/Ok")));
  EXPECT_EQ(clicks, 1);
  // The card lies under the button: pressing the card's free area is no click.
  tap(eng::ui::screenCenter(obj("Canvas/Card")) + eng::Vec2(250, 0));
  // Still 1 from the click above: the tap 250 pixels right of the card's centre must not reach the
  // button.
  EXPECT_EQ(clicks, 1);
}

// A Ui/Button's style sets its label's colour too: a light button gets the dark label of
// a secondary button (a white label on it left an empty white button), the filled ones
// keep their white label.
TEST_F(TemplatesTest, AButtonsLabelFollowsItsStyle) {
  // Pairs a button style with the palette name its label colour must match.
  const std::pair<const char*, const char*> cases[] = {{"primary", "white"},
                                                       {"secondary", "primaryDark"},
                                                       {"accent", "white"},
                                                       {"success", "white"},
                                                       {"error", "white"}};
  // Builds a JSON list with one button per style, named after it so the loop below can find it by
  // path; a comma goes before every entry but the first.
  std::string buttons;
  for (const auto& [style, _] : cases)
    buttons += std::string(buttons.empty() ? "" : ",") + R"({ "template": "Ui/Button", "name": ")" +
               style + R"(", "with": { "text": "‹", "style": ")" + style + R"(" } })";
  loadScene(canvasWith("[" + buttons + "]"));
  const Theme& theme = Theme::current();
  for (const auto& [style, label] : cases) {
    const std::string path = std::string("Canvas/") + style;
    // The panel style has the same name as the button style, so one key checks the background and
    // the pair's second value checks the label.
    EXPECT_TRUE(sameColor(comp<eng::ui::Panel>(path).color, theme.panel(style)->color)) << style;
    EXPECT_TRUE(sameColor(comp<eng::ui::Text>(path + "/Label").color, theme.color(label)))
        << style << " draws its label in another colour";
  }
  EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(TemplatesTest, InstantiatedAtRunTime) {
  loadScene(canvasWith("[]"));
  // The parent is given at creation because a UI object gets a rectangle only under a canvas; the
  // field then goes inside the dialog.
  auto* dialog = engine.instantiate("Ui/Blocker", {}, eng::Quat(1, 0, 0, 0), &obj("Canvas"));
  ASSERT_NE(dialog, nullptr);
  auto* field = engine.instantiate("Ui/InputField", {}, eng::Quat(1, 0, 0, 0), dialog);
  ASSERT_NE(field, nullptr);
  EXPECT_TRUE(eng::ui::isVisible(*dialog));
  EXPECT_TRUE(eng::ui::isVisible(*field));
  // Typed text goes to the focused field, so the click has to come before type().
  EXPECT_TRUE(eng::ui::click(engine, *field));
  type("Lu");
  EXPECT_EQ(eng::ui::labelText(*field), "Lu");
  // The blocker covers the whole window.
  EXPECT_EQ(ui->raycast({3, 3}), dialog);
  // Together with the point above, this probes three pixels inside two opposite corners of the
  // 1280x720 window, well away from the input field.
  EXPECT_EQ(ui->raycast({1277, 717}), dialog);
}

}  // namespace
}  // namespace uitest
