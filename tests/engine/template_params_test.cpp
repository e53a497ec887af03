// Templates with parameters and repeats over rows, read from real files.
#include <gtest/gtest.h>

#include "core/engine.h"
#include "core/log.h"
#include "support/recorder.h"
#include "support/temp_assets.h"

namespace {

using test::Recorder;

// Gives tests an engine that loads JSON files from a temporary asset folder, plus one
// parameterised template, Kit/Turno, used by nearly all of them. Tests write scenes or further
// templates, then either load them in the engine and inspect the Recorder components, or run the
// checker and compare its messages.
class TemplateParams : public ::testing::Test {
 protected:
  void SetUp() override {
    // The files name the component type "Recorder", so it has to be registered before one of them
    // is read.
    Recorder::registerType();
    engine.setFactory(assets.factory());
    eng::log::setEcho(false);
    // One turn of an exercise: every kind of value a field holds comes from a parameter.
    assets.templ("Kit/Turno", R"({
      "params": { "n": "int", "palavra": "text", "som": "clip", "pos": "vec3",
                  "cor": { "type": "color", "default": "#00FF00" }, "certo": "bool",
                  "ordem": { "type": "list", "default": [] } },
      "name": "Turno{n}", "position": "{pos}",
      "components": [ { "type": "Recorder", "label": "{palavra}", "number": "{n}", "clip": "{som}",
        "tint": "{cor}", "flag": "{certo}", "list": "{ordem}",
        "steps": [ { "say": "{n:text}", "times": "{n}" } ],
        "onFire": [ { "target": "Jogo", "component": "Recorder", "method": "Take", "int": "{n}" },
                    { "target": "Jogo", "component": "Recorder", "method": "Say",
                      "string": "turn {n}: {palavra}" } ] } ] })");
  }
  // The echo setting belongs to the log, not to this fixture, so it is turned back on for tests
  // that follow.
  void TearDown() override { eng::log::setEcho(true); }

  Recorder* turno(int n) {
    // Finds a turn by its generated name, so it works only for scenes that put turns under
    // Jogo/Turnos. Gives null when either the object or its Recorder is missing.
    auto* o = engine.find("Jogo/Turnos/Turno" + std::to_string(n));
    return o ? o->get<Recorder>() : nullptr;
  }
  std::vector<std::string> problems(const std::string& scene) {
    // Reuses the same scene name, so a later call replaces the earlier scene.
    assets.scene("Bad", scene);
    // A new factory for each call means that nothing read for an earlier case can affect this one.
    // The engine's own factory is not touched.
    eng::data::FileObjectFactory fresh(assets.assets());
    return fresh.checkFile(fresh.scenePath("Bad"));
  }

  // Declared before the engine and so destroyed after it: the asset folder outlives the engine
  // that reads from it.
  test::TempAssets assets;
  eng::Engine engine{{{}, {}, 7}};
};

