#pragma once
// Where scenes and templates come from. The data module provides the file-backed
// factory; tests may provide their own.
#include <memory>
#include <string>
#include <vector>

#include "core/object.h"

namespace eng {

// A scene being built a few objects at a time.
class SceneBuild {
 public:
  virtual ~SceneBuild() = default;
  // Builds up to maxObjects more objects; returns progress 0..1.
  virtual float step(int maxObjects) = 0;
  virtual bool done() const = 0;
  virtual bool failed() const = 0;
  // The finished roots, references resolved, not yet in any scene.
  virtual std::vector<std::shared_ptr<GameObject>> takeRoots() = 0;
};

class ObjectFactory {
 public:
  virtual ~ObjectFactory() = default;
  virtual bool hasScene(const std::string& name) const = 0;
  virtual std::unique_ptr<SceneBuild> beginScene(const std::string& name) = 0;
  virtual bool hasTemplate(const std::string& name) const = 0;
  // A fresh copy of a stored template, or nullptr (the reason is logged).
  virtual std::shared_ptr<GameObject> buildTemplate(const std::string& name) = 0;
};

}  // namespace eng
