/*
 * Walks UTF-8 text one code point at a time. sequenceLength checks how many bytes are well formed
 * at a position; offsets turns its answers into a table of boundaries that count and slice read,
 * while sanitize uses the same check to pick what to keep. A byte that starts no well-formed
 * sequence is a unit of its own in the table, so damaged text can still be counted and cut.
 */
#include "ui/utf8.h"

#include <algorithm>

namespace eng::ui::utf8 {

namespace {
// Length of the well-formed sequence starting at s[i], or 0.
size_t sequenceLength(std::string_view s, size_t i) {
  const auto b = static_cast<unsigned char>(s[i]);
  size_t n = 0;
  unsigned cp = 0;
  if (b < 0x80) return 1;
  if ((b & 0xE0) == 0xC0) {
    n = 2;
    cp = b & 0x1F;
  } else if ((b & 0xF0) == 0xE0) {
    n = 3;
    cp = b & 0x0F;
  } else if ((b & 0xF8) == 0xF0) {
    n = 4;
    cp = b & 0x07;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is refused here, before the loop reads s[i + k].
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    const auto c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (c & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not characters.
  static const unsigned minimum[] = {0, 0, 0x80, 0x800, 0x10000};
  // C0 80 decodes to 0 with n = 2, below minimum[2] = 0x80, so it is refused.
  if (cp < minimum[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}
}  // namespace

std::vector<size_t> offsets(std::string_view s) {
  std::vector<size_t> out;
  size_t i = 0;
  while (i < s.size()) {
    out.push_back(i);
    const size_t n = sequenceLength(s, i);
    i += n ? n : 1;
  }
  // The closing entry gives slice an end for the last code point; empty text yields {0}, a count
  // of 0.
  out.push_back(s.size());
  return out;
}

size_t count(std::string_view s) { return offsets(s).size() - 1; }

std::string slice(std::string_view s, size_t from, size_t to) {
  const auto off = offsets(s);
  const size_t n = off.size() - 1;
  from = std::min(from, n);
  // Clamped after from, so the bounds stay in order and a to below from gives an empty string.
  to = std::clamp(to, from, n);
  return std::string(s.substr(off[from], off[to] - off[from]));
}

std::string sanitize(std::string_view s) {
  std::string out;
  size_t i = 0;
  while (i < s.size()) {
    const size_t n = sequenceLength(s, i);
    if (n == 0) {
      // Skips one byte only: in E2 41 the E2 goes and the A stays.
      ++i;
      continue;
    }
    const auto b = static_cast<unsigned char>(s[i]);
    const bool control = n == 1 && (b < 0x20 || b == 0x7F);
    // U+0080..U+009F are C1 controls, encoded as C2 80..C2 9F.
    const bool c1 = n == 2 && b == 0xC2 && static_cast<unsigned char>(s[i + 1]) < 0xA0;
    if (!control && !c1) out.append(s.substr(i, n));
    i += n;
  }
  return out;
}

std::string repeat(std::string_view ch, size_t n) {
  std::string out;
  out.reserve(ch.size() * n);
  for (size_t k = 0; k < n; ++k) out.append(ch);
  return out;
}

}  // namespace eng::ui::utf8