TEST_F(TemplateParams, ARepeatBuildsOneInstancePerRowInOrder) {
  // Mixes the three ways of making a turn: rows as lists matched to "columns", a single template
  // with "with", and rows as objects. The values the repeats leave out, such as "cor" and "ordem",
  // come from the template's defaults.
  assets.scene("Main", R"({ "objects": [
    { "name": "Jogo", "components": [ { "type": "Recorder", "label": "jogo" } ], "children": [
      { "name": "Turnos", "children": [
        { "repeat": "Kit/Turno", "with": { "certo": false },
          "columns": ["n", "palavra", "som",    "pos"],
          "rows": [  [1,   "dog",     "dog",    [0, 10, 0]],
                     [2,   "cat",     "cat",    [0, 20, 0]],
                     [3,   "bird",    "",       [0, 30, 0]] ] },
        { "template": "Kit/Turno", "with": { "n": 4, "palavra": "fish", "som": "fish",
          "pos": [1, 2, 3], "cor": "#FF0000", "certo": true, "ordem": [2, 1] },
          "overrides": [ { "component": "Recorder", "fields": { "speed": 2 } } ] },
        { "repeat": "Kit/Turno", "rows": [
          { "n": 5, "palavra": "cow", "som": "cow", "pos": [0, 0, 0], "certo": true } ] } ] } ] } ] })");
  ASSERT_TRUE(engine.scenes().loadNow("Main"));
  auto* turnos = engine.find("Jogo/Turnos");
  // A repeat adds no object of its own: its instances become direct children of Turnos, here 3 + 1
  // + 1.
  ASSERT_EQ(turnos->children().size(), 5u);
  for (int n = 1; n <= 5; ++n) {
    // Children follow the order of the file, across the repeats and the single template alike.
    EXPECT_EQ(turnos->children()[size_t(n - 1)]->name(), "Turno" + std::to_string(n));
    ASSERT_NE(turno(n), nullptr) << n;
    EXPECT_EQ(turno(n)->number, n);
  }
  EXPECT_EQ(turno(2)->label, "cat");
  ASSERT_EQ(turno(3)->steps.size(), 1u);
  EXPECT_EQ(turno(3)->steps[0].say, "3") << "{n:text} is the number's text";
  // The same parameter written as "{n}" stays an integer, while "{n:text}" one line above became a
  // string.
  EXPECT_EQ(turno(3)->steps[0].times, 3);
  EXPECT_EQ(turno(2)->clip.name, "cat");
  // An empty clip name is accepted and means no clip.
  EXPECT_EQ(turno(3)->clip.name, "");
  EXPECT_EQ(engine.find("Jogo/Turnos/Turno2")->localPosition, eng::Vec3(0, 20, 0));
  // Green separates the two colours: the default #00FF00 gives 1, and turn 4's own #FF0000 gives
  // 0.
  EXPECT_FLOAT_EQ(turno(1)->tint.g, 1.f) << "the default colour";
  EXPECT_FLOAT_EQ(turno(4)->tint.g, 0.f);
  EXPECT_FALSE(turno(1)->flag) << "a value shared by every row";
  EXPECT_TRUE(turno(4)->flag);
  EXPECT_EQ(turno(4)->list, (std::vector<int>{2, 1}));
  // No parameter feeds "speed", so the value 2 can only have come from the override.
  EXPECT_FLOAT_EQ(turno(4)->speed, 2.f) << "overrides still apply on top";

  // The turn's button reaches the scene's controller, with its own number and text.
  auto* jogo = engine.find("Jogo")->get<Recorder>();
  // Runs both bindings of the template: Take passes the integer 2, and Say passes "turn {n}:
  // {palavra}" filled in for row 2.
  turno(2)->onFire.invoke();
  EXPECT_EQ(jogo->received, 2);
  EXPECT_EQ(jogo->receivedText, "turn 2: cat");
}

// A layout template takes the rows and repeats its own turn template over them: adding a
// turn to an exercise is adding a row to its scene.
TEST_F(TemplateParams, RowsPassThroughALayoutTemplate) {
  // "{turnos}" is the whole value of "rows", so the list itself is passed on, not a text. The
  // values the rows don't carry, "pos" and "certo", are given once in the inner repeat.
  assets.templ("Kit/Exercicio", R"({
    "params": { "titulo": "text", "turnos": "list" },
    "name": "Jogo", "components": [ { "type": "Recorder", "label": "{titulo}" } ],
    "children": [ { "name": "Turnos", "children": [
      { "repeat": "Kit/Turno", "with": { "pos": [0, 0, 0], "certo": false },
        "columns": ["n", "palavra", "som"], "rows": "{turnos}" } ] } ] })");
  for (const char* rows : {R"([[1, "dog", "dog"], [2, "cat", "cat"]])",
                           R"([[1, "dog", "dog"], [2, "cat", "cat"], [3, "cow", "cow"]])"}) {
    // Both rounds write the same scene name, so the second load has to read the file again to see
    // the third row.
    assets.scene("Game", std::string(R"({ "objects": [ { "template": "Kit/Exercicio", "with": {
      "titulo": "Animals", "turnos": )") +
                             rows + " } } ] }");
    ASSERT_TRUE(engine.scenes().loadNow("Game"));
    EXPECT_EQ(engine.find("Jogo")->get<Recorder>()->label, "Animals");
    // "cow" occurs only in the longer list, so it tells which count to expect. The second load
    // must give 3 turns, not 2 + 3, since the first scene's objects have to be gone.
    const size_t count = std::string(rows).find("cow") == std::string::npos ? 2 : 3;
    EXPECT_EQ(engine.find("Jogo/Turnos")->children().size(), count);
    EXPECT_EQ(turno(int(count))->number, int(count));
  }
}

