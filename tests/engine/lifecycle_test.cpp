#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "core/engine.h"
#include "support/recorder.h"
#include "support/temp_assets.h"

namespace {

using test::journal;
using test::Recorder;

class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override {
    Recorder::registerType();
    journal().clear();
    assets.templ("Thing", R"({ "name": "Thing", "tag": "Enemy",
      "components": [ { "type": "Recorder", "label": "t" } ],
      "children": [ { "name": "Eye", "components": [ { "type": "Recorder", "label": "eye" } ] } ] })");
    assets.scene("Empty", R"({ "objects": [] })");
    engine.setFactory(assets.factory());
    engine.scenes().loadNow("Empty");
  }
  test::TempAssets assets;
  eng::Engine engine{{{}, {}, 7}};
};

TEST_F(Lifecycle, CallsHooksInOrderAndStartOnce) {
  auto* o = engine.createObject("A");
  auto* r = o->add<Recorder>();
  r->label = "a";  // set after awake: awake/enable ran with the default label
  engine.frame(0.016f);
  engine.frame(0.016f);
  o->setActive(false);
  o->setActive(true);
  engine.frame(0.016f);
  engine.destroy(o);
  EXPECT_EQ(engine.find("A"), nullptr) << "a destroyed object is no longer found";
  EXPECT_EQ(journal().back(), "a.enable") << "destroy hooks wait for the end of the frame";
  engine.frame(0.016f);
  const std::vector<std::string> want = {"r.awake",   "r.enable", "a.start",   "a.update", "a.late",
                                         "a.disable", "a.enable", "a.disable", "a.destroy"};
  EXPECT_EQ(journal(), want);
}

// The frame loop passes over the components not yet started only when the hierarchy
// changed: after frames where nothing did, every way a component comes to be startable
// starts it at the next frame.
TEST_F(Lifecycle, AComponentStartsAtTheNextFrameAfterQuietFrames) {
  auto recorder = [](eng::GameObject* o) {
    auto* r = o->add<Recorder>();
    r->label = "x";
    return r;
  };
  auto underOffParent = [&](eng::GameObject*& o, Recorder*& r) {
    auto* p = engine.createObject("P");
    p->setActive(false);
    o = engine.createObject("A", p);
    r = recorder(o);
  };
  struct Case {
    const char* what;
    std::function<void(eng::GameObject*& o, Recorder*& r)> make;  // not startable yet
    std::function<void(eng::GameObject* o, Recorder* r)> open;
  };
  const Case cases[] = {
      {"its object switched on",
       [&](auto*& o, auto*& r) {
         o = engine.createObject("A");
         o->setActive(false);
         r = recorder(o);
       },
       [](auto* o, auto*) { o->setActive(true); }},
      {"its parent switched on", underOffParent,
       [](auto* o, auto*) { o->parent()->setActive(true); }},
      {"it was enabled",
       [&](auto*& o, auto*& r) {
         o = engine.createObject("A");
         r = recorder(o);
         r->setEnabled(false);
       },
       [](auto*, auto* r) { r->setEnabled(true); }},
      {"its object left a switched-off parent", underOffParent,
       [](auto* o, auto*) { o->setParent(nullptr); }},
      {"it was added", [&](auto*& o, auto*&) { o = engine.createObject("A"); },
       [&](auto* o, auto*) { recorder(o); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::GameObject* o = nullptr;
    Recorder* r = nullptr;
    c.make(o, r);
    for (int i = 0; i < 3; ++i) engine.frame(0.016f);
    journal().clear();
    c.open(o, r);
    engine.frame(0.016f);
    EXPECT_NE(std::find(journal().begin(), journal().end(), "x.start"), journal().end());
    engine.destroy(o->parent() ? o->parent() : o);
    engine.frame(0.016f);
  }
}

TEST_F(Lifecycle, DeactivatingAParentDisablesTheSubtreeButNotInactiveChildren) {
  auto* parent = engine.instantiate("Thing");
  ASSERT_NE(parent, nullptr);
  engine.frame(0.016f);
  parent->child("Eye")->setActive(false);
  journal().clear();
  parent->setActive(false);
  EXPECT_EQ(journal(), std::vector<std::string>{"t.disable"});
  parent->child("Eye")->setActive(true);  // still under an inactive parent
  EXPECT_EQ(journal().size(), 1u);
  parent->setActive(true);
  EXPECT_EQ(journal(), (std::vector<std::string>{"t.disable", "t.enable", "eye.enable"}));
}

TEST_F(Lifecycle, FindsByNamePathTagAndType) {
  auto* a = engine.instantiate("Thing", {1, 2, 3});
  auto* b = engine.instantiate("Thing", {}, eng::Quat(1, 0, 0, 0), a);
  b->setName("Inner");
  EXPECT_EQ(a->localPosition, eng::Vec3(1, 2, 3));
  EXPECT_EQ(engine.find("Thing/Inner"), b);
  EXPECT_EQ(engine.find("Inner/Eye"), b->child("Eye"));
  EXPECT_EQ(engine.findWithTag("Enemy").size(), 2u);
  EXPECT_EQ(engine.scene().findAll<Recorder>().size(), 4u);
  b->setActive(false);
  EXPECT_EQ(engine.findWithTag("Enemy").size(), 1u) << "tags find active objects only";
  EXPECT_EQ(engine.find("Inner"), nullptr);
  EXPECT_EQ(engine.scene().findAny("Inner"), b);
  EXPECT_EQ(engine.scene().findAll<Recorder>(true).size(), 4u);
}

TEST_F(Lifecycle, TemplatesBuildFreshCopiesAndUnknownOnesFailQuietly) {
  auto* a = engine.instantiate("Thing");
  auto* b = engine.instantiate("Thing");
  ASSERT_TRUE(a && b);
  EXPECT_NE(a->get<Recorder>(), b->get<Recorder>());
  EXPECT_EQ(engine.instantiate("Nope"), nullptr);
  EXPECT_EQ(engine.instantiate("../../etc/passwd"), nullptr);
}

TEST_F(Lifecycle, WorldTransformFollowsParents) {
  auto* p = engine.createObject("P");
  auto* c = engine.createObject("C", p);
  p->localPosition = {10, 0, 0};
  p->localScale = {2, 2, 2};
  p->setLocalEuler({0, 0, 90});
  c->localPosition = {1, 0, 0};
  const eng::Vec3 w = c->position();
  EXPECT_NEAR(w.x, 10, 1e-4);
  EXPECT_NEAR(w.y, 2, 1e-4);
  c->setParent(nullptr, true);
  EXPECT_NEAR(c->position().y, 2, 1e-4);
  EXPECT_NEAR(c->lossyScale().x, 2, 1e-4);
}

TEST_F(Lifecycle, SiblingOrderCanBeChanged) {
  auto* p = engine.createObject("P");
  auto* a = engine.createObject("A", p);
  auto* b = engine.createObject("B", p);
  a->setAsLastSibling();
  EXPECT_EQ(p->children().front().get(), b);
  EXPECT_EQ(a->siblingIndex(), 1);
  a->setSiblingIndex(0);
  EXPECT_EQ(p->children().front().get(), a);
}

}  // namespace
