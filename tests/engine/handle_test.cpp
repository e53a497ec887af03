// Handles to objects and components that go while routines of other components wait on
// them. Run under ASan (scripts/test): a dangling read would stop the test binary.
#include <gtest/gtest.h>

#include "core/component.h"
#include "core/engine.h"
#include "core/log.h"
#include "core/registry.h"
#include "support/recorder.h"
#include "support/temp_assets.h"

namespace {

using test::Recorder;

// Holds the three kinds of reference a controller keeps, each read after a wait.
class Watcher : public eng::Component {
 public:
  eng::Handle<eng::GameObject> alvo;   // the parent that goes
  eng::Handle<eng::GameObject> filho;  // its child, which goes with it
  eng::Handle<Recorder> peca;          // a component on the child
  eng::Handle<eng::GameObject> outro;  // stays
  std::vector<std::string> seen;

  void reflect(eng::Reflector& r) override {
    field(r, "alvo", alvo);
    field(r, "filho", filho);
    field(r, "peca", peca);
    field(r, "outro", outro);
  }

  // The checked reads a routine that may outlive its targets makes.
  eng::Routine checks() {
    co_await eng::WaitSeconds{1};
    seen.push_back(alvo ? "alvo" : "alvo gone");
    if (auto* f = filho.get())
      f->setActive(false);
    else
      seen.push_back("filho gone");
    seen.push_back(peca.get() ? "peca" : "peca gone");
    if (auto* o = outro.get()) o->setActive(false);
  }
  // A required reference read with -> after its target went: the routine ends there.
  eng::Routine insists() {
    co_await eng::WaitSeconds{1};
    seen.push_back("label " + peca->label);
    seen.push_back("not reached");
  }
  // A handle taken in the routine itself, to an object found by name.
  eng::Routine local() {
    eng::Handle<eng::GameObject> h = engine().scene().findAny("Alvo/Filho");
    co_await eng::WaitSeconds{1};
    seen.push_back(h.get() ? "local" : "local gone");
  }

 protected:
  void onStart() override {
    startRoutine(checks());
    startRoutine(insists());
    startRoutine(local());
  }
};

class Handles : public ::testing::Test {
 protected:
  void SetUp() override {
    Recorder::registerType();
    eng::ComponentRegistry::instance().add<Watcher>("Watcher");
    engine.setFactory(assets.factory());
    eng::log::setSink([this](eng::log::Level l, std::string_view m) {
      if (l == eng::log::Level::Error) errors.emplace_back(m);
    });
    eng::log::setEcho(false);
  }
  void TearDown() override {
    eng::log::setSink({});
    eng::log::setEcho(true);
  }
  void seconds(double s) {
    for (int i = 0; i < int(s * 60 + 0.5); ++i) engine.frame(1.f / 60);
  }
  test::TempAssets assets;
  eng::Engine engine{{{}, {}, 7}};
  std::vector<std::string> errors;
};

TEST_F(Handles, RoutinesOfOtherComponentsSeeADestroyedParentAndChildAsNull) {
  assets.scene("Main", R"({ "objects": [
    { "name": "Alvo", "children": [ { "name": "Filho",
        "components": [ { "type": "Recorder", "label": "peca" } ] } ] },
    { "name": "Outro" },
    { "name": "Vigia1", "components": [ { "type": "Watcher", "alvo": "Alvo",
        "filho": "Alvo/Filho", "peca": "Alvo/Filho", "outro": "Outro" } ] },
    { "name": "Vigia2", "components": [ { "type": "Watcher", "alvo": "Alvo",
        "filho": "Alvo/Filho", "peca": "Alvo/Filho", "outro": "Outro" } ] }
  ] })");
  ASSERT_TRUE(engine.scenes().loadNow("Main"));
  auto* w1 = engine.find("Vigia1")->get<Watcher>();
  auto* w2 = engine.find("Vigia2")->get<Watcher>();
  eng::GameObject* alvo = engine.find("Alvo");
  ASSERT_EQ(w1->alvo.get(), alvo);
  ASSERT_EQ(w1->peca.get(), alvo->child("Filho")->get<Recorder>());

  seconds(0.5);
  engine.destroy(alvo);
  EXPECT_FALSE(w1->alvo) << "dead from the moment it is destroyed, before the frame ends";
  EXPECT_FALSE(w1->peca) << "its components with it";
  seconds(0.1);
  // The slots come back for new objects; the old handles must not see them.
  for (int i = 0; i < 8; ++i) engine.createObject("Novo")->add<Recorder>();
  seconds(1);

  const std::vector<std::string> expected = {"local gone", "alvo gone", "filho gone", "peca gone"};
  for (auto* w : {w1, w2}) {
    std::vector<std::string> got = w->seen;
    std::sort(got.begin(), got.end());
    std::vector<std::string> want = expected;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
  }
  EXPECT_FALSE(engine.scene().findAny("Outro")->activeSelf()) << "live handles still work";
  ASSERT_EQ(errors.size(), 2u) << "one per -> on a dead handle";
  EXPECT_NE(errors[0].find("destroyed"), std::string::npos) << errors[0];
  EXPECT_EQ(engine.routines().count(), 0u);
}

TEST_F(Handles, ASceneChangeKillsHandlesAndFreedSlotsNeverMatchAgain) {
  assets.scene("A", R"({ "objects": [ { "name": "Velho",
      "components": [ { "type": "Recorder" } ] } ] })");
  assets.scene("B", R"({ "objects": [ { "name": "Novo" } ] })");
  ASSERT_TRUE(engine.scenes().loadNow("A"));
  eng::Handle<eng::GameObject> velho = engine.find("Velho");
  eng::Handle<eng::Component> comp = engine.find("Velho")->get<Recorder>();
  eng::Handle<Recorder> rec = engine.find("Velho")->get<Recorder>();
  EXPECT_TRUE(comp == eng::Handle<eng::Component>(rec)) << "a derived handle converts";
  ASSERT_TRUE(engine.scenes().loadNow("B"));
  EXPECT_EQ(velho.get(), nullptr);
  EXPECT_EQ(comp.get(), nullptr);
  EXPECT_THROW((void)rec->label, eng::DeadHandle);
  EXPECT_TRUE(velho == eng::Handle<eng::GameObject>()) << "every dead handle is the empty one";

  // An object that never joined a scene: its handle lives as long as it does.
  eng::Handle<eng::GameObject> solto;
  {
    auto o = std::make_shared<eng::GameObject>("Solto");
    solto = o.get();
    EXPECT_EQ(solto.get(), o.get());
  }
  EXPECT_EQ(solto.get(), nullptr);
  for (int i = 0; i < 100; ++i) engine.createObject("X");
  EXPECT_EQ(solto.get(), nullptr);
  EXPECT_EQ(velho.get(), nullptr);
}

// A component removed on its own (its object stays) reads null from then on.
TEST_F(Handles, AComponentDestroyedAloneGoesWhileItsObjectStays) {
  auto* o = engine.createObject("O");
  eng::Handle<Recorder> rec = o->add<Recorder>();
  eng::Handle<eng::GameObject> obj = o;
  engine.destroy(rec.get());
  seconds(0.1);
  EXPECT_EQ(rec.get(), nullptr);
  EXPECT_EQ(o->get<Recorder>(), nullptr);
  EXPECT_EQ(obj.get(), o);
}

}  // namespace
