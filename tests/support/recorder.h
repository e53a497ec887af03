/*
 * Lets a test check which lifecycle calls reached a component and in what order, as "label.event"
 * lines in one list shared by all instances. The engine reaches the fields through reflect() and
 * the methods by the names given in registerType(), which has to run before "Recorder" is looked
 * up in the registry. The list lives as long as the process, so lines from an earlier test stay
 * until someone clears them.
 */
#pragma once
// A component that writes every lifecycle call into a shared journal, and a few
// fields of each kind, for engine tests.
#include <string>
#include <vector>

#include "core/component.h"
#include "core/registry.h"

namespace test {

inline std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}

class Recorder : public eng::Component {
 public:
  std::string label = "r";
  int number = 0;
  float speed = 0;
  bool flag = false;
  eng::Vec3 offset{0, 0, 0};
  eng::Color tint;
  std::vector<int> list;
  eng::Handle<eng::GameObject> target;
  eng::Handle<Recorder> peer;
  eng::ClipRef clip;
  eng::Event onFire;
  struct Step {
    std::string say;
    int times = 1;
    void reflect(eng::Reflector& r) {
      field(r, "say", say);
      field(r, "times", times);
    }
  };
  std::vector<Step> steps;
  // These three are results, not settings, so reflect() leaves them out. The -1 tells "Take was
  // not called" from Take(0).
  int updates = 0;
  int received = -1;
  std::string receivedText;

  void reflect(eng::Reflector& r) override {
    field(r, "label", label);
    field(r, "number", number);
    field(r, "speed", speed);
    field(r, "flag", flag);
    field(r, "offset", offset);
    field(r, "tint", tint);
    field(r, "list", list);
    field(r, "target", target);
    field(r, "peer", peer);
    field(r, "clip", clip);
    field(r, "onFire", onFire);
    field(r, "steps", steps);
  }
  void Ping() { journal().push_back(label + ".Ping"); }
  void Take(int v) { received = v; }
  void Say(const std::string& s) { receivedText = s; }

  static void registerType() {
    eng::ComponentRegistry::instance()
        .add<Recorder>("Recorder")
        .method("Ping", &Recorder::Ping)
        .method("Take", &Recorder::Take)
        .method("Say", &Recorder::Say);
  }

 protected:
  void awake() override { journal().push_back(label + ".awake"); }
  void onEnable() override { journal().push_back(label + ".enable"); }
  void onStart() override { journal().push_back(label + ".start"); }
  void update(float) override {
    // Only the first update is journalled, so the list doesn't depend on how many frames a test
    // runs; the counter still goes up each time.
    if (updates++ == 0) journal().push_back(label + ".update");
  }
  void lateUpdate(float) override {
    // Passes only between the first and second update, so a late call before any update leaves no
    // line.
    if (updates == 1) journal().push_back(label + ".late");
  }
  void onDisable() override { journal().push_back(label + ".disable"); }
  void onDestroy() override { journal().push_back(label + ".destroy"); }
};

}  // namespace test
