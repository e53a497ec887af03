#include "render/gl_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <list>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/asset_locator.h"
#include "core/engine.h"
#include "core/log.h"
#include "core/memory.h"
#include "render/damage.h"
#include "render/font_library.h"
#include "render/gl_program.h"
#include "render/gl_world.h"
#include "render/interface_layer.h"
#include "render/partial_present.h"
#include "render/picture_loader.h"
#include "render/picture_pixels.h"
#include "render/png_file.h"
#include "render/png_rows.h"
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

// A picture file decoded whole into a surface of its own: RGB24 when it is opaque, RGBA32
// premultiplied otherwise (so filtering never bleeds colour from transparent texels).
// nullptr when it is not a PNG or cannot be read to its end.
SDL_Surface* decodePicture(const std::filesystem::path& file) {
  SDL_Surface* s = nullptr;
  const bool ok = PngRows::readWhole(file, [&](int w, int h, int channels, size_t& pitch) {
    s = SDL_CreateRGBSurfaceWithFormat(
        0, w, h, channels * 8, channels == 3 ? SDL_PIXELFORMAT_RGB24 : SDL_PIXELFORMAT_RGBA32);
    if (!s) return static_cast<uint8_t*>(nullptr);
    pitch = static_cast<size_t>(s->pitch);
    return static_cast<uint8_t*>(s->pixels);
  });
  if (!ok && s) SDL_FreeSurface(std::exchange(s, nullptr));
  return s;
}

}  // namespace

struct GlRenderer::Impl {
  SDL_Window* window = nullptr;
  const Engine* engine = nullptr;
  QuadPrograms programs;
  GLuint vao = 0, vbo = 0;
  FontLibrary fonts;

  struct Picture {
    GLuint tex = 0;  // 0: not found (drawn plain)
    int w = 0, h = 0;
    bool reduced = false;  // smaller than the file: sized to where it is drawn
    size_t bytes = 0;      // its texture's, all levels
    bool opaque = false;   // every texel's alpha is 1
  };
  std::unordered_map<std::string, Picture> sprites;
  // The scene's pictures, read ahead on a worker thread (preparePictures).
  PictureLoader loader;

  // Labels live in one atlas texture (so a frame's text is one batch) unless too big;
  // those get their own texture and count against the budget. The atlas is as wide as
  // it can be and starts a quarter as tall: the driver holds all of it from the start,
  // and a screen's own labels seldom need more (it is emptied when the scene changes,
  // and grows, emptied, when one screen's labels do not fit).
  static constexpr int kAtlasSize = 1024;
  static constexpr int kAtlasFirstHeight = kAtlasSize / 4;
  static constexpr int kMipmapLimit = 1024;
  static constexpr int kMinKept = 64;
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
  ShelfPacker packer{kAtlasSize, kAtlasFirstHeight};
  std::vector<uint8_t> padded;
  std::unordered_map<std::string, Vec2> measured;

  struct Batch {
    GLuint tex;
    GLint first;
    GLsizei count;
    bool anyTexture;  // only panels and plain quads so far
    int shader;       // QuadShader
  };
  std::vector<QuadVertex> verts;
  std::vector<Batch> batches;
  std::string key;

  Vec2 viewSize{1, 1};
  Color clearColour{0, 0, 0, 1};
  float scale = 1;
  DrawList last;
  bool hasLast = false;
  // The 3D pass: made on the first world drawn; the last world is kept for capture().
  std::unique_ptr<GlWorldPass> world;
  WorldFrame lastWorld;
  bool worldUnder = false;  // the next list is drawn over a world (no clear)
  bool overWorld = false;   // the list being drawn is
  bool worldFailed = false;
  float worldScale = 1;
  // Over a world the list is drawn into its own layer where it changed, and the layer
  // laid over each new world (interface_layer.h).
  InterfaceLayer layer;
  bool inLayer = false;       // the list being drawn goes into the layer
  bool layerHasLast = false;  // the layer holds the last list drawn
  uint64_t frame = 0;
  Stats stats;

  // A frame redraws only the rectangles that changed (scissored), into a target that
  // keeps the last frame: the back buffer where the changed rectangles alone can be
  // shown (partial), else an offscreen one copied whole to the window.
  std::unique_ptr<PartialPresent> partial;
  std::vector<Box> shown;  // what present() shows (partial)
  // What a copy to the window costs beyond its pixels, in pixels (a round trip to the
  // display server: some 30 µs of the main thread on llvmpipe under X), and the most
  // copies a frame makes. Larger copies cost the process more over all its threads.
  static constexpr float kCopyPixels = 32 * 1024;
  static constexpr size_t kMostCopies = 6;
  GLuint fbo = 0, colour = 0, depth = 0;
  int targetW = 0, targetH = 0;
  std::vector<Box> bounds, lastBounds;  // what each command covered, this frame and last
  Box drawn;                            // the command being added
  struct CmdQuad {
    GLuint tex = 0;    // 0: reads no texture
    GLint first = -1;  // its six vertices; -1: it drew nothing
    int shader = kShaderTextured;
    Label* label = nullptr;  // a text's, kept in use while its quad is reused
    bool opaque = false;     // paints every pixel it covers with alpha 1 (see addSprite)
  };
  std::vector<CmdQuad> cmdQuads, lastCmdQuads;  // this frame's and last frame's, by command
  // Last frame's vertices: a command that looks as it did keeps its quad. They hold while
  // no picture or label went (generation counts those) and the scale is the same.
  std::vector<QuadVertex> lastVerts;
  uint64_t generation = 0, lastGeneration = ~0ull;
  uint64_t picturesMade = 0;  // files read, to give their memory back after the frame
  float lastScale = 0;
  // What a partial frame draws: the vertices of the commands reaching its boxes, and
  // the draws of each box (plan[planEnds[k - 1], planEnds[k]) for box k).
  std::vector<QuadVertex> packed;
  std::vector<Batch> plan;
  std::vector<size_t> planEnds;
  CmdQuad drawnQuad;
  bool wholeCleared = false;  // this frame already cleared (and draws) it all
  // This frame's labels overfilled the whole atlas: what it drew before was drawn early and
  // its labels forgotten, so none of its quads can be kept for the next frame.
  bool flushedEarly = false;
  int startOversLeft = 0;  // this frame's: see addCommands
  bool atlasEmptied = false;

  Impl(SDL_Window* w, const Engine* e) : window(w), engine(e), fonts(e) {}

  ~Impl() {
    for (auto& [k, l] : labels)
      if (l.tex) glDeleteTextures(1, &l.tex);
    if (atlas) glDeleteTextures(1, &atlas);
    for (auto& [k, p] : sprites)
      if (p.tex) glDeleteTextures(1, &p.tex);
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (colour) glDeleteRenderbuffers(1, &colour);
    if (depth) glDeleteRenderbuffers(1, &depth);
    if (vbo) glDeleteBuffers(1, &vbo);
    if (vao) glDeleteVertexArrays(1, &vao);
    programs.release();
  }

  bool init(std::string& error) {
    // The fill's program is made when a fill is first drawn.
    if (!programs.build(kShaderTextured, error) || !programs.build(kShaderPanel, error))
      return false;
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    describeQuadVertex();
    glBindVertexArray(0);
    atlas = upload(GL_R8, GL_RED, kAtlasSize, kAtlasFirstHeight, nullptr, false);
    partial = PartialPresent::forCurrentContext();
    return true;
  }

