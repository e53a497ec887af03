/*
 * Turns JSON files under the assets folder into game objects, and checks such files. An
 * ObjectReader does the building in a fixed order: build the objects, resolve them, then
 * checkRequired, and an error at any stage fails the whole file. Scenes are built in steps by
 * FileSceneBuild from a document it owns, templates in one go from documents kept in cache_.
 * Readers fetch templates by name through templateSource, which also records the names in used_.
 * checkFile and checkAll do the same builds but return the problems found instead of the objects.
 */
#include "data/file_factory.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "core/log.h"
#include "data/template_params.h"

namespace eng::data {

namespace fs = std::filesystem;

FileObjectFactory::FileObjectFactory(fs::path assetsDir, AssetCheck assets)
    : dir_(std::move(assetsDir)), assets_(std::move(assets)) {}

// Names become part of a file path, so these rules keep them below their folder: a leading '/'
// would replace the folder when the paths are joined, and ".." would climb out of it.
// "Prefabs/Aviao0" passes; "../x", "a//b" and even "a..b" do not.
bool FileObjectFactory::validName(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.back() == '/') return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ' ' ||
          c == '/' || c == '.'))
      return false;
  return name.find("..") == std::string::npos && name.find("//") == std::string::npos;
}

// For {"a": [1]} the object is at depth 1, the list at 2 and the number at 3, so the result is 3.
size_t FileObjectFactory::nesting(const Json& doc) {
  // Without recursion: the depth of a hostile file must not cost stack.
  std::vector<std::pair<const Json*, size_t>> todo{{&doc, 1}};
  size_t deepest = 0;
  while (!todo.empty()) {
    auto [j, depth] = todo.back();
    todo.pop_back();
    deepest = std::max(deepest, depth);
    // One level past the limit is enough for the caller's test, so the rest of the document is not
    // walked.
    if (depth > kMaxNesting) break;
    if (j->is_object() || j->is_array())
      for (const auto& child : *j) todo.emplace_back(&child, depth + 1);
  }
  return deepest;
}

fs::path FileObjectFactory::scenePath(const std::string& name) const {
  return dir_ / "scenes" / (name + ".json");
}
fs::path FileObjectFactory::templatePath(const std::string& name) const {
  return dir_ / "templates" / (name + ".json");
}

// The name is tested before the disk is touched, and the error_code form makes a failed lookup
// answer false instead of throwing.
bool FileObjectFactory::hasScene(const std::string& name) const {
  std::error_code ec;
  return validName(name) && fs::is_regular_file(scenePath(name), ec);
}
bool FileObjectFactory::hasTemplate(const std::string& name) const {
  std::error_code ec;
  return validName(name) && fs::is_regular_file(templatePath(name), ec);
}

// Gives paths from the folder above the assets: with dir_ "app/assets", the file
// "app/assets/scenes/Game1.json" becomes "assets/scenes/Game1.json". The full path serves when no
// relative one can be made.
std::string FileObjectFactory::label(const fs::path& file) const {
  std::error_code ec;
  auto rel = fs::relative(file, dir_.parent_path(), ec);
  return ec || rel.empty() ? file.string() : rel.string();
}

std::unique_ptr<Json> FileObjectFactory::parse(const fs::path& file, std::string* error) const {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (error) *error = label(file) + ": cannot be read";
    return nullptr;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  // The whole text is kept because a parse error gives only a byte position, which describeOffset
  // needs the text to place.
  const std::string text = ss.str();
  try {
    auto doc = std::make_unique<Json>(Json::parse(text));
    // The readers walk a file's objects recursively; no real file nests nearly as deep.
    if (nesting(*doc) > kMaxNesting) {
      if (error)
        *error = label(file) + ": nests deeper than " + std::to_string(kMaxNesting) + " levels";
      return nullptr;
    }
    return doc;
  } catch (const Json::parse_error& e) {
    if (error) {
      // The library's own prefix is cut off, up to "syntax error". Its byte position counts from
      // 1, so byte 1 becomes offset 0, and a 0 is kept from wrapping round to a huge value.
      std::string what = e.what();
      if (auto p = what.find("syntax error"); p != std::string::npos) what = what.substr(p);
      *error = label(file) + ": " + describeOffset(text, e.byte > 0 ? e.byte - 1 : 0) + ": " + what;
    }
    return nullptr;
  }
}

// The returned pointer belongs to cache_ and stays valid as the map grows, since the map holds the
// documents by pointer. A failure is not cached, so the next call reads the file again; a success
// is, so later edits on disk go unseen.
const Json* FileObjectFactory::load(const fs::path& file, std::string* error) {
  const std::string key = file.string();
  if (auto it = cache_.find(key); it != cache_.end()) return it->second.get();
  auto j = parse(file, error);
  if (!j) return nullptr;
  const Json* raw = j.get();
  cache_[key] = std::move(j);
  return raw;
}

