/*
 * Turns styled text into measured sizes and 8-bit coverage bitmaps, with FreeType making the
 * glyphs and HarfBuzz shaping the runs. A call picks its faces, lays the text out in lines and
 * runs, shapes each run and, when rasterizing, joins its glyphs to the label. Faces, sizes, glyphs
 * and the last shaped run are shared state that outlives a call. sized() has to come before
 * shape() or glyph(), because a face has one active size at a time, and drawRun() has to follow
 * the shape() of the same run. Trimming waits for the end of a call, as it frees sizes.
 */
#include "render/font_library.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include <hb-ft.h>
#include <fcntl.h>
#include <hb.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>

#include "core/asset_locator.h"
#include "core/engine.h"
#include "core/log.h"
#include "render/null_renderer.h"

namespace eng::render {
namespace {

// 26.6 fixed point to whole pixels.
int floor26(long x) { return static_cast<int>((x & -64) / 64); }
// Clearing the low six bits rounds down for negative values too: -1 gives -64 and so -1, where a
// plain division by 64 would give 0. Adding 63 first rounds up: 64 stays 1 and 65 becomes 2.
int ceil26(long x) { return floor26(x + 63); }

// Light hinting: glyphs keep their shapes and advances, snapped only vertically.
constexpr FT_Int32 kLoad = FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT;

// The two boxes are filled at different times: shape() needs the first to measure, and the second
// is set by draw(), so measuring alone makes no coverage.
struct Glyph {
  // The box the layout counts (a synthetic bold's overhang included), from the outline.
  int left = 0, top = 0, width = 0, rows = 0;
  // The coverage, once drawn.
  bool drawn = false;
  int imageLeft = 0, imageTop = 0, imageWidth = 0, imageRows = 0;
  std::vector<uint8_t> pixels;  // imageWidth × imageRows
};

// One font file at one pixel size.
struct Sized {
  FT_Size size = nullptr;
  int ascent = 0, lineSkip = 0, height = 0;
  int overhang = 0;  // a synthetic bold's extra width
  std::unordered_map<FT_UInt, Glyph> glyphs;
  size_t bytes = 0;
  uint64_t used = 0;
};

struct Font {
  std::string file;
  FT_Face face = nullptr;
  hb_font_t* shaper = nullptr;
  bool synthBold = false;
  // A std::map keeps its elements in place when others are added, which active and the Sized
  // pointers held during a call rely on.
  std::map<int, Sized> sizes;
  Sized* active = nullptr;  // the size the face (and its shaper) is set to
};

// A glyph's pen position in a run, 26.6, the baseline at the font's ascent.
struct Placed {
  FT_UInt index;
  long x, y;
};

// A run's box: its size and where the pen starts in it (a glyph may reach left of
// the pen or above the ascent).
struct RunBox {
  bool ok = false;
  int w = 0, h = 0, xstart = 0, ystart = 0;
};

bool fileExists(const char* path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

// A Unicode character map, the fullest first.
void pickCharmap(FT_Face face) {
  FT_CharMap found = nullptr;
  for (int i = 0; i < face->num_charmaps && !found; ++i) {
    const FT_CharMap c = face->charmaps[i];
    if (c->platform_id == 3 && c->encoding_id == 10) found = c;
  }
  for (int i = 0; i < face->num_charmaps && !found; ++i) {
    const FT_CharMap c = face->charmaps[i];
    if ((c->platform_id == 3 && (c->encoding_id == 1 || c->encoding_id == 0)) ||
        (c->platform_id == 2 && c->encoding_id == 1) || c->platform_id == 0)
      found = c;
  }
  if (found) FT_Set_Charmap(face, found);
}

// One row of FreeType's bitmap as 0–255 coverage.
void copyRow(const FT_Bitmap& b, const uint8_t* src, uint8_t* dst) {
  const unsigned w = b.width;
  switch (b.pixel_mode) {
    case FT_PIXEL_MODE_MONO:
      for (unsigned k = 0; k < w; ++k) dst[k] = (src[k / 8] & (0x80 >> (k % 8))) ? 255 : 0;
      break;
    case FT_PIXEL_MODE_GRAY2:
      for (unsigned k = 0; k < w; ++k) {
        const int v = (src[k / 4] >> (6 - 2 * (k % 4))) & 3;
        // Spreads the levels over the whole byte: 1, 2 and 3 become 84, 169 and 255. Zero is kept
        // apart, as the formula would give -1, which wraps to 255.
        dst[k] = v ? static_cast<uint8_t>(256 * v / 3 - 1) : 0;
      }
      break;
    case FT_PIXEL_MODE_GRAY4:
      for (unsigned k = 0; k < w; ++k) {
        const int v = (src[k / 2] >> (4 - 4 * (k % 2))) & 15;
        dst[k] = v ? static_cast<uint8_t>(256 * v / 15 - 1) : 0;
      }
      break;
    case FT_PIXEL_MODE_BGRA:
      for (unsigned k = 0; k < w; ++k) dst[k] = src[4 * k + 3];
      break;
    default: std::memcpy(dst, src, w);
  }
}

}  // namespace

struct FontLibrary::Impl {
  explicit Impl(const Engine* e) : engine(e) {
    if (FT_Init_FreeType(&ft) != 0) {
      ft = nullptr;
      log::error("text: font engine unavailable");
    }
    buffer = hb_buffer_create();
  }