  static GLuint upload(GLint internal, GLenum format, int w, int h, const void* pixels, bool mips) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Filter and level count come before the pixels: the driver sizes the texture's storage
    // from them at the first upload (with the default filter it would make room for a whole
    // chain of levels under a picture that has one).
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, mips ? levelsBelow(w, h) : 0);
    glTexImage2D(GL_TEXTURE_2D, 0, internal, w, h, 0, format, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (format == GL_RED) {  // text coverage: read as r in every channel (gl_program.h)
      for (GLenum channel : {GL_TEXTURE_SWIZZLE_G, GL_TEXTURE_SWIZZLE_B, GL_TEXTURE_SWIZZLE_A})
        glTexParameteri(GL_TEXTURE_2D, channel, GL_RED);
    }
    if (mips) addMipmaps(static_cast<const uint8_t*>(pixels), w, h);
    return t;
  }

  // What an RGBA texture of w x h holds, with or without its smaller levels.
  static size_t textureBytes(int w, int h, bool mips) {
    size_t n = 0;
    for (bool more = true; more; w = std::max(1, w / 2), h = std::max(1, h / 2)) {
      n += static_cast<size_t>(w) * h * 4;
      more = mips && (w > 1 || h > 1);
    }
    return n;
  }

  // The levels of a whole chain below a w x h one (to 1 x 1).
  static int levelsBelow(int w, int h) {
    int n = 0;
    for (; w > 1 || h > 1; ++n) w = std::max(1, w / 2), h = std::max(1, h / 2);
    return n;
  }

  // The smaller levels of the bound RGBA texture, each half the one above.
  // Made here rather than by glGenerateMipmap: a software renderer compiles shaders
  // for that, tens of milliseconds before the first picture shows.
  static void addMipmaps(const uint8_t* base, int w, int h) {
    GLint rowLength = 0;
    glGetIntegerv(GL_UNPACK_ROW_LENGTH, &rowLength);
    const uint8_t* src = base;
    size_t pitch = static_cast<size_t>(rowLength > 0 ? rowLength : w) * 4;
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    std::vector<uint8_t> above, level;
    for (int n = 1; w > 1 || h > 1; ++n) {
      halveLevel(src, pitch, w, h, level);
      glTexImage2D(GL_TEXTURE_2D, n, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
      above.swap(level);
      src = above.data();
      pitch = static_cast<size_t>(w) * 4;
    }
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
  }

  // How many top levels of a w x h picture with mipmaps a draw at want can do without: a
  // draw no bigger than a level only ever samples that level and the ones below it. A
  // level stays at least kMinKept on its longer side, so a picture popping in from nothing
  // is loaded again at most once as it grows; want 0 (size unknown: the 3D pass) keeps all.
  static int levelsUnneeded(int w, int h, Vec2 want) {
    if (want.x <= 0 || want.y <= 0) return 0;
    int skip = 0;
    for (int lw = w / 2, lh = h / 2; lw >= want.x && lh >= want.y && std::max(lw, lh) >= kMinKept;
         lw /= 2, lh /= 2)
      ++skip;
    return skip;
  }

  // A picture drawn at want (pixels of the whole picture); a big one is kept at that
  // size only, and loaded again should it be drawn larger later (a bigger window).
  GLuint sprite(const std::string& name, Vec2 want) {
    if (auto it = sprites.find(name); it != sprites.end()) {
      const Picture& p = it->second;
      if (!p.reduced || (want.x <= p.w * 1.05f && want.y <= p.h * 1.05f)) return p.tex;
      glDeleteTextures(1, &p.tex);
      stats.pictureBytes -= p.bytes;
      sprites.erase(it);
      ++generation;
    }
    const GLuint tex = loadSprite(name, want);
    stats.pictureBytes += sprites[name].bytes;
    return tex;
  }

  GLuint loadSprite(const std::string& name, Vec2 want) {
    ++picturesMade;
    Picture& pic = sprites[name];
    GLuint& tex = pic.tex;
    if (auto ready = loader.take(name)) {
      ++stats.picturesPrepared;
      return tex = uploadPixels(std::move(*ready), want, pic);
    }
    const AssetLocator* assets = engine ? engine->service<AssetLocator>() : nullptr;
    std::optional<std::filesystem::path> path;
    if (assets) path = assets->find(AssetKind::Sprite, name);
    if (assets && !path) path = assets->find(AssetKind::Texture, name);
    if (!path) {
      log::warn("render: picture '" + name + "' not found; drawing a plain quad");
      return tex = 0;
    }
    // A big PNG kept smaller than its file is read and shrunk a row at a time: it is
    // never decoded whole (a map's pixels would be the screen's peak memory).
    if (auto rows = PngRows::open(*path)) {
      if (const float k = reduction(rows->width(), rows->height(), want); k < 1) {
        tex = uploadStreamed(*rows, k, pic, name);
        pic.opaque = rows->channels() == 3;
        return tex;
      }
      if (rows->width() <= kMipmapLimit && rows->height() <= kMipmapLimit)
        if (auto px = readPicture(*rows)) return tex = uploadPixels(std::move(*px), want, pic);
    }
    SDL_Surface* s = decodePicture(*path);
    // An opaque picture drawn smaller than its file is read straight from its RGB pixels
    // (opaque, they are premultiplied already): no RGBA copy of the whole file is made.
    if (const float k = s ? reduction(s->w, s->h, want) : 1.f;
        k < 1 && s->format->format == SDL_PIXELFORMAT_RGB24) {
      tex = uploadReduced(s, k, pic);
      pic.opaque = true;
      return tex;
    }
    // Pictures are decoded once and converted only when they are not RGBA already:
    // a big picture held twice or three times over would set the app's peak memory.
    const bool fromRgb = s && s->format->format == SDL_PIXELFORMAT_RGB24;
    if (s && s->format->format != SDL_PIXELFORMAT_RGBA32) {
      SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(s);
      s = converted;
    }
    if (!s) {
      log::warn("render: cannot load picture '" + name + "' (" + path->string() +
                "): not a readable PNG");
      return tex = 0;
    }
    SDL_LockSurface(s);
    const bool opaque = fromRgb || opaqueAllOver(s);
    tex = uploadSurface(s, want, pic);
    pic.opaque = opaque;
    return tex;
  }

  // Whether every texel of the locked RGBA surface has alpha 1 (an RGBA file may well be
  // opaque all over); stops at the first one that is not.
  static bool opaqueAllOver(const SDL_Surface* s) {
    for (int y = 0; y < s->h; ++y) {
      const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
      for (int x = 3; x < s->w * 4; x += 4)
        if (row[x] != 255) return false;
    }
    return true;
  }

  // Uploads the locked RGBA surface (premultiplied) for a draw at want and frees it.
  GLuint uploadSurface(SDL_Surface* s, Vec2 want, Picture& pic) {
    if (const float k = reduction(s->w, s->h, want); k < 1) {
      SDL_UnlockSurface(s);
      return uploadReduced(s, k, pic);
    }
    // Small pictures are drawn shrunk (icons, flags) and want mipmaps; a screen-sized
    // one (a map, a background) is drawn near its size and would only pay their memory.
    if (s->w <= kMipmapLimit && s->h <= kMipmapLimit) {
      PicturePixels px{s->w, s->h, std::vector<uint8_t>(static_cast<size_t>(s->w) * s->h * 4)};
      for (int y = 0; y < s->h; ++y)
        std::memcpy(&px.rgba[static_cast<size_t>(y) * s->w * 4],
                    static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch,
                    static_cast<size_t>(s->w) * 4);
      SDL_UnlockSurface(s);
      SDL_FreeSurface(s);
      return uploadPixels(std::move(px), want, pic);
    }
    glPixelStorei(GL_UNPACK_ROW_LENGTH, s->pitch / 4);
    const GLuint tex = upload(GL_RGBA8, GL_RGBA, s->w, s->h, s->pixels, false);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    pic = {tex, s->w, s->h, false, textureBytes(s->w, s->h, false)};
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return tex;
  }

  // A small picture's pixels (premultiplied) as a texture with mipmaps, from the level its
  // draw at want samples down; drawn larger later, it is loaded again (see sprite()).
  GLuint uploadPixels(PicturePixels px, Vec2 want, Picture& pic) {
    int w = px.w, h = px.h;
    bool opaque = true;
    for (size_t i = 3; i < px.rgba.size() && opaque; i += 4) opaque = px.rgba[i] == 255;
    const int skip = levelsUnneeded(w, h, want);
    if (skip == 0) {
      const GLuint tex = upload(GL_RGBA8, GL_RGBA, w, h, px.rgba.data(), true);
      pic = {tex, w, h, false, textureBytes(w, h, true)};
      pic.opaque = opaque;
      return tex;
    }
    std::vector<uint8_t> level, next;
    halveLevel(px.rgba.data(), static_cast<size_t>(w) * 4, w, h, level);
    px = {};
    for (int k = 1; k < skip; ++k) {
      halveLevel(level.data(), static_cast<size_t>(w) * 4, w, h, next);
      level.swap(next);
    }
    next = {};
    const GLuint tex = upload(GL_RGBA8, GL_RGBA, w, h, level.data(), true);
    pic = {tex, w, h, true, textureBytes(w, h, true)};
    pic.opaque = opaque;
    return tex;
  }

  // The scale a big picture (one without mipmaps) is kept at: the size it is drawn at,
  // never below the window's (one growing into view is not loaded again and again);
  // 1 when that is not clearly smaller than its file.
  float reduction(int fileW, int fileH, Vec2 want) const {
    // A picture drawn at no known size (the 3D pass) stays whole.
    if (want.x <= 0 || (fileW <= kMipmapLimit && fileH <= kMipmapLimit)) return 1;
    const Vec2 window = viewSize * scale;
    const float w = static_cast<float>(fileW), h = static_cast<float>(fileH);
    const float k = std::max({want.x / w, want.y / h, window.x / w, window.y / h});
    return k < 0.9f ? k : 1;
  }

  // Uploads s at scale k and frees it before the texture is made.
  GLuint uploadReduced(SDL_Surface* s, float k, Picture& pic) {
    const int w = static_cast<int>(std::ceil(s->w * k)), h = static_cast<int>(std::ceil(s->h * k));
    std::vector<uint8_t> small = resample(s, w, h);
    SDL_FreeSurface(s);
    const GLuint tex = upload(GL_RGBA8, GL_RGBA, w, h, small.data(), false);
    pic = {tex, w, h, true, textureBytes(w, h, false)};
    return tex;
  }

  // The picture in rows at w x h: streamed from the file, shrunk as it comes, and
  // uploaded in bands (neither the file's pixels nor the texture's are held whole).
  GLuint uploadStreamed(PngRows& rows, float k, Picture& pic, const std::string& name) {
    const int sw = rows.width(), sh = rows.height(), bpp = rows.channels();
    const int w = static_cast<int>(std::ceil(sw * k)), h = static_cast<int>(std::ceil(sh * k));
    const GLuint tex = upload(GL_RGBA8, GL_RGBA, w, h, nullptr, false);
    pic = {tex, w, h, true, textureBytes(w, h, false)};
    constexpr int kBand = 32;
    std::vector<uint8_t> band(static_cast<size_t>(w) * 4 * kBand, 255);
    std::vector<uint8_t> ring[2] = {std::vector<uint8_t>(rows.rowBytes()),
                                    std::vector<uint8_t>(rows.rowBytes())};
    int have = -1;  // the last file row read; it and the one before are in ring
    const float ky = static_cast<float>(sh) / h;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int y = 0, first = 0; y < h; ++y) {
      int y0, y1;
      float fy;
      bilinearTap((y + 0.5f) * ky - 0.5f, sh, y0, y1, fy);
      while (have < y1)
        if (!rows.next(ring[(have + 1) % 2].data())) {
          log::warn("render: picture '" + name + "' is damaged; drawing a plain quad");
          glDeleteTextures(1, &pic.tex);
          pic.bytes = 0;
          return pic.tex = 0;
        } else {
          ++have;
        }
      resampleRow(ring[y0 % 2].data(), ring[y1 % 2].data(), fy, sw, bpp, w,
                  &band[static_cast<size_t>(y - first) * w * 4]);
      if (y - first + 1 == kBand || y + 1 == h) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, w, y - first + 1, GL_RGBA, GL_UNSIGNED_BYTE,
                        band.data());
        first = y + 1;
      }
    }
    return tex;
  }

  // A premultiplied RGBA (or opaque RGB) picture at w x h as RGBA.
  static std::vector<uint8_t> resample(const SDL_Surface* s, int w, int h) {
    std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4, 255);
    const auto* px = static_cast<const uint8_t*>(s->pixels);
    const float ky = static_cast<float>(s->h) / h;
    for (int y = 0; y < h; ++y) {
      int y0, y1;
      float fy;
      bilinearTap((y + 0.5f) * ky - 0.5f, s->h, y0, y1, fy);
      resampleRow(px + static_cast<size_t>(y0) * s->pitch, px + static_cast<size_t>(y1) * s->pitch,
                  fy, s->w, s->format->BytesPerPixel, w, &out[static_cast<size_t>(y) * w * 4]);
    }
    return out;
  }

  Label* label(const DrawCmd& c, int px, int wrapPx) {
    key.clear();
    key.append(c.font).push_back('\x1f');
    key.append(std::to_string(px)).push_back(c.bold ? 'b' : 'r');
    key.append(std::to_string(wrapPx))
        .push_back(static_cast<char>('0' + static_cast<int>(c.hAlign)));
    // The spacing's bits, not its text: formatting a float per label per frame shows.
    key.append(reinterpret_cast<const char*>(&c.lineSpacing), sizeof c.lineSpacing)
        .push_back('\x1f');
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
      if (startOversLeft > 0) {
        --startOversLeft;
        atlasEmptied = true;
      } else {
        flushWholeFrame();
        flushedEarly = true;
      }
      emptyAtlas();
      if (packer.height() < kAtlasSize) growAtlas();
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

  // Forgets the labels in the atlas (they are made again when next drawn).
  void emptyAtlas() {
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
    ++generation;  // kept quads read labels that are gone
  }

  // Twice as tall (its pixels are not kept: call on an emptied atlas, with nothing queued
  // that reads it). The same format and sides of powers of two: the same shaders.
  void growAtlas() {
    packer.setHeight(std::min(kAtlasSize, packer.height() * 2));
    ++generation;  // every label's texture coordinates change
    glBindTexture(GL_TEXTURE_2D, atlas);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, packer.height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 nullptr);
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
      ++generation;
    }
  }

  void quad(GLuint tex, const Vec2 (&pos)[4], const Vec2 (&uv)[4], const Vec2 (&local)[4],
            const Premul& color, const float (&pa)[4], const float (&pb)[4], int mode,
            float shadow) {
    int shader = kShaderTextured;
    if (mode == kModePanel) shader = kShaderPanel;
    if ((mode == kModeSprite || mode == kModePlain) && pa[0] > 0.5f && fillReady())
      shader = kShaderFilled;
    const GLint at = openBatch(tex, shader);
    drawnQuad = {tex, at, shader};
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
    for (const Vec2& p : pos)
      drawn.add({std::floor(p.x), std::floor(p.y), std::ceil(p.x) + 1, std::ceil(p.y) + 1});
  }

  // Makes the open batch one that can take a quad of this texture and shader; returns
  // where the quad's vertices go.
  GLint openBatch(GLuint tex, int shader) {
    const auto at = static_cast<GLint>(verts.size());
    if (batches.empty() || batches.back().shader != shader) {
      batches.push_back({tex ? tex : untextured(), at, 0, tex == 0, shader});
    } else if (tex == 0) {  // reads no texture: the open batch will do
    } else if (batches.back().anyTexture) {
      batches.back().tex = tex;
      batches.back().anyTexture = false;
    } else if (batches.back().tex != tex) {
      batches.push_back({tex, at, 0, false, shader});
    }
    return at;
  }

  // The command last frame drew at index j again, with its quad as it was.
  void reuseQuad(size_t j) {
    const CmdQuad& q = lastCmdQuads[j];
    if (q.label) {  // still in use: not evicted
      q.label->usedFrame = frame;
      lru.splice(lru.begin(), lru, q.label->lru);
    }
    drawnQuad = q;
    drawnQuad.first = openBatch(q.tex, q.shader);
    const auto from = lastVerts.begin() + q.first;
    verts.insert(verts.end(), from, from + 6);
    batches.back().count += 6;
    ++stats.quads;
    drawn = lastBounds[j];
  }

  // Where last frame drew the same command as list.cmds[i] (same look), if it made a quad
  // for it: at the same index, or as far from the end (a command came or went before it).
  std::optional<size_t> lastQuadLike(const DrawList& list, size_t i) const {
    const size_t n = list.cmds.size(), m = last.cmds.size();
    const DrawCmd& c = list.cmds[i];
    auto like = [&](size_t j) {
      return j < m && lastCmdQuads[j].first >= 0 && sameLook(last.cmds[j], c);
    };
    if (like(i)) return i;
    if (n != m && i + m >= n && like(i + m - n)) return i + m - n;
    return std::nullopt;
  }

  void addSprite(const DrawCmd& c, float scale) {
    if (c.tint.a <= 0) return;
    const bool filled = c.fill != FillMethod::None && c.fillAmount < 1;
    if (c.fill != FillMethod::None && c.fillAmount <= 0) return;
    // The whole picture's size on screen: the quad's, over the part of it shown.
    const Vec2 want{glm::length(c.corners[1] - c.corners[0]) * scale /
                        std::max(std::abs(c.uv.z - c.uv.x), 1e-3f),
                    glm::length(c.corners[3] - c.corners[0]) * scale /
                        std::max(std::abs(c.uv.w - c.uv.y), 1e-3f)};
    const GLuint tex = c.sprite.empty() ? 0 : sprite(c.sprite, want);
    const Vec2 uv[4] = {{c.uv.x, c.uv.y}, {c.uv.z, c.uv.y}, {c.uv.z, c.uv.w}, {c.uv.x, c.uv.w}};
    const Vec2 local[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const float pa[4] = {filled ? static_cast<float>(c.fill) : 0.f, c.fillAmount,
                         static_cast<float>(c.fillOrigin), c.fillClockwise ? 1.f : 0.f};
    const float pb[4] = {glm::length(c.corners[1] - c.corners[0]) * scale,
                         glm::length(c.corners[3] - c.corners[0]) * scale, 0, 0};
    const Vec2 pos[4] = {c.corners[0], c.corners[1], c.corners[2], c.corners[3]};
    quad(tex, pos, uv, local, premul(c.tint), pa, pb, tex ? kModeSprite : kModePlain, 0);
    // An opaque picture (or a plain quad) at full opacity replaces what is under it: a
    // changed box it covers needs no clearing first (planWithin).
    if (c.tint.a >= 1 && drawnQuad.shader == kShaderTextured) {
      const auto it = tex ? sprites.find(c.sprite) : sprites.end();
      drawnQuad.opaque = !tex || (it != sprites.end() && it->second.opaque);
    }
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
    // A passing look (a press) draws the label made at the control's resting size.
    const float look = c.lookScale > 0 ? c.lookScale : 1.f;
    const int px = std::max(1, static_cast<int>(std::lround(c.fontSize * scale / look)));
    const int wrapPx = c.wrap ? static_cast<int>(std::lround(f.w * scale / look)) : 0;
    Label* l = label(c, px, wrapPx);
    if (!l->tex && !l->inAtlas) return;
    const float tw = static_cast<float>(l->w) * look / scale;
    const float th = static_cast<float>(l->h) * look / scale;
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
      const float ku = 1.f / kAtlasSize, kv = 1.f / static_cast<float>(packer.height());
      const float u0 = l->x * ku, v0 = l->y * kv, u1 = (l->x + l->w) * ku, v1 = (l->y + l->h) * kv;
      uv[0] = {u0, v0}, uv[1] = {u1, v0}, uv[2] = {u1, v1}, uv[3] = {u0, v1};
    }
    const float zero[4] = {0, 0, 0, 0};
    quad(l->inAtlas ? atlas : l->tex, pos, uv, local, premul(c.tint), zero, zero, kModeText, 0);
    drawnQuad.label = l;
  }

  // (Re)makes the offscreen target at the drawable's size; true when it is new.
  bool ensureTarget(int w, int h) {
    if (fbo && w == targetW && h == targetH) return false;
    if (!fbo) glGenFramebuffers(1, &fbo);
    if (!colour) glGenRenderbuffers(1, &colour);
    if (!depth) glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGB8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);  // for the 3D pass
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    targetW = w, targetH = h;
    return true;
  }

  // Where the last frame is kept; true when it holds nothing yet (new or resized).
  bool bindTarget(int w, int h) {
    if (!partial) {
      const bool fresh = ensureTarget(w, h);
      glBindFramebuffer(GL_FRAMEBUFFER, fbo);
      return fresh;
    }
    const bool fresh = w != targetW || h != targetH;
    targetW = w, targetH = h;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return fresh;
  }

  // A box of the list's pixels in the target's (origin bottom left), a pixel wider for
  // filtering and antialiased edges.
  struct PixelRect {
    int x, y, w, h;
  };
  PixelRect pixels(const Box& b) const {
    const int x0 = std::max(0, static_cast<int>(std::floor(b.x0 * scale)) - 1);
    const int x1 = std::min(targetW, static_cast<int>(std::ceil(b.x1 * scale)) + 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(b.y0 * scale)) - 1);
    const int y1 = std::min(targetH, static_cast<int>(std::ceil(b.y1 * scale)) + 1);
    return {x0, targetH - y1, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  }
  void scissor(const Box& b) const {
    const PixelRect r = pixels(b);
    glScissor(r.x, r.y, r.w, r.h);
  }

  // The text atlas fills up mid-frame: what is queued must be drawn before its labels
  // are overwritten, so this frame is drawn whole.
  void flushWholeFrame() {
    if (!wholeCleared && (!overWorld || inLayer)) {
      glDisable(GL_SCISSOR_TEST);
      glClear(GL_COLOR_BUFFER_BIT);
      wholeCleared = true;
      stats.pixelsRedrawn += static_cast<size_t>(viewSize.x * viewSize.y * scale * scale);
    }
    flush();
    verts.clear();
  }

  // Draws what is queued, cleared and clipped to each box (none: everywhere).
  void flush(const std::vector<Box>* boxes = nullptr) {
    const bool whole = !boxes || std::any_of(boxes->begin(), boxes->end(), [&](const Box& b) {
      return b.area() >= viewSize.x * viewSize.y;
    });
    if (!whole && boxes->size() > kScissoredBoxes) {
      drawClipped(*boxes);
    } else if (!whole) {
      drawWithin(*boxes);
    } else if (!verts.empty() || boxes) {
      beginDraws(verts);
      if (boxes) {  // one of them is the whole window
        glDisable(GL_SCISSOR_TEST);
        glClear(GL_COLOR_BUFFER_BIT);
        stats.pixelsRedrawn += static_cast<size_t>(viewSize.x * viewSize.y * scale * scale);
      }
      groupBatches();
      int in = -1;
      GLuint bound = 0;
      for (size_t g = 0; g < groups.size(); ++g) {
        useState(groups[g].shader, groups[g].tex, in, bound);
        for (size_t i = 0; i < batches.size(); ++i)
          if (groupOf[i] == g) {
            glDrawArrays(GL_TRIANGLES, batches[i].first, batches[i].count);
            ++stats.drawCalls;
          }
      }
      endDraws();
    }
    batches.clear();  // the vertices stay: the next frame may reuse them
  }

  void beginDraws(const std::vector<QuadVertex>& vertices) {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (const GlProgram& p : programs.of) {
      if (!p.program) continue;
      glUseProgram(p.program);
      glUniform2f(p.viewport, viewSize.x, viewSize.y);
      glUniform1i(p.texture, 0);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(QuadVertex)),
                 vertices.data(), GL_STREAM_DRAW);
  }

  // The fill's program, made at its first use; should it not build, fills draw whole.
  bool fillFailed = false;
  bool fillReady() {
    if (programs.of[kShaderFilled].program || fillFailed) return !fillFailed;
    std::string why;
    fillFailed = !programs.build(kShaderFilled, why);
    if (fillFailed) log::error("render: the fill shader did not build (fills draw whole): " + why);
    return !fillFailed;
  }

  // What a draw of quads that read no texture binds (panels, plain quads; their shaders
  // ignore it): the text atlas, which text needs anyway. A software renderer compiles
  // its shaders again for every kind of texture state they meet (format, size, levels),
  // each costing it time and memory, so no texture is kept for these alone.
  GLuint untextured() const { return atlas; }

  void useShader(int shader, int& in) const {
    if (shader == in) return;
    glUseProgram(programs.of[shader].program);
    in = shader;
  }

  // A draw's shader and texture, the switches counted.
  void useState(int shader, GLuint tex, int& in, GLuint& bound) {
    if (shader != in || tex != bound) ++stats.stateChanges;
    useShader(shader, in);
    glBindTexture(GL_TEXTURE_2D, tex);
    bound = tex;
  }

  // A whole frame's batches in groups of one shader and texture each, drawn group by
  // group (a group's batches in their order): a batch joins the latest group it could
  // share a draw with when no group drawn after that one reaches into it, so wherever
  // two quads share a pixel they are painted in their order. A software renderer keeps
  // a copy of its whole fragment state (some 32 KiB, with every texture slot in it) for
  // each change of shader or texture until the frame is rasterised: a screen's 50-60
  // changes held 2-3 MiB while its first frame, or a fade over it, was drawn.
  struct Group {
    int shader;
    GLuint tex;
    bool anyTexture;  // only quads that read no texture so far
    Box box;          // what its batches cover
  };
  std::vector<Group> groups;
  std::vector<size_t> groupOf;  // by batch
  void groupBatches() {
    groups.clear();
    groupOf.assign(batches.size(), 0);
    for (size_t i = 0; i < batches.size(); ++i) {
      const Batch& b = batches[i];
      const Box box = coverOf(b);
      size_t into = groups.size();
      for (size_t g = groups.size(); g-- > 0;) {
        const Group& o = groups[g];
        if (o.shader == b.shader && (o.anyTexture || b.anyTexture || o.tex == b.tex)) {
          into = g;
          break;
        }
        if (overlaps(o.box, box)) break;
      }
      if (into == groups.size()) {
        groups.push_back({b.shader, b.tex, b.anyTexture, box});
      } else {
        Group& o = groups[into];
        o.box.add(box);
        if (o.anyTexture && !b.anyTexture) o.tex = b.tex, o.anyTexture = false;
      }
      groupOf[i] = into;
    }
  }

  // The box around a batch's vertices, a unit wider on every side.
  Box coverOf(const Batch& b) const {
    Box box;
    for (GLint v = b.first; v < b.first + b.count; ++v) {
      const QuadVertex& q = verts[static_cast<size_t>(v)];
      box.add({q.x - 1, q.y - 1, q.x + 1, q.y + 1});
    }
    return box;
  }

  void endDraws() {
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
  }

  // False when the 3D pass could not start (the list then clears as usual).
  bool drawWorld() {
    if (worldFailed) return false;
    if (!world) {
      std::string why;
      world = GlWorldPass::create([this](const std::string& n) { return sprite(n, {}); }, why);
      if (!world) {
        log::error("render: the 3D pass could not start: " + why);
        worldFailed = true;
        return false;
      }
    }
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    world->setScale(worldScale);
    bindTarget(dw, dh);  // the list then goes over it, in the same target
    world->draw(lastWorld, dw, dh);
    return true;
  }

  // Each box cleared and redrawn with only the commands that reach into it, in order,
  // as few draws as their textures allow: the rest can't touch its pixels. Only their
  // vertices are handed over: on a software renderer every vertex uploaded or drawn
  // costs the main thread, and a hover fade touches a few of the frame's hundreds.
  void drawWithin(const std::vector<Box>& boxes) {
    packed.clear();
    plan.clear();
    planEnds.clear();
    for (const Box& box : boxes) {
      planWithin(box);
      planEnds.push_back(plan.size());
    }
    if (boxes.empty()) return;
    beginDraws(packed);
    glEnable(GL_SCISSOR_TEST);
    size_t next = 0;
    int in = -1;
    GLuint bound = 0;
    for (size_t k = 0; k < boxes.size(); ++k) {
      scissor(boxes[k]);
      // In the layer a blended quad of no colour would clear nothing; elsewhere the box's
      // first draw is a quad of the clear colour (planWithin).
      if (inLayer) glClear(GL_COLOR_BUFFER_BIT);
      for (; next < planEnds[k]; ++next) {
        const Batch& d = plan[next];
        useState(d.shader, d.tex ? d.tex : untextured(), in, bound);
        glDrawArrays(GL_TRIANGLES, d.first, d.count);
        ++stats.drawCalls;
      }
      stats.pixelsRedrawn += static_cast<size_t>(boxes[k].area() * scale * scale);
    }
    endDraws();
  }

  // Up to this many boxes are drawn one by one under a scissor; more (confetti, many
  // pieces moving at once) are cut out on the CPU and drawn together (drawClipped).
  static constexpr size_t kScissoredBoxes = 4;

  // Many boxes: each command's quad is cut to every box it reaches, so all boxes draw in
  // one pass with a frame's few draw calls, where a scissor, a clear and a few draws per
  // box would cost the main thread more than the pixels. The boxes are made disjoint
  // first (so only the order of commands matters) and cleared by a quad of the clear
  // colour each.
  void drawClipped(const std::vector<Box>& boxes) {
    disjointRects(boxes);
    packed.clear();
    plan.clear();
    std::vector<Box> cut;
    cut.reserve(rects.size());
    pieces.resize(rects.size());
    for (auto& list : pieces) list.clear();
    for (const PixelRect& r : rects) {
      const Box b{r.x / scale, (targetH - r.y - r.h) / scale, (r.x + r.w) / scale,
                  (targetH - r.y) / scale};
      cut.push_back(b);
      stats.pixelsRedrawn += static_cast<size_t>(r.w) * r.h;
      if (inLayer) {  // blended, a quad of no colour would clear nothing there
        glEnable(GL_SCISSOR_TEST);
        glScissor(r.x, r.y, r.w, r.h);
        glClear(GL_COLOR_BUFFER_BIT);
        continue;
      }
      pieces[cut.size() - 1].push_back({kShaderTextured, 0, clearQuad(r), 6});
    }
    glDisable(GL_SCISSOR_TEST);
    for (size_t i = 0; i < cmdQuads.size(); ++i) {
      if (cmdQuads[i].first < 0) continue;
      for (size_t k = 0; k < cut.size(); ++k)
        if (overlaps(bounds[i], cut[k])) clipQuad(cmdQuads[i], cut[k], pieces[k]);
    }
    planPieces();
    beginDraws(ordered);
    int in = -1;
    GLuint bound = 0;
    for (const Batch& d : plan) {
      useState(d.shader, d.tex ? d.tex : untextured(), in, bound);
      glDrawArrays(GL_TRIANGLES, d.first, d.count);
      ++stats.drawCalls;
    }
    endDraws();
  }

  // Six vertices in packed covering r (the target's pixels) with the clear colour, where
  // they start. A quad rather than a clear under a scissor: the driver may clear a part
  // of the target by drawing a quad with shaders of its own, one more set of shaders for
  // a software renderer to compile and keep.
  GLint clearQuad(const PixelRect& r) {
    const Box b = unitsOf(r);
    const Vec2 c[4] = {{b.x0, b.y0}, {b.x1, b.y0}, {b.x1, b.y1}, {b.x0, b.y1}};
    QuadVertex v{};
    const Premul p = premul(clearColour);
    v.r = p.r, v.g = p.g, v.b = p.b, v.a = p.a;
    v.mode = static_cast<float>(kModePlain);
    const auto at = static_cast<GLint>(packed.size());
    for (int i : {0, 1, 2, 0, 2, 3}) {
      v.x = c[i].x, v.y = c[i].y;
      packed.push_back(v);
    }
    return at;
  }

  // The target's pixels r in the list's units.
  Box unitsOf(const PixelRect& r) const {
    return {r.x / scale, (targetH - r.y - r.h) / scale, (r.x + r.w) / scale,
            (targetH - r.y) / scale};
  }

  // Whether the first command reaching box paints every pixel the box's scissor lets
  // through with alpha 1 (a screen's opaque background picture): clearing the box first
  // would only shade each of its pixels once more.
  bool coveredOpaquely(const Box& box) const {
    const Box within = unitsOf(pixels(box));
    for (size_t i = 0; i < cmdQuads.size(); ++i) {
      const CmdQuad& q = cmdQuads[i];
      if (q.first < 0 || !overlaps(bounds[i], box)) continue;
      return q.opaque && uprightHolding(&verts[static_cast<size_t>(q.first)], within);
    }
    return false;
  }

  // Whether a quad (its six vertices: corners 0, 1, 2, 0, 2, 3) is an upright rectangle
  // holding b.
  static bool uprightHolding(const QuadVertex* v, const Box& b) {
    const QuadVertex &c0 = v[0], &c1 = v[1], &c2 = v[2], &c3 = v[5];
    const bool upright = (c0.y == c1.y && c1.x == c2.x && c2.y == c3.y && c3.x == c0.x) ||
                         (c0.x == c1.x && c1.y == c2.y && c2.x == c3.x && c3.y == c0.y);
    return upright && std::min(c0.x, c2.x) <= b.x0 && b.x1 <= std::max(c0.x, c2.x) &&
           std::min(c0.y, c2.y) <= b.y0 && b.y1 <= std::max(c0.y, c2.y);
  }

  // A command's part inside one box: vertices [first, first + count) of packed.
  struct Piece {
    int shader;
    GLuint tex;  // 0: reads none
    GLint first;
    GLsizei count;
  };
  std::vector<std::vector<Piece>> pieces;  // by box, in drawing order
  std::vector<QuadVertex> ordered;

  // The boxes do not overlap, so only the order of the pieces inside each box matters:
  // a draw takes, from every box in turn, as many pieces as go on with its shader and
  // texture. Confetti's boxes each cross the same few layers, and their pieces then take
  // a few draws in all instead of a few per box.
  void planPieces() {
    ordered.clear();
    plan.clear();
    std::vector<size_t> next(pieces.size(), 0);
    for (size_t start = 0;;) {
      while (start < pieces.size() && next[start] == pieces[start].size()) ++start;
      if (start == pieces.size()) return;
      const Piece& lead = pieces[start][next[start]];
      const int shader = lead.shader;
      GLuint tex = lead.tex;
      for (size_t k = start; k < pieces.size(); ++k) {
        for (; next[k] < pieces[k].size(); ++next[k]) {
          const Piece& p = pieces[k][next[k]];
          if (p.shader != shader || (p.tex && tex && p.tex != tex)) break;
          if (!tex) tex = p.tex;
          const auto at = static_cast<GLint>(ordered.size());
          ordered.insert(ordered.end(), packed.begin() + p.first,
                         packed.begin() + p.first + p.count);
          addRun(shader, p.tex, at, p.count);
        }
      }
    }
  }

  static bool overlaps(const Box& a, const Box& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
  }

  // The boxes in the target's pixels, merged until none overlaps another.
  std::vector<PixelRect> rects;
  void disjointRects(const std::vector<Box>& boxes) {
    rects.clear();
    for (const Box& b : boxes) {
      PixelRect r = pixels(b);
      if (r.w <= 0 || r.h <= 0) continue;
      for (size_t k = 0; k < rects.size();) {
        const PixelRect& o = rects[k];
        if (r.x < o.x + o.w && o.x < r.x + r.w && r.y < o.y + o.h && o.y < r.y + r.h) {
          const int x0 = std::min(r.x, o.x), y0 = std::min(r.y, o.y);
          const int x1 = std::max(r.x + r.w, o.x + o.w), y1 = std::max(r.y + r.h, o.y + o.h);
          r = {x0, y0, x1 - x0, y1 - y0};
          rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(k));
          k = 0;  // the grown one may reach those seen before
        } else {
          ++k;
        }
      }
      rects.push_back(r);
    }
  }

  // Adds the part of a command's quad inside box, as a fan of triangles. Every quad is a
  // parallelogram whose vertex values vary linearly across it, so each corner of the cut
  // gets them from its place: the pixels come out as the whole quad would draw them.
  void clipQuad(const CmdQuad& q, const Box& box, std::vector<Piece>& into) {
    const QuadVertex* v = &verts[static_cast<size_t>(q.first)];
    const QuadVertex &o = v[0], &ex = v[1], &ey = v[5];  // corners 0, 1 and 3
    const Vec2 e1{ex.x - o.x, ex.y - o.y}, e2{ey.x - o.x, ey.y - o.y};
    const float det = e1.x * e2.y - e1.y * e2.x;
    if (std::abs(det) < 1e-6f) return;
    Vec2 poly[8], next[8];
    int n = 4;
    poly[0] = {o.x, o.y}, poly[1] = {ex.x, ex.y}, poly[2] = {v[2].x, v[2].y};
    poly[3] = {ey.x, ey.y};
    // Sutherland-Hodgman against the box's four sides.
    auto side = [&](auto inside, auto cross) {
      int m = 0;
      for (int i = 0; i < n; ++i) {
        const Vec2 a = poly[i], b = poly[(i + 1) % n];
        const bool ia = inside(a), ib = inside(b);
        if (ia) next[m++] = a;
        if (ia != ib) next[m++] = cross(a, b);
      }
      n = m;
      std::copy_n(next, n, poly);
    };
    auto atX = [](float x) {
      return [x](Vec2 a, Vec2 b) { return Vec2{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)}; };
    };
    auto atY = [](float y) {
      return [y](Vec2 a, Vec2 b) { return Vec2{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y}; };
    };
    side([&](Vec2 p) { return p.x >= box.x0; }, atX(box.x0));
    if (n) side([&](Vec2 p) { return p.x <= box.x1; }, atX(box.x1));
    if (n) side([&](Vec2 p) { return p.y >= box.y0; }, atY(box.y0));
    if (n) side([&](Vec2 p) { return p.y <= box.y1; }, atY(box.y1));
    if (n < 3) return;
    auto vertexAt = [&](Vec2 p) {
      const Vec2 d{p.x - o.x, p.y - o.y};
      const float s = (d.x * e2.y - d.y * e2.x) / det, t = (e1.x * d.y - e1.y * d.x) / det;
      QuadVertex w = o;
      w.x = p.x, w.y = p.y;
      w.u = o.u + s * (ex.u - o.u) + t * (ey.u - o.u);
      w.v = o.v + s * (ex.v - o.v) + t * (ey.v - o.v);
      w.lx = o.lx + s * (ex.lx - o.lx) + t * (ey.lx - o.lx);
      w.ly = o.ly + s * (ex.ly - o.ly) + t * (ey.ly - o.ly);
      return w;
    };
    const auto at = static_cast<GLint>(packed.size());
    const QuadVertex first = vertexAt(poly[0]);
    for (int i = 1; i + 1 < n; ++i) {
      packed.push_back(first);
      packed.push_back(vertexAt(poly[i]));
      packed.push_back(vertexAt(poly[i + 1]));
    }
    into.push_back({q.shader, q.tex, at, static_cast<GLsizei>(packed.size()) - at});
  }

  // Appends vertices [first, first + count) to the plan: onto the last draw when it has
  // the same shader and a texture that fits both.
  void addRun(int shader, GLuint tex, GLint first, GLsizei count) {
    if (!plan.empty()) {
      Batch& run = plan.back();
      if (run.shader == shader && (tex == 0 || run.tex == 0 || tex == run.tex) &&
          run.first + run.count == first) {
        if (run.tex == 0) run.tex = tex;
        run.count += count;
        return;
      }
    }
    plan.push_back({tex, first, count, false, shader});
  }

  void planWithin(const Box& box) {
    bool open = false;
    if (!inLayer && !coveredOpaquely(box)) {
      plan.push_back({0, clearQuad(pixels(box)), 6, false, kShaderTextured});
      ++stats.boxesCleared;
      open = true;
    }
    for (size_t i = 0; i < cmdQuads.size(); ++i) {
      const CmdQuad q = cmdQuads[i];
      const Box& b = bounds[i];
      if (q.first < 0 || b.x1 <= box.x0 || box.x1 <= b.x0 || b.y1 <= box.y0 || box.y1 <= b.y0)
        continue;
      const auto at = static_cast<GLint>(packed.size());
      packed.insert(packed.end(), verts.begin() + q.first, verts.begin() + q.first + 6);
      if (Batch* run = open ? &plan.back() : nullptr;
          run && run->shader == q.shader && (q.tex == 0 || run->tex == 0 || q.tex == run->tex)) {
        if (run->tex == 0) run->tex = q.tex;
        run->count += 6;
      } else {
        plan.push_back({q.tex, at, 6, false, q.shader});
        open = true;
      }
    }
  }

  // Every command's quad, in order. Should the text atlas be emptied midway, the
  // labels queued so far would read pixels overwritten since: the frame starts over
  // once (only its own labels are made again) instead of being drawn whole.
  void addCommands(const DrawList& list) {
    startOversLeft = 1;
    do {
      atlasEmptied = false;
      verts.clear();
      batches.clear();
      bounds.assign(list.cmds.size(), Box{});
      cmdQuads.assign(list.cmds.size(), CmdQuad{});
      // A start-over emptied the atlas: nothing of last frame's text holds then.
      const bool reuse = hasLast && generation == lastGeneration && scale == lastScale &&
                         lastCmdQuads.size() == last.cmds.size();
      for (size_t i = 0; i < list.cmds.size() && !atlasEmptied; ++i) {
        const DrawCmd& c = list.cmds[i];
        drawn = {};
        drawnQuad = {};
        if (const auto j = reuse ? lastQuadLike(list, i) : std::nullopt) {
          reuseQuad(*j);
          bounds[i] = drawn;
          cmdQuads[i] = drawnQuad;
          continue;
        }
        switch (c.kind) {
          case DrawCmd::Kind::Sprite: addSprite(c, scale); break;
          case DrawCmd::Kind::Panel: addPanel(c); break;
          case DrawCmd::Kind::Text: addText(c, scale); break;
        }
        bounds[i] = drawn;
        cmdQuads[i] = drawnQuad;
      }
    } while (atlasEmptied);
  }

  static bool sameFrame(const DrawList& a, const DrawList& b) {
    return a.cmds.size() == b.cmds.size() &&
           std::equal(a.cmds.begin(), a.cmds.end(), b.cmds.begin(), sameLook);
  }

  // Draws the frame into the offscreen target, where it differs from the last one,
  // and copies it to the window's back buffer.
  void drawList(const DrawList& list) {
    ++frame;
    stats.drawCalls = stats.quads = stats.labelsRasterised = stats.stateChanges = 0;
    stats.pixelsRedrawn = 0;
    stats.boxesCleared = 0;
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    if (dw <= 0 || dh <= 0) return;
    // Over a 3D world (new every frame) the list goes into the interface layer, where it
    // changed; the frame after the last world is drawn whole.
    overWorld = worldUnder;
    worldUnder = false;
    bool fresh = bindTarget(dw, dh) || !hasLast || overWorld;
    inLayer = overWorld && layer.usable();
    if (inLayer) {
      const bool emptyLayer = layer.bind(dw, dh);
      inLayer = layer.usable();
      if (inLayer)
        fresh = emptyLayer || !layerHasLast;
      else
        bindTarget(dw, dh);  // drawn straight over the world
    }
    if (!overWorld) layer.drop();  // its memory is for 3D scenes only
    glViewport(0, 0, dw, dh);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    if (inLayer) {
      glClearColor(0, 0, 0, 0);
      clearColour = {0, 0, 0, 0};
    } else {
      glClearColor(list.clearColor.r, list.clearColor.g, list.clearColor.b, 1);
      clearColour = {list.clearColor.r, list.clearColor.g, list.clearColor.b, 1};
    }
    const Vec2 size = list.windowSize.x > 0 && list.windowSize.y > 0
                          ? list.windowSize
                          : Vec2(static_cast<float>(dw), static_cast<float>(dh));
    scale = size.x > 0 ? static_cast<float>(dw) / size.x : 1;

    viewSize = size;
    wholeCleared = flushedEarly = false;
    addCommands(list);
    const std::vector<Box> whole{{0, 0, size.x, size.y}};
    if (wholeCleared || (overWorld && !inLayer)) {
      flush();
      shown = whole;
    } else {
      shown = fresh ? whole : damage(last, lastBounds, list, bounds);
      flush(&shown);
      // Drawn again unchanged: a redraw was asked for (the window was exposed). A list
      // that changed only where nothing shows (a label fading in from 0) shows nothing.
      if (shown.empty() && sameFrame(last, list)) shown = whole;
    }
    if (inLayer) {
      bindTarget(dw, dh);
      glViewport(0, 0, dw, dh);
      // Boxes closer than 4 pixels would overlap once widened: they are laid as one.
      const float shrink =
          std::min({static_cast<float>(dw) / size.x, static_cast<float>(dh) / size.y, 1.f});
      layer.lay(disjointCover(bounds, 6 / shrink), size);
      shown = whole;
    }
    evictLabels();
    stats.textCacheBytes = labelBytes;
    stats.textAtlasBytes = static_cast<size_t>(kAtlasSize) * packer.height();
    stats.textCacheEntries = labels.size();
    last = list;
    lastBounds.swap(bounds);
    lastCmdQuads.swap(cmdQuads);
    lastVerts.swap(verts);
    lastGeneration = flushedEarly ? ~0ull : generation;
    lastScale = scale;
    hasLast = !overWorld;
    layerHasLast = inLayer;
    if (partial) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, dw, dh, 0, 0, dw, dh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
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
  const uint64_t made = impl_->picturesMade;
  if (&list == &impl_->last) {
    const DrawList copy = list;  // drawing replaces the last list
    impl_->drawList(copy);
  } else {
    impl_->drawList(list);
  }
  // Making pictures freed their files' pixels and the driver's memory for compiling what
  // drew them; the next pictures' pixels would not come from those holes.
  if (impl_->picturesMade != made) returnFreeMemory();
}

