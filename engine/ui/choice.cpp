/*
 * Compares a word with the allowed ones, building their list on the way, and logs that list only
 * if none matched.
 */
#include "ui/choice.h"

#include "core/log.h"

namespace eng::ui {

void checkChoice(std::string_view component, std::string_view field, const std::string& value,
                 std::initializer_list<std::string_view> choices) {
  std::string list;
  for (auto c : choices) {
    if (c == value) return;
    list += (list.empty() ? "" : ", ") + std::string(c);
  }
  log::warn(std::string(component) + ": " + std::string(field) + " '" + value + "' is not one of " +
            list);
}

}  // namespace eng::ui
