#pragma once
// The scene files as they are, noting every scene the app asks for, so a load of a
// scene that has no file yet (an exercise, a flight) can still be checked.
#include <memory>
#include <string>
#include <vector>

#include "data/file_factory.h"
#include "support/app_harness.h"

namespace lumira::test {

class Espiao : public eng::ObjectFactory {
 public:
  explicit Espiao(std::vector<std::string>& pedidas) : real_(assetsDir()), pedidas_(pedidas) {}
  bool hasScene(const std::string& name) const override {
    pedidas_.push_back(name);
    return real_.hasScene(name);
  }
  std::unique_ptr<eng::SceneBuild> beginScene(const std::string& name) override {
    return real_.beginScene(name);
  }
  bool hasTemplate(const std::string& name) const override { return real_.hasTemplate(name); }
  std::shared_ptr<eng::GameObject> buildTemplate(const std::string& name) override {
    return real_.buildTemplate(name);
  }

 private:
  eng::data::FileObjectFactory real_;
  std::vector<std::string>& pedidas_;
};

}  // namespace lumira::test