void GlRenderer::drawWorld(const WorldFrame& world) {
  Impl& m = *impl_;
  if (&world != &m.lastWorld) m.lastWorld = world;
  m.worldUnder = m.drawWorld();
}

void GlRenderer::present() {
  if (!impl_->partial) {
    SDL_GL_SwapWindow(impl_->window);
    return;
  }
  // Each copy is a round trip to the display server: a few larger ones cost the main
  // thread less than many small ones (confetti), for pixels the server copies.
  const std::vector<Box> copies =
      coverForCopies(impl_->shown, Impl::kCopyPixels, Impl::kMostCopies);
  for (const Box& b : copies) {
    const Impl::PixelRect r = impl_->pixels(b);
    impl_->partial->copy(r.x, r.y, r.w, r.h);
  }
  impl_->shown.clear();
}

bool GlRenderer::capture(const std::filesystem::path& png) {
  if (impl_->frame == 0 || impl_->targetW <= 0) return false;  // nothing drawn yet
  // The target (the back buffer, never swapped, or the offscreen one) holds the whole
  // last frame.
  const int w = impl_->targetW, h = impl_->targetH;
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, impl_->partial ? 0 : impl_->fbo);
  glReadBuffer(impl_->partial ? GL_BACK : GL_COLOR_ATTACHMENT0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  return savePng(png, w, h, px.data(), true);
}

