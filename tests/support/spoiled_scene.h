#pragma once
// A real scene file spoiled in one way, checked as scene-lint checks it (the exercise
// checks included), in a throwaway assets folder with the real templates and theme:
//
//   lumira::test::SpoiledScene cena{"Practice_Catch"};
//   auto problems = cena.check([](auto& doc) { ... });   // nullptr: the scene as it is
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "app.h"
#include "data/file_factory.h"
#include "support/app_harness.h"
#include "support/temp_assets.h"

namespace lumira::test {

// One way to spoil a scene and the problem scene-lint reports for it.
struct Estrago {
  const char* como;
  std::function<void(nlohmann::json&)> estraga;
  std::string problema;  // after "assets/scenes/<scene>.json: <object>: component <type>: "
};

inline void PrintTo(const Estrago& e, std::ostream* os) { *os << e.como; }

// A test name out of a case's description.
inline std::string nomeDeTeste(std::string n) {
  for (char& ch : n)
    if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n;
}

class SpoiledScene {
 public:
  explicit SpoiledScene(std::string scene) : scene_(std::move(scene)) {
    lumira::registerComponents();
    const auto from = assetsDir();
    std::filesystem::copy(from / "templates", tmp_.assets() / "templates",
                          std::filesystem::copy_options::recursive);
    std::filesystem::copy_file(from / "theme.json", tmp_.assets() / "theme.json");
  }
  // The problems of the scene spoiled by estraga (as it is, without).
  std::vector<std::string> check(const std::function<void(nlohmann::json&)>& estraga) const {
    std::ifstream in(assetsDir() / "scenes" / (scene_ + ".json"));
    auto doc = nlohmann::json::parse(in);
    if (estraga) estraga(doc);
    const auto file = tmp_.assets() / "scenes" / (scene_ + ".json");
    std::ofstream(file) << doc.dump(1);
    return eng::data::FileObjectFactory(tmp_.assets()).checkFile(file);
  }
  // Whether the spoiled scene reports e's problem of the controller on object as type.
  ::testing::AssertionResult reports(const Estrago& e, const std::string& object,
                                     const std::string& type) const {
    const std::string want =
        "assets/scenes/" + scene_ + ".json: " + object + ": component " + type + ": " + e.problema;
    const auto problems = check(e.estraga);
    if (std::find(problems.begin(), problems.end(), want) != problems.end())
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "wants: " << want << "\n got:\n"
                                         << ::testing::PrintToString(problems);
  }

 private:
  std::string scene_;
  ::test::TempAssets tmp_;
};

}  // namespace lumira::test
