/*
 * Turns JSON object trees into GameObjects in two phases, building and then resolving. A node goes
 * through buildNode, which creates the object or has a nested reader build it from a template,
 * then through readObjectKeys, readComponent and applyFields, where the component's reflect drives
 * a FieldReader over the JSON. References may name objects that don't exist yet, so they wait in
 * pending_ until resolve binds them, after building and while those objects still live. Faults
 * collect in errors_ while reading goes on; nested readers share one object budget and hand up
 * their errors and unresolved references.
 */
#include "data/object_reader.h"

#include <algorithm>
#include <set>

#include "core/component.h"
#include "core/registry.h"
#include "data/template_params.h"

namespace eng::data {

// A reference read from JSON but not yet bound. kind says which fields count: Object uses
// setObject, Component uses assign and typeLabel, EventTarget uses event, binding and typeLabel,
// EventArgObject uses event and binding. owner and event are plain pointers, so both must stay
// alive and in place until resolveWithin has run.
struct ObjectReader::PendingRef {
  enum class Kind { Object, Component, EventTarget, EventArgObject } kind;
  GameObject* owner = nullptr;  // object whose component holds the field
  std::string where;            // "component Button, field 'target'"
  std::string path;
  std::function<void(GameObject*)> setObject;
  std::function<bool(GameObject*)> assign;
  std::string typeLabel;
  Event* event = nullptr;
  size_t binding = 0;
};

std::string describeOffset(const std::string& text, size_t offset) {
  size_t line = 1, col = 1;
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

namespace {
bool isNumber(const Json& j) { return j.is_number(); }

// Takes both letter cases; -1 marks a character that is no hex digit, which parseColor checks
// before it combines two digits.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// Writes out only once the whole value has been accepted, so a refused colour leaves the caller's
// default as it was.
bool parseColor(const Json& j, Color& out) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    // Starts opaque, since the short form has no alpha pair. "#ff8000" has (7 - 1) / 2 = 3 pairs
    // and gives 255, 128, 0 with alpha still 255; a nine-character string fills all four.
    int v[4] = {255, 255, 255, 255};
    for (size_t k = 0; k < (s.size() - 1) / 2; ++k) {
      const int hi = hexDigit(s[1 + 2 * k]), lo = hexDigit(s[2 + 2 * k]);
      if (hi < 0 || lo < 0) return false;
      v[k] = hi * 16 + lo;
    }
    out = Color::rgba8(v[0], v[1], v[2], v[3]);
    return true;
  }
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    // Alpha stays 1 when the array has three numbers. Values are taken as they come, without
    // clamping to 0..1.
    float c[4] = {1, 1, 1, 1};
    for (size_t k = 0; k < j.size(); ++k) {
      if (!j[k].is_number()) return false;
      c[k] = j[k].get<float>();
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
  }
  return false;
}

namespace {

// An array must have exactly N numbers, while an object may name just some axes and the others
// keep their value: {"y": 5} read over (1, 2, 3) gives (1, 5, 3). N can't go above 4, the number
// of axis names.
template <int N>
bool parseVec(const Json& j, glm::vec<N, float>& out) {
  static const char* names[] = {"x", "y", "z", "w"};
  if (j.is_array()) {
    if (j.size() != size_t(N)) return false;
    for (int k = 0; k < N; ++k) {
      if (!j[size_t(k)].is_number()) return false;
      out[k] = j[size_t(k)].get<float>();
    }
    return true;
  }
  if (j.is_object()) {
    for (int k = 0; k < N; ++k) {
      auto it = j.find(names[k]);
      if (it != j.end()) {
        if (!it->is_number()) return false;
        out[k] = it->get<float>();
      }
    }
    return true;
  }
  return false;
}
}  // namespace

// Reads one component's fields from its JSON object.
class ObjectReader::FieldReader : public Reflector {
 public:
  // The bottom frame is the component's own JSON object. Its empty label makes top-level fields
  // appear in messages by their bare name. The frame points into node, so node must outlive the
  // reader.
  FieldReader(ObjectReader& r, GameObject& obj, std::string where, const Json& node)
      : r_(r), obj_(obj), where_(std::move(where)) {
    stack_.push_back({&node, 0, {}, {}, ""});
  }
  // Marks a key as used without making it known: checkUnknown then accepts it but doesn't list it
  // among the component's fields.
  void reserve(const char* key) { stack_.back().used.insert(key); }
  void finish() { checkUnknown(stack_.back()); }