  ~Impl() {
    for (auto& [key, f] : open) {
      hb_font_destroy(f.shaper);
      FT_Done_Face(f.face);  // and its sizes
    }
    hb_buffer_destroy(buffer);
    if (ft) FT_Done_FreeType(ft);
    // Faces made from mapped memory read from it until they are closed, so the files are unmapped
    // last, after FreeType itself has ended.
    for (auto& [path, m] : files)
      if (m.data) munmap(m.data, m.size);
  }

  struct Faces {
    Font* font[2] = {nullptr, nullptr};  // primary, glyph fallback (may be null)
    // The fallback's file while it is not open yet: it is opened by the first code point
    // the primary font lacks (most text never needs it, and each face holds its file).
    const char* fallback = nullptr;
  };
  // A file mapped once for every face made from it (a font and its synthetic bold).
  struct FontFile {
    void* data = nullptr;
    size_t size = 0;
  };

  std::string resolve(const std::string& name, bool bold, bool& synthBold);
  Font* openFont(const std::string& path, bool synthBold);
  Faces faces(const TextStyle& style);
  Font* fallback(Faces& f);
  const FontFile* mapFile(const std::string& path);
  Sized* sized(Font& f, int px);
  Glyph* glyph(Font& f, Sized& s, FT_UInt index, bool pixels);
  bool draw(Font& f, Sized& s, FT_UInt index, Glyph& g);
  RunBox shape(Font& f, Sized& s, std::string_view text);
  void drawRun(Font& f, Sized& s, const RunBox& box, int ox, int oy, TextBitmap& out);
  void trim();

  const Engine* engine;
  FT_Library ft = nullptr;
  hb_buffer_t* buffer = nullptr;
  std::map<std::string, Font> open;  // path|synth
  std::map<std::string, FontFile> files;
  std::set<std::string> failed, warned;
  GlyphStats stats;
  size_t budget = 384u << 10;
  uint64_t clock = 0;
  uint64_t callStart = 0;      // sizes used since are in use
  std::vector<Placed> placed;  // the last shaped run
  std::vector<uint8_t> run;    // one run's coverage, before it joins the label
};

namespace {

class FaceMetrics : public TextMetrics {
 public:
  FaceMetrics(FontLibrary::Impl& lib, FontLibrary::Impl::Faces& f, int px)
      : lib_(lib), f_(f), px_(px) {}
  int faceFor(char32_t cp) override {
    // Control characters such as a line break count as the primary's, so they never cause the
    // fallback to be opened. A character that both fonts lack also gives 0 and is left to the
    // primary.
    if (cp < 0x20 || FT_Get_Char_Index(f_.font[0]->face, cp)) return 0;
    const Font* other = lib_.fallback(f_);
    return other && FT_Get_Char_Index(other->face, cp) ? 1 : 0;
  }
  float width(int face, std::string_view utf8) override {
    Font& f = *f_.font[face];
    Sized* s = lib_.sized(f, px_);
    if (!s) return 0;
    const RunBox box = lib_.shape(f, *s, utf8);
    return box.ok ? static_cast<float>(box.w) : 0.f;
  }
  float lineHeight() override {
    Sized* s = lib_.sized(*f_.font[0], px_);
    return s ? static_cast<float>(s->lineSkip) : 0.f;
  }

