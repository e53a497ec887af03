#include "render/gl_renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <list>
#include <set>
#include <unordered_map>
#include <vector>

#include "core/asset_locator.h"
#include "core/engine.h"
#include "core/log.h"
#include "render/font_library.h"
#include "render/gl_program.h"
#include "render/gl_world.h"
#include "render/png_file.h"
#include "render/shelf_packer.h"

namespace eng::render {
namespace {

struct Premul {
  float r, g, b, a;
};
Premul premul(const Color& c, float opacity = 1) {
  const float a = std::clamp(c.a * opacity, 0.f, 1.f);
  return {c.r * a, c.g * a, c.b * a, a};
}

// The rectangle a command's corners describe: origin, unit axes, edge lengths.
struct Frame {
  Vec2 origin, ux, uy;
  float w = 0, h = 0;
  bool axisAligned = false;
};
Frame frameOf(const DrawCmd& c) {
  Frame f;
  f.origin = c.corners[0];
  const Vec2 ex = c.corners[1] - c.corners[0];
  const Vec2 ey = c.corners[3] - c.corners[0];
  f.w = glm::length(ex);
  f.h = glm::length(ey);
  f.ux = f.w > 0 ? ex / f.w : Vec2(1, 0);
  f.uy = f.h > 0 ? ey / f.h : Vec2(0, 1);
  f.axisAligned = std::abs(f.ux.y) < 1e-4f && std::abs(f.uy.x) < 1e-4f && f.ux.x > 0 && f.uy.y > 0;
  return f;
}

}  // namespace

struct GlRenderer::Impl {
  SDL_Window* window = nullptr;
  const Engine* engine = nullptr;
  GlProgram program;
  GLuint vao = 0, vbo = 0, white = 0;
  FontLibrary fonts;

  std::unordered_map<std::string, GLuint> sprites;  // 0: not found (drawn plain)

  // Labels live in one atlas texture (so a frame's text is one batch) unless too big;
  // those get their own texture and count against the budget.
  static constexpr int kAtlasSize = 1024;
  static constexpr int kMipmapLimit = 1024;
  struct Label {
    GLuint tex = 0;  // own texture; 0 when in the atlas (or nothing to draw)
    bool inAtlas = false;
    int x = 0, y = 0;  // in the atlas
    int w = 0, h = 0;
    size_t bytes = 0;
    uint64_t usedFrame = 0;
    std::list<std::string>::iterator lru;
  };
  std::unordered_map<std::string, Label> labels;
  std::list<std::string> lru;  // most recently used first
  size_t labelBytes = 0;
  size_t budget = 24u << 20;
  GLuint atlas = 0;
  ShelfPacker packer{kAtlasSize};
  std::vector<uint8_t> padded;
  std::unordered_map<std::string, Vec2> measured;

  struct Batch {
    GLuint tex;
    GLint first;
    GLsizei count;
    bool anyTexture;  // only panels and plain quads so far
  };
  std::vector<QuadVertex> verts;
  std::vector<Batch> batches;
  std::string key;

  Vec2 viewSize{1, 1};
  DrawList last;
  bool hasLast = false;
  // The 3D pass: made on the first world drawn; the last world is kept for capture().
  std::unique_ptr<GlWorldPass> world;
  WorldFrame lastWorld;
  bool worldUnder = false;  // the next list is drawn over a world (no clear)
  bool worldFailed = false;
  float worldScale = softwareRasteriser() ? 0.5f : 1.f;

  static bool softwareRasteriser() {
    const auto* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string name = r ? r : "";
    return name.find("llvmpipe") != std::string::npos ||
           name.find("softpipe") != std::string::npos || name.find("swrast") != std::string::npos;
  }
  bool drawnSincePresent = false;
  uint64_t frame = 0;
  Stats stats;

  Impl(SDL_Window* w, const Engine* e) : window(w), engine(e), fonts(e) {}

  ~Impl() {
    for (auto& [k, l] : labels)
      if (l.tex) glDeleteTextures(1, &l.tex);
    if (atlas) glDeleteTextures(1, &atlas);
    for (auto& [k, t] : sprites)
      if (t) glDeleteTextures(1, &t);
    if (white) glDeleteTextures(1, &white);
    if (vbo) glDeleteBuffers(1, &vbo);
    if (vao) glDeleteVertexArrays(1, &vao);
    if (program.program) glDeleteProgram(program.program);
  }