  // Like the other visits, leaves v alone when the key is absent, so defaults and a template's
  // values survive. A float with no fraction passes as an integer: 3.0 gives 3, while 3.5 is
  // reported.
  void visit(const char* n, int& v) override {
    if (auto* j = take(n)) {
      if (j->is_number_integer() || j->is_number_unsigned())
        v = j->get<int>();
      else if (j->is_number_float() && j->get<double>() == double(int(j->get<double>())))
        v = int(j->get<double>());
      else
        bad(n, "an integer");
    }
  }
  void visit(const char* n, float& v) override {
    if (auto* j = take(n)) {
      if (isNumber(*j))
        v = j->get<float>();
      else
        bad(n, "a number");
    }
  }
  void visit(const char* n, bool& v) override {
    if (auto* j = take(n)) {
      if (j->is_boolean())
        v = j->get<bool>();
      else
        bad(n, "true or false");
    }
  }
  void visit(const char* n, std::string& v) override {
    if (auto* j = take(n)) {
      if (j->is_string())
        v = j->get<std::string>();
      else
        bad(n, "a string");
    }
  }
  void visit(const char* n, Vec2& v) override { vec(n, v); }
  void visit(const char* n, Vec3& v) override { vec(n, v); }
  void visit(const char* n, Vec4& v) override { vec(n, v); }
  void visit(const char* n, Color& v) override {
    if (auto* j = take(n))
      if (!parseColor(*j, v)) bad(n, "a colour (\"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a])");
  }
  // Only queues the path, since the object it names may not be built yet; resolveWithin calls
  // assign with the object found. A null queues nothing and leaves the field as it is.
  void visitObject(const char* n, std::function<void(GameObject*)> assign) override {
    if (auto* j = take(n)) {
      if (j->is_null()) return;
      if (!j->is_string()) return bad(n, "an object path");
      auto p = pending(PendingRef::Kind::Object, n, j->get<std::string>());
      p->setObject = std::move(assign);
    }
  }
  // Queued like an object reference, but assign can also say no, when the object found lacks the
  // wanted component. typeLabel is for that message and falls back to the C++ type name when the
  // registry has no name for the type.
  void visitComponent(const char* n, const std::type_info& type,
                      std::function<bool(GameObject*)> assign) override {
    if (auto* j = take(n)) {
      if (j->is_null()) return;
      if (!j->is_string()) return bad(n, "an object path");
      auto p = pending(PendingRef::Kind::Component, n, j->get<std::string>());
      p->assign = std::move(assign);
      const std::string& reg = ComponentRegistry::instance().nameOf(type);
      p->typeLabel = reg.empty() ? type.name() : reg;
    }
  }
  // The name is stored before the check, so an unknown asset still ends up in the field, along
  // with an error. An empty name isn't checked.
  void visitAsset(const char* n, AssetRef& v, AssetKind kind) override {
    if (auto* j = take(n)) {
      if (j->is_null()) return;
      if (!j->is_string()) return bad(n, "an asset name");
      v.name = j->get<std::string>();
      if (!v.name.empty() && r_.assets_ && !r_.assets_(kind, v.name))
        fail(label(n) + ": unknown " + assetKindName(kind) + " '" + v.name + "'");
    }
  }
  void visitEvent(const char* n, Event& ev) override {
    auto* j = take(n);
    if (!j) return;
    if (!j->is_array()) return bad(n, "a list of bindings");
    // Like any list, a file's bindings replace what was there (a template's, under an override).
    ev.bindings.clear();
    for (size_t k = 0; k < j->size(); ++k) readBinding(n, (*j)[k], ev, k);
  }
  // Pushes a frame even when the key is absent or no list, so endList must follow in each case.
  // The size returned is the JSON's when there is a list, else current: the existing elements are
  // then visited against an empty array, where take finds nothing and they keep their values.
  size_t beginList(const char* n, size_t current) override {
    const Json* j = take(n);
    // Must come after take, which sets the lastIndex_ that fieldName uses for a nameless element,
    // and before the push, which changes the enclosing label.
    const std::string name = fieldName(n);
    // Static because the frame keeps a pointer to it after this method returns.
    static const Json empty = Json::array();
    if (j && !j->is_array()) {
      bad(n, "a list");
      j = nullptr;
    }
    stack_.push_back({j ? j : &empty, 0, {}, {}, name});
    return j ? j->size() : current;
  }
  // No check for unknown fields here: list elements have positions, not keys.
  void endList() override { stack_.pop_back(); }
  // A frame is pushed only when the result is true, so endRecord must not be called after false;
  // it would pop the enclosing frame.
  bool beginRecord(const char* n) override {
    const Json* j = take(n);
    if (!j) return false;
    const std::string name = fieldName(n);
    if (!j->is_object()) {
      bad(n, "a record");
      return false;
    }
    stack_.push_back({j, 0, {}, {}, name});
    return true;
  }
  // Checks just before the pop, when the record's fields have been visited and used and known are
  // complete.
  void endRecord() override {
    checkUnknown(stack_.back());
    stack_.pop_back();
  }

