#pragma once
// Fields that take one of a few words: a word outside the list is reported (the
// component keeps working with its default reading of it).
#include <initializer_list>
#include <string>
#include <string_view>

namespace eng::ui {

// Logs a warning when value is not one of choices.
void checkChoice(std::string_view component, std::string_view field, const std::string& value,
                 std::initializer_list<std::string_view> choices);

}  // namespace eng::ui
