/*
 * Looks up component types by name or by C++ type in one shared registry; a search by type first
 * finds the name, then the entry under it.
 */
#include "core/registry.h"

namespace eng {

ComponentRegistry& ComponentRegistry::instance() {
  static ComponentRegistry r;
  return r;
}

const ComponentType* ComponentRegistry::find(std::string_view name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : &it->second;
}

const ComponentType* ComponentRegistry::find(const std::type_info& type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : find(it->second);
}

const std::string& ComponentRegistry::nameOf(const std::type_info& type) const {
  // Static, so the reference returned for an unregistered type stays valid.
  static const std::string empty;
  auto it = byType_.find(type);
  return it == byType_.end() ? empty : it->second;
}

std::vector<std::string> ComponentRegistry::names() const {
  std::vector<std::string> out;
  for (auto& [n, t] : types_) out.push_back(n);
  return out;
}

}  // namespace eng