// Each fault names the file, the object path and the parameter or row.
TEST_F(TemplateParams, WrongValuesAreReportedWithFileAndPath) {
  // The heading for the list rows names the five parameters without a default; "cor" and "ordem"
  // may be left out.
  const std::string row1 = R"(["n", "palavra", "som", "pos", "certo"])";
  struct Case {
    std::string turnos;  // the children of Jogo/Turnos
    // Each fragment must occur in the first message, so the fault under test has to be reported
    // ahead of others it may cause.
    std::vector<const char*> expect;
  };
  // Rows are counted from 1 in messages: the text "2" given for an integer in the second entry is
  // reported as row 2. A list row must match the heading in length, so three values under five
  // columns are refused. An unknown key such as "colunas" is reported first, even though that row
  // also lacks parameters.
  const std::vector<Case> cases = {
      {R"({ "template": "Kit/Turno", "name": "T", "with": { "n": 1, "palavra": "a", "som": "",
          "pos": [0, 0, 0], "certo": true, "tamanho": 3 } })",
       {"Bad.json", "Jogo/Turnos/T", "template 'Kit/Turno'", "unknown parameter 'tamanho'",
        "parameters: certo, cor, n"}},
      {R"({ "template": "Kit/Turno", "name": "T", "with": { "n": 1, "palavra": "a",
          "pos": [0, 0, 0], "certo": true } })",
       {"Jogo/Turnos/T", "missing parameter 'som' (clip)"}},
      {R"({ "repeat": "Kit/Turno", "columns": )" + row1 + R"(, "rows": [
          [1, "a", "", [0, 0, 0], true], ["2", "b", "", [0, 0, 0], true] ] })",
       {"Bad.json", "Jogo/Turnos", "repeat of 'Kit/Turno', row 2", "parameter 'n'",
        "expected an integer, got \"2\""}},
      {R"({ "repeat": "Kit/Turno", "columns": )" + row1 +
           R"(, "rows": [ [1, "a", "", [0, 0], true] ] })",
       {"row 1", "parameter 'pos'", "expected [x, y, z]"}},
      {R"({ "repeat": "Kit/Turno", "columns": )" + row1 + R"(, "rows": [ [1, "a", ""] ] })",
       {"Jogo/Turnos", "row 1", "expected a list of 5 values"}},
      {R"({ "repeat": "Kit/Turno", "rows": [ { "n": 1 } ], "colunas": [] })",
       {"Jogo/Turnos", "unknown key 'colunas'"}},
      {R"({ "repeat": "Kit/Turno", "with": { "certo": true }, "rows": [ { "certo": false } ] })",
       {"row 1", "'certo' is given twice"}},
      {R"({ "repeat": "Kit/Turno" })", {"Jogo/Turnos", "needs a list of 'rows'"}},
      {R"({ "template": "Kit/Turno", "name": "T", "with": [1, 2] })",
       {"Jogo/Turnos/T", "'with' must be an object"}},
      {R"({ "template": "Kit/Plano", "name": "T", "with": { "n": 1 } })",
       {"Jogo/Turnos/T", "takes no parameters"}},
      {R"({ "name": "T", "with": { "n": 1 } })", {"Jogo/Turnos/T", "only applies to a template"}},
  };
  // A template without "params" has to exist for the case that passes it values; otherwise the
  // message would be about a missing template.
  assets.templ("Kit/Plano", R"({ "name": "Plano" })");
  for (const auto& c : cases) {
    // Jogo carries a Recorder so that the bindings inside the turn find their target and don't add
    // faults of their own.
    const auto errors = problems(R"({ "objects": [ { "name": "Jogo", "components": [
      { "type": "Recorder" } ], "children": [ { "name": "Turnos", "children": [ )" +
                                 c.turnos + " ] } ] } ] }");
    ASSERT_FALSE(errors.empty()) << c.turnos;
    for (const char* e : c.expect)
      EXPECT_NE(errors.front().find(e), std::string::npos) << errors.front() << "\n  wants: " << e;
    engine.setFactory(assets.factory());
    // What the checker reports must also stop the scene from loading in the engine, not just
    // appear in a list.
    EXPECT_FALSE(engine.scenes().loadNow("Bad")) << c.turnos;
  }
}

