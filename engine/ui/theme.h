#pragma once
// The app's look in one place: palette, font, text sizes, corner radii, spacing,
// panel styles and button tints, read from <assets>/theme.json. Components take
// their defaults from here when built, so a field a scene file leaves out follows
// the theme, and a component's "style" field picks a named text or panel style.
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "core/math.h"

namespace eng::ui {

struct TextStyle {
  float size = 26;
  bool bold = false;
  Color color;
};

struct PanelStyle {
  Color color;
  float radius = 0;
  float borderWidth = 0;
  Color borderColor{0, 0, 0, 0};
  float shadow = 0;
};

struct ButtonTints {
  Color normal{1, 1, 1, 1};
  Color highlighted{0.94f, 0.94f, 0.94f, 1};
  Color pressed{0.84f, 0.84f, 0.84f, 1};
  Color disabled{0.82f, 0.82f, 0.82f, 0.55f};
  float fadeDuration = 0.08f;  // seconds (real time)
  float pressScale = 0.96f;    // how far a pressed control shrinks
  float pressHold = 0.12f;     // the pressed look lasts at least this long
};

class Theme {
 public:
  // The theme of the running engine's assets folder, read on first use; the
  // built-in values when there is no file (or it is damaged, with an error logged).
  static const Theme& current();
  // Reads a theme file over the built-in values; nullopt (with a message) on failure.
  static std::optional<Theme> load(const std::filesystem::path& file, std::string* error);
  // The built-in values (the same look as assets/theme.json).
  static Theme builtIn();

  std::string font = "andika";
  std::map<std::string, Color, std::less<>> colors;
  std::map<std::string, TextStyle, std::less<>> textStyles;
  std::map<std::string, PanelStyle, std::less<>> panelStyles;
  std::map<std::string, float, std::less<>> radii;
  std::map<std::string, float, std::less<>> spacing;
  ButtonTints button;
  Color caret{0.12f, 0.18f, 0.30f, 1};
  Color selection{0.24f, 0.62f, 0.88f, 0.35f};
  Color focusRing{0.24f, 0.62f, 0.88f, 1};  // a focused field's border
  float focusRingWidth = 3;

  // Named colour (white when unknown, with a warning).
  Color color(std::string_view name) const;
  const TextStyle* text(std::string_view name) const;
  const PanelStyle* panel(std::string_view name) const;
  float radius(std::string_view name) const;
  float space(std::string_view name) const;
  const TextStyle& bodyText() const;
};

}  // namespace eng::ui
