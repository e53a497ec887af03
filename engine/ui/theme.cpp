/*
 * Builds the theme from built-in values, lays a JSON file over them and keeps the result for the
 * running engine's assets folder. Theme::current() is the entry: when the folder changes it calls
 * load(), which fills a fresh copy of the built-in theme through Reader. A file is taken whole or
 * not at all, since an error drops that copy and the built-in look is used instead. Lookups by
 * name then read the finished maps.
 */
#include "ui/theme.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/engine.h"
#include "core/log.h"

namespace eng::ui {

namespace {
using Json = nlohmann::json;

// Returns -1 for a character that isn't a hex digit, which parseHex() turns into a refusal.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Takes "#rrggbb" or "#rrggbbaa", in either letter case. "#3E9FE0" has 7 characters, so (7 - 1) /
// 2 = 3 pairs are read as 62, 159 and 224, and alpha keeps its preset 255. With 9 characters the
// fourth pair replaces the alpha.
std::optional<Color> parseHex(std::string_view s) {
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return std::nullopt;
  int v[4] = {255, 255, 255, 255};
  for (size_t k = 0; k < (s.size() - 1) / 2; ++k) {
    const int hi = hexDigit(s[1 + 2 * k]), lo = hexDigit(s[2 + 2 * k]);
    if (hi < 0 || lo < 0) return std::nullopt;
    v[k] = hi * 16 + lo;
  }
  return Color::rgba8(v[0], v[1], v[2], v[3]);
}

// For literals known to be well formed: the result of parseHex() is used unchecked, so a malformed
// string here is undefined behaviour.
Color hex(std::string_view s) { return *parseHex(s); }

// Reads the theme's JSON form; the first problem met ends the read.
class Reader {
 public:
  explicit Reader(Theme& t) : t_(t) {}
  std::string error;

  // Works in two passes. The loop checks every top-level key and takes in the font, palette, radii
  // and spacing; the lines after it read the parts that may refer to those by name. One pass
  // wouldn't do, because the JSON library walks an object in sorted key order and "button" comes
  // before "colors".
  bool read(const Json& j) {
    if (!j.is_object()) return fail("the theme must be a JSON object");
    for (auto& [key, v] : j.items()) {
      if (key == "font") {
        if (!v.is_string()) return fail("'font' must be a string");
        t_.font = v.get<std::string>();
      } else if (key == "colors") {
        if (!v.is_object()) return fail("'colors' must be an object");
        for (auto& [name, c] : v.items()) {
          auto col = c.is_string() ? parseHex(c.get<std::string>()) : std::nullopt;
          if (!col) return fail("colour '" + name + "' must be \"#rrggbb\" or \"#rrggbbaa\"");
          // Adds to the built-in palette or replaces a single entry. Built-in styles hold copies
          // of their colours, so changing "primary" here doesn't recolour the built-in "primary"
          // panel; the file has to give that panel a color as well.
          t_.colors[name] = *col;
        }
      } else if (key == "radius" || key == "spacing") {
        if (!v.is_object()) return fail("'" + key + "' must be an object");
        auto& dest = key == "radius" ? t_.radii : t_.spacing;
        for (auto& [name, n] : v.items()) {
          if (!n.is_number()) return fail(key + " '" + name + "' must be a number");
          dest[name] = n.get<float>();
        }
      } else if (key == "text" || key == "panels" || key == "button") {
        // Read after the palette, whatever the key order.
      } else if (key == "caret" || key == "selection" || key == "focusRing") {
      } else if (key == "focusRingWidth") {
        if (!v.is_number()) return fail("'focusRingWidth' must be a number");
        t_.focusRingWidth = v.get<float>();
      } else {
        // An unknown key is an error, so a misspelt one is reported instead of being silently
        // ignored.
        return fail("unknown key '" + key + "'");
      }
    }
    if (auto it = j.find("caret"); it != j.end() && !color(*it, "caret", t_.caret)) return false;
    if (auto it = j.find("selection"); it != j.end() && !color(*it, "selection", t_.selection))
      return false;
    if (auto it = j.find("focusRing"); it != j.end() && !color(*it, "focusRing", t_.focusRing))
      return false;
    if (auto it = j.find("text"); it != j.end() && !readText(*it)) return false;
    if (auto it = j.find("panels"); it != j.end() && !readPanels(*it)) return false;
    if (auto it = j.find("button"); it != j.end() && !readButton(*it)) return false;
    return true;
  }

