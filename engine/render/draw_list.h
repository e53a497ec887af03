#pragma once
// What the 2D pass draws in one frame: a flat list of commands in draw order
// (back to front), in window pixels with the origin at the top left.
// The UI fills it; a backend draws it (OpenGL) or keeps it for tests (null).
#include <string>
#include <vector>

#include "core/math.h"

namespace eng {
class GameObject;
}

namespace eng::render {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };
enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct DrawCmd {
  enum class Kind { Sprite, Panel, Text } kind = Kind::Sprite;
  // Corners in window pixels: top-left, top-right, bottom-right, bottom-left
  // (rotation and scale already applied).
  Vec2 corners[4];
  Color tint;                          // colour and opacity (a)
  const GameObject* source = nullptr;  // the object that drew it, for tests and hit debugging

  // Sprite: a named picture (empty: plain colour), its UV rectangle, fill.
  std::string sprite;
  Vec4 uv{0, 0, 1, 1};  // u0, v0, u1, v1; (0, 0) is the picture's top-left, v grows down
  FillMethod fill = FillMethod::None;
  float fillAmount = 1;
  int fillOrigin = 0;  // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; Radial: 0 bottom,
                       // 1 right, 2 top, 3 left
  bool fillClockwise = true;

  // Panel: a rounded rectangle drawn from a signed-distance shape (crisp at any size).
  float radius = 0;       // corner radius in pixels
  float borderWidth = 0;  // pixels
  Color border{0, 0, 0, 0};
  float shadow = 0;     // soft shadow size in pixels (0: none)
  bool hollow = false;  // only the border draws (a ring); tint.a still sets its opacity

  // Text: UTF-8, laid out inside the corners' rectangle.
  std::string text;
  std::string font;     // font asset name (empty: the theme's)
  float fontSize = 24;  // pixels
  HAlign hAlign = HAlign::Left;
  VAlign vAlign = VAlign::Top;
  bool wrap = true;
  bool bold = false;
  float lineSpacing = 1;
  // The share of the corners' scale that is a passing look (a pressed control's
  // shrink, a lifted piece's growth): the glyphs are made at fontSize / lookScale and
  // the label drawn scaled, so a press makes no new glyphs or label.
  float lookScale = 1;
};

struct DrawList {
  Vec2 windowSize{1280, 720};
  Color clearColor{0, 0, 0, 1};
  std::vector<DrawCmd> cmds;
  void clear() { cmds.clear(); }
};

}  // namespace eng::render
