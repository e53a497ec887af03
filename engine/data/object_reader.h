#pragma once
// Builds scene objects from the JSON form used by scene and template files:
//
//   { "name": "Panel", "tag": "", "active": true,
//     "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1],
//     "rect": { ...RectTransform fields... },
//     "components": [ { "type": "Button", "enabled": true, "onClick": [
//         { "target": "Canvas/Menu", "component": "ControleMenu", "method": "Abre", "int": 2 } ] }
//         ],
//     "children": [ ... ] }
//
// An object may instead be an instance of a stored template: { "template": "Ui/Button",
// "name": "BtnLoga", "overrides": [ { "path": "Label", "component": "Text",
// "fields": { "text": "Sign in" } } ] } — plus any of the keys above, applied on top.
// A template may take parameters ("with") and be repeated over rows ("repeat"): see
// data/template_params.h.
//
// References to objects are paths of names: "Root/Child" from a root of the file,
// "." for the object itself, "./Child" below it, "../Sibling" from its parent.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/object.h"
#include "core/reflect.h"

namespace eng::data {

using Json = nlohmann::json;

// Says whether an asset exists; unset: every asset name is accepted.
using AssetCheck = std::function<bool(AssetKind, const std::string&)>;
// Supplies a stored template's JSON (nullptr when there is none).
using TemplateSource = std::function<const Json*(const std::string&)>;

class ObjectReader {
 public:
  // Objects one read may build, its templates' and repeats' included. The largest scene
  // builds a few hundred; a small file that asks for far more (a repeat or a long list of
  // a whole scene's template) is refused before its objects cost the physics and the
  // frame their time.
  static constexpr size_t kMaxObjects = 10000;

  ObjectReader(std::string fileLabel, TemplateSource templates, AssetCheck assets);
  ~ObjectReader();

  // Builds one object (and its subtree) under parent (nullptr: a root of the file).
  std::shared_ptr<GameObject> build(const Json& node, GameObject* parent);
  // Builds what one entry of a list of objects stands for: the object, or each row of a
  // repeat (data/template_params.h).
  std::vector<std::shared_ptr<GameObject>> buildAll(const Json& node, GameObject* parent);
  // Builds a template file on its own, its parameters at their defaults.
  std::shared_ptr<GameObject> buildTemplateRoot(const Json& tmpl);
  // Resolves every reference met so far, against these roots.
  void resolve(const std::vector<std::shared_ptr<GameObject>>& roots);
  // Reports each required field (reflect.h) still missing or empty in these objects
  // and below; call once the whole file is built and resolved.
  void checkRequired(const std::vector<std::shared_ptr<GameObject>>& roots);

  const std::vector<std::string>& errors() const { return errors_; }
  bool ok() const { return errors_.empty(); }
  void error(const std::string& objectPath, const std::string& problem);

  struct PendingRef;

 private:
  class FieldReader;
  // Runs read; a JSON value of the wrong kind met inside it becomes an error at `at`
  // instead of an exception. False when that happened.
  bool guarded(const std::string& at, const std::function<void()>& read);
  std::vector<std::shared_ptr<GameObject>> buildAllUnguarded(const Json& node, GameObject* parent);
  std::shared_ptr<GameObject> buildNode(const Json& node, GameObject* parent,
                                        const std::string& origin);
  std::shared_ptr<GameObject> instantiate(const std::string& name, const Json& node,
                                          const std::string& at, const std::string& origin);
  std::shared_ptr<GameObject> buildFilled(const Json& tmpl, const Json* with,
                                          const std::function<void(const std::string&)>& badValue);
  // Unresolved references go to outer when there is one, else are reported.
  void resolveWithin(const std::vector<std::shared_ptr<GameObject>>& roots, ObjectReader* outer);
  void addError(const std::string& message);
  void readObjectKeys(const Json& node, GameObject& obj, bool isInstance);
  void readComponent(const Json& node, GameObject& obj);
  void applyFields(const Json& fields, Component& c, GameObject& obj, const std::string& type);

  std::string file_;
  TemplateSource templates_;
  AssetCheck assets_;
  std::vector<std::string> errors_;
  std::vector<std::unique_ptr<PendingRef>> pending_;
  int templateDepth_ = 0;
  // Objects built so far by this read, shared with its templates' readers.
  struct Budget {
    size_t built = 0;
    bool told = false;
  };
  std::shared_ptr<Budget> budget_ = std::make_shared<Budget>();
};

// A colour as scene files write it: "#rrggbb", "#rrggbbaa" or [r, g, b(, a)] in 0..1.
bool parseColor(const Json& j, Color& out);

// "line L, column C" for a byte offset in text.
std::string describeOffset(const std::string& text, size_t offset);

}  // namespace eng::data