 private:
  // Returns false so that a caller can record the message and leave in one statement.
  bool fail(std::string m) {
    error = std::move(m);
    return false;
  }
  // A colour is a palette name or a hex value.
  bool color(const Json& v, const std::string& where, Color& out) {
    // The palette is searched before hex is tried, so a palette entry wins if its name also reads
    // as a hex value. On failure out is left as it was.
    if (v.is_string()) {
      const std::string s = v.get<std::string>();
      if (auto it = t_.colors.find(s); it != t_.colors.end()) {
        out = it->second;
        return true;
      }
      if (auto c = parseHex(s)) {
        out = *c;
        return true;
      }
    }
    return fail(where + ": expected a palette colour name or \"#rrggbb\"");
  }
  // A length is a number or the name of a radius / spacing entry.
  bool length(const Json& v, const std::string& where, float& out) {
    if (v.is_number()) {
      out = v.get<float>();
      return true;
    }
    if (v.is_string())
      if (auto it = t_.radii.find(v.get<std::string>()); it != t_.radii.end()) {
        out = it->second;
        return true;
      }
    return fail(where + ": expected a number or a radius name");
  }
  bool readText(const Json& j) {
    if (!j.is_object()) return fail("'text' must be an object");
    for (auto& [name, s] : j.items()) {
      if (!s.is_object()) return fail("text style '" + name + "' must be an object");
      // Each entry starts from the body style and not from the existing style of the same name: a
      // "title" that gives only a size loses the built-in bold. Entries come in sorted order, so a
      // "body" in the same file is already in place when "caption" or "title" is read.
      TextStyle st = t_.bodyText();
      for (auto& [k, v] : s.items()) {
        const std::string where = "text style '" + name + "' " + k;
        if (k == "size") {
          if (!v.is_number()) return fail(where + ": expected a number");
          st.size = v.get<float>();
        } else if (k == "bold") {
          if (!v.is_boolean()) return fail(where + ": expected true or false");
          st.bold = v.get<bool>();
        } else if (k == "color") {
          if (!color(v, where, st.color)) return false;
        } else {
          return fail(where + ": unknown key");
        }
      }
      t_.textStyles[name] = st;
    }
    return true;
  }
  bool readPanels(const Json& j) {
    if (!j.is_object()) return fail("'panels' must be an object");
    for (auto& [name, s] : j.items()) {
      if (!s.is_object()) return fail("panel style '" + name + "' must be an object");
      // Starts from the struct's defaults, so an entry replaces a built-in panel style completely.
      // A "card" that gives only a color has radius 0 and no shadow.
      PanelStyle st;
      for (auto& [k, v] : s.items()) {
        const std::string where = "panel style '" + name + "' " + k;
        bool ok = true;
        if (k == "color")
          ok = color(v, where, st.color);
        else if (k == "borderColor")
          ok = color(v, where, st.borderColor);
        else if (k == "radius")
          ok = length(v, where, st.radius);
        else if (k == "borderWidth")
          ok = length(v, where, st.borderWidth);
        else if (k == "shadow")
          ok = length(v, where, st.shadow);
        else
          return fail(where + ": unknown key");
        if (!ok) return false;
      }
      t_.panelStyles[name] = st;
    }
    return true;
  }
  bool readButton(const Json& j) {
    if (!j.is_object()) return fail("'button' must be an object");
    // Written straight into the theme, so unlike text and panel styles, a tint or timing the file
    // leaves out keeps its built-in value.
    ButtonTints& b = t_.button;
    for (auto& [k, v] : j.items()) {
      const std::string where = "button " + k;
      bool ok = true;
      if (k == "normal")
        ok = color(v, where, b.normal);
      else if (k == "highlighted")
        ok = color(v, where, b.highlighted);
      else if (k == "pressed")
        ok = color(v, where, b.pressed);
      else if (k == "disabled")
        ok = color(v, where, b.disabled);
      else if (k == "fadeDuration" || k == "pressScale" || k == "pressHold") {
        if (!v.is_number()) return fail(where + ": expected a number");
        const float f = v.get<float>();
        (k == "fadeDuration" ? b.fadeDuration : k == "pressScale" ? b.pressScale : b.pressHold) = f;
      } else {
        return fail(where + ": unknown key");
      }
      if (!ok) return false;
    }
    return true;
  }

