/*
 * Loads scenes written as JSON inside the tests and checks the objects, the error messages and the
 * moment of the switch. Each test writes its files into TempAssets and loads them through
 * engine.scenes(), at once with loadNow or over several frames with loadAsync. The tests of bad
 * input also ask a FileObjectFactory for its list of errors, so the message and the refusal are
 * both checked on the same file. Recorder components write their lifecycle calls to one shared
 * journal, from which the async tests read what woke or was destroyed, and in which order.
 */
#include <gtest/gtest.h>

#include "core/engine.h"
#include "core/log.h"
#include "core/registry.h"
#include "support/recorder.h"
#include "support/temp_assets.h"

namespace {

using test::Recorder;

// A component with one required field of each kind that can be required.
class Needs : public eng::Component {
 public:
  eng::Handle<eng::GameObject> painel;
  eng::Handle<Recorder> peca;
  std::string texto;
  eng::ClipRef som;
  eng::Event aoFim;
  std::vector<int> numeros;
  std::vector<eng::Handle<eng::GameObject>> alvos;
  struct Turno {
    std::string palavra;
    // Required applies to each entry by itself: an empty palavra in the second entry is reported
    // as turnos[1].palavra.
    void reflect(eng::Reflector& r) { required(r, "palavra", palavra); }
  };
  std::vector<Turno> turnos;
  int vezes = 1;

  void reflect(eng::Reflector& r) override {
    required(r, "painel", painel);
    required(r, "peca", peca);
    required(r, "texto", texto);
    required(r, "som", som);
    required(r, "aoFim", aoFim);
    required(r, "numeros", numeros);
    required(r, "alvos", alvos);
    // Read with field, not required, so the list may be empty and still load, while the entries it
    // does hold must pass their own check in Turno::reflect.
    field(r, "turnos", turnos);
    field(r, "vezes", vezes);
  }
};

class SceneFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // Scene files name components by their "type" text, so both types have to be registered under
    // those names before a test loads anything.
    Recorder::registerType();
    eng::ComponentRegistry::instance().add<Needs>("Needs");
    // The journal is shared by the tests; entries left from an earlier one would break the checks
    // for an empty or exact journal.
    test::journal().clear();
    engine.setFactory(assets.factory());
    // Many loads here fail on purpose, so their messages are kept from being echoed. The setting
    // does not belong to the fixture, which is why TearDown turns it back on.
    eng::log::setEcho(false);
  }
  void TearDown() override { eng::log::setEcho(true); }
  // Declared before the engine and so destroyed after it: the asset files outlive the engine that
  // loads from them.
  test::TempAssets assets;
  eng::Engine engine{{{}, {}, 7}};
};