 private:
  // One level of nesting in the JSON being read. index is the next element to hand out when node
  // is an array. used holds the keys that were consumed or reserved, known the names the component
  // asked for, present or not.
  struct Frame {
    const Json* node;
    size_t index;
    std::set<std::string> used;
    std::set<std::string> known;
    std::string label;
  };

  // Finds the JSON for the next visit, or nullptr when there is none. With a name it looks up a
  // key of the current object; without one it hands out the current array's next element and moves
  // on, so elements come in file order and running past the end is harmless.
  const Json* take(const char* n) {
    Frame& f = stack_.back();
    if (n) {
      // Recorded even if the key is absent, so that the message about an unknown field can list
      // what the component would have accepted.
      f.known.insert(n);
      if (!f.node->is_object()) return nullptr;
      auto it = f.node->find(n);
      if (it == f.node->end()) return nullptr;
      f.used.insert(n);
      return &*it;
    }
    if (!f.node->is_array() || f.index >= f.node->size()) return nullptr;
    lastIndex_ = f.index;
    return &(*f.node)[f.index++];
  }
  // Builds the dotted path for messages from the enclosing label. Inside the frame "items" the
  // third nameless element is "items[2]"; once that is a frame of its own, its field text is
  // "items[2].text". For a nameless element, call it after take.
  std::string fieldName(const char* n) const {
    const std::string& base = stack_.back().label;
    if (n) return base.empty() ? std::string(n) : base + "." + n;
    return base + "[" + std::to_string(lastIndex_) + "]";
  }
  std::string label(const char* n) const { return "field '" + fieldName(n) + "'"; }
  void fail(const std::string& problem) { r_.error(obj_.path(), where_ + ": " + problem); }
  void bad(const char* n, const char* expected) { fail(label(n) + ": expected " + expected); }
  template <int N>
  void vec(const char* n, glm::vec<N, float>& v) {
    if (auto* j = take(n))
      if (!parseVec<N>(*j, v)) bad(n, N == 2 ? "[x, y]" : N == 3 ? "[x, y, z]" : "[x, y, z, w]");
  }
  // Catches misspelt keys: whatever is in the JSON but was neither visited nor reserved is
  // reported, with the accepted names beside it. It has to run after the visits, or valid fields
  // would be reported too.
  void checkUnknown(const Frame& f) {
    if (!f.node->is_object()) return;
    for (auto& [key, value] : f.node->items()) {
      if (f.used.count(key)) continue;
      std::string known;
      for (auto& k : f.known) known += (known.empty() ? "" : ", ") + k;
      fail("unknown field '" + key + "'" + (known.empty() ? "" : " (fields: " + known + ")"));
    }
  }
  // Fills what all kinds share and returns the entry for the caller to complete. The pointer stays
  // good when pending_ grows, because the vector moves the unique_ptrs and not the entries.
  PendingRef* pending(PendingRef::Kind kind, const char* n, std::string path) {
    auto p = std::make_unique<PendingRef>();
    p->kind = kind;
    p->owner = &obj_;
    p->where = where_ + ", " + label(n);
    p->path = std::move(path);
    PendingRef* raw = p.get();
    r_.pending_.push_back(std::move(p));
    return raw;
  }
  // Checks component, method and argument type against the registry at load time, so a bad binding
  // is reported with its place in the file. The target object can't be checked yet and is queued.
  // A binding that fails before the push_back adds nothing to ev.
  void readBinding(const char* n, const Json& b, Event& ev, size_t k) {
    const std::string at = label(n) + " binding " + std::to_string(k);
    if (!b.is_object()) return fail(at + ": expected { target, component, method }");
    EventBinding binding;
    std::string target;
    for (auto& [key, v] : b.items()) {
      if (key == "target" && v.is_string()) {
        target = v.get<std::string>();
      } else if (key == "component" && v.is_string()) {
        binding.component = v.get<std::string>();
      } else if (key == "method" && v.is_string()) {
        binding.method = v.get<std::string>();
      } else if (key == "int" && (v.is_number_integer() || v.is_number_unsigned())) {
        binding.arg = EventArg::ofInt(v.get<int>());
      } else if (key == "float" && v.is_number()) {
        binding.arg = EventArg::ofFloat(v.get<float>());
      } else if (key == "bool" && v.is_boolean()) {
        binding.arg = EventArg::ofBool(v.get<bool>());
      } else if (key == "string" && v.is_string()) {
        binding.arg = EventArg::ofString(v.get<std::string>());
      } else if (key == "object" && v.is_string()) {
        // Only the kind is set here, enough for the type check below; the object itself is filled
        // in when its path resolves.
        binding.arg.kind = EventArg::Kind::Object;
      } else {
        fail(at + ": unexpected key '" + key + "' or wrong value type");
      }
    }
    if (target.empty() || binding.component.empty() || binding.method.empty())
      return fail(at + ": needs target, component and method");
    const ComponentType* type = ComponentRegistry::instance().find(binding.component);
    if (!type) return fail(at + ": unknown component '" + binding.component + "'");
    const MethodInfo* m = type->method(binding.method);
    if (!m) return fail(at + ": " + binding.component + " has no method '" + binding.method + "'");
    // Also covers a binding without an argument: its arg keeps the default kind, which has to be
    // the one the method declares.
    if (m->arg != binding.arg.kind)
      return fail(at + ": " + binding.component + "." + binding.method + " takes " +
                  eventArgKindName(m->arg) + ", the binding gives " +
                  eventArgKindName(binding.arg.kind));
    ev.bindings.push_back(binding);
    auto p = pending(PendingRef::Kind::EventTarget, n, target);
    p->event = &ev;
    // An index rather than a pointer, since it stays right while more bindings are appended to the
    // same event.
    p->binding = ev.bindings.size() - 1;
    p->typeLabel = binding.component;
    p->where = where_ + ", " + at;
    if (binding.arg.kind == EventArg::Kind::Object) {
      auto q = pending(PendingRef::Kind::EventArgObject, n, b["object"].get<std::string>());
      q->event = &ev;
      q->binding = ev.bindings.size() - 1;
      q->where = where_ + ", " + at + " argument";
    }
  }

