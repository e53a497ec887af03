/*
 * Folds a draw list into one 64-bit number by running its fields through a small hash, one 32-bit
 * word at a time. Window size, clear colour and command count go in first, then each command's
 * kind, corners and tint, and last just the fields its kind uses. Each step multiplies the running
 * state, so order counts as well as value.
 */
#include "render/draw_list_hash.h"

#include <bit>
#include <cstring>
#include <string_view>

namespace eng::render {
namespace {

// FNV-1a style, a word at a time, with a final mix: cheap and enough to tell frames apart.
class Hasher {
 public:
  void word(uint32_t v) { h_ = (h_ ^ v) * 0x100000001b3ull; }
  void f(float v) { word(std::bit_cast<uint32_t>(v == 0.f ? 0.f : v)); }  // -0 == +0
  void v2(Vec2 v) { f(v.x), f(v.y); }
  void color(const Color& c) { f(c.r), f(c.g), f(c.b), f(c.a); }
  void str(std::string_view s) {
    // The length goes first, so that neighbouring strings keep their border: text "ab" with font
    // "c" and text "a" with font "bc" give different words.
    word(static_cast<uint32_t>(s.size()));
    size_t i = 0;
    for (; i + 4 <= s.size(); i += 4) {
      uint32_t w;
      std::memcpy(&w, s.data() + i, 4);
      word(w);
    }
    uint32_t tail = 0;
    for (size_t k = 0; i < s.size(); ++i, ++k)
      tail |= static_cast<uint32_t>(static_cast<uint8_t>(s[i])) << (8 * k);
    word(tail);
  }
  uint64_t value() const {
    uint64_t x = h_;  // spread the high bits over the low ones
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdull;
    x ^= x >> 33;
    return x;
  }

 private:
  uint64_t h_ = 0xcbf29ce484222325ull;
};

}  // namespace

uint64_t hashDrawList(const DrawList& list) {
  Hasher h;
  h.v2(list.windowSize);
  h.color(list.clearColor);
  h.word(static_cast<uint32_t>(list.cmds.size()));
  for (const DrawCmd& c : list.cmds) {
    h.word(static_cast<uint32_t>(c.kind));
    for (const Vec2& p : c.corners) h.v2(p);
    h.color(c.tint);
    // A field that changes how a kind looks must be added to its case here, or a change to it
    // leaves the hash equal and the frame passes as unchanged.
    switch (c.kind) {
      case DrawCmd::Kind::Sprite:
        h.str(c.sprite);
        h.f(c.uv.x), h.f(c.uv.y), h.f(c.uv.z), h.f(c.uv.w);
        h.word(static_cast<uint32_t>(c.fill));
        h.f(c.fillAmount);
        h.word(static_cast<uint32_t>(c.fillOrigin));
        h.word(c.fillClockwise);
        break;
      case DrawCmd::Kind::Panel:
        h.f(c.radius), h.f(c.borderWidth), h.f(c.shadow);
        h.color(c.border);
        h.word(c.hollow);
        break;
      case DrawCmd::Kind::Text:
        h.str(c.text);
        h.str(c.font);
        h.f(c.fontSize), h.f(c.lineSpacing), h.f(c.lookScale);
        h.word(static_cast<uint32_t>(c.hAlign));
        h.word(static_cast<uint32_t>(c.vAlign));
        h.word(c.wrap), h.word(c.bold);
        break;
    }
  }
  return h.value();
}

}  // namespace eng::render
