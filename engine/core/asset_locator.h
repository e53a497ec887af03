#pragma once
// Finds built asset files by kind and name. The assets module provides the
// implementation (from the asset builder's catalog); renderers, audio and the
// scene linter ask through this interface.
#include <filesystem>
#include <optional>
#include <string>

#include "core/reflect.h"

namespace eng {

class AssetLocator {
 public:
  virtual ~AssetLocator() = default;
  virtual std::optional<std::filesystem::path> find(AssetKind kind,
                                                    const std::string& name) const = 0;
  bool exists(AssetKind kind, const std::string& name) const {
    return find(kind, name).has_value();
  }
};

}  // namespace eng