// The template's own faults are found once, in the template, whatever uses it.
TEST_F(TemplateParams, FaultsOfTheTemplateItselfAreNamedInIt) {
  struct Case {
    const char* templ;
    const char* expect;
  };
  // A vec3 may fill a whole value, as "pos" does in Kit/Turno, but not a piece of a text such as
  // "P{p}".
  const std::vector<Case> cases = {
      {R"({ "params": { "n": "int" }, "name": "P{n}", "components": [
          { "type": "Recorder", "label": "{nome}" } ] })",
       "'{nome}' in \"{nome}\" names no parameter"},
      {R"({ "params": { "n": "int", "x": "text" }, "name": "P{n}" })",
       "parameter 'x' is never used"},
      {R"({ "params": { "n": "string" }, "name": "P{n}" })", "unknown type 'string'"},
      {R"({ "params": { "p": "vec3" }, "name": "P{p}" })", "a vec3 can't be part of a text"},
      {R"({ "params": { "n": { "type": "int", "default": "um" } }, "name": "P{n}" })",
       "the default \"um\" is not an integer"},
  };
  for (const auto& c : cases) {
    // Overwrites the template of the previous case; problems() then reads it with a new factory.
    assets.templ("Kit/Peca", c.templ);
    // Three rows, one message.
    const auto errors = problems(R"({ "objects": [ { "name": "A", "children": [
      { "repeat": "Kit/Peca", "rows": [ { "n": 1 }, { "n": 2 }, { "n": 3 } ] } ] } ] })");
    ASSERT_FALSE(errors.empty()) << c.templ;
    // The rows always give "n", even to the template that declares "p" instead, so the template's
    // own fault must come before complaints about the rows.
    EXPECT_NE(errors.front().find("(template Kit/Peca)"), std::string::npos) << errors.front();
    EXPECT_NE(errors.front().find(c.expect), std::string::npos) << errors.front();
    // Counts messages with identical text: three rows using a faulty template must not repeat its
    // fault three times.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), errors.front()), 1);
  }
}

