#include "core/reflect.h"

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
  if (o) a.object = o->weak();
  return a;
}

void Event::invoke() const {
  // Copy first: a handler may change this event (or destroy its owner).
  const auto bindings_copy = bindings;
  const auto listeners_copy = listeners_;
  for (const auto& b : bindings_copy) {
    auto target = b.target.lock();
    if (!target || target->destroyed()) continue;
    Component* c = target->get(b.component);
    const ComponentType* type = ComponentRegistry::instance().find(b.component);
    const MethodInfo* m = type ? type->method(b.method) : nullptr;
    if (!c || !m) {
      log::warn("event: " + target->path() + " has no " + b.component + "." + b.method);
      continue;
    }
    m->call(*c, b.arg);
  }
  for (const auto& l : listeners_copy) l();
}

}  // namespace eng