TEST_F(SceneFiles, ReadsEveryFieldKindReferencesAndBindings) {
  // Cap refers to its parent by the template's own name, Knob. The scene below renames the
  // instance to Dial, and the reference must still end at that instance.
  assets.templ("Ui/Knob",
               R"({ "name": "Knob", "components": [ { "type": "Recorder", "label": "knob" } ],
    "children": [ { "name": "Cap", "components": [ { "type": "Recorder", "label": "cap", "target": "Knob" } ] } ] })");
  assets.scene("Main", R"({ "objects": [
    { "name": "Root", "tag": "Player", "position": [1, 2, 3], "scale": [2, 2, 2],
      "components": [ { "type": "Recorder", "label": "root", "number": 7, "speed": 1.5, "flag": true,
        "offset": [4, 5, 6], "tint": "#ff800080", "list": [3, 1, 2], "target": "Root/Child",
        "peer": "./Child", "clip": "click",
        "steps": [ { "say": "hi", "times": 2 }, { "say": "bye" } ],
        "onFire": [ { "target": "Root/Child", "component": "Recorder", "method": "Take", "int": 5 },
                    { "target": "Root/Child", "component": "Recorder", "method": "Say", "string": "olá" },
                    { "target": "Root/Child", "component": "Recorder", "method": "Ping" } ] } ],
      "children": [ { "name": "Child", "active": false,
                      "components": [ { "type": "Recorder", "label": "child" } ] } ] },
    { "template": "Ui/Knob", "name": "Dial", "position": [0, 9, 0],
      "overrides": [ { "path": "Cap", "component": "Recorder", "fields": { "number": 3 } } ] }
  ] })");
  ASSERT_TRUE(engine.scenes().loadNow("Main"));
  auto* root = engine.find("Root");
  ASSERT_NE(root, nullptr);
  auto* r = root->get<Recorder>();
  EXPECT_EQ(root->tag(), "Player");
  EXPECT_EQ(root->localPosition, eng::Vec3(1, 2, 3));
  EXPECT_EQ(r->number, 7);
  EXPECT_FLOAT_EQ(r->speed, 1.5f);
  EXPECT_TRUE(r->flag);
  EXPECT_EQ(r->offset, eng::Vec3(4, 5, 6));
  // The second pair of digits in "#ff800080" is green: hex 80 is 128, so 128/255, about 0.502.
  EXPECT_NEAR(r->tint.g, 128 / 255.f, 1e-6);
  EXPECT_EQ(r->list, (std::vector<int>{3, 1, 2}));
  // The file makes Child inactive; findAny still returns it, and references from Root must lead to
  // this same object.
  auto* child = engine.scene().findAny("Root/Child");
  EXPECT_EQ(r->target, child);
  EXPECT_EQ(r->peer, child->get<Recorder>());
  EXPECT_EQ(r->clip.name, "click");
  ASSERT_EQ(r->steps.size(), 2u);
  EXPECT_EQ(r->steps[0].times, 2);
  // The second step leaves out "times" and comes out as 1.
  EXPECT_EQ(r->steps[1].times, 1);
  // Runs the three bindings of the file: Take passes 5, Say passes the text and Ping passes
  // nothing. The target is inactive, yet the calls must reach it.
  r->onFire.invoke();
  EXPECT_EQ(child->get<Recorder>()->received, 5);
  EXPECT_EQ(child->get<Recorder>()->receivedText, "olá");
  auto* dial = engine.find("Dial");
  ASSERT_NE(dial, nullptr);
  EXPECT_EQ(dial->localPosition.y, 9);
  // The override's path starts below the instance, so "Cap" means Dial/Cap; it changes number and
  // leaves the template's target as it was.
  EXPECT_EQ(dial->child("Cap")->get<Recorder>()->number, 3);
  EXPECT_EQ(dial->child("Cap")->get<Recorder>()->target, dial)
      << "template references stay inside it";
  EXPECT_EQ(child->get<Recorder>()->updates, 0) << "an inactive object gets no updates";
}

