// A piece judged by its trigger area when it springs back (the judging of drag scheme
// A), moved by the pointer, by clicks and by the keys: physics must report the same
// overlaps each way, and the drop reach the target alike.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/registry.h"
#include "data/file_factory.h"
#include "physics2d/physics2d.h"
#include "platform/input.h"
#include "testing/harness.h"
#include "ui/drop_target.h"
#include "ui/query.h"
#include "ui/register.h"
#include "ui/ui_system.h"

namespace {

using eng::GameObject;
using eng::Vec2;

// Follows the pointer while dragged, springs back at the end; an area it stops
// overlapping while not dragged is a drop on it, judged once.
class PecaA : public eng::Component,
              public eng::ui::DragHandler,
              public eng::physics2d::TriggerHandler {
 public:
  std::vector<std::string> log;
  // Set by the first move rather than by the grab, and read when an exit is reported.
  bool arrastando = false;
  eng::Vec3 inicio{0, 0, 0};
  void onBeginDrag(const eng::ui::PointerEvent&) override { inicio = object().localPosition; }
  void onDrag(const eng::ui::PointerEvent& e) override {
    eng::ui::moveToScreenPoint(object(), e.position);
    arrastando = true;
  }
  void onEndDrag(const eng::ui::PointerEvent&) override {
    // Cleared as the piece jumps home: physics reports the lost overlap afterwards, and that exit
    // must find the flag false to be judged. An exit in the middle of a drag is logged but not
    // judged.
    arrastando = false;
    object().localPosition = inicio;
  }
  void onTriggerEnter(const eng::physics2d::TriggerEvent& e) override {
    log.push_back("enter " + e.other->name());
  }
  void onTriggerExit(const eng::physics2d::TriggerEvent& e) override {
    log.push_back("exit " + e.other->name());
    // Judging also needs the tag on the other object, so leaving an untagged area logs the exit
    // alone.
    if (!arrastando && e.other->tag() == "colidido") log.push_back("judged " + e.other->name());
  }
};

class DragTriggers : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::testing::HarnessOptions o;
    o.assetsDir = LUMIRA_SOURCE_DIR "/tests/physics2d/assets";
    o.boot = [](eng::Engine& e, const std::filesystem::path&) {
      eng::physics2d::registerComponents();
      // Registered by name before a scene is loaded, so that the scene file can put this test
      // component on its piece.
      eng::ComponentRegistry::instance().add<PecaA>("PecaA");
      eng::physics2d::Physics2D::install(e);
      eng::ui::UiSystem::install(e);
      e.setFactory(std::make_shared<eng::data::FileObjectFactory>(e.options().assetsDir));
    };
    h = std::make_unique<eng::testing::Harness>(o);
  }
  eng::ui::UiSystem& ui() { return *h->engine().service<eng::ui::UiSystem>(); }
  eng::Input& input() { return *h->engine().service<eng::Input>(); }
  Vec2 centre(const char* path) { return eng::ui::screenCenter(*h->find(path)); }
  // A step runs between press and release so that a frame sees the key held down; the release is
  // left for the next step.
  void key(const std::string& k) {
    input().keyDown(k);
    h->step();
    input().keyUp(k);
  }
  std::unique_ptr<eng::testing::Harness> h;
};

TEST_F(DragTriggers, PointerClickAndKeysGiveTheSameOverlapsAndJudging) {
  enum class Way { Pointer, Click, Keys };
  struct Case {
    Way way;
    bool onTarget;
  } cases[] = {{Way::Pointer, true},  {Way::Click, true},  {Way::Keys, true},
               {Way::Pointer, false}, {Way::Click, false}, {Way::Keys, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(int(c.way)) + (c.onTarget ? " onto the target" : " nowhere"));
    // A fresh load for each case gives the piece its place and an empty log again.
    ASSERT_TRUE(h->loadScene("Arrasta"));
    h->step(2);
    int drops = 0;
    h->find("Canvas/Alvo")->get<eng::ui::DropTarget>()->dropped.add([&](GameObject* piece) {
      drops += piece == h->find("Canvas/Peca");
    });
    const Vec2 from = centre("Canvas/Peca");
    // The free point, and the straight way to it, must keep clear of the target's area, since the
    // log has to stay empty in those cases.
    const Vec2 to = c.onTarget ? centre("Canvas/Alvo") : Vec2(640, 600);
    switch (c.way) {
      case Way::Pointer:
        ui().pointerDown(from);
        // Ten moves of a tenth of the way, each followed by a step, so that physics meets the
        // piece over the target while it is still dragged.
        for (int i = 1; i <= 10; ++i) {
          ui().pointerMove(from + (to - from) * (float(i) / 10));
          h->step();
        }
        ui().pointerUp(to);
        break;
      // The first click picks the piece up and the second puts it down, with a step between them.
      case Way::Click:
        ui().click(from);
        h->step();
        ui().click(to);
        break;
      // Tab moves the focus and return picks up or drops; escape gives the piece back without a
      // drop.
      case Way::Keys:
        key("tab");
        ASSERT_EQ(ui().focusedControl(), h->find("Canvas/Peca"));
        key("return");
        if (c.onTarget) {
          key("tab");
          ASSERT_EQ(ui().focusedControl(), h->find("Canvas/Alvo"));
          key("return");
        } else {
          key("escape");
        }
        break;
    }
    // Leaves time for physics to notice the jump home and report the exit, which comes after the
    // drag has ended.
    h->advance(0.5);
    EXPECT_EQ(ui().carried(), nullptr);
    const auto& log = h->find("Canvas/Peca")->get<PecaA>()->log;
    if (c.onTarget) {
      // Comparing the whole log also rules out a second enter or judging. The drop event is
      // counted apart, since it comes from the UI and not from physics.
      EXPECT_EQ(log, (std::vector<std::string>{"enter Alvo", "exit Alvo", "judged Alvo"}));
      EXPECT_EQ(drops, 1);
    } else {
      // The message is evaluated only when the check fails, so front() is not called on an empty
      // log.
      EXPECT_TRUE(log.empty()) << log.front();
      EXPECT_EQ(drops, 0);
    }
    EXPECT_LT(glm::distance(centre("Canvas/Peca"), from), 0.01f) << "it sprang back";
  }
}

}  // namespace