  bool init(std::string& error) {
    program = buildQuadProgram(error);
    if (!program.program) return false;
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    describeQuadVertex();
    glBindVertexArray(0);
    const uint8_t px[4] = {255, 255, 255, 255};
    white = upload(GL_RGBA8, GL_RGBA, 1, 1, px, false);
    atlas = upload(GL_R8, GL_RED, kAtlasSize, kAtlasSize, nullptr, false);
    return true;
  }

  static GLuint upload(GLint internal, GLenum format, int w, int h, const void* pixels, bool mips) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, internal, w, h, 0, format, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (mips) {
      glGenerateMipmap(GL_TEXTURE_2D);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    return t;
  }

  GLuint sprite(const std::string& name) {
    if (auto it = sprites.find(name); it != sprites.end()) return it->second;
    GLuint& tex = sprites[name];
    const AssetLocator* assets = engine ? engine->service<AssetLocator>() : nullptr;
    std::optional<std::filesystem::path> path;
    if (assets) path = assets->find(AssetKind::Sprite, name);
    if (assets && !path) path = assets->find(AssetKind::Texture, name);
    if (!path) {
      log::warn("render: picture '" + name + "' not found; drawing a plain quad");
      return tex = 0;
    }
    SDL_Surface* s = IMG_Load(path->string().c_str());
    // Pictures are decoded once and converted only when they are not RGBA already:
    // a big picture held twice or three times over would set the app's peak memory.
    if (s && s->format->format != SDL_PIXELFORMAT_RGBA32) {
      SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(s);
      s = converted;
    }
    if (!s) {
      log::warn("render: cannot load picture '" + name + "' (" + path->string() +
                "): " + IMG_GetError());
      return tex = 0;
    }
    // Premultiplied on upload so filtering never bleeds colour from transparent texels.
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
      auto* row = static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
      for (int x = 0; x < s->w * 4; x += 4) {
        const unsigned a = row[x + 3];
        for (int k = 0; k < 3; ++k) row[x + k] = static_cast<uint8_t>((row[x + k] * a + 127) / 255);
      }
    }
    glPixelStorei(GL_UNPACK_ROW_LENGTH, s->pitch / 4);
    // Small pictures are drawn shrunk (icons, flags) and want mipmaps; a screen-sized
    // one (a map, a background) is drawn near its size and would only pay their memory.
    const bool mips = s->w <= kMipmapLimit && s->h <= kMipmapLimit;
    tex = upload(GL_RGBA8, GL_RGBA, s->w, s->h, s->pixels, mips);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return tex;
  }

  Label* label(const DrawCmd& c, int px, int wrapPx) {
    key.clear();
    key.append(c.font).push_back('\x1f');
    key.append(std::to_string(px)).push_back(c.bold ? 'b' : 'r');
    key.append(std::to_string(wrapPx))
        .push_back(static_cast<char>('0' + static_cast<int>(c.hAlign)));
    key.append(std::to_string(c.lineSpacing)).push_back('\x1f');
    key.append(c.text);
    if (auto it = labels.find(key); it != labels.end()) {
      Label& l = it->second;
      lru.splice(lru.begin(), lru, l.lru);
      l.usedFrame = frame;
      return &l;
    }
    const TextStyle style{c.font, px, c.bold, c.lineSpacing};
    const TextBitmap bmp = fonts.rasterize(style, c.text, static_cast<float>(wrapPx), c.hAlign);
    ++stats.labelsRasterised;
    Label l;
    l.w = bmp.width;
    l.h = bmp.height;
    l.usedFrame = frame;
    if (bmp.width > 0 && bmp.height > 0 && !toAtlas(bmp, l)) {
      l.tex = upload(GL_R8, GL_RED, bmp.width, bmp.height, bmp.coverage.data(), false);
      l.bytes = bmp.coverage.size();
    }
    lru.push_front(key);
    l.lru = lru.begin();
    labelBytes += l.bytes;
    return &(labels[key] = l);
  }

