#pragma once
// Reflected fields: a component lists its editor-set fields once in reflect(),
// and scene files, the linter and tests all go through that list.
//
//   void Painel::reflect(eng::Reflector& r) {
//     field(r, "titulo", titulo);         // optional: the scene may leave it out
//     required(r, "fundo", fundo);        // the scene must fill it
//   }
//
// Fields that point at scene objects or components are handles (core/handle.h): the
// scene file gives an object path, and a component handle takes that object's component.
//
// Required fields. required() reads a field like field() and declares that the scene must
// fill it: a reference (handle) must point at something; a text, asset name, list or event
// must not be empty, nor any reference, text or name in a list. Once a scene or template is
// built, the reader reports each required field still missing or empty, naming the file, the
// object path, the component and the field ("assets/scenes/Inicio.json: Canvas/Login:
// component Login: required field 'Usuario' is missing or empty"); scene-lint fails on it and
// the scene does not start. The code then uses the field without guarding it. Numbers and
// switches always hold a value and cannot be required; a list with places left empty on
// purpose is read with field().
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/handle.h"
#include "core/math.h"

namespace eng {

class GameObject;
class Component;

enum class AssetKind { Sprite, Texture, Audio, Font, Mesh, Material };
const char* assetKindName(AssetKind k);

// A named asset, looked up by the assets module when used.
struct AssetRef {
  std::string name;
  bool empty() const { return name.empty(); }
  bool operator==(const AssetRef&) const = default;
};
struct SpriteRef : AssetRef {
  static constexpr AssetKind kind = AssetKind::Sprite;
};
struct TextureRef : AssetRef {
  static constexpr AssetKind kind = AssetKind::Texture;
};
struct ClipRef : AssetRef {
  static constexpr AssetKind kind = AssetKind::Audio;
};
struct FontRef : AssetRef {
  static constexpr AssetKind kind = AssetKind::Font;
};
struct MeshRef : AssetRef {
  static constexpr AssetKind kind = AssetKind::Mesh;
};
struct MaterialRef : AssetRef {
  static constexpr AssetKind kind = AssetKind::Material;
};

// Argument carried by an event binding.
struct EventArg {
  enum class Kind { None, Int, Float, Bool, String, Object } kind = Kind::None;
  int i = 0;
  float f = 0;
  bool b = false;
  std::string s;
  std::weak_ptr<GameObject> object;