TEST_F(TemplateParams, ReferencesLeaveTheTemplateOnlyForTheFileUsingIt) {
  // Jogo is absent: the turn's binding has nowhere to go.
  auto errors = problems(R"({ "objects": [ { "name": "Outro", "children": [
    { "template": "Kit/Turno", "with": { "n": 1, "palavra": "a", "som": "", "pos": [0, 0, 0],
      "certo": true } } ] } ] })");
  ASSERT_FALSE(errors.empty());
  // The path shows the name after filling in: "Turno{n}" with n = 1 is reported as Turno1.
  EXPECT_NE(errors.front().find("Outro/Turno1"), std::string::npos) << errors.front();
  EXPECT_NE(errors.front().find("no object 'Jogo'"), std::string::npos) << errors.front();

  // Built from code (no file around it, every parameter defaulted), a reference to the
  // scene can't be met, and one without defaults can't be built at all.
  assets.templ("Kit/Marca", R"({ "params": { "texto": { "type": "text", "default": "ok" } },
    "name": "Marca", "components": [ { "type": "Recorder", "label": "{texto}" } ] })");
  // The factory is replaced after the new template has been written, and before the engine is
  // asked to build it.
  engine.setFactory(assets.factory());
  auto* marca = engine.instantiate("Kit/Marca");
  ASSERT_NE(marca, nullptr);
  EXPECT_EQ(marca->get<Recorder>()->label, "ok");
  // Kit/Turno has parameters without defaults, "n" among them, and instantiate passes no values,
  // so the result is null and not a half-filled object.
  EXPECT_EQ(engine.instantiate("Kit/Turno"), nullptr);
}

// scene-lint checks a template with defaults on its own, and one without defaults
// through its instances — and says so when nothing uses it.
TEST_F(TemplateParams, LintChecksEveryTemplateSomehow) {
  // Its only parameter has a default, so the template can be built for checking without a scene.
  // "numero" is the planted fault; the field is called "number".
  assets.templ("Kit/Marca", R"({ "params": { "texto": { "type": "text", "default": "ok" } },
    "name": "Marca", "components": [ { "type": "Recorder", "label": "{texto}", "numero": 1 } ] })");
  eng::data::FileObjectFactory lint(assets.assets());
  // No scene has been written at this point, so nothing supplies values for Kit/Turno.
  const auto errors = lint.checkAll();
  // Both fragments must appear in the same message, so a file name from one fault can't pair with
  // the text of another.
  auto has = [&](const std::string& file, const std::string& what) {
    for (auto& e : errors)
      if (e.find(file) != std::string::npos && e.find(what) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(has("Kit/Marca.json", "unknown field 'numero'"));
  EXPECT_TRUE(has("Kit/Turno.json", "no scene or template uses it"));

  assets.scene("Main", R"({ "objects": [ { "name": "Jogo", "components": [ { "type": "Recorder" } ],
    "children": [ { "repeat": "Kit/Turno", "columns": ["n", "palavra", "som", "pos", "certo"],
      "rows": [ [1, "a", "", [0, 0, 0], true] ] } ] } ] })");
  // A new factory checks the folder again, now with a scene that uses Kit/Turno.
  eng::data::FileObjectFactory again(assets.assets());
  // The list can't be expected to be empty, since Kit/Marca still has its fault; it must only hold
  // nothing about Kit/Turno.
  for (auto& e : again.checkAll()) EXPECT_EQ(e.find("Kit/Turno"), std::string::npos) << e;
}

TEST_F(TemplateParams, AssetParametersAreCheckedAgainstTheCatalog) {
  // The second argument answers whether an asset exists. This catalogue knows one audio clip,
  // "dog", and denies other names and kinds.
  auto factory = std::make_shared<eng::data::FileObjectFactory>(
      assets.assets(), [](eng::AssetKind kind, const std::string& name) {
        return kind == eng::AssetKind::Audio && name == "dog";
      });
  assets.scene("Main", R"({ "objects": [ { "name": "Jogo", "components": [ { "type": "Recorder" } ],
    "children": [ { "name": "Turnos", "children": [ { "repeat": "Kit/Turno",
      "columns": ["n", "palavra", "som", "pos", "certo"],
      "rows": [ [1, "dog", "dog", [0, 0, 0], true], [2, "cat", "cat", [0, 0, 0], true] ] } ] } ] } ] })");
  const auto errors = factory->checkFile(factory->scenePath("Main"));
  // Row 1 passes. In row 2 "cat" is both the word and the clip, but only the clip parameter is
  // looked up, which leaves one error and not two.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("row 2: parameter 'som': unknown"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("'cat'"), std::string::npos) << errors[0];
}

}  // namespace
