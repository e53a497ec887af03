#pragma once
// Scenes and templates from JSON files: <assets>/scenes/<Name>.json and
// <assets>/templates/<Name>.json (a template name may hold folders: "Prefabs/Aviao0").
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/factory.h"
#include "data/object_reader.h"

namespace eng::data {

class FileObjectFactory : public ObjectFactory {
 public:
  explicit FileObjectFactory(std::filesystem::path assetsDir, AssetCheck assets = {});

  bool hasScene(const std::string& name) const override;
  std::unique_ptr<SceneBuild> beginScene(const std::string& name) override;
  bool hasTemplate(const std::string& name) const override;
  std::shared_ptr<GameObject> buildTemplate(const std::string& name) override;

  void setAssetCheck(AssetCheck check) { assets_ = std::move(check); }
  const std::filesystem::path& assetsDir() const { return dir_; }

  // Builds every scene and template file and returns every problem found. A template whose
  // parameters lack defaults is built through its instances; one that no file uses is a
  // problem (nothing would check it).
  std::vector<std::string> checkAll();
  // Problems of one file (scene or template), by path.
  std::vector<std::string> checkFile(const std::filesystem::path& file);

  // A check of a scene file beyond what the reader knows (an app's own rules about what a
  // controller needs of its scene). It runs in checkFile on every scene that built without
  // problems, on its root objects as built (fields filled, nothing started), and returns
  // its problems, each starting with label (the file, "assets/scenes/Game1.json").
  using SceneCheck = std::function<std::vector<std::string>(
      const std::string& label, const std::vector<std::shared_ptr<GameObject>>& roots)>;
  // Adds a check for every factory of the process; a second one under the same name
  // replaces the first (registration may run at every boot).
  static void addSceneCheck(const std::string& name, SceneCheck check);

  // Parsed file, cached (templates are built again and again); nullptr with a message
  // in error when it can't be read.
  const Json* load(const std::filesystem::path& file, std::string* error);
  // Parsed file, not cached.
  std::unique_ptr<Json> parse(const std::filesystem::path& file, std::string* error) const;
  // How deeply lists and objects nest in doc (a plain value is 1), counted up to just
  // past kMaxNesting. A file nested deeper is refused.
  static constexpr size_t kMaxNesting = 100;
  static size_t nesting(const Json& doc);

  static bool validName(const std::string& name);
  std::filesystem::path scenePath(const std::string& name) const;
  std::filesystem::path templatePath(const std::string& name) const;
  std::vector<std::string> sceneNames() const;
  std::vector<std::string> templateNames() const;

 private:
  friend class FileSceneBuild;
  TemplateSource templateSource();
  static std::map<std::string, SceneCheck>& sceneChecks();
  std::string label(const std::filesystem::path& file) const;

  std::filesystem::path dir_;
  AssetCheck assets_;
  std::map<std::string, std::unique_ptr<Json>> cache_;
  std::set<std::string> used_;  // templates asked for by name, for checkAll
};

}  // namespace eng::data