// Every broken file gives one clear message naming the file, the object and the
// problem, and no scene.
TEST_F(SceneFiles, BrokenFilesAreReportedNeverLoaded) {
  struct Case {
    // Null stands for the deeply nested text, which is put together further down and chosen in the
    // loop.
    const char* body;
    // Pieces of text that must all be found in the first error, whatever other errors follow it.
    std::vector<const char*> expect;
  };
  std::vector<Case> cases = {
      {"{ \"objects\": [ { \"name\": \"A\", }\n ] }", {"Bad.json", "line 1", "syntax error"}},
      {R"({ "objects": [ { "name": "A", "children": [ { "name": "B", "components": [ { "type": "Nope" } ] } ] } ] })",
       {"Bad.json", "A/B", "unknown component 'Nope'"}},
      {R"({ "objects": [ { "name": "A", "components": [ { "type": "Recorder", "colr": 1 } ] } ] })",
       {"A", "unknown field 'colr'", "label"}},
      {R"({ "objects": [ { "name": "A", "components": [ { "type": "Recorder", "number": "x" } ] } ] })",
       {"A", "field 'number'", "integer"}},
      {R"({ "objects": [ { "name": "A", "components": [ { "type": "Recorder", "steps": [ { "say": 3 } ] } ] } ] })",
       {"A", "steps[0].say", "string"}},
      {R"({ "objects": [ { "name": "A", "components": [ { "type": "Recorder", "target": "A/Ghost" } ] } ] })",
       {"A", "field 'target'", "no object 'A/Ghost'"}},
      {R"({ "objects": [ { "name": "A", "components": [ { "type": "Recorder", "peer": "B" } ] }, { "name": "B" } ] })",
       {"A", "field 'peer'", "'B' has no Recorder"}},
      {R"({ "objects": [ { "name": "A", "components": [ { "type": "Recorder", "onFire": [ { "target": "A", "component": "Recorder", "method": "Fly" } ] } ] } ] })",
       {"A", "no method 'Fly'"}},
      {R"({ "objects": [ { "name": "A", "components": [ { "type": "Recorder", "onFire": [ { "target": "A", "component": "Recorder", "method": "Take", "string": "x" } ] } ] } ] })",
       {"A", "takes int", "gives string"}},
      {R"({ "objects": [ { "name": "A", "components": [ { "type": "Recorder", "onFire": [ { "target": "B", "component": "Recorder", "method": "Ping" } ] } ] }, { "name": "B" } ] })",
       {"A", "'B' has no Recorder"}},
      {R"({ "objects": [ { "template": "Missing", "name": "X" } ] })",
       {"X", "unknown template 'Missing'"}},
      {R"({ "objects": [ { "name": "A", "colour": 1 } ] })", {"A", "unknown key 'colour'"}},
      {R"({ "things": [] })", {"Bad.json", "\"objects\""}},
      // Values of the wrong kind anywhere: an error at the object, never an abort.
      {R"({ "objects": [ { "name": { "first": "A" } } ] })", {"Bad.json", "'name' must be"}},
      {R"({ "objects": [ { "name": "A", "children": [ { "name": "B", "rect": { "sizeDelta": "wide" } } ] } ] })",
       {"Bad.json", "A/B"}},
      {R"({ "objects": [ { "name": "A", "components": [ { "type": "Recorder", "onFire": [ { "target": ["A"], "component": 7, "method": {} } ] } ] } ] })",
       {"Bad.json", "A"}},
      {R"({ "objects": [ { "name": "A", "children": [ { "template": 5, "overrides": [ [1] ] } ] } ] })",
       {"Bad.json", "A/"}},
      {R"({ "objects": [ { "name": "A", "components": [ { "type": "Recorder", "steps": { "say": [] } } ] } ] })",
       {"Bad.json", "A", "steps"}},
      {R"({ "objects": [ 3, [], null ] })", {"Bad.json", "expected an object"}},
  };
  // Nested far deeper than any real file: refused before any reader walks it.
  std::string deep = R"({ "objects": [ )";
  for (int i = 0; i < 5000; ++i) deep += R"({ "name": "N", "children": [ )";
  // Closes the 5000 nested objects only; the outer list and object are closed when the loop adds "
  // ] }" to the text.
  for (int i = 0; i < 5000; ++i) deep += "] }";
  cases.push_back({nullptr, {"Bad.json", "nests deeper than"}});
  // A short file that asks for a whole scene's template hundreds of times over.
  std::string cien = R"({ "name": "Cien", "children": [ { "name": "C" })";
  // One root and 100 children make 101 objects for each use of the template.
  for (int i = 1; i < 100; ++i) cien += R"(, { "name": "C" })";
  assets.templ("Cien", cien + " ] }");
  std::string many = R"({ "objects": [ { "template": "Cien" })";
  // 200 uses of 101 objects ask for 20200, about twice the limit, from a scene file that is itself
  // short.
  for (int i = 1; i < 200; ++i) many += R"(, { "template": "Cien" })";
  many += " ] }";
  // Only the pointer is stored, so many must not be changed or go out of scope before the loop has
  // finished.
  cases.push_back({many.c_str(), {"Bad.json", "builds more than 10000 objects"}});
  for (const auto& c : cases) {
    const std::string body = c.body ? c.body : deep + " ] }";
    assets.scene("Bad", body);
    // Every case overwrites the same Bad.json, so the check and the engine each get a new factory
    // and nothing kept from an earlier case can decide the result.
    eng::data::FileObjectFactory fresh(assets.assets());
    const auto errors = fresh.checkFile(fresh.scenePath("Bad"));
    ASSERT_FALSE(errors.empty()) << body.substr(0, 200);
    for (const char* e : c.expect)
      EXPECT_NE(errors.front().find(e), std::string::npos) << errors.front() << "\n  wants: " << e;
    engine.setFactory(std::make_shared<eng::data::FileObjectFactory>(assets.assets()));
    // Reporting the error is not enough: the engine must also refuse to load the same file.
    EXPECT_FALSE(engine.scenes().loadNow("Bad")) << body.substr(0, 200);
  }
}