Vec2 GlRenderer::measureText(const std::string& font, float size, std::string_view text,
                             float wrapWidth) {
  return measureText(font, size, false, text, wrapWidth);
}

Vec2 GlRenderer::measureText(const std::string& font, float size, bool bold, std::string_view text,
                             float wrapWidth) {
  const int px = std::max(1, static_cast<int>(std::lround(size)));
  const int wrap = static_cast<int>(std::lround(std::max(0.f, wrapWidth)));
  std::string key =
      font + '\x1f' + std::to_string(px) + (bold ? 'b' : 'r') + std::to_string(wrap) + '\x1f';
  key.append(text);
  auto& cache = impl_->measured;
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  if (cache.size() > 4096) cache.clear();
  const Vec2 m = impl_->fonts.measure(TextStyle{font, px, bold, 1}, text, static_cast<float>(wrap));
  return cache[key] = m;
}

void GlRenderer::releasePictures() {
  impl_->loader.clear();
  for (auto& [name, p] : impl_->sprites)
    if (p.tex) glDeleteTextures(1, &p.tex);
  impl_->sprites.clear();
  impl_->stats.pictureBytes = 0;
  // The labels of the scene that goes: the next one's fit in a smaller atlas.
  impl_->emptyAtlas();
  ++impl_->generation;
}

