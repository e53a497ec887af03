#pragma once
// UTF-8 by code point: text fields edit, limit and mask whole characters, never bytes.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace eng::ui::utf8 {

// Byte offset of every code point, plus the string's size at the end.
std::vector<size_t> offsets(std::string_view s);
size_t count(std::string_view s);
// Code points [from, to) as a string; indices are clamped.
std::string slice(std::string_view s, size_t from, size_t to);
// Drops malformed sequences and control characters (typed text may hold either).
std::string sanitize(std::string_view s);
// The same character repeated n times.
std::string repeat(std::string_view ch, size_t n);

}  // namespace eng::ui::utf8