// The object limit leaves room: a file of nearly ten thousand objects still loads whole.
TEST_F(SceneFiles, AFileJustUnderTheObjectLimitLoads) {
  std::string cien = R"({ "name": "Cien", "children": [ { "name": "C" })";
  for (int i = 1; i < 100; ++i) cien += R"(, { "name": "C" })";
  assets.templ("Cien", cien + " ] }");
  std::string body = R"({ "objects": [ { "template": "Cien", "name": "K0" })";
  // Starts at 1 because K0 is already in the text, so the instances run from K0 to K98, 99 in all.
  for (int i = 1; i < 99; ++i)
    body += R"(, { "template": "Cien", "name": "K)" + std::to_string(i) + "\" }";
  assets.scene("Grande", body + " ] }");  // 99 × 101 = 9999 objects
  engine.setFactory(std::make_shared<eng::data::FileObjectFactory>(assets.assets()));
  ASSERT_TRUE(engine.scenes().loadNow("Grande"));
  EXPECT_EQ(engine.scene().roots().size(), 99u);
  // The last instance has all its children, so the load was not cut short near the limit.
  EXPECT_EQ(engine.find("K98")->children().size(), 100u);
}

// A required field left out or empty stops the scene, with the file, the object path,
// the component and the field in the message; the same holds inside a template instance.
TEST_F(SceneFiles, MissingOrEmptyRequiredFieldsStopTheScene) {
  // Valid values for the fields, without the outer braces, so the same text can become a
  // component's body or the "fields" of an override.
  const std::string full = R"("painel": "Painel", "peca": "Painel", "texto": "oi", "som": "click",
      "aoFim": [ { "target": "Painel", "component": "Recorder", "method": "Ping" } ],
      "numeros": [ 1 ], "alvos": [ "Painel" ], "turnos": [ { "palavra": "sun" } ])";
  auto without = [&](const std::string& key) {
    nlohmann::json j = nlohmann::json::parse("{" + full + "}");
    j.erase(key);
    return j.dump();
  };
  // The value is JSON text, not a plain string: "null" becomes a JSON null, and an empty string
  // needs its own quotes inside the raw literal.
  auto with = [&](const std::string& key, const char* value) {
    nlohmann::json j = nlohmann::json::parse("{" + full + "}");
    j[key] = nlohmann::json::parse(value);
    return j.dump();
  };
  // The template gives Needs no values at all, so an instance is valid only when the scene's
  // overrides supply them.
  assets.templ("Caixa", R"({ "name": "Caixa", "children": [ { "name": "Tampa",
      "components": [ { "type": "Needs" } ] } ] })");
  struct Case {
    std::string needs;  // the Needs component's fields
    const char* field;  // the one reported; nullptr: the scene loads
  };
  const std::vector<Case> cases = {
      {"{" + full + "}", nullptr},
      {without("painel"), "'painel'"},
      {with("painel", "null"), "'painel'"},
      {without("peca"), "'peca'"},
      {without("texto"), "'texto'"},
      {with("texto", R"("")"), "'texto'"},
      {with("som", R"("")"), "'som'"},
      {with("aoFim", "[]"), "'aoFim'"},
      {with("numeros", "[]"), "'numeros'"},
      {with("alvos", R"([ "Painel", null ])"), "'alvos'"},
      {with("turnos", R"([ { "palavra": "sun" }, { "palavra": "" } ])"), "'turnos[1].palavra'"},
      {with("turnos", "[]"), nullptr},
  };
  // The object that full refers to. It carries a Recorder because peca points at that component
  // and aoFim calls its Ping.
  const std::string painel = R"({ "name": "Painel", "components": [ { "type": "Recorder" } ] })";
  for (const auto& c : cases) {
    nlohmann::json needs = nlohmann::json::parse(c.needs);
    // The case text holds fields only; the type is added here to make it a complete component
    // entry.
    needs["type"] = "Needs";
    assets.scene("Req", R"({ "objects": [ )" + painel + R"(, { "name": "Tela", "children": [
        { "name": "Botao", "components": [ )" +
                            needs.dump() + " ] } ] } ] }");
    eng::data::FileObjectFactory fresh(assets.assets());
    const auto errors = fresh.checkFile(fresh.scenePath("Req"));
    engine.setFactory(std::make_shared<eng::data::FileObjectFactory>(assets.assets()));
    if (!c.field) {
      // Comparing with an empty list, instead of testing empty(), prints the unexpected messages
      // when the check fails.
      EXPECT_EQ(errors, std::vector<std::string>{}) << c.needs;
      EXPECT_TRUE(engine.scenes().loadNow("Req")) << c.needs;
      continue;
    }
    // Each of these cases spoils one field, so exactly one error may come back; a second would
    // mean that a valid field was reported too.
    ASSERT_EQ(errors.size(), 1u) << c.needs;
    for (const std::string& e :
         std::vector<std::string>{"scenes/Req.json: ", "Tela/Botao: ", "component Needs: ",
                                  "required field " + std::string(c.field), "missing or empty"})
      EXPECT_NE(errors[0].find(e), std::string::npos) << errors[0] << "\n  wants: " << e;
    EXPECT_FALSE(engine.scenes().loadNow("Req")) << c.needs;
  }

  // In a template instance the scene's overrides fill the fields; left empty, the scene
  // file and the instance's path are named.
  const std::string overrides = R"(, "overrides": [ { "path": "Tampa", "component": "Needs",
      "fields": {)" + full + "} } ]";
  for (bool filled : {true, false}) {
    assets.scene("Inst", R"({ "objects": [ )" + painel +
                             R"(, { "template": "Caixa", "name": "Caixa1")" +
                             (filled ? overrides : "") + " } ] }");
    eng::data::FileObjectFactory fresh(assets.assets());
    const auto errors = fresh.checkFile(fresh.scenePath("Inst"));
    if (filled) {
      EXPECT_EQ(errors, std::vector<std::string>{});
      continue;
    }
    // Without overrides every required field is missing, so the number of errors is left open; the
    // first must name painel, the first field that reflect visits.
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("scenes/Inst.json: Caixa1/Tampa: component Needs: required "
                             "field 'painel'"),
              std::string::npos)
        << errors[0];
  }
}