  static EventArg none() { return {}; }
  static EventArg ofInt(int v) {
    EventArg a;
    a.kind = Kind::Int;
    a.i = v;
    return a;
  }
  static EventArg ofFloat(float v) {
    EventArg a;
    a.kind = Kind::Float;
    a.f = v;
    return a;
  }
  static EventArg ofBool(bool v) {
    EventArg a;
    a.kind = Kind::Bool;
    a.b = v;
    return a;
  }
  static EventArg ofString(std::string v) {
    EventArg a;
    a.kind = Kind::String;
    a.s = std::move(v);
    return a;
  }
  static EventArg ofObject(GameObject* o);
};
const char* eventArgKindName(EventArg::Kind k);

// One "call this method on that object's component" entry set in a scene file.
struct EventBinding {
  std::weak_ptr<GameObject> target;
  std::string component;
  std::string method;
  EventArg arg;
};

// An event a button or controller raises: bindings from the scene file plus
// listeners added in code.
class Event {
 public:
  std::vector<EventBinding> bindings;
  void add(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  void clearListeners() { listeners_.clear(); }
  bool empty() const { return bindings.empty() && listeners_.empty(); }
  // Calls every binding, then every listener. Bindings whose target is gone are skipped.
  void invoke() const;

 private:
  std::vector<std::function<void()>> listeners_;
};

// Visitor over a component's fields. Readers (scene files) fill them in; other
// visitors list or print them.
class Reflector {
 public:
  virtual ~Reflector() = default;
  // name is the field's key; inside a list it is nullptr for each element.
  virtual void visit(const char* name, int& v) = 0;
  virtual void visit(const char* name, float& v) = 0;
  virtual void visit(const char* name, bool& v) = 0;
  virtual void visit(const char* name, std::string& v) = 0;
  virtual void visit(const char* name, Vec2& v) = 0;
  virtual void visit(const char* name, Vec3& v) = 0;
  virtual void visit(const char* name, Vec4& v) = 0;
  virtual void visit(const char* name, Color& v) = 0;
  // An object reference: assign is called once the object is known.
  virtual void visitObject(const char* name, std::function<void(GameObject*)> assign) = 0;
  // A component reference: assign is called once the object is known and returns
  // false when the object lacks a component of that type.
  virtual void visitComponent(const char* name, const std::type_info& type,
                              std::function<bool(GameObject*)> assign) = 0;
  virtual void visitAsset(const char* name, AssetRef& v, AssetKind kind) = 0;
  virtual void visitEvent(const char* name, Event& v) = 0;
  // Lists: beginList returns the element count to size the list to.
  virtual size_t beginList(const char* name, size_t currentSize) = 0;
  virtual void endList() = 0;
  // Nested records: returns false when the record is absent (fields keep their values).
  virtual bool beginRecord(const char* name) = 0;
  virtual void endRecord() = 0;
  // Called by required() after the field's visit, with whether it holds a value.
  virtual void require(const char* /*name*/, bool /*filled*/) {}
};

// field() overloads give components one spelling for every field type.
template <class T>
concept Reflectable = requires(T& t, Reflector& r) {
  t.reflect(r);
};

inline void field(Reflector& r, const char* n, int& v) { r.visit(n, v); }
inline void field(Reflector& r, const char* n, float& v) { r.visit(n, v); }
inline void field(Reflector& r, const char* n, bool& v) { r.visit(n, v); }
inline void field(Reflector& r, const char* n, std::string& v) { r.visit(n, v); }
inline void field(Reflector& r, const char* n, Vec2& v) { r.visit(n, v); }
inline void field(Reflector& r, const char* n, Vec3& v) { r.visit(n, v); }
inline void field(Reflector& r, const char* n, Vec4& v) { r.visit(n, v); }
inline void field(Reflector& r, const char* n, Color& v) { r.visit(n, v); }
void field(Reflector& r, const char* n, Handle<GameObject>& v);
inline void field(Reflector& r, const char* n, Event& v) { r.visitEvent(n, v); }
template <class A>
  requires std::is_base_of_v<AssetRef, A>
void field(Reflector& r, const char* n, A& v) { r.visitAsset(n, v, A::kind); }
template <class C>
  requires std::is_base_of_v<Component, C>
void field(Reflector& r, const char* n, Handle<C>& v);  // defined in core/component.h
template <Reflectable T>
void field(Reflector& r, const char* n, T& v) {
  if (r.beginRecord(n)) {
    v.reflect(r);
    r.endRecord();
  }
}
template <class T>
void field(Reflector& r, const char* n, std::vector<T>& v) {
  const size_t count = r.beginList(n, v.size());
  if constexpr (std::is_same_v<T, bool>) {
    v.resize(count);
    for (size_t i = 0; i < count; ++i) {
      bool b = v[i];
      r.visit(nullptr, b);
      v[i] = b;
    }
  } else {
    v.resize(count);
    for (auto& e : v) field(r, nullptr, e);
  }
  r.endList();
}

// What counts as filled for a required field.
template <class T>
bool filled(const Handle<T>& v) {
  return bool(v);
}
inline bool filled(const std::string& v) { return !v.empty(); }
inline bool filled(const AssetRef& v) { return !v.empty(); }
inline bool filled(const Event& v) { return !v.empty(); }
// A list: not empty, and each element filled where its kind can be empty.
template <class T>
bool filled(const std::vector<T>& v) {
  if constexpr (requires(const T& e) { filled(e); })
    for (const T& e : v)
      if (!filled(e)) return false;
  return !v.empty();
}

template <class T>
void required(Reflector& r, const char* n, T& v) {
  field(r, n, v);
  r.require(n, filled(v));
}

// The required fields of c that are missing or empty, by their names in the scene file:
// "fundo", "record.fundo", "list[2].fundo".
std::vector<std::string> missingRequired(Component& c);

// The names of the assets of these kinds c's fields hold (in lists and records too), in
// field order, empty ones left out. Changes nothing.
std::vector<std::string> assetNames(Component& c, std::initializer_list<AssetKind> kinds);

}  // namespace eng
