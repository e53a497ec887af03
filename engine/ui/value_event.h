#pragma once
// Listeners that receive a value (a toggle's state, a field's text), next to the
// argument-less Event that scene files bind.
#include <functional>
#include <vector>

namespace eng::ui {

template <class T>
class ValueEvent {
 public:
  void add(std::function<void(const T&)> listener) { listeners_.push_back(std::move(listener)); }
  void clear() { listeners_.clear(); }
  void invoke(const T& value) const {
    const auto copy = listeners_;  // a listener may add or clear listeners
    for (const auto& l : copy) l(value);
  }

 private:
  std::vector<std::function<void(const T&)>> listeners_;
};

}  // namespace eng::ui