  ObjectReader& r_;
  GameObject& obj_;
  std::string where_;
  std::vector<Frame> stack_;
  size_t lastIndex_ = 0;
};

ObjectReader::ObjectReader(std::string fileLabel, TemplateSource templates, AssetCheck assets)
    : file_(std::move(fileLabel)), templates_(std::move(templates)), assets_(std::move(assets)) {}

// Defined here, where PendingRef is complete: the header only declares it, and destroying
// pending_'s unique_ptrs needs the full type.
ObjectReader::~ObjectReader() = default;

// Composes "file: object path: problem", leaving the path out when it is empty. The path is the
// one the object has at the time of the call.
void ObjectReader::error(const std::string& objectPath, const std::string& problem) {
  addError(file_ + ": " + (objectPath.empty() ? "" : objectPath + ": ") + problem);
}

void ObjectReader::addError(const std::string& message) {
  // The rows of a repeat share their template: one fault of it is said once.
  if (std::find(errors_.begin(), errors_.end(), message) == errors_.end())
    errors_.push_back(message);
}

namespace {
std::string nameIn(const Json& node, const std::string& fallback) {
  auto it = node.find("name");
  return it != node.end() && it->is_string() ? it->get<std::string>() : fallback;
}
}  // namespace

// Catches the JSON library's exceptions only; others pass through. What read did before the throw
// is kept, and the rest of it is skipped, so how much is lost depends on how small a step the
// caller wraps.
bool ObjectReader::guarded(const std::string& at, const std::function<void()>& read) {
  // A value of the wrong kind where the reader expects another (a list for a name)
  // comes out of the JSON library as an exception: it becomes this object's error.
  try {
    read();
    return true;
  } catch (const Json::exception& e) {
    std::string what = e.what();
    // The library's messages start with a bracketed id, as in "[json.exception.type_error.302]
    // type must be ..."; just the text after it is of use to someone editing the file.
    if (auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
    error(at, "a value of the wrong kind (" + what + ")");
    return false;
  }
}

std::shared_ptr<GameObject> ObjectReader::build(const Json& node, GameObject* parent) {
  return buildNode(node, parent, "");
}

std::vector<std::shared_ptr<GameObject>> ObjectReader::buildAll(const Json& node,
                                                                GameObject* parent) {
  std::vector<std::shared_ptr<GameObject>> built;
  // built is assigned only if the read runs to its end; after an exception the caller gets an
  // empty list. Called per entry of a children list, this keeps one bad entry from stopping its
  // siblings.
  guarded(parent ? parent->path() : "", [&] { built = buildAllUnguarded(node, parent); });
  return built;
}

std::vector<std::shared_ptr<GameObject>> ObjectReader::buildAllUnguarded(const Json& node,
                                                                         GameObject* parent) {
  std::vector<std::shared_ptr<GameObject>> built;
  if (!isRepeat(node)) {
    if (auto obj = build(node, parent)) built.push_back(std::move(obj));
    return built;
  }
  const Json& name = node["repeat"];
  const std::string what = "repeat of '" + (name.is_string() ? name.get<std::string>() : "") + "'";
  std::vector<std::string> problems;
  // Problems and rows come back separately: the problems are reported and the rows that were
  // returned are still built.
  auto rows = expandRepeat(node, problems);
  for (auto& p : problems) error(parent ? parent->path() : "", what + ", " + p);
  for (auto& row : rows)
    if (auto obj = buildNode(row.node, parent, what + ", row " + std::to_string(row.number)))
      built.push_back(std::move(obj));
  return built;
}

// Makes one object with its subtree, or returns nullptr after reporting why not. origin names the
// repeat row the node came from and is empty otherwise; it ends up in messages about template
// parameters.
std::shared_ptr<GameObject> ObjectReader::buildNode(const Json& node, GameObject* parent,
                                                    const std::string& origin) {
  const std::string parentPath = parent ? parent->path() + "/" : "";
  if (!node.is_object()) {
    error(parentPath + "?", "expected an object");
    return nullptr;
  }
  if (isRepeat(node)) {
    error(parentPath + "?", "a repeat stands only in a list of children or objects");
    return nullptr;
  }
  // A template instance is counted as the template's own root, when its reader builds it.
  if (!node.contains("template")) ++budget_->built;
  // The object numbered 10000 is still built, the next is refused. told is shared with the nested
  // readers like the count, so the limit is reported once, however many nodes are refused after
  // it.
  if (budget_->built > kMaxObjects) {
    if (!budget_->told)
      error(parentPath + nameIn(node, "?"), "builds more than " + std::to_string(kMaxObjects) +
                                                " objects (a repeat or a list without bound?)");
    budget_->told = true;
    return nullptr;
  }
  std::shared_ptr<GameObject> obj;
  bool isInstance = false;
  // The template's object is built first and this node's own keys are read over it below, which is
  // how an instance changes its name, position or components.
  if (auto t = node.find("template"); t != node.end()) {
    isInstance = true;
    const std::string name = t->is_string() ? t->get<std::string>() : "";
    obj = instantiate(name, node, parentPath + nameIn(node, name),
                      origin.empty() ? "template '" + name + "'" : origin);
    if (!obj) return nullptr;
  } else {
    obj = std::make_shared<GameObject>(nameIn(node, "Object"));
  }
  // Under its parent before its keys are read, so messages show the full path.
  if (parent) obj->setParent(parent);
  if (!guarded(obj->path(), [&] { readObjectKeys(node, *obj, isInstance); })) return nullptr;
  return obj;
}

// Builds the template with a reader of its own, so its errors carry the template's name and its
// paths are first looked up inside it. The object returned has no parent yet; buildNode sets that.
std::shared_ptr<GameObject> ObjectReader::instantiate(const std::string& name, const Json& node,
                                                      const std::string& at,
                                                      const std::string& origin) {
  const Json* tj = templates_ ? templates_(name) : nullptr;
  if (!tj) {
    error(at, "unknown template '" + name + "'");
    return nullptr;
  }
  // The file's reader has depth 0 and readers of depth 0 to 16 pass, so templates can nest 17
  // deep. The object budget can't replace this check: instance nodes aren't counted, so a template
  // whose root is an instance of itself would recurse without end.
  if (templateDepth_ > 16) {
    error(at, "templates nest too deep (a template includes itself?)");
    return nullptr;
  }
  ObjectReader sub(file_ + " (template " + name + ")", templates_, assets_);
  sub.templateDepth_ = templateDepth_ + 1;
  // One shared count for the whole read; with a budget per reader, many small templates could
  // together go far past the limit.
  sub.budget_ = budget_;
  auto with = node.find("with");
  std::shared_ptr<GameObject> obj;
  sub.guarded(at, [&] {
    obj = sub.buildFilled(*tj, with == node.end() ? nullptr : &*with,
                          [&](const std::string& p) { error(at, origin + ": " + p); });
  });
  // What the template doesn't hold may be in the file that uses it.
  if (obj) sub.resolveWithin({obj}, this);
  // Through addError, since these messages already start with sub's file label and error would put
  // a second one in front.
  for (auto& e : sub.errors_) addError(e);
  return obj;
}

std::shared_ptr<GameObject> ObjectReader::buildTemplateRoot(const Json& tmpl) {
  std::shared_ptr<GameObject> obj;
  guarded("",
          [&] { obj = buildFilled(tmpl, nullptr, [&](const std::string& p) { error("", p); }); });
  return obj;
}

// Substitutes the parameters and builds the result. Faults in the template's own parameter
// declarations go to this reader's errors, faults in the values given go to badValue, and either
// kind means no object.
std::shared_ptr<GameObject> ObjectReader::buildFilled(
    const Json& tmpl, const Json* with, const std::function<void(const std::string&)>& badValue) {
  const TemplateParams params(tmpl);
  // With neither values nor declared parameters there is nothing to fill in, so the template's
  // JSON is built directly.
  if (!with && !(tmpl.is_object() && tmpl.contains("params"))) return build(tmpl, nullptr);
  for (auto& p : params.problems()) error("", p);
  std::vector<std::string> problems;
  Json filled;
  if (!params.problems().empty() || !params.fill(tmpl, with, assets_, filled, problems)) {
    for (auto& p : problems) badValue(p);
    return nullptr;
  }
  // filled dies with this call. That is fine because nothing built from it points into the JSON:
  // queued references hold copies of their paths.
  return build(filled, nullptr);
}

// Applies a node's keys in a fixed order, whatever their order in the file: name first, so later
// messages show it, then rect, components, overrides and children. An absent key changes nothing,
// which lets an instance keep what its template set.
void ObjectReader::readObjectKeys(const Json& node, GameObject& obj, bool isInstance) {
  static const std::set<std::string> keys = {"name",     "tag",      "active",    "position",
                                             "rotation", "scale",    "rect",      "components",
                                             "children", "template", "overrides", "with"};
  for (auto& [key, v] : node.items())
    if (!keys.count(key)) error(obj.path(), "unknown key '" + key + "'");
  if (!isInstance && node.contains("with"))
    error(obj.path(), "'with' only applies to a template instance");
  if (auto it = node.find("name"); it != node.end()) {
    if (it->is_string() && !it->get<std::string>().empty() &&
        it->get<std::string>().find('/') == std::string::npos)
      obj.setName(it->get<std::string>());
    else
      error(obj.path(), "'name' must be a non-empty string without '/'");
  }
  if (auto it = node.find("tag"); it != node.end()) {
    if (it->is_string())
      obj.setTag(it->get<std::string>());
    else
      error(obj.path(), "'tag' must be a string");
  }
  if (auto it = node.find("active"); it != node.end()) {
    if (it->is_boolean())
      obj.setActive(it->get<bool>());
    else
      error(obj.path(), "'active' must be true or false");
  }
  if (auto it = node.find("position"); it != node.end())
    if (!parseVec<3>(*it, obj.localPosition)) error(obj.path(), "'position' must be [x, y, z]");
  if (auto it = node.find("rotation"); it != node.end()) {
    Vec3 e{0, 0, 0};
    if (parseVec<3>(*it, e))
      obj.setLocalEuler(e);
    else
      error(obj.path(), "'rotation' must be [x, y, z] in degrees");
  }
  if (auto it = node.find("scale"); it != node.end())
    if (!parseVec<3>(*it, obj.localScale)) error(obj.path(), "'scale' must be [x, y, z]");
  if (auto it = node.find("rect"); it != node.end()) {
    // A copy, because the branch below adds a "type" to it so that readComponent can treat it like
    // an entry of the components list.
    Json rect = *it;
    if (!rect.is_object()) {
      error(obj.path(), "'rect' must be an object");
    } else if (Component* existing = isInstance ? obj.get("RectTransform") : nullptr) {
      applyFields(rect, *existing, obj, "RectTransform");
    } else {
      rect["type"] = "RectTransform";
      readComponent(rect, obj);
    }
  }
  if (auto it = node.find("components"); it != node.end()) {
    if (!it->is_array())
      error(obj.path(), "'components' must be a list");
    else
      for (auto& c : *it) readComponent(c, obj);
  }
  // Comes after components and before children: an override can reach the components added by this
  // node, but not the children listed in it.
  if (auto it = node.find("overrides"); it != node.end()) {
    if (!isInstance) error(obj.path(), "'overrides' only applies to a template instance");
    if (!it->is_array()) {
      error(obj.path(), "'overrides' must be a list");
    } else {
      for (auto& o : *it) {
        // value throws if the entry is no object or the key holds no string. The guard in
        // buildNode catches that, and the rest of this object's keys, children included, go
        // unread.
        const std::string path = o.value("path", std::string());
        const std::string type = o.value("component", std::string());
        GameObject* target = path.empty() || path == "." ? &obj : obj.child(path);
        if (!target) {
          error(obj.path(), "override: no child '" + path + "'");
          continue;
        }
        if (auto a = o.find("active"); a != o.end() && a->is_boolean()) target->setActive(*a);
        // An override without a component is complete here, having at most switched the target on
        // or off.
        if (type.empty()) continue;
        Component* c = target->get(type);
        if (!c) {
          error(target->path(), "override: no component " + type);
          continue;
        }
        if (auto f = o.find("fields"); f != o.end()) applyFields(*f, *c, *target, type);
      }
    }
  }
  if (auto it = node.find("children"); it != node.end()) {
    if (!it->is_array()) {
      error(obj.path(), "'children' must be a list");
    } else {
      // The result can be dropped: buildNode has already put each child under obj.
      for (auto& ch : *it) buildAll(ch, &obj);
    }
  }
}

void ObjectReader::readComponent(const Json& node, GameObject& obj) {
  if (!node.is_object() || !node.contains("type") || !node["type"].is_string()) {
    error(obj.path(), "a component needs a \"type\"");
    return;
  }
  const std::string type = node["type"].get<std::string>();
  const ComponentType* info = ComponentRegistry::instance().find(type);
  if (!info) {
    error(obj.path(), "unknown component '" + type + "'");
    return;
  }
  auto c = info->create();
  if (auto e = node.find("enabled"); e != node.end()) {
    if (e->is_boolean())
      c->setEnabled(e->get<bool>());
    else
      error(obj.path(), "component " + type + ": 'enabled' must be true or false");
  }
  // Attached before its fields are read, so the component stays on the object even if some of them
  // are refused.
  obj.attach(c);
  // A guard of its own, so that an exception in one component's fields doesn't keep the object's
  // other components from being read.
  guarded(obj.path() + ": component " + type, [&] { applyFields(node, *c, obj, type); });
}

// Serves new components and overrides alike. Fields absent from the JSON aren't touched, so an
// override needs to list just what it changes.
void ObjectReader::applyFields(const Json& fields, Component& c, GameObject& obj,
                               const std::string& type) {
  if (!fields.is_object()) {
    error(obj.path(), "component " + type + ": fields must be an object");
    return;
  }
  FieldReader fr(*this, obj, "component " + type, fields);
  // readComponent deals with these two keys, and reflect needn't visit them; without the
  // reservation finish could report them as unknown.
  fr.reserve("type");
  fr.reserve("enabled");
  c.reflect(fr);
  fr.finish();
}

namespace {
// Paths starting with "." go from owner, others from a root by name. For "../../X" the first "../"
// gives the parent, the loop takes the second to the grandparent, and X is looked up below it;
// climbing past the top gives nullptr. "../" alone is the parent itself.
GameObject* resolvePath(const std::string& path, GameObject* owner,
                        const std::vector<std::shared_ptr<GameObject>>& roots) {
  if (path == ".") return owner;
  if (path.rfind("./", 0) == 0) return owner->child(path.substr(2));
  if (path.rfind("../", 0) == 0) {
    GameObject* base = owner->parent();
    std::string rest = path.substr(3);
    while (base && rest.rfind("../", 0) == 0) {
      base = base->parent();
      rest = rest.substr(3);
    }
    if (!base) return nullptr;
    return rest.empty() ? base : base->child(rest);
  }
  const size_t slash = path.find('/');
  const std::string first = path.substr(0, slash);
  // A root whose name fits but which lacks the rest of the path doesn't end the search: a later
  // root of the same name may have it.
  for (auto& r : roots)
    if (r->name() == first)
      if (GameObject* hit = slash == std::string::npos ? r.get() : r->child(path.substr(slash + 1)))
        return hit;
  return nullptr;
}
}  // namespace

void ObjectReader::resolve(const std::vector<std::shared_ptr<GameObject>>& roots) {
  resolveWithin(roots, nullptr);
}

// Binds the queued references and empties the queue, so a second call does nothing until more
// objects are read.
void ObjectReader::resolveWithin(const std::vector<std::shared_ptr<GameObject>>& roots,
                                 ObjectReader* outer) {
  for (auto& p : pending_) {
    GameObject* hit = resolvePath(p->path, p->owner, roots);
    if (!hit && outer) {
      // Moved, not copied: the owner stays the same, so relative paths keep their meaning in the
      // outer reader. The empty pointer left behind goes with the clear at the end.
      outer->pending_.push_back(std::move(p));
      continue;
    }
    if (!hit) {
      error(p->owner->path(), p->where + ": no object '" + p->path + "'");
      continue;
    }
    switch (p->kind) {
      case PendingRef::Kind::Object: p->setObject(hit); break;
      case PendingRef::Kind::Component:
        if (!p->assign(hit))
          error(p->owner->path(), p->where + ": '" + p->path + "' has no " + p->typeLabel);
        break;
      case PendingRef::Kind::EventTarget:
        if (!hit->get(p->typeLabel))
          error(p->owner->path(), p->where + ": '" + p->path + "' has no " + p->typeLabel);
        p->event->bindings[p->binding].target = hit->weak();
        break;
      case PendingRef::Kind::EventArgObject:
        p->event->bindings[p->binding].arg.object = hit->weak();
        break;
    }
  }
  pending_.clear();
}

// Looks at the finished components rather than the JSON, so a value from a template or an override
// counts as present. Recursion covers the whole tree below each root.
void ObjectReader::checkRequired(const std::vector<std::shared_ptr<GameObject>>& roots) {
  for (auto& o : roots) {
    for (auto& c : o->components())
      for (auto& name : missingRequired(*c))
        error(o->path(),
              "component " + c->typeName() + ": required field '" + name + "' is missing or empty");
    checkRequired(o->children());
  }
}

}  // namespace eng::data