 private:
  FontLibrary::Impl& lib_;
  FontLibrary::Impl::Faces& f_;  // its fallback opened here when first needed
  int px_;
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

}  // namespace

std::string faceAssetName(std::string_view family, bool bold) {
  std::string name(family);
  if (bold) name += "-bold";
  return name;
}

// Tries the family's bold asset, then its regular asset with made bold, then the system fonts.
// Among those a real bold file is preferred to a made one: if Andika's bold is missing but
// DejaVu's exists, DejaVu's is used. The last path returned, DejaVu's regular file, may not exist;
// openFont() then reports the failure.
std::string FontLibrary::Impl::resolve(const std::string& name, bool bold, bool& synthBold) {
  synthBold = false;
  const AssetLocator* assets = engine ? engine->service<AssetLocator>() : nullptr;
  if (!name.empty() && assets) {
    if (bold) {
      if (auto p = assets->find(AssetKind::Font, faceAssetName(name, true))) return p->string();
    }
    if (auto p = assets->find(AssetKind::Font, name)) {
      if (bold && warned.insert(faceAssetName(name, true)).second)
        log::warn("text: font '" + name + "' has no bold face '" + faceAssetName(name, true) +
                  "'; its bold is made from the regular face");
      synthBold = bold;
      return p->string();
    }
  }
  if (!name.empty() && warned.insert(name).second)
    log::warn("text: font '" + name + "' not found; using the default font");
  if (fileExists(bold ? FontLibrary::kAndikaBold : FontLibrary::kAndika))
    return bold ? FontLibrary::kAndikaBold : FontLibrary::kAndika;
  if (fileExists(bold ? FontLibrary::kDejaVuBold : FontLibrary::kDejaVu))
    return bold ? FontLibrary::kDejaVuBold : FontLibrary::kDejaVu;
  synthBold = bold;
  return fileExists(FontLibrary::kAndika) ? FontLibrary::kAndika : FontLibrary::kDejaVu;
}

// Hands back the one Font per key, opened on first use. A path and its synthetic bold have
// separate entries, each with its own face and glyphs, but share the mapped file. A key that
// failed once is not tried again, so its error is logged once.
Font* FontLibrary::Impl::openFont(const std::string& path, bool synthBold) {
  if (!ft) return nullptr;
  const std::string key = path + (synthBold ? "|b" : "");
  if (auto it = open.find(key); it != open.end()) return &it->second;
  if (failed.count(key)) return nullptr;
  FT_Face face = nullptr;
  const FontFile* file = mapFile(path);
  const FT_Error opened = file ? FT_New_Memory_Face(ft, static_cast<const FT_Byte*>(file->data),
                                                    static_cast<FT_Long>(file->size), 0, &face)
                               : FT_New_Face(ft, path.c_str(), 0, &face);
  // Bitmap-only fonts are refused too, since sized() may ask for any pixel size. The entry in open
  // is made after this check, so a face that fails it never enters the map.
  if (opened != 0 || !FT_IS_SCALABLE(face)) {
    log::error("text: cannot open font " + path);
    if (face) FT_Done_Face(face);
    failed.insert(key);
    return nullptr;
  }
  pickCharmap(face);
  Font& f = open[key];
  f.file = path;
  f.face = face;
  // A face that is bold already needs no synthetic bold.
  f.synthBold = synthBold && !(face->style_flags & FT_STYLE_FLAG_BOLD);
  f.shaper = hb_ft_font_create(face, nullptr);
  // The shaper's advances must come from the same hinting as the glyphs drawn.
  hb_ft_font_set_load_flags(f.shaper, kLoad);
  return &f;
}

// font[0] is returned only if the size could be set on it, so callers may count on sized()
// succeeding for it at the same pixel size. When the chosen font fails, DejaVu is tried as the
// primary.
FontLibrary::Impl::Faces FontLibrary::Impl::faces(const TextStyle& style) {
  Faces out;
  bool synth = false;
  const std::string path = resolve(style.font, style.bold, synth);
  const int px = std::max(1, style.pixelSize);
  out.font[0] = openFont(path, synth);
  if (out.font[0] && !sized(*out.font[0], px)) out.font[0] = nullptr;
  const char* symbols = style.bold ? FontLibrary::kDejaVuBold : FontLibrary::kDejaVu;
  if (!out.font[0]) out.font[0] = openFont(symbols, false);
  if (out.font[0] && !sized(*out.font[0], px)) out.font[0] = nullptr;
  if (path != symbols) out.fallback = symbols;
  return out;
}

Font* FontLibrary::Impl::fallback(Faces& f) {
  if (f.fallback) {
    f.font[1] = openFont(std::exchange(f.fallback, nullptr), false);
    if (f.font[1] == f.font[0]) f.font[1] = nullptr;
  }
  return f.font[1];
}

// Mapped rather than read: only the pages of the tables and glyphs in use come into
// memory, once however many faces share the file. nullptr: FreeType opens it itself.
const FontLibrary::Impl::FontFile* FontLibrary::Impl::mapFile(const std::string& path) {
  if (auto it = files.find(path); it != files.end()) return it->second.data ? &it->second : nullptr;
  // The entry is added before the file is opened, so a failure leaves null data behind and later
  // calls return at once.
  FontFile& m = files[path];
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  // An empty file is left out because mmap refuses a length of 0. A mapping outlives its
  // descriptor, so fd can be closed below whether or not the mapping was made.
  if (fstat(fd, &st) == 0 && st.st_size > 0) {
    void* p = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (p != MAP_FAILED) m = {p, static_cast<size_t>(st.st_size)};
  }
  ::close(fd);
  return m.data ? &m : nullptr;
}

// Makes px the face's active size, creating it on first use, and stamps it as used. glyph(),
// draw() and shape() work with whatever size is active, so they need this call first with the same
// font.
Sized* FontLibrary::Impl::sized(Font& f, int px) {
  auto it = f.sizes.find(px);
  if (it == f.sizes.end()) {
    FT_Size size = nullptr;
    if (FT_New_Size(f.face, &size) != 0) return nullptr;
    FT_Activate_Size(size);
    // A width of 0 means the same as the height, and a resolution of 0 means 72 dpi, where a point
    // is a pixel: px 24 is passed as 1536 in 26.6.
    if (FT_Set_Char_Size(f.face, 0, static_cast<FT_F26Dot6>(px) * 64, 0, 0) != 0) {
      FT_Done_Size(size);  // the face falls back to another size: set it again on use
      f.active = nullptr;
      return nullptr;
    }
    Sized s;
    s.size = size;
    // y_scale turns font units into 26.6 pixels. With 2048 units to the em at 24 pixels it is
    // 0.75, so an ascender of 1900 gives 1425, or 22.3 pixels, rounded up to 23.
    const FT_Fixed scale = f.face->size->metrics.y_scale;
    s.ascent = ceil26(FT_MulFix(f.face->ascender, scale));
    s.lineSkip = ceil26(FT_MulFix(f.face->height, scale));
    s.height = ceil26(FT_MulFix(f.face->ascender - f.face->descender, scale));
    // Whole pixels by integer division: 24 gives 2, and below 10 it is 0, so very small synthetic
    // bold looks like the regular face.
    s.overhang = f.face->size->metrics.y_ppem / 10;
    it = f.sizes.emplace(px, std::move(s)).first;
    f.active = &it->second;
    // HarfBuzz keeps its own copy of the face's scale and would go on giving advances for the
    // earlier size without this.
    hb_ft_font_changed(f.shaper);
    ++stats.sizes;
  } else if (f.active != &it->second) {
    FT_Activate_Size(it->second.size);
    f.active = &it->second;
    hb_ft_font_changed(f.shaper);
  }
  it->second.used = ++clock;
  return &it->second;
}

Glyph* FontLibrary::Impl::glyph(Font& f, Sized& s, FT_UInt index, bool pixels) {
  auto [it, fresh] = s.glyphs.try_emplace(index);
  Glyph& g = it->second;
  if (fresh) {
    if (FT_Load_Glyph(f.face, index, kLoad) != 0) {
      s.glyphs.erase(it);
      return nullptr;
    }
    // FreeType presets the bitmap's box from the outline without drawing it.
    const FT_GlyphSlot slot = f.face->glyph;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.rows = static_cast<int>(slot->bitmap.rows);
    g.width = static_cast<int>(slot->bitmap.width);
    // No box was preset, so it is worked out from the metrics: a left bearing of 40 and a width of
    // 620 (both 26.6) give left 0 and a right edge of ceil(660 / 64) = 11, so width 11.
    if (g.left == 0 && g.top == 0 && g.rows == 0 && g.width == 0) {
      const FT_Glyph_Metrics& m = slot->metrics;
      const int maxy = floor26(m.horiBearingY);
      g.left = floor26(m.horiBearingX);
      g.top = maxy;
      g.width = ceil26(m.horiBearingX + m.width) - g.left;
      g.rows = ceil26(m.height);
    }
    if (f.synthBold) g.width += s.overhang;
    s.bytes += sizeof(Glyph) + 32;
    stats.bytes += sizeof(Glyph) + 32;
  }
  if (pixels && !g.drawn && !draw(f, s, index, g)) return nullptr;
  return &g;
}

bool FontLibrary::Impl::draw(Font& f, Sized& s, FT_UInt index, Glyph& g) {
  if (FT_Load_Glyph(f.face, index, kLoad | FT_LOAD_COLOR) != 0) return false;
  const FT_GlyphSlot slot = f.face->glyph;
  if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
    return false;
  const FT_Bitmap& b = slot->bitmap;
  g.imageLeft = slot->bitmap_left;
  g.imageTop = slot->bitmap_top;
  g.imageWidth = static_cast<int>(b.width);
  g.imageRows = b.width == 0 ? 0 : static_cast<int>(b.rows);
  if (f.synthBold) g.imageWidth += s.overhang;
  g.pixels.assign(static_cast<size_t>(g.imageWidth) * g.imageRows, 0);
  for (int y = 0; y < g.imageRows; ++y)
    copyRow(b, b.buffer + static_cast<ptrdiff_t>(y) * b.pitch,
            &g.pixels[static_cast<size_t>(y) * g.imageWidth]);
  if (f.synthBold) {
    // Smeared right by the overhang, adding and clamping, one column step at a time.
    for (int y = 0; y < g.imageRows; ++y) {
      uint8_t* row = &g.pixels[static_cast<size_t>(y) * g.imageWidth];
      // Going right to left, each pixel adds its left neighbour's value from before this step.
      // With an overhang of 1, the row 200, 100, 0 becomes 200, 255, 100, the middle being 300
      // clamped.
      for (int step = 0; step < s.overhang; ++step)
        for (int x = g.imageWidth - 1; x > 0; --x)
          row[x] = static_cast<uint8_t>(std::min(255, row[x] + row[x - 1]));
    }
  }
  g.drawn = true;
  s.bytes += g.pixels.size();
  stats.bytes += g.pixels.size();
  ++stats.rendered;
  return true;
}

RunBox FontLibrary::Impl::shape(Font& f, Sized& s, std::string_view text) {
  RunBox box;
  placed.clear();
  hb_buffer_clear_contents(buffer);
  hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
  hb_buffer_set_script(buffer, HB_SCRIPT_UNKNOWN);
  const int len = static_cast<int>(text.size());
  hb_buffer_add_utf8(buffer, text.data(), len, 0, len);
  hb_shape(f.shaper, buffer, nullptr, 0);
  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
  long x = 0, y = 0;
  int minx = 0, maxx = 0, miny = 0, maxy = s.height;
  for (unsigned i = 0; i < count; ++i) {
    const Glyph* g = glyph(f, s, info[i].codepoint, false);
    if (!g) return box;
    // After shaping, codepoint holds a glyph index. HarfBuzz offsets grow upwards while rows grow
    // downwards, so y_offset is subtracted.
    const Placed p{info[i].codepoint, x + pos[i].x_offset,
                   y + static_cast<long>(s.ascent) * 64 - pos[i].y_offset};
    x += pos[i].x_advance;
    y += pos[i].y_advance;
    placed.push_back(p);
    const int bx = floor26(p.x) + g->left, by = floor26(p.y) - g->top;
    minx = std::min(minx, bx);
    maxx = std::max(maxx, bx + g->width);
    miny = std::min(miny, by);
    maxy = std::max(maxy, by + g->rows);
  }
  maxx = std::max(maxx, floor26(x));  // a run of spaces still has its width
  box.ok = true;
  // A glyph reaching 2 pixels left of the pen gives minx -2: xstart is 2, and with maxx 10 the box
  // is 12 wide.
  box.xstart = minx < 0 ? -minx : 0;
  box.ystart = miny < 0 ? -miny : 0;
  box.w = maxx - minx;
  box.h = maxy - miny;
  return box;
}

// The last shaped run into out at (ox, oy): within the run, overlapping glyphs add
// their coverage bits; the run then joins the label where it is darker.
void FontLibrary::Impl::drawRun(Font& f, Sized& s, const RunBox& box, int ox, int oy,
                                TextBitmap& out) {
  run.assign(static_cast<size_t>(box.w) * box.h, 0);
  for (const Placed& p : placed) {
    // Looked up before glyph(), which would draw it and hide the difference between a hit and a
    // miss. count() comes first because operator[] alone would insert an empty glyph.
    const bool cached = s.glyphs.count(p.index) && s.glyphs[p.index].drawn;
    const Glyph* g = glyph(f, s, p.index, true);
    if (!g) return;  // a glyph that cannot be drawn loses its run, as a failed line
    if (cached) ++stats.reused;
    const int gx = box.xstart + floor26(p.x) + g->imageLeft;
    const int gy = box.ystart + floor26(p.y) - g->imageTop;
    // Clips columns to the run's box: an 8 pixel wide image at gx -1 in a box of 6 copies columns
    // 1 to 6 into 0 to 5.
    const int x0 = std::max(0, -gx), x1 = std::min(g->imageWidth, box.w - gx);
    for (int y = std::max(0, -gy); y < g->imageRows && gy + y < box.h; ++y) {
      const uint8_t* src = &g->pixels[static_cast<size_t>(y) * g->imageWidth];
      uint8_t* dst = &run[static_cast<size_t>(gy + y) * box.w + gx];
      for (int x = x0; x < x1; ++x) dst[x] |= src[x];
    }
  }
  for (int y = 0; y < box.h; ++y) {
    const int ty = oy + y;
    if (ty < 0 || ty >= out.height) continue;
    const uint8_t* src = &run[static_cast<size_t>(y) * box.w];
    uint8_t* dst = &out.coverage[static_cast<size_t>(ty) * out.width];
    for (int x = std::max(0, -ox); x < box.w && ox + x < out.width; ++x)
      dst[ox + x] = std::max(dst[ox + x], src[x]);
  }
}

// Sizes beyond the budget go, least recently used first; never one in use now.
void FontLibrary::Impl::trim() {
  // Frees whole sizes, never single glyphs. callStart is the clock plus one at the start of a
  // call: with the clock at 7 it is 8, the first sized() stamps 8, and that size is kept. If only
  // such sizes remain, the total may stay above the budget.
  while (stats.bytes > budget) {
    Font* oldestFont = nullptr;
    std::map<int, Sized>::iterator oldest;
    for (auto& [key, f] : open)
      for (auto it = f.sizes.begin(); it != f.sizes.end(); ++it)
        if (it->second.used < callStart && (!oldestFont || it->second.used < oldest->second.used)) {
          oldestFont = &f;
          oldest = it;
        }
    if (!oldestFont) return;
    stats.bytes -= oldest->second.bytes;
    --stats.sizes;
    // The pointer would dangle after the erase, and the face no longer has this size set; null
    // makes the next sized() activate one.
    if (oldestFont->active == &oldest->second) oldestFont->active = nullptr;
    FT_Done_Size(oldest->second.size);
    oldestFont->sizes.erase(oldest);
  }
}

FontLibrary::FontLibrary(const Engine* engine) : impl_(std::make_unique<Impl>(engine)) {}
FontLibrary::~FontLibrary() = default;

bool FontLibrary::available() { return impl_->faces(TextStyle{}).font[0] != nullptr; }

FaceChoice FontLibrary::face(const TextStyle& style) {
  const Impl::Faces f = impl_->faces(style);
  if (!f.font[0]) return {};
  // Taken from the opened Font, not from resolve(), so a face that is already bold reports no
  // synthetic bold, and a DejaVu primary used after a failure is the one named.
  return {f.font[0]->file, f.font[0]->synthBold};
}

Vec2 FontLibrary::measure(const TextStyle& style, std::string_view text, float wrapWidth) {
  impl_->callStart = impl_->clock + 1;
  Impl::Faces f = impl_->faces(style);
  if (!f.font[0]) {
    FixedMetrics m(static_cast<float>(style.pixelSize));
    const TextLayout l = layoutText(text, wrapWidth, style.lineSpacing, m);
    return {l.width, l.height};
  }
  FaceMetrics m(*impl_, f, std::max(1, style.pixelSize));
  const TextLayout l = layoutText(text, wrapWidth, style.lineSpacing, m);
  impl_->trim();
  return {l.width, l.height};
}

TextBitmap FontLibrary::rasterize(const TextStyle& style, std::string_view text, float wrapWidth,
                                  HAlign align) {
  TextBitmap out;
  Impl& lib = *impl_;
  lib.callStart = lib.clock + 1;
  Impl::Faces f = lib.faces(style);
  if (!f.font[0]) return out;
  const int px = std::max(1, style.pixelSize);
  // The layout may open the fallback through m, which refers to f; the drawing loop below then
  // finds it in f.font[1].
  FaceMetrics m(lib, f, px);
  const TextLayout layout = layoutText(text, wrapWidth, style.lineSpacing, m);
  out.width = std::max(1, static_cast<int>(std::ceil(layout.width)));
  out.height = std::max(1, static_cast<int>(std::ceil(layout.height)));
  out.coverage.assign(static_cast<size_t>(out.width) * out.height, 0);
  const int ascent = lib.sized(*f.font[0], px)->ascent;
  for (size_t li = 0; li < layout.lines.size(); ++li) {
    const TextLine& line = layout.lines[li];
    float shift = 0;
    if (align == HAlign::Center) shift = (layout.width - line.width) / 2;
    if (align == HAlign::Right) shift = layout.width - line.width;
    // Rounded from the line number, not added up, so errors do not build: a step of 28.4 puts
    // lines at 0, 28 and 57.
    const int baseY = static_cast<int>(std::lround(layout.lineStep * static_cast<float>(li)));
    for (const TextRun& r : line.runs) {
      Font& font = *f.font[r.face];
      Sized* s = lib.sized(font, px);
      if (!s) continue;
      const RunBox box = lib.shape(font, *s, text.substr(r.begin, r.end - r.begin));
      if (!box.ok || box.w == 0) continue;  // nothing to draw
      const int ox = static_cast<int>(std::lround(r.x + shift));
      // Moves the run by the difference in ascent: with 23 for the primary and 21 for a fallback,
      // its box starts 2 rows lower, and where ystart is 0 both baselines fall on one row.
      lib.drawRun(font, *s, box, ox, baseY + ascent - s->ascent, out);
    }
  }
  lib.trim();
  return out;
}

FontLibrary::GlyphStats FontLibrary::glyphStats() const { return impl_->stats; }
// Nothing is freed here; the new budget applies at the next trim, at the end of a measure() or
// rasterize() call.
void FontLibrary::setGlyphBudget(size_t bytes) { impl_->budget = bytes; }

}  // namespace eng::render
