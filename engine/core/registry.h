/*
 * Maps component names to factories and callable methods, so that scene data can create components
 * and call them by text. add() stores the entry and returns a builder, whose chained method()
 * calls wrap member functions of different signatures in one common call shape. Events later look
 * up the entry by name and run the wrapper on a component.
 */
#pragma once
// The component registry: every component type a scene file may name, how to
// create it, and the methods event bindings may call on it.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "core/component.h"
#include "core/reflect.h"

namespace eng {

// arg tells which field of the EventArg the wrapper reads; the wrapper itself does not check the
// kind it is given.
struct MethodInfo {
  EventArg::Kind arg = EventArg::Kind::None;
  std::function<void(Component&, const EventArg&)> call;
};

struct ComponentType {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::shared_ptr<Component>()> create;
  // The transparent comparator lets a string_view be looked up without building a string.
  std::map<std::string, MethodInfo, std::less<>> methods;
  const MethodInfo* method(std::string_view n) const {
    auto it = methods.find(n);
    return it == methods.end() ? nullptr : &it->second;
  }
};

class ComponentRegistry {
 public:
  static ComponentRegistry& instance();

  template <class T>
  class Builder {
   public:
    explicit Builder(ComponentType& t) : t_(t) {}
    Builder& method(const std::string& n, void (T::*fn)()) {
      t_.methods[n] = {EventArg::Kind::None,
                       [fn](Component& c, const EventArg&) { (static_cast<T&>(c).*fn)(); }};
      return *this;
    }
    Builder& method(const std::string& n, void (T::*fn)(int)) {
      t_.methods[n] = {EventArg::Kind::Int,
                       [fn](Component& c, const EventArg& a) { (static_cast<T&>(c).*fn)(a.i); }};
      return *this;
    }
    Builder& method(const std::string& n, void (T::*fn)(float)) {
      t_.methods[n] = {EventArg::Kind::Float,
                       [fn](Component& c, const EventArg& a) { (static_cast<T&>(c).*fn)(a.f); }};
      return *this;
    }
    Builder& method(const std::string& n, void (T::*fn)(bool)) {
      t_.methods[n] = {EventArg::Kind::Bool,
                       [fn](Component& c, const EventArg& a) { (static_cast<T&>(c).*fn)(a.b); }};
      return *this;
    }
    Builder& method(const std::string& n, void (T::*fn)(const std::string&)) {
      t_.methods[n] = {EventArg::Kind::String,
                       [fn](Component& c, const EventArg& a) { (static_cast<T&>(c).*fn)(a.s); }};
      return *this;
    }
    Builder& method(const std::string& n, void (T::*fn)(GameObject*)) {
      t_.methods[n] = {EventArg::Kind::Object, [fn](Component& c, const EventArg& a) {
                         (static_cast<T&>(c).*fn)(a.object.lock().get());
                       }};
      return *this;
    }

   private:
    ComponentType& t_;
  };

  // Registers T under name (again: replaces). Returns a builder for its methods.
  template <class T>
  Builder<T> add(const std::string& name) {
    ComponentType& t = types_[name];
    t.name = name;
    t.type = typeid(T);
    t.create = [] { return std::make_shared<T>(); };
    byType_[t.type] = name;
    return Builder<T>(t);
  }

  const ComponentType* find(std::string_view name) const;
  const ComponentType* find(const std::type_info& type) const;
  const std::string& nameOf(const std::type_info& type) const;
  std::vector<std::string> names() const;

 private:
  // Map nodes do not move, so builders and pointers from find() stay valid as more types are
  // added.
  std::map<std::string, ComponentType, std::less<>> types_;
  std::map<std::type_index, std::string> byType_;
};

}  // namespace eng