  // Copies the bitmap into the atlas with a blank border (filtering never reads a
  // neighbour). A full atlas is emptied: what this frame queued so far is drawn first.
  bool toAtlas(const TextBitmap& bmp, Label& l) {
    const int pw = bmp.width + 2, ph = bmp.height + 2;
    if (pw > kAtlasSize || ph > kAtlasSize / 4) return false;
    auto spot = packer.place(pw, ph);
    if (!spot) {
      flush();
      for (auto it = lru.begin(); it != lru.end();) {
        auto found = labels.find(*it);
        if (found->second.inAtlas) {
          labels.erase(found);
          it = lru.erase(it);
        } else {
          ++it;
        }
      }
      packer.reset();
      ++stats.textAtlasResets;
      spot = packer.place(pw, ph);
      if (!spot) return false;
    }
    padded.assign(static_cast<size_t>(pw) * ph, 0);
    for (int y = 0; y < bmp.height; ++y)
      std::copy_n(&bmp.coverage[static_cast<size_t>(y) * bmp.width], bmp.width,
                  &padded[static_cast<size_t>(y + 1) * pw + 1]);
    glBindTexture(GL_TEXTURE_2D, atlas);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, spot->x, spot->y, pw, ph, GL_RED, GL_UNSIGNED_BYTE,
                    padded.data());
    l.inAtlas = true;
    l.x = spot->x + 1;
    l.y = spot->y + 1;
    return true;
  }

  // Own-texture labels beyond the budget go, least recently used first.
  void evictLabels() {
    auto it = lru.end();
    while (labelBytes > budget && it != lru.begin()) {
      --it;
      auto found = labels.find(*it);
      if (found->second.usedFrame == frame) break;  // the rest was used this frame
      if (!found->second.tex) continue;
      glDeleteTextures(1, &found->second.tex);
      labelBytes -= found->second.bytes;
      labels.erase(found);
      it = lru.erase(it);
    }
  }

  void quad(GLuint tex, const Vec2 (&pos)[4], const Vec2 (&uv)[4], const Vec2 (&local)[4],
            const Premul& color, const float (&pa)[4], const float (&pb)[4], int mode,
            float shadow) {
    if (tex == 0) {  // reads no texture: any open batch will do
      if (batches.empty()) batches.push_back({white, static_cast<GLint>(verts.size()), 0, true});
    } else if (!batches.empty() && batches.back().anyTexture) {
      batches.back().tex = tex;
      batches.back().anyTexture = false;
    } else if (batches.empty() || batches.back().tex != tex) {
      batches.push_back({tex, static_cast<GLint>(verts.size()), 0, false});
    }
    static constexpr int kOrder[6] = {0, 1, 2, 0, 2, 3};
    for (int i : kOrder) {
      QuadVertex v{pos[i].x,
                   pos[i].y,
                   uv[i].x,
                   uv[i].y,
                   local[i].x,
                   local[i].y,
                   color.r,
                   color.g,
                   color.b,
                   color.a,
                   {pa[0], pa[1], pa[2], pa[3]},
                   {pb[0], pb[1], pb[2], pb[3]},
                   static_cast<float>(mode),
                   shadow};
      verts.push_back(v);
    }
    batches.back().count += 6;
    ++stats.quads;
  }

  void addSprite(const DrawCmd& c, float scale) {
    if (c.tint.a <= 0) return;
    const bool filled = c.fill != FillMethod::None && c.fillAmount < 1;
    if (c.fill != FillMethod::None && c.fillAmount <= 0) return;
    const GLuint tex = c.sprite.empty() ? 0 : sprite(c.sprite);
    const Vec2 uv[4] = {{c.uv.x, c.uv.y}, {c.uv.z, c.uv.y}, {c.uv.z, c.uv.w}, {c.uv.x, c.uv.w}};
    const Vec2 local[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const float pa[4] = {filled ? static_cast<float>(c.fill) : 0.f, c.fillAmount,
                         static_cast<float>(c.fillOrigin), c.fillClockwise ? 1.f : 0.f};
    const float pb[4] = {glm::length(c.corners[1] - c.corners[0]) * scale,
                         glm::length(c.corners[3] - c.corners[0]) * scale, 0, 0};
    const Vec2 pos[4] = {c.corners[0], c.corners[1], c.corners[2], c.corners[3]};
    quad(tex, pos, uv, local, premul(c.tint), pa, pb, tex ? kModeSprite : kModePlain, 0);
  }

  void addPanel(const DrawCmd& c) {
    const Frame f = frameOf(c);
    if (f.w <= 0 || f.h <= 0 || c.tint.a <= 0) return;
    const float shadow = std::max(0.f, c.shadow);
    const float margin = 2 + shadow * 1.4f;  // room for the antialiased edge and the shadow
    const float hw = f.w / 2 + margin, hh = f.h / 2 + margin;
    const Vec2 centre = f.origin + f.ux * (f.w / 2) + f.uy * (f.h / 2);
    const Vec2 local[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    Vec2 pos[4];
    for (int i = 0; i < 4; ++i) pos[i] = centre + f.ux * local[i].x + f.uy * local[i].y;
    const Vec2 uv[4] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}};
    const float pa[4] = {f.w / 2, f.h / 2, std::max(0.f, c.radius), std::max(0.f, c.borderWidth)};
    const Premul b = premul(c.border, c.tint.a);
    const float pb[4] = {b.r, b.g, b.b, b.a};
    const Premul fill = c.hollow ? Premul{0, 0, 0, 0} : premul(c.tint);
    quad(0, pos, uv, local, fill, pa, pb, kModePanel, c.hollow ? 0.f : shadow);
  }

  void addText(const DrawCmd& c, float scale) {
    if (c.text.empty() || c.tint.a <= 0) return;
    const Frame f = frameOf(c);
    const int px = std::max(1, static_cast<int>(std::lround(c.fontSize * scale)));
    const int wrapPx = c.wrap ? static_cast<int>(std::lround(f.w * scale)) : 0;
    const Label* l = label(c, px, wrapPx);
    if (!l->tex && !l->inAtlas) return;
    const float tw = static_cast<float>(l->w) / scale, th = static_cast<float>(l->h) / scale;
    float ox = 0, oy = 0;
    if (c.hAlign == HAlign::Center) ox = (f.w - tw) / 2;
    if (c.hAlign == HAlign::Right) ox = f.w - tw;
    if (c.vAlign == VAlign::Middle) oy = (f.h - th) / 2;
    if (c.vAlign == VAlign::Bottom) oy = f.h - th;
    Vec2 p0 = f.origin + f.ux * ox + f.uy * oy;
    if (f.axisAligned) p0 = glm::round(p0 * scale) / scale;  // texel-exact: crisp glyphs
    const Vec2 pos[4] = {p0, p0 + f.ux * tw, p0 + f.ux * tw + f.uy * th, p0 + f.uy * th};
    Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const Vec2 local[4] = {uv[0], uv[1], uv[2], uv[3]};
    if (l->inAtlas) {
      const float k = 1.f / kAtlasSize;
      const float u0 = l->x * k, v0 = l->y * k, u1 = (l->x + l->w) * k, v1 = (l->y + l->h) * k;
      uv[0] = {u0, v0}, uv[1] = {u1, v0}, uv[2] = {u1, v1}, uv[3] = {u0, v1};
    }
    const float zero[4] = {0, 0, 0, 0};
    quad(l->inAtlas ? atlas : l->tex, pos, uv, local, premul(c.tint), zero, zero, kModeText, 0);
  }

  // Draws what is queued.
  void flush() {
    if (!verts.empty()) {
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      glUseProgram(program.program);
      glUniform2f(program.viewport, viewSize.x, viewSize.y);
      glUniform1i(program.texture, 0);
      glActiveTexture(GL_TEXTURE0);
      glBindVertexArray(vao);
      glBindBuffer(GL_ARRAY_BUFFER, vbo);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(QuadVertex)),
                   verts.data(), GL_STREAM_DRAW);
      for (const Batch& b : batches) {
        glBindTexture(GL_TEXTURE_2D, b.tex);
        glDrawArrays(GL_TRIANGLES, b.first, b.count);
        ++stats.drawCalls;
      }
      glBindVertexArray(0);
    }
    verts.clear();
    batches.clear();
  }

  // False when the 3D pass could not start (the list then clears as usual).
  bool drawWorld() {
    if (worldFailed) return false;
    if (!world) {
      std::string why;
      world = GlWorldPass::create([this](const std::string& n) { return sprite(n); }, why);
      if (!world) {
        log::error("render: the 3D pass could not start: " + why);
        worldFailed = true;
        return false;
      }
    }
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    world->setScale(worldScale);
    world->draw(lastWorld, dw, dh);
    return true;
  }

  void drawList(const DrawList& list) {
    ++frame;
    stats.drawCalls = stats.quads = stats.labelsRasterised = 0;
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    glViewport(0, 0, dw, dh);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    if (!worldUnder) {
      glClearColor(list.clearColor.r, list.clearColor.g, list.clearColor.b, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    const Vec2 size = list.windowSize.x > 0 && list.windowSize.y > 0
                          ? list.windowSize
                          : Vec2(static_cast<float>(dw), static_cast<float>(dh));
    const float scale = size.x > 0 ? static_cast<float>(dw) / size.x : 1;

    viewSize = size;
    verts.clear();
    batches.clear();
    for (const DrawCmd& c : list.cmds) {
      switch (c.kind) {
        case DrawCmd::Kind::Sprite: addSprite(c, scale); break;
        case DrawCmd::Kind::Panel: addPanel(c); break;
        case DrawCmd::Kind::Text: addText(c, scale); break;
      }
    }
    flush();
    worldUnder = false;
    evictLabels();
    stats.textCacheBytes = labelBytes;
    stats.textCacheEntries = labels.size();
    drawnSincePresent = true;
  }
};

std::unique_ptr<GlRenderer> GlRenderer::create(SDL_Window* window, const Engine* engine,
                                               std::string* error) {
  std::string why;
  if (!window || !SDL_GL_GetCurrentContext()) {
    why = "no current OpenGL context";
  } else {
    auto impl = std::make_unique<Impl>(window, engine);
    if (impl->init(why)) return std::unique_ptr<GlRenderer>(new GlRenderer(std::move(impl)));
  }
  log::error("render: " + why);
  if (error) *error = why;
  return nullptr;
}

GlRenderer::GlRenderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
GlRenderer::~GlRenderer() = default;

void GlRenderer::draw(const DrawList& list) {
  if (&list != &impl_->last) impl_->last = list;
  impl_->hasLast = true;
  impl_->drawList(impl_->last);
}

void GlRenderer::drawWorld(const WorldFrame& world) {
  Impl& m = *impl_;
  if (&world != &m.lastWorld) m.lastWorld = world;
  m.worldUnder = m.drawWorld();
}

void GlRenderer::present() {
  SDL_GL_SwapWindow(impl_->window);
  impl_->drawnSincePresent = false;
}

bool GlRenderer::capture(const std::filesystem::path& png) {
  if (!impl_->hasLast) return false;
  // After a swap the back buffer is undefined: draw the last frame again.
  if (!impl_->drawnSincePresent) {
    impl_->worldUnder = impl_->lastWorld.active && impl_->drawWorld();
    impl_->drawList(impl_->last);
  }
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  if (w <= 0 || h <= 0) return false;
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  return savePng(png, w, h, px.data(), true);
}

Vec2 GlRenderer::measureText(const std::string& font, float size, std::string_view text,
                             float wrapWidth) {
  const int px = std::max(1, static_cast<int>(std::lround(size)));
  const int wrap = static_cast<int>(std::lround(std::max(0.f, wrapWidth)));
  std::string key = font + '\x1f' + std::to_string(px) + '|' + std::to_string(wrap) + '\x1f';
  key.append(text);
  auto& cache = impl_->measured;
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  if (cache.size() > 4096) cache.clear();
  const Vec2 m =
      impl_->fonts.measure(TextStyle{font, px, false, 1}, text, static_cast<float>(wrap));
  return cache[key] = m;
}

const GlRenderer::Stats& GlRenderer::stats() const { return impl_->stats; }
void GlRenderer::setTextCacheBudget(size_t bytes) { impl_->budget = bytes; }

void GlRenderer::setWorldScale(float scale) { impl_->worldScale = std::clamp(scale, 0.1f, 1.f); }
float GlRenderer::worldScale() const { return impl_->worldScale; }

std::string GlRenderer::glVersion() const {
  const auto* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return v ? v : "";
}

}  // namespace eng::render
