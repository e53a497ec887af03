#include "render/font_library.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/asset_locator.h"
#include "core/engine.h"
#include "core/log.h"
#include "render/null_renderer.h"

namespace eng::render {
namespace {

class FaceMetrics : public TextMetrics {
 public:
  FaceMetrics(TTF_Font* primary, TTF_Font* fallback) : face_{primary, fallback} {}
  int faceFor(char32_t cp) override {
    if (cp < 0x20 || !face_[1]) return 0;
    if (TTF_GlyphIsProvided32(face_[0], cp)) return 0;
    return TTF_GlyphIsProvided32(face_[1], cp) ? 1 : 0;
  }
  float width(int face, std::string_view utf8) override {
    scratch_.assign(utf8);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(face_[face], scratch_.c_str(), &w, &h) != 0) return 0;
    return static_cast<float>(w);
  }
  float lineHeight() override { return static_cast<float>(TTF_FontLineSkip(face_[0])); }

 private:
  TTF_Font* face_[2];
  std::string scratch_;
};

class FixedMetrics : public TextMetrics {
 public:
  explicit FixedMetrics(float size) : size_(size) {}
  int faceFor(char32_t) override { return 0; }
  float width(int, std::string_view s) override {
    return NullRenderer::kAdvance * size_ * static_cast<float>(countCodePoints(s));
  }
  float lineHeight() override { return NullRenderer::kLineHeight * size_; }

 private:
  float size_;
};

bool fileExists(const char* path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

FontLibrary::FontLibrary(const Engine* engine) : engine_(engine) {
  ttfReady_ = TTF_Init() == 0;
  if (!ttfReady_) log::error(std::string("text: font engine unavailable: ") + TTF_GetError());
}

FontLibrary::~FontLibrary() {
  for (auto& [key, o] : open_) TTF_CloseFont(o.font);
  if (ttfReady_) TTF_Quit();
}

bool FontLibrary::available() { return faces(TextStyle{}).face[0] != nullptr; }

std::string FontLibrary::resolve(const std::string& name, bool bold, bool& synthBold) {
  synthBold = false;
  const AssetLocator* assets = engine_ ? engine_->service<AssetLocator>() : nullptr;
  if (!name.empty() && assets) {
    if (bold) {
      if (auto p = assets->find(AssetKind::Font, name + "-Bold")) return p->string();
    }
    if (auto p = assets->find(AssetKind::Font, name)) {
      synthBold = bold;
      return p->string();
    }
  }
  if (!name.empty() && warned_.insert(name).second)
    log::warn("text: font '" + name + "' not found; using the default font");
  if (fileExists(bold ? kAndikaBold : kAndika)) return bold ? kAndikaBold : kAndika;
  if (fileExists(bold ? kDejaVuBold : kDejaVu)) return bold ? kDejaVuBold : kDejaVu;
  synthBold = bold;
  return fileExists(kAndika) ? kAndika : kDejaVu;
}

TTF_Font* FontLibrary::open(const std::string& path, int size, bool synthBold) {
  if (!ttfReady_) return nullptr;
  const std::string key = path + (synthBold ? "|b" : "");
  if (auto it = open_.find(key); it != open_.end()) {
    Open& o = it->second;
    if (o.size != size && TTF_SetFontSize(o.font, size) == 0) o.size = size;
    return o.size == size ? o.font : nullptr;
  }
  if (failed_.count(key)) return nullptr;
  TTF_Font* f = TTF_OpenFont(path.c_str(), size);
  if (!f) {
    log::error("text: cannot open font " + path + ": " + TTF_GetError());
    failed_.insert(key);
    return nullptr;
  }
  if (synthBold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
  TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  open_[key] = {f, size};
  return f;
}

FontLibrary::Faces FontLibrary::faces(const TextStyle& style) {
  Faces out;
  const int size = std::max(1, style.pixelSize);
  bool synth = false;
  const std::string path = resolve(style.font, style.bold, synth);
  out.face[0] = open(path, size, synth);
  const char* symbols = style.bold ? kDejaVuBold : kDejaVu;
  if (!out.face[0]) out.face[0] = open(symbols, size, false);
  if (path != symbols) out.face[1] = open(symbols, size, false);
  if (out.face[1] == out.face[0]) out.face[1] = nullptr;
  return out;
}

Vec2 FontLibrary::measure(const TextStyle& style, std::string_view text, float wrapWidth) {
  const Faces f = faces(style);
  if (!f.face[0]) {
    FixedMetrics m(static_cast<float>(style.pixelSize));
    const TextLayout l = layoutText(text, wrapWidth, style.lineSpacing, m);
    return {l.width, l.height};
  }
  FaceMetrics m(f.face[0], f.face[1]);
  const TextLayout l = layoutText(text, wrapWidth, style.lineSpacing, m);
  return {l.width, l.height};
}

TextBitmap FontLibrary::rasterize(const TextStyle& style, std::string_view text, float wrapWidth,
                                  HAlign align) {
  TextBitmap out;
  const Faces f = faces(style);
  if (!f.face[0]) return out;
  FaceMetrics m(f.face[0], f.face[1]);
  const TextLayout layout = layoutText(text, wrapWidth, style.lineSpacing, m);
  out.width = std::max(1, static_cast<int>(std::ceil(layout.width)));
  out.height = std::max(1, static_cast<int>(std::ceil(layout.height)));
  out.coverage.assign(static_cast<size_t>(out.width) * out.height, 0);
  const int ascent = TTF_FontAscent(f.face[0]);
  const SDL_Color white{255, 255, 255, 255};
  std::string run;
  for (size_t li = 0; li < layout.lines.size(); ++li) {
    const TextLine& line = layout.lines[li];
    float shift = 0;
    if (align == HAlign::Center) shift = (layout.width - line.width) / 2;
    if (align == HAlign::Right) shift = layout.width - line.width;
    const int baseY = static_cast<int>(std::lround(layout.lineStep * static_cast<float>(li)));
    for (const TextRun& r : line.runs) {
      run.assign(text.substr(r.begin, r.end - r.begin));
      TTF_Font* font = f.face[r.face];
      SDL_Surface* s = TTF_RenderUTF8_Blended(font, run.c_str(), white);
      if (!s) continue;  // nothing visible (only spaces)
      const int ox = static_cast<int>(std::lround(r.x + shift));
      const int oy = baseY + ascent - TTF_FontAscent(font);
      SDL_LockSurface(s);
      for (int y = 0; y < s->h; ++y) {
        const int ty = oy + y;
        if (ty < 0 || ty >= out.height) continue;
        const auto* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                            static_cast<size_t>(y) * s->pitch);
        uint8_t* dst = &out.coverage[static_cast<size_t>(ty) * out.width];
        for (int x = 0; x < s->w; ++x) {
          const int tx = ox + x;
          if (tx < 0 || tx >= out.width) continue;
          const auto a = static_cast<uint8_t>(src[x] >> 24);  // ARGB8888
          dst[tx] = std::max(dst[tx], a);
        }
      }
      SDL_UnlockSurface(s);
      SDL_FreeSurface(s);
    }
  }
  return out;
}

}  // namespace eng::render
