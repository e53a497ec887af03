/*
 * Runs the reflection visitors that inspect a component, and fires events. Both visitors are
 * handed to the component's reflect(), which calls back once per field; they hand list sizes back
 * unchanged and enter every record, so the walk covers all the fields and alters none. One
 * collects the names of unfilled required fields, the other the asset names in use. Event calls go
 * from a weak target through the component registry to a method, and then on to the listeners
 * added in code.
 */
#include "core/reflect.h"

#include <algorithm>

#include "core/component.h"
#include "core/log.h"
#include "core/registry.h"

namespace eng {

const char* assetKindName(AssetKind k) {
  switch (k) {
    case AssetKind::Sprite: return "sprite";
    case AssetKind::Texture: return "texture";
    case AssetKind::Audio: return "audio";
    case AssetKind::Font: return "font";
    case AssetKind::Mesh: return "mesh";
    case AssetKind::Material: return "material";
  }
  // Reached only by a value outside the enumerators, such as a bad cast.
  return "asset";
}

const char* eventArgKindName(EventArg::Kind k) {
  switch (k) {
    case EventArg::Kind::None: return "none";
    case EventArg::Kind::Int: return "int";
    case EventArg::Kind::Float: return "float";
    case EventArg::Kind::Bool: return "bool";
    case EventArg::Kind::String: return "string";
    case EventArg::Kind::Object: return "object";
  }
  return "?";
}

EventArg EventArg::ofObject(GameObject* o) {
  EventArg a;
  a.kind = Kind::Object;
  // A null object still gives kind Object, with an empty reference that locks to null.
  if (o) a.object = o->weak();
  return a;
}

void field(Reflector& r, const char* n, Handle<GameObject>& v) {
  // The callback keeps a reference to v, so the component must still exist when the visitor calls
  // it.
  r.visitObject(n, [&v](GameObject* o) { v = o; });
}

namespace {
// Walks a component's fields without changing them and notes the required ones that
// are empty. Lists keep their size and records are always entered.
class RequiredFields : public Reflector {
 public:
  std::vector<std::string> missing;

  void visit(const char* n, int&) override { step(n); }
  void visit(const char* n, float&) override { step(n); }
  void visit(const char* n, bool&) override { step(n); }
  void visit(const char* n, std::string&) override { step(n); }
  void visit(const char* n, Vec2&) override { step(n); }
  void visit(const char* n, Vec3&) override { step(n); }
  void visit(const char* n, Vec4&) override { step(n); }
  void visit(const char* n, Color&) override { step(n); }
  void visitObject(const char* n, std::function<void(GameObject*)>) override { step(n); }
  void visitComponent(const char* n, const std::type_info&,
                      std::function<bool(GameObject*)>) override {
    step(n);
  }
  void visitAsset(const char* n, AssetRef&, AssetKind) override { step(n); }
  void visitEvent(const char* n, Event&) override { step(n); }
  size_t beginList(const char* n, size_t current) override {
    // The label is built before the push, while the enclosing frame is still on top. In a list
    // "list" of records, the first record is labelled "list[0]", so its empty field "fundo" is
    // reported as "list[0].fundo".
    frames_.push_back({label(n), 0});
    return current;
  }
  void endList() override { frames_.pop_back(); }
  bool beginRecord(const char* n) override {
    frames_.push_back({label(n), 0});
    return true;
  }
  void endRecord() override { frames_.pop_back(); }
  void require(const char* n, bool isFilled) override {
    // Unnamed list elements are not reported on their own; the required list that holds them is.
    if (!isFilled && n) missing.push_back(prefix() + n);
  }

 private:
  struct Frame {
    std::string label;
    size_t next;  // index of the next list element
  };
  std::string prefix() const { return frames_.empty() ? "" : frames_.back().label + "."; }
  // A field's full name; a list element (no name) takes the next index.
  std::string label(const char* n) {
    if (n) return prefix() + n;
    if (frames_.empty()) return "[?]";
    Frame& f = frames_.back();
    // Naming an element also uses up its index, so this must run exactly once per element. A list
    // inside a list gives names such as "grid[1][0]".
    return f.label + "[" + std::to_string(f.next++) + "]";
  }
  void step(const char* n) {
    // Called for its side effect: a plain list element must advance the index even though its name
    // is not needed.
    if (!n) label(n);
  }
  std::vector<Frame> frames_;
};
}  // namespace

namespace {
// Walks a component's fields without changing them and keeps the asset names of some kinds.
class AssetNames : public Reflector {
 public:
  AssetNames(std::initializer_list<AssetKind> kinds) : kinds_(kinds) {}
  std::vector<std::string> names;

  void visit(const char*, int&) override {}
  void visit(const char*, float&) override {}
  void visit(const char*, bool&) override {}
  void visit(const char*, std::string&) override {}
  void visit(const char*, Vec2&) override {}
  void visit(const char*, Vec3&) override {}
  void visit(const char*, Vec4&) override {}
  void visit(const char*, Color&) override {}
  void visitObject(const char*, std::function<void(GameObject*)>) override {}
  void visitComponent(const char*, const std::type_info&,
                      std::function<bool(GameObject*)>) override {}
  void visitAsset(const char*, AssetRef& v, AssetKind kind) override {
    // A name used by several fields is added once for each of them.
    if (!v.empty() && std::find(kinds_.begin(), kinds_.end(), kind) != kinds_.end())
      names.push_back(v.name);
  }
  void visitEvent(const char*, Event&) override {}
  size_t beginList(const char*, size_t current) override { return current; }
  void endList() override {}
  bool beginRecord(const char*) override { return true; }
  void endRecord() override {}

 private:
  std::vector<AssetKind> kinds_;
};
}  // namespace

std::vector<std::string> assetNames(Component& c, std::initializer_list<AssetKind> kinds) {
  AssetNames walk(kinds);
  c.reflect(walk);
  // A member of a local is not moved out implicitly, so the move avoids copying the vector.
  return std::move(walk.names);
}

std::vector<std::string> missingRequired(Component& c) {
  RequiredFields check;
  c.reflect(check);
  return std::move(check.missing);
}

void Event::invoke() const {
  // Copy first: a handler may change this event (or destroy its owner).
  const auto bindings_copy = bindings;
  // Listeners added or cleared during the call take effect from the next invoke.
  const auto listeners_copy = listeners_;
  for (const auto& b : bindings_copy) {
    // The locked pointer keeps the target alive during its own call, even if the handler drops the
    // last other owner.
    auto target = b.target.lock();
    // An object marked destroyed can still be locked while something owns it, so the flag is
    // tested as well.
    if (!target || target->destroyed()) continue;
    Component* c = target->get(b.component);
    const ComponentType* type = ComponentRegistry::instance().find(b.component);
    const MethodInfo* m = type ? type->method(b.method) : nullptr;
    if (!c || !m) {
      log::warn("event: " + target->path() + " has no " + b.component + "." + b.method);
      continue;
    }
    // The argument's kind is not compared with the method's: a binding with no argument passes 0
    // to an int method.
    m->call(*c, b.arg);
  }
  for (const auto& l : listeners_copy) l();
}

}  // namespace eng