// The returned function captures this, so the factory must outlive any reader that holds it.
TemplateSource FileObjectFactory::templateSource() {
  return [this](const std::string& name) -> const Json* {
    if (!validName(name)) return nullptr;
    used_.insert(name);
    std::string err;
    const Json* j = load(templatePath(name), &err);
    // Only a file that exists but cannot be loaded is logged here; for a missing one the reader
    // just gets nullptr.
    if (!j && !err.empty() && hasTemplate(name)) log::error(err);
    return j;
  };
}

// A scene build advanced by calls to step until done or failed. Any entry in errors_ means failed,
// and the constructor may already put one there, so a caller should test failed before expecting
// progress. objects_ points into doc_, which therefore has to live as long as the build.
class FileSceneBuild : public SceneBuild {
 public:
  FileSceneBuild(FileObjectFactory& f, const std::string& name, bool quiet = false)
      : quiet_(quiet), reader_(f.label(f.scenePath(name)), f.templateSource(), f.assets_) {
    std::string err;
    doc_ = f.parse(f.scenePath(name), &err);
    const Json* j = doc_.get();
    if (!j) {
      errors_.push_back(err);
    } else if (!j->is_object() || !j->contains("objects") || !(*j)["objects"].is_array()) {
      errors_.push_back(f.label(f.scenePath(name)) + ": a scene file needs an \"objects\" list");
    } else {
      // An unknown key fails the scene, so a misspelt key does not pass silently.
      for (auto& [k, v] : j->items())
        if (k != "objects" && k != "name" && k != "comment")
          errors_.push_back(f.label(f.scenePath(name)) + ": unknown key '" + k + "'");
      objects_ = &(*j)["objects"];
    }
    if (!errors_.empty()) report();
  }

  // maxObjects is a budget tested between top-level entries, and an entry is never split. With
  // entries of 3, 4 and 5 objects and a budget of 5, the first call builds two entries (7 objects)
  // and returns 2/3. A budget of 0 makes no progress.
  float step(int maxObjects) override {
    if (failed() || done()) return progress();
    int built = 0;
    while (next_ < objects_->size() && built < maxObjects) {
      const Json& node = (*objects_)[next_++];
      built += int(count(node));
      for (auto& obj : reader_.buildAll(node, nullptr)) roots_.push_back(std::move(obj));
    }
    if (!reader_.ok()) next_ = objects_->size();  // a file with faults is refused as a whole
    // resolve takes all the roots together, so it has to wait for the last entry. An empty list
    // gets here on the first step, and so does a file with faults, whose errors are then
    // collected.
    if (next_ >= objects_->size()) {
      reader_.resolve(roots_);
      reader_.checkRequired(roots_);
      finished_ = true;
      if (!reader_.ok()) {
        errors_ = reader_.errors();
        report();
      }
    }
    return progress();
  }
  bool done() const override { return finished_ && errors_.empty(); }
  bool failed() const override { return !errors_.empty(); }
  // Hands over the ownership, so a second call returns an empty list.
  std::vector<std::shared_ptr<GameObject>> takeRoots() override { return std::move(roots_); }
  const std::vector<std::string>& errors() const { return errors_; }

 private:
  // Estimates the objects in an entry for the budget: a node with two children, one of which has a
  // child of its own, counts 4. A repeat counts one for each row, whatever a row holds. The
  // recursion is bounded by the nesting limit in parse.
  static size_t count(const Json& node) {
    if (!node.is_object()) return 1;
    if (isRepeat(node))
      return node.contains("rows") && node["rows"].is_array() ? node["rows"].size() : 0;
    size_t n = 1;
    if (auto it = node.find("children"); it != node.end() && it->is_array())
      for (auto& c : *it) n += count(c);
    return n;
  }
  // Measures top-level entries, not objects. An empty list would divide by zero, so it reads 0
  // until finished and 1 after.
  float progress() const {
    if (!objects_ || objects_->empty()) return finished_ ? 1.f : 0.f;
    return float(next_) / float(objects_->size());
  }
  void report() {
    if (quiet_) return;
    for (auto& e : errors_) log::error(e);
  }

  bool quiet_;
  std::unique_ptr<Json> doc_;  // scenes are read once a visit; only templates are kept
  ObjectReader reader_;
  const Json* objects_ = nullptr;
  size_t next_ = 0;
  bool finished_ = false;
  std::vector<std::shared_ptr<GameObject>> roots_;
  std::vector<std::string> errors_;
};

// Returns a build even when the file is missing or broken; failed() on it tells.
std::unique_ptr<SceneBuild> FileObjectFactory::beginScene(const std::string& name) {
  return std::make_unique<FileSceneBuild>(*this, name);
}