void GlRenderer::preparePictures(const std::vector<std::string>& names) {
  const AssetLocator* assets = impl_->engine ? impl_->engine->service<AssetLocator>() : nullptr;
  if (!assets) return;
  std::vector<std::pair<std::string, std::filesystem::path>> files;
  for (const std::string& name : names) {
    if (impl_->sprites.count(name)) continue;  // drawn already
    auto path = assets->find(AssetKind::Sprite, name);
    if (!path) path = assets->find(AssetKind::Texture, name);
    if (path) files.emplace_back(name, std::move(*path));
  }
  impl_->loader.prepare(std::move(files));
}

void GlRenderer::waitForPreparedPictures() { impl_->loader.waitIdle(); }

const GlRenderer::Stats& GlRenderer::stats() const { return impl_->stats; }
void GlRenderer::setTextCacheBudget(size_t bytes) { impl_->budget = bytes; }

void GlRenderer::setWorldScale(float scale) { impl_->worldScale = std::clamp(scale, 0.1f, 1.f); }
float GlRenderer::worldScale() const { return impl_->worldScale; }

GlRenderer::WorldStats GlRenderer::worldStats() const {
  if (!impl_->world) return {};
  const GlWorldPass::Stats& s = impl_->world->stats();
  return {s.drawCalls, s.triangles};
}

std::string GlRenderer::glVersion() const {
  const auto* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return v ? v : "";
}

}  // namespace eng::render