  Theme& t_;
};

// The one theme shared by all controls, together with the folder it belongs to. An empty loadedFor
// means no folder has been read yet.
struct CurrentTheme {
  Theme theme = Theme::builtIn();
  std::filesystem::path loadedFor;  // the assets folder the theme was read for
};

// Built on the first call, so it doesn't depend on the order in which static objects are set up.
CurrentTheme& state() {
  static CurrentTheme s;
  return s;
}
}  // namespace

Theme Theme::builtIn() {
  Theme t;
  t.font = "andika";
  t.colors = {{"primary", hex("#3E9FE0")},      {"primaryDark", hex("#2277BE")},
              {"primaryLight", hex("#D6ECFB")}, {"accent", hex("#FFC940")},
              {"accentDark", hex("#E8A413")},   {"navy", hex("#1D2B4F")},
              {"navyMuted", hex("#56647F")},    {"surface", hex("#FFFBF3")},
              {"surfaceAlt", hex("#F4EEE2")},   {"sky", hex("#EAF5FC")},
              {"success", hex("#34B36B")},      {"error", hex("#E4574E")},
              {"border", hex("#D9DFE8")},       {"white", hex("#FFFFFF")},
              {"shadow", hex("#1D2B4F40")},     {"scrim", hex("#1D2B4F73")}};
  t.radii = {{"small", 8}, {"medium", 16}, {"large", 22}};
  t.spacing = {{"xs", 4}, {"s", 8}, {"m", 16}, {"l", 24}, {"xl", 40}};
  // Taken from the palette by value, as are the colours in the styles below.
  const Color navy = t.colors["navy"], muted = t.colors["navyMuted"];
  // The values are size, bold and colour, in the order TextStyle declares them.
  t.textStyles = {{"title", {46, true, navy}},
                  {"heading", {34, true, navy}},
                  {"body", {26, false, navy}},
                  {"caption", {20, false, muted}},
                  {"small", {18, false, muted}},
                  {"button", {28, true, t.colors["white"]}},
                  {"buttonSecondary", {28, true, t.colors["primaryDark"]}},
                  // The label of a Ui/Button of each style ("button-" + its style).
                  {"button-primary", {28, true, t.colors["white"]}},
                  {"button-secondary", {28, true, t.colors["primaryDark"]}},
                  {"button-accent", {28, true, t.colors["white"]}},
                  {"button-success", {28, true, t.colors["white"]}},
                  {"button-error", {28, true, t.colors["white"]}},
                  {"input", {26, false, navy}},
                  {"placeholder", {26, false, hex("#56647FB3")}}};
  const Color none{0, 0, 0, 0};
  // In PanelStyle's order: colour, radius, border width, border colour, shadow. The "card" has
  // radius 22, no border and a shadow of 18. Reordering the struct's fields would break these
  // lists.
  t.panelStyles = {{"card", {t.colors["surface"], 22, 0, none, 18}},
                   {"primary", {t.colors["primary"], 16, 0, none, 6}},
                   {"secondary", {t.colors["white"], 16, 2.5f, t.colors["primary"], 4}},
                   {"accent", {t.colors["accent"], 16, 0, none, 6}},
                   {"success", {t.colors["success"], 16, 0, none, 6}},
                   {"error", {t.colors["error"], 16, 0, none, 6}},
                   {"input", {t.colors["white"], 12, 2, t.colors["border"], 0}},
                   {"toggleBox", {t.colors["white"], 8, 2.5f, t.colors["primary"], 0}},
                   {"toggleCheck", {t.colors["primary"], 5, 0, none, 0}},
                   {"blocker", {t.colors["scrim"], 0, 0, none, 0}}};
  t.button.normal = hex("#FFFFFF");
  t.button.highlighted = hex("#F0F0F0");
  t.button.pressed = hex("#D6D6D6");
  t.button.disabled = hex("#D1D1D18C");
  t.caret = navy;
  t.selection = hex("#3E9FE059");
  t.focusRing = t.colors["primary"];
  t.focusRingWidth = 3;
  return t;
}

// The error pointer may be null. Messages start with the file's path, so the caller needn't add
// it.
std::optional<Theme> Theme::load(const std::filesystem::path& file, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (error) *error = file.string() + ": cannot be read";
    return std::nullopt;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  Json j;
  try {
    j = Json::parse(ss.str());
  } catch (const Json::parse_error& e) {
    if (error) *error = file.string() + ": " + e.what();
    return std::nullopt;
  }
  Theme t = builtIn();
  Reader r(t);
  bool ok = false;
  // Reader checks kinds itself before converting; a library exception that still gets out becomes
  // an ordinary failure here instead of ending the program.
  try {
    ok = r.read(j);
  } catch (const Json::exception& e) {
    r.error = std::string("a value of the wrong kind (") + e.what() + ")";
  }
  if (!ok) {
    if (error) *error = file.string() + ": " + r.error;
    return std::nullopt;
  }
  return t;
}

const Theme& Theme::current() {
  CurrentTheme& s = state();
  Engine* e = Engine::currentPtr();
  // Without an engine or an assets folder, the answer is whatever theme is held: the built-in one,
  // or the last one read.
  if (!e || e->options().assetsDir.empty()) return s.theme;
  // Asked for by every control as it draws: answer without touching the disk.
  if (e->options().assetsDir == s.loadedFor) return s.theme;
  // Recorded before the file is read, so a missing or damaged file is tried once per folder.
  // Otherwise each draw would go back to the disk and log the error again. It also means that
  // edits to the file aren't picked up while the folder stays the same.
  s.loadedFor = e->options().assetsDir;
  const auto file = s.loadedFor / "theme.json";
  std::error_code ec;
  // With the error code this form doesn't throw; a path that can't be examined counts as having no
  // file.
  if (!std::filesystem::exists(file, ec)) {
    s.theme = builtIn();
    return s.theme;
  }
  std::string err;
  if (auto t = load(file, &err)) {
    // The theme is replaced in place, so a reference from current() stays valid and shows the new
    // values. Pointers from text() or panel() lead into the old maps and mustn't be kept across a
    // change of folder.
    s.theme = std::move(*t);
  } else {
    log::error("theme: " + err + " (using the built-in look)");
    s.theme = builtIn();
  }
  return s.theme;
}

Color Theme::color(std::string_view name) const {
  if (auto it = colors.find(name); it != colors.end()) return it->second;
  log::warn("theme: no colour '" + std::string(name) + "'");
  return {};
}

// Null for an unknown name, without a warning; the caller decides whether that matters, as
// Text::applyStyle() does. The pointer leads into this theme's map.
const TextStyle* Theme::text(std::string_view name) const {
  auto it = textStyles.find(name);
  return it == textStyles.end() ? nullptr : &it->second;
}

const PanelStyle* Theme::panel(std::string_view name) const {
  auto it = panelStyles.find(name);
  return it == panelStyles.end() ? nullptr : &it->second;
}

// An unknown name gives 0, which can't be told apart from an entry that is 0.
float Theme::radius(std::string_view name) const {
  auto it = radii.find(name);
  return it == radii.end() ? 0.f : it->second;
}

float Theme::space(std::string_view name) const {
  auto it = spacing.find(name);
  return it == spacing.end() ? 0.f : it->second;
}

const TextStyle& Theme::bodyText() const {
  // Used when a theme has no "body" entry, such as a Theme constructed without builtIn(). It is
  // static because the function returns a reference.
  static const TextStyle fallback{26, false, Color::rgba8(0x1D, 0x2B, 0x4F)};
  const TextStyle* s = text("body");
  return s ? *s : fallback;
}

}  // namespace eng::ui