// Each call builds new objects from the cached document. Any problem found by the reader is logged
// and gives nullptr, not a partly built object.
std::shared_ptr<GameObject> FileObjectFactory::buildTemplate(const std::string& name) {
  if (!hasTemplate(name)) {
    log::error("template not found: " + name);
    return nullptr;
  }
  std::string err;
  const Json* j = load(templatePath(name), &err);
  if (!j) {
    log::error(err);
    return nullptr;
  }
  ObjectReader reader(label(templatePath(name)), templateSource(), assets_);
  auto obj = reader.buildTemplateRoot(*j);
  if (obj) reader.resolve({obj});
  if (obj) reader.checkRequired({obj});
  if (!reader.ok()) {
    for (auto& e : reader.errors()) log::error(e);
    return nullptr;
  }
  return obj;
}

// Looks only at the top of the folder, and a missing folder gives an empty list. Sorting makes the
// order repeatable, since directory order is unspecified.
std::vector<std::string> FileObjectFactory::sceneNames() const {
  std::vector<std::string> out;
  std::error_code ec;
  for (auto& e : fs::directory_iterator(dir_ / "scenes", ec))
    if (e.path().extension() == ".json") out.push_back(e.path().stem().string());
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::string> FileObjectFactory::templateNames() const {
  std::vector<std::string> out;
  std::error_code ec;
  const fs::path base = dir_ / "templates";
  for (auto& e : fs::recursive_directory_iterator(base, ec))
    if (e.path().extension() == ".json") {
      // "templates/Prefabs/Aviao0.json" becomes "Prefabs/Aviao0", with forward slashes on any
      // platform, the form that validName and templatePath take.
      auto rel = fs::relative(e.path(), base).replace_extension("");
      out.push_back(rel.generic_string());
    }
  std::sort(out.begin(), out.end());
  return out;
}

// The parent folder's name decides between scene and template. A scene is built from its file name
// alone, so the path should be one in this factory's own scenes folder.
std::vector<std::string> FileObjectFactory::checkFile(const fs::path& file) {
  std::string err;
  const Json* j = load(file, &err);
  if (!j) return {err};
  const bool isScene = file.parent_path().filename() == "scenes";
  if (isScene) {
    FileSceneBuild build(*this, file.stem().string(), true);
    // Scene builds report through the log; collect instead.
    while (!build.done() && !build.failed()) build.step(1 << 30);
    if (!build.done()) return build.errors();
    const auto roots = build.takeRoots();
    std::vector<std::string> out;
    // Reached only by scenes that built without errors, so a check can rely on complete roots. The
    // map runs the checks in order of name.
    for (const auto& [name, check] : sceneChecks()) {
      auto found = check(label(file), roots);
      out.insert(out.end(), found.begin(), found.end());
    }
    return out;
  }
  const TemplateParams params(*j);
  if (!params.allDefaulted()) {
    // Nothing to build it with: its instances check it (checkAll asks for one).
    std::vector<std::string> out;
    for (auto& p : params.problems()) out.push_back(label(file) + ": " + p);
    return out;
  }
  ObjectReader reader(label(file), templateSource(), assets_);
  auto obj = reader.buildTemplateRoot(*j);
  if (obj) reader.resolve({obj});
  if (obj) reader.checkRequired({obj});
  return reader.errors();
}

// Created on first use, so a check may be registered even while other static objects are being set
// up.
std::map<std::string, FileObjectFactory::SceneCheck>& FileObjectFactory::sceneChecks() {
  static std::map<std::string, SceneCheck> checks;
  return checks;
}

void FileObjectFactory::addSceneCheck(const std::string& name, SceneCheck check) {
  sceneChecks()[name] = std::move(check);
}

std::vector<std::string> FileObjectFactory::checkAll() {
  std::vector<std::string> all;
  auto sink = [&](const std::vector<std::string>& errs) {
    all.insert(all.end(), errs.begin(), errs.end());
  };
  // The order matters: the builds below fill used_ through templateSource, and the last loop reads
  // it. Checking a template does not itself mark it as used, nor does a mention inside a template
  // that could not be built alone.
  used_.clear();
  for (auto& s : sceneNames()) sink(checkFile(scenePath(s)));
  for (auto& t : templateNames()) sink(checkFile(templatePath(t)));
  for (auto& t : templateNames()) {
    // No error text is asked for, because the loop before has already reported a file that does
    // not load.
    const Json* j = load(templatePath(t), nullptr);
    if (j && !used_.count(t) && !TemplateParams(*j).allDefaulted())
      all.push_back(label(templatePath(t)) +
                    ": takes parameters without defaults and no scene or template uses it, so "
                    "nothing checks it");
  }
  return all;
}

}  // namespace eng::data