TEST_F(SceneFiles, AsyncLoadReportsProgressAndReplacesTheOldScene) {
  std::string objects;
  for (int i = 0; i < 40; ++i)
    objects += std::string(i ? "," : "") + R"({ "name": "O)" + std::to_string(i) + R"(" })";
  assets.scene("Big", R"({ "objects": [ )" + objects + R"( ] })");
  assets.scene(
      "Old",
      R"({ "objects": [ { "name": "Keeper", "components": [ { "type": "Recorder", "label": "old" } ] } ] })");
  ASSERT_TRUE(engine.scenes().loadNow("Old"));
  engine.frame(0.016f);
  // Ten objects a frame spread the 40 over at least four frames, which is why at least four
  // progress values are expected below.
  engine.scenes().setObjectsPerFrame(10);
  auto op = engine.scenes().loadAsync("Big");
  std::vector<float> seen;
  while (!op->done()) {
    engine.frame(0.016f);
    seen.push_back(op->progress());
  }
  // An ASSERT because the index size() - 2 further down would wrap around with fewer than two
  // values.
  ASSERT_GE(seen.size(), 4u);
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
  // Progress may reach 1 only in the frame that finishes the load, so the value before the last
  // has to be lower.
  EXPECT_LT(seen[seen.size() - 2], 1.f);
  EXPECT_EQ(seen.back(), 1.f);
  EXPECT_EQ(engine.scene().name(), "Big");
  EXPECT_EQ(engine.scene().roots().size(), 40u);
  EXPECT_EQ(engine.find("Keeper"), nullptr);
  // The objects in Big have no components and write nothing, so the old scene's destruction
  // remains the last entry.
  EXPECT_EQ(test::journal().back(), "old.destroy");
}

TEST_F(SceneFiles, ObjectsBuiltByALoadWakeOnlyInTheNewScene) {
  assets.scene(
      "Next",
      R"({ "objects": [ { "name": "N", "components": [ { "type": "Recorder", "label": "n" } ] } ] })");
  auto op = engine.scenes().loadAsync("Next");
  // Starting the load wakes nothing by itself; the new object's calls come with the frame that
  // makes the switch.
  EXPECT_TRUE(test::journal().empty());
  engine.frame(0.016f);
  EXPECT_TRUE(op->done());
  // The frame of the switch brings awake and enable only. Updates begin in the next frame, which
  // ends with n.late.
  EXPECT_EQ(test::journal(), (std::vector<std::string>{"n.awake", "n.enable"}));
  engine.frame(0.016f);
  EXPECT_EQ(test::journal().back(), "n.late");
}

// A held load is built in full but the old scene stays, asleep to the new objects, until
// it is let go; then it takes over in that frame.
TEST_F(SceneFiles, AHeldLoadIsBuiltButWaitsForItsRelease) {
  assets.scene(
      "Next",
      R"({ "objects": [ { "name": "N", "components": [ { "type": "Recorder", "label": "n" } ] } ] })");
  assets.scene("Old", R"({ "objects": [ { "name": "Keeper" } ] })");
  ASSERT_TRUE(engine.scenes().loadNow("Old"));
  auto op = engine.scenes().loadAsync("Next");
  // Has to come before the first frame: a scene of one object would otherwise be built and take
  // over in that very frame.
  op->hold();
  for (int i = 0; i < 5; ++i) engine.frame(0.016f);
  EXPECT_FALSE(op->done());
  EXPECT_GE(op->progress(), 0.9f) << "built meanwhile";
  EXPECT_EQ(engine.scene().name(), "Old");
  EXPECT_NE(engine.find("Keeper"), nullptr);
  // Keeper has no Recorder, so any entry here could only come from the new scene.
  EXPECT_TRUE(test::journal().empty()) << "nothing of the new scene wakes while held";
  op->release();
  engine.frame(0.016f);
  EXPECT_TRUE(op->done());
  EXPECT_EQ(engine.scene().name(), "Next");
  EXPECT_EQ(test::journal(), (std::vector<std::string>{"n.awake", "n.enable"}));
}

TEST_F(SceneFiles, ScenesLoadByBuildIndexAndUnknownScenesFail) {
  assets.scene("First", R"({ "objects": [ { "name": "F" } ] })");
  // A scene's place in this list is its build index: First is 0 and Second is 1.
  engine.scenes().setBuildList({"First", "Second"});
  engine.scenes().load(0);
  engine.frame(0.016f);
  EXPECT_EQ(engine.scene().name(), "First");
  EXPECT_EQ(engine.scene().buildIndex(), 0);
  auto op = engine.scenes().loadAsync(1);  // listed but no file
  // The failure shows on the returned operation at once, before a frame has run. An index past the
  // end of the list, such as 9, also gives a failed operation.
  EXPECT_TRUE(op->failed());
  EXPECT_TRUE(engine.scenes().loadAsync(9)->failed());
  engine.frame(0.016f);
  // Neither failed load may disturb the scene that is running, even after another frame.
  EXPECT_EQ(engine.scene().name(), "First");
}

}  // namespace
