// Draws real frames through OpenGL in a window and checks the screenshots. Without a
// display the test runs itself again under a private X server (xvfb-run -a).
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "core/asset_locator.h"
#include "core/engine.h"
#include "platform/window.h"
#include "render/gl_renderer.h"
#include "render/mesh.h"
#include "render/world.h"

namespace eng::render {
namespace {

namespace fs = std::filesystem;

std::optional<fs::path> onPath(const char* program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const fs::path candidate = fs::path(dirs.substr(start, end - start)) / program;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return std::nullopt;
}

enum class Where { Here, RanInChild, NoDisplay };

// Here: a display is there, run in this process. Otherwise the outcome came from a
// run of the same test under xvfb-run (or there is no way to get a display).
Where displayOrRerun() {
  const char* display = std::getenv("DISPLAY");
  if (display && *display) return Where::Here;
  if (std::getenv("LUMIRA_RENDER_CHILD")) {
    ADD_FAILURE() << "no DISPLAY inside xvfb-run";
    return Where::RanInChild;
  }
  const auto xvfb = onPath("xvfb-run");
  if (!xvfb) return Where::NoDisplay;
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  std::string cmd = xvfb->string() + " -a -s '-screen 0 1280x720x24' env LUMIRA_RENDER_CHILD=1 '" +
                    self + "' --gtest_filter='" + info->test_suite_name() + "." + info->name() +
                    "'";
  const int rc = std::system(cmd.c_str());
  EXPECT_EQ(rc, 0) << "the run under xvfb failed: " << cmd;
  return Where::RanInChild;
}

struct Image {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; }
};

std::optional<Image> loadPng(const fs::path& p) {
  SDL_Surface* loaded = IMG_Load(p.string().c_str());
  if (!loaded) return std::nullopt;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!s) return std::nullopt;
  Image img{s->w, s->h, std::vector<uint8_t>(static_cast<size_t>(s->w) * s->h * 4)};
  for (int y = 0; y < s->h; ++y)
    std::memcpy(&img.rgba[static_cast<size_t>(y) * s->w * 4],
                static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch,
                static_cast<size_t>(s->w) * 4);
  SDL_FreeSurface(s);
  return img;
}

::testing::AssertionResult near(const uint8_t* px, int r, int g, int b, int tolerance = 6) {
  if (std::abs(px[0] - r) <= tolerance && std::abs(px[1] - g) <= tolerance &&
      std::abs(px[2] - b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "pixel (" << int(px[0]) << "," << int(px[1]) << "," << int(px[2]) << ") is not (" << r
         << "," << g << "," << b << ")";
}

int darkPixels(const Image& img, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const uint8_t* p = img.at(x, y);
      n += p[0] + p[1] + p[2] < 3 * 70;
    }
  return n;
}

DrawCmd rect(DrawCmd::Kind kind, float x0, float y0, float x1, float y1, Color tint) {
  DrawCmd c;
  c.kind = kind;
  c.corners[0] = {x0, y0}, c.corners[1] = {x1, y0};
  c.corners[2] = {x1, y1}, c.corners[3] = {x0, y1};
  c.tint = tint;
  return c;
}

class RenderCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    const Where where = displayOrRerun();
    if (where == Where::NoDisplay) GTEST_SKIP() << "no display and no xvfb-run";
    if (where == Where::RanInChild) return;
    WindowOptions o;
    o.title = "render check";
    o.width = 640;
    o.height = 360;
    o.highDpi = false;
    o.resizable = false;
    o.gles = gles_;
    std::string error;
    window_ = Window::create(o, &error);
    ASSERT_NE(window_, nullptr) << error;
    ASSERT_EQ(window_->isGles(), gles_);
    renderer_ = GlRenderer::create(window_->sdlWindow(), &engine_, &error);
    ASSERT_NE(renderer_, nullptr) << error;
    // LUMIRA_RENDER_SHOTS=folder keeps the screenshots for a person to look at.
    if (const char* keep = std::getenv("LUMIRA_RENDER_SHOTS"); keep && *keep) {
      dir_ = keep;
      keep_ = true;
    } else {
      dir_ = fs::temp_directory_path() / ("lumira-render-check-" + std::to_string(getpid()));
    }
    here_ = true;
  }
  void TearDown() override {
    renderer_.reset();
    window_.reset();
    if (!dir_.empty() && !keep_) fs::remove_all(dir_);
  }

  DrawList frameList() const {
    DrawList list;
    list.windowSize = window_->drawableSize();
    list.clearColor = Color::rgba8(25, 25, 50);
    return list;
  }

  Image shot(const char* name) {
    const fs::path png = dir_ / "shots" / name;
    EXPECT_TRUE(renderer_->capture(png));
    auto img = loadPng(png);
    EXPECT_TRUE(img.has_value()) << IMG_GetError();
    return img.value_or(Image{});
  }

  // The list drawn whole by a new renderer (nothing kept from earlier frames), for a
  // partly redrawn frame to be compared with.
  Image drawnWhole(const DrawList& list, const char* name) {
    std::string error;
    renderer_.reset();
    renderer_ = GlRenderer::create(window_->sdlWindow(), &engine_, &error);
    if (!renderer_) {
      ADD_FAILURE() << error;
      return {};
    }
    renderer_->draw(list);
    EXPECT_EQ(renderer_->stats().pixelsRedrawn, 640u * 360) << "a new renderer draws it all";
    return shot(name);
  }

  void panelRadialFillAndText();
  void redrawsOnlyWhatChanged();
  void manyPiecesRedrawnEachWhereItIs();
  void interfaceChangesLookAsDrawnWhole();
  void boxesUnderACover();
  bool provideHalves();

  bool gles_ = false;
  bool here_ = false;
  bool keep_ = false;
  Engine engine_{{{}, {}, 7}};
  std::unique_ptr<Window> window_;
  std::unique_ptr<GlRenderer> renderer_;
  fs::path dir_;
};

// The same shader body on OpenGL ES 3 (GLSL ES 300), as on phones.
class RenderCheckGles : public RenderCheck {
 protected:
  RenderCheckGles() { gles_ = true; }
};

TEST_F(RenderCheck, PanelRadialFillAndText) {
  if (here_) panelRadialFillAndText();
}

TEST_F(RenderCheckGles, PanelRadialFillAndText) {
  if (here_) panelRadialFillAndText();
}

void RenderCheck::panelRadialFillAndText() {
  DrawList list = frameList();
  DrawCmd panel = rect(DrawCmd::Kind::Panel, 40, 40, 240, 160, Color::rgba8(230, 77, 51));
  panel.radius = 24;
  panel.borderWidth = 4;
  panel.border = Color::rgba8(255, 255, 255);
  panel.shadow = 10;
  list.cmds.push_back(panel);
  DrawCmd pie = rect(DrawCmd::Kind::Sprite, 300, 40, 420, 160, Color::rgba8(50, 200, 80));
  pie.fill = FillMethod::Radial360;
  pie.fillAmount = 0.25f;
  pie.fillOrigin = 2;  // from the top, clockwise: the top-right quarter
  list.cmds.push_back(pie);
  list.cmds.push_back(rect(DrawCmd::Kind::Panel, 30, 190, 610, 300, Color::rgba8(250, 250, 250)));
  DrawCmd label = rect(DrawCmd::Kind::Text, 40, 200, 600, 290, Color::rgba8(0, 0, 0));
  label.text = "Hello ✓";
  label.fontSize = 48;
  label.vAlign = VAlign::Middle;
  list.cmds.push_back(label);

  renderer_->draw(list);
  const Image img = shot("first.png");
  ASSERT_EQ(img.w, 640);
  ASSERT_EQ(img.h, 360);

  std::set<uint32_t> colours;
  for (size_t i = 0; i < img.rgba.size(); i += 4)
    colours.insert(img.rgba[i] << 16 | img.rgba[i + 1] << 8 | img.rgba[i + 2]);
  EXPECT_GT(colours.size(), 8u) << "the frame looks blank";

  EXPECT_TRUE(near(img.at(5, 5), 25, 25, 50));
  EXPECT_TRUE(near(img.at(140, 100), 230, 77, 51)) << "panel centre";
  EXPECT_TRUE(near(img.at(140, 42), 255, 255, 255)) << "panel border";
  EXPECT_TRUE(near(img.at(41, 41), 25, 25, 50, 12)) << "rounded corner left open";
  EXPECT_LT(img.at(140, 163)[2], 45) << "soft shadow below the panel";

  EXPECT_TRUE(near(img.at(390, 70), 50, 200, 80)) << "filled quarter";
  for (auto [x, y] : {std::pair{330, 70}, {330, 130}, {390, 130}})
    EXPECT_TRUE(near(img.at(x, y), 25, 25, 50)) << "unfilled at " << x << "," << y;

  const float hello = renderer_->measureText("", 48, "Hello ", 0).x;
  const float all = renderer_->measureText("", 48, "Hello ✓", 0).x;
  const int x0 = 40, xCheck = 40 + static_cast<int>(hello), x1 = 40 + static_cast<int>(all) + 2;
  EXPECT_GT(darkPixels(img, x0, 200, xCheck, 290), 200) << "no text drawn";
  EXPECT_GT(darkPixels(img, xCheck, 200, x1, 290), 40) << "no check mark drawn";
  EXPECT_EQ(darkPixels(img, x1 + 4, 200, 600, 290), 0) << "ink beyond the measured width";

  // After the swap the frame is drawn again for the screenshot: same pixels.
  renderer_->present();
  const Image again = shot("after-present.png");
  EXPECT_EQ(again.rgba, img.rgba);
}

// A frame drawn whole takes its commands in as few changes of shader and texture as
// painting order allows: a panel beside a label joins the panel before it, a panel over
// a label stays over it.
TEST_F(RenderCheck, AWholeFrameGroupsDrawsWithoutChangingWhatIsOnTop) {
  if (!here_) return;
  DrawList list = frameList();
  auto label = [](float x0, float y0, float x1, float y1) {
    DrawCmd t = rect(DrawCmd::Kind::Text, x0, y0, x1, y1, Color::rgba8(0, 0, 0));
    t.text = "Over";
    t.fontSize = 48;
    return t;
  };
  list.cmds.push_back(rect(DrawCmd::Kind::Panel, 20, 20, 200, 120, Color::rgba8(230, 77, 51)));
  list.cmds.push_back(label(30, 30, 190, 110));
  list.cmds.push_back(rect(DrawCmd::Kind::Panel, 250, 20, 430, 120, Color::rgba8(50, 200, 80)));
  list.cmds.push_back(label(260, 30, 420, 110));
  // Over the first label: it must stay hidden.
  list.cmds.push_back(rect(DrawCmd::Kind::Panel, 20, 20, 200, 120, Color::rgba8(40, 90, 220)));
  renderer_->draw(list);
  EXPECT_EQ(renderer_->stats().stateChanges, 3) << "the two panels, the two labels, the cover";
  const Image img = shot("grouped.png");
  EXPECT_EQ(darkPixels(img, 20, 20, 200, 120), 0) << "the label under the cover shows";
  EXPECT_TRUE(near(img.at(25, 25), 40, 90, 220)) << "the cover";
  EXPECT_GT(darkPixels(img, 250, 20, 430, 120), 100) << "the label on the green panel";
  EXPECT_TRUE(near(img.at(255, 115), 50, 200, 80)) << "the green panel";
}

class OnePicture : public AssetLocator {
 public:
  explicit OnePicture(fs::path p, std::string name = "halves")
      : path_(std::move(p)), name_(std::move(name)) {}
  std::optional<fs::path> find(AssetKind kind, const std::string& name) const override {
    if (kind == AssetKind::Texture && name == name_) return path_;
    return std::nullopt;
  }

 private:
  fs::path path_;
  std::string name_;
};

// Writes a 2×1 RGBA picture.
bool saveTwoTexels(const fs::path& file, const uint8_t (&px)[8]) {
  fs::create_directories(file.parent_path());
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 1, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  std::memcpy(s->pixels, px, 8);
  const bool saved = IMG_SavePNG(s, file.string().c_str()) == 0;
  SDL_FreeSurface(s);
  return saved;
}

// Provides the picture "halves" to the fixture's engine: 2×1, red left, blue right.
bool RenderCheck::provideHalves() {
  const fs::path pic = dir_ / "halves.png";
  engine_.provide<AssetLocator>(std::make_shared<OnePicture>(pic));
  return saveTwoTexels(pic, {255, 0, 0, 255, 0, 0, 255, 255});
}

TEST_F(RenderCheck, PicturesUvFillTintAndMissingPicture) {
  if (!here_) return;
  ASSERT_TRUE(provideHalves());

  DrawList list = frameList();
  list.clearColor = Color::rgba8(255, 255, 255);
  DrawCmd whole = rect(DrawCmd::Kind::Sprite, 0, 0, 200, 100, Color{});
  whole.sprite = "halves";
  list.cmds.push_back(whole);
  DrawCmd right = rect(DrawCmd::Kind::Sprite, 220, 0, 420, 100, Color{});
  right.sprite = "halves";
  right.uv = {0.75f, 0, 1, 1};
  list.cmds.push_back(right);
  DrawCmd faded = rect(DrawCmd::Kind::Sprite, 0, 120, 200, 220, Color{1, 1, 1, 0.5f});
  faded.sprite = "halves";
  list.cmds.push_back(faded);
  DrawCmd missing = rect(DrawCmd::Kind::Sprite, 220, 120, 420, 220, Color::rgba8(0, 160, 0));
  missing.sprite = "no-such-picture";
  missing.fill = FillMethod::Horizontal;
  missing.fillAmount = 0.5f;
  list.cmds.push_back(missing);
  DrawCmd bottomUp = rect(DrawCmd::Kind::Sprite, 440, 120, 540, 320, Color::rgba8(0, 0, 0));
  bottomUp.fill = FillMethod::Vertical;
  bottomUp.fillAmount = 0.25f;
  list.cmds.push_back(bottomUp);

  renderer_->draw(list);
  const Image img = shot("pictures.png");
  ASSERT_EQ(img.w, 640);
  EXPECT_TRUE(near(img.at(20, 50), 255, 0, 0));
  EXPECT_TRUE(near(img.at(180, 50), 0, 0, 255));
  EXPECT_TRUE(near(img.at(240, 50), 0, 0, 255)) << "uv picks the right half";
  EXPECT_TRUE(near(img.at(20, 170), 255, 128, 128)) << "half opacity over white";
  EXPECT_TRUE(near(img.at(260, 170), 0, 160, 0)) << "missing picture: plain tinted quad";
  EXPECT_TRUE(near(img.at(380, 170), 255, 255, 255)) << "horizontal fill stops at half";
  EXPECT_TRUE(near(img.at(490, 300), 0, 0, 0)) << "vertical fill grows from the bottom";
  EXPECT_TRUE(near(img.at(490, 200), 255, 255, 255));
}

// Pictures let go between two frames (a scene was replaced) are loaded again where the
// next frame redraws them: a quad kept from the frame before must not sample a texture
// that is gone.
TEST_F(RenderCheck, APictureLetGoIsLoadedAgainWhereTheNextFrameRedrawsIt) {
  if (!here_) return;
  ASSERT_TRUE(provideHalves());
  auto screen = [&](float panelX) {
    DrawList list = frameList();
    DrawCmd picture = rect(DrawCmd::Kind::Sprite, 0, 0, 300, 200, Color{});
    picture.sprite = "halves";
    list.cmds.push_back(picture);
    list.cmds.push_back(
        rect(DrawCmd::Kind::Panel, panelX, 40, panelX + 60, 90, Color::rgba8(240, 240, 230)));
    return list;
  };
  renderer_->draw(screen(20));
  renderer_->present();
  renderer_->releasePictures();
  renderer_->draw(screen(200));
  EXPECT_LT(renderer_->stats().pixelsRedrawn, 640u * 360 / 4) << "the panel's two places only";
  const Image partial = shot("let-go-partial.png");
  renderer_->present();
  const Image whole = drawnWhole(screen(200), "let-go-whole.png");
  ASSERT_EQ(partial.rgba.size(), whole.rgba.size());
  EXPECT_TRUE(near(partial.at(40, 60), 255, 0, 0)) << "the picture where the panel was";
  EXPECT_TRUE(partial.rgba == whole.rgba) << "the partly redrawn frame differs from a whole one";
}

// A small picture is kept at the mip levels its draw samples: drawn at 88 px, a 256 px one
// holds its 128 px level and those below (a quarter of the memory) and looks exactly as the
// whole chain would draw it; drawn larger later, it is loaded again with its detail.
TEST_F(RenderCheck, APictureKeepsTheLevelsItsDrawSamples) {
  if (!here_) return;
  fs::create_directories(dir_);
  const fs::path pic = dir_ / "fine.png";
  constexpr int kSide = 256;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(s, nullptr);
  // Left half: a checkerboard of single pixels (grey once halved); right half: a busy
  // pattern whose levels all differ.
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
      const uint8_t v =
          x < kSide / 2 ? ((x + y) % 2 ? 255 : 0) : static_cast<uint8_t>(x * 7 ^ y * 13);
      p[0] = v, p[1] = static_cast<uint8_t>(255 - v), p[2] = static_cast<uint8_t>(y), p[3] = 255;
    }
  ASSERT_EQ(IMG_SavePNG(s, pic.string().c_str()), 0);
  SDL_FreeSurface(s);
  engine_.provide<AssetLocator>(std::make_shared<OnePicture>(pic, "fine"));
  auto drawAt = [&](float side) {
    DrawList list = frameList();
    DrawCmd c = rect(DrawCmd::Kind::Sprite, 10, 10, 10 + side, 10 + side, Color{});
    c.sprite = "fine";
    list.cmds.push_back(c);
    renderer_->draw(list);
  };
  auto area = [](const Image& img, int side) {
    std::vector<uint8_t> out;
    for (int y = 10; y < 10 + side; ++y) out.insert(out.end(), img.at(10, y), img.at(10 + side, y));
    return out;
  };
  constexpr size_t kWhole = 349524;  // 256 x 256 x 4 and every level below
  constexpr size_t kFrom128 = 87380;

  drawAt(88);
  EXPECT_EQ(renderer_->stats().pictureBytes, kFrom128) << "the levels an 88 px draw samples";
  const auto small = area(shot("small.png"), 88);

  drawAt(240);
  EXPECT_EQ(renderer_->stats().pictureBytes, kWhole) << "drawn larger, it is loaded again whole";
  const Image big = shot("big.png");
  int contrast = 0;  // the checkerboard's single pixels still tell apart
  for (int y = 20; y < 240; ++y)
    for (int x = 20; x < 120; ++x)
      contrast += std::abs(big.at(x, y)[0] - big.at(x + 1, y)[0]) > 100;
  EXPECT_GT(contrast, 5000) << "the big draw shows the picture's own pixels, not a smaller level";

  drawAt(88);
  EXPECT_EQ(renderer_->stats().pictureBytes, kWhole) << "a smaller draw loads nothing again";
  const auto fromWhole = area(shot("small-from-whole.png"), 88);
  ASSERT_EQ(small.size(), fromWhole.size());
  int differ = 0;
  for (size_t i = 0; i < small.size(); ++i) differ += std::abs(small[i] - fromWhole[i]) > 1;
  EXPECT_EQ(differ, 0) << "the reduced picture draws as the whole chain does";

  renderer_->releasePictures();
  EXPECT_EQ(renderer_->stats().pictureBytes, 0u);
}

// Pictures in a folder by name (name.png).
class PictureFolder : public AssetLocator {
 public:
  explicit PictureFolder(fs::path dir) : dir_(std::move(dir)) {}
  std::optional<fs::path> find(AssetKind kind, const std::string& name) const override {
    const fs::path p = dir_ / (name + ".png");
    if (kind == AssetKind::Sprite && fs::exists(p)) return p;
    return std::nullopt;
  }

 private:
  fs::path dir_;
};

// Pictures read ahead on the renderer's worker draw exactly as those read at their first
// draw, keep the same levels, and a scene let go takes what was read ahead with it.
TEST_F(RenderCheck, PicturesReadAheadLookAsThoseReadWhenDrawn) {
  if (!here_) return;
  fs::create_directories(dir_);
  struct Pic {
    const char* name;
    int w, h;
    bool opaque;
    float side;  // drawn at
  };
  const Pic pics[] = {
      {"busy", 256, 256, false, 88}, {"odd", 100, 60, true, 100}, {"tiny", 16, 16, false, 40}};
  for (const Pic& p : pics) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(
        0, p.w, p.h, 32, p.opaque ? SDL_PIXELFORMAT_RGB24 : SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    for (int y = 0; y < p.h; ++y)
      for (int x = 0; x < p.w; ++x) {
        auto* px = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * (p.opaque ? 3 : 4);
        px[0] = static_cast<uint8_t>(x * 7 ^ y * 13), px[1] = static_cast<uint8_t>(x + y);
        px[2] = static_cast<uint8_t>(255 - x);
        if (!p.opaque) px[3] = static_cast<uint8_t>(x * 3 + y);
      }
    ASSERT_EQ(IMG_SavePNG(s, (dir_ / (std::string(p.name) + ".png")).c_str()), 0);
    SDL_FreeSurface(s);
  }
  engine_.provide<AssetLocator>(std::make_shared<PictureFolder>(dir_));
  DrawList list = frameList();
  float x = 10;
  for (const Pic& p : pics) {
    DrawCmd c = rect(DrawCmd::Kind::Sprite, x, 10, x + p.side, 10 + p.side, Color{});
    c.sprite = p.name;
    list.cmds.push_back(c);
    x += p.side + 10;
  }
  const Image onDemand = drawnWhole(list, "read-when-drawn.png");
  const size_t bytes = renderer_->stats().pictureBytes;
  EXPECT_EQ(renderer_->stats().picturesPrepared, 0);

  renderer_.reset();
  renderer_ = GlRenderer::create(window_->sdlWindow(), &engine_);
  ASSERT_NE(renderer_, nullptr);
  renderer_->preparePictures({"busy", "odd", "tiny", "no-such-picture"});
  renderer_->waitForPreparedPictures();
  renderer_->draw(list);
  EXPECT_EQ(renderer_->stats().picturesPrepared, 3);
  EXPECT_EQ(renderer_->stats().pictureBytes, bytes) << "the same levels kept";
  const Image ahead = shot("read-ahead.png");
  EXPECT_TRUE(ahead.rgba == onDemand.rgba) << "read ahead, the pictures look different";

  renderer_->releasePictures();
  renderer_->preparePictures({"busy"});
  renderer_->waitForPreparedPictures();
  renderer_->releasePictures();  // the scene went before its picture was drawn
  renderer_->draw(list);
  EXPECT_EQ(renderer_->stats().picturesPrepared, 3) << "read when drawn, as it was let go";
  EXPECT_TRUE(shot("after-let-go.png").rgba == onDemand.rgba);
}

// More labels in one frame than the text atlas holds: those drawn before it fills up
// must still show, and a label too tall for the atlas gets its own texture.
TEST_F(RenderCheck, TextAtlasRefillsWithinAFrame) {
  if (!here_) return;
  auto label = [](float x, float y, const std::string& text, float size) {
    DrawCmd c = rect(DrawCmd::Kind::Text, x, y, x + 2000, y + 600, Color::rgba8(0, 0, 0));
    c.text = text;
    c.fontSize = size;
    c.wrap = false;
    return c;
  };
  DrawList only = frameList();
  only.clearColor = Color::rgba8(255, 255, 255);
  only.cmds.push_back(label(10, 10, "First label ✓", 40));
  renderer_->draw(only);
  const Image reference = shot("first-only.png");

  EXPECT_EQ(renderer_->stats().textAtlasBytes, 1024u * 256) << "a few labels: a small atlas";

  DrawList many = only;
  for (int i = 0; i < 400; ++i)
    many.cmds.push_back(label(3000, 0, "Off-screen label number " + std::to_string(i), 40));
  many.cmds.push_back(label(10, 120, "Last ✓", 40));
  many.cmds.push_back(label(400, 40, "W", 460));
  const int resets = renderer_->stats().textAtlasResets;
  renderer_->draw(many);
  EXPECT_GT(renderer_->stats().textAtlasResets, resets) << "the atlas never filled up";
  const Image img = shot("many.png");
  ASSERT_EQ(img.w, reference.w);
  int diff = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 380; ++x) diff += std::memcmp(img.at(x, y), reference.at(x, y), 3) != 0;
  EXPECT_EQ(diff, 0) << "the first label changed when the atlas was refilled";
  EXPECT_GT(darkPixels(img, 10, 120, 200, 190), 200) << "last label missing";
  EXPECT_GT(darkPixels(img, 400, 40, 640, 360), 5000) << "the tall label is missing";
  EXPECT_EQ(renderer_->stats().textAtlasBytes, 1024u * 1024) << "grown to its full size";

  // The same frame again keeps none of the quads made before the atlas was emptied
  // midway (their labels are gone): it looks as it did.
  renderer_->draw(many);
  const Image again = shot("many-again.png");
  ASSERT_EQ(again.rgba.size(), img.rgba.size());
  EXPECT_TRUE(again.rgba == img.rgba) << "the frame drawn again looks different";
}

// A new scene starts the atlas afresh: a label of the scene before, drawn again, is made
// again, not read from where the next scene's labels went.
TEST_F(RenderCheck, ANewSceneEmptiesTheTextAtlas) {
  if (!here_) return;
  auto screen = [&](const std::string& text) {
    DrawList list = frameList();
    list.clearColor = Color::rgba8(255, 255, 255);
    DrawCmd c = rect(DrawCmd::Kind::Text, 20, 20, 620, 120, Color::rgba8(0, 0, 0));
    c.text = text;
    c.fontSize = 48;
    list.cmds.push_back(c);
    return list;
  };
  renderer_->draw(screen("Alpha Zulu"));
  const Image first = shot("scene-a.png");
  renderer_->releasePictures();
  renderer_->draw(screen("Bravo Kilo"));
  EXPECT_EQ(renderer_->stats().labelsRasterised, 1);
  renderer_->releasePictures();
  renderer_->draw(screen("Alpha Zulu"));
  EXPECT_EQ(renderer_->stats().labelsRasterised, 1) << "made again in the emptied atlas";
  const Image again = shot("scene-a-again.png");
  ASSERT_EQ(first.rgba.size(), again.rgba.size());
  EXPECT_TRUE(first.rgba == again.rgba) << "the label reads another scene's pixels";
}

// The atlas fills up with labels of earlier frames in a frame that changed in one place:
// it is emptied, the frame's own labels are made again, and only the change is redrawn
// (a turn of an exercise brings new labels: it must not cost a whole frame).
TEST_F(RenderCheck, FullTextAtlasKeepsAPartialFramePartial) {
  if (!here_) return;
  auto label = [](float x, float y, const std::string& text) {
    DrawCmd c = rect(DrawCmd::Kind::Text, x, y, x + 600, y + 60, Color::rgba8(0, 0, 0));
    c.text = text;
    c.fontSize = 40;
    c.wrap = false;
    return c;
  };
  auto frame = [&](int n) {
    DrawList list = frameList();
    list.clearColor = Color::rgba8(255, 255, 255);
    list.cmds.push_back(label(10, 10, "Stays ✓"));
    list.cmds.push_back(label(10.f + 4 * n, 120, "Moves"));
    // Labels no frame shows again (off the window: they draw nothing, but take room).
    for (int i = 0; i < 12; ++i)
      list.cmds.push_back(
          label(3000, 0, "Frame " + std::to_string(n) + " label " + std::to_string(i)));
    return list;
  };
  int n = 0;
  renderer_->draw(frame(n));
  renderer_->present();
  // From the second frame on (the first, drawn whole, may fill the atlas as it starts).
  const int resets = renderer_->stats().textAtlasResets;
  while (renderer_->stats().textAtlasResets == resets && n < 200) {
    renderer_->draw(frame(++n));
    if (renderer_->stats().textAtlasResets == resets) renderer_->present();
  }
  ASSERT_GT(renderer_->stats().textAtlasResets, resets) << "the atlas never filled up";
  EXPECT_LT(renderer_->stats().pixelsRedrawn, 640u * 360 / 4) << "the frame was drawn whole";
  const Image partial = shot("atlas-partial.png");

  const Image whole = drawnWhole(frame(n), "atlas-whole.png");
  ASSERT_EQ(partial.rgba.size(), whole.rgba.size());
  EXPECT_TRUE(partial.rgba == whole.rgba)
      << "the frame after the atlas was emptied looks different";
  EXPECT_GT(darkPixels(partial, 10, 10, 200, 70), 200) << "the label that stays is gone";
}

// A press shrinks a label as a look: every frame of the shrink draws the label made at
// rest, scaled about the control's centre, and at rest again it is exactly as before.
TEST_F(RenderCheck, APressedLabelIsTheRestingLabelScaled) {
  if (!here_) return;
  auto frame = [&](float look) {
    DrawList list = frameList();
    list.clearColor = Color::rgba8(255, 255, 255);
    const Vec2 c{320, 180}, half{200 * look, 40 * look};
    DrawCmd t = rect(DrawCmd::Kind::Text, c.x - half.x, c.y - half.y, c.x + half.x, c.y + half.y,
                     Color::rgba8(0, 0, 0));
    t.text = "Next turn, please ✓";
    t.fontSize = 36 * look;
    t.hAlign = HAlign::Center;
    t.vAlign = VAlign::Middle;
    t.lookScale = look;
    list.cmds.push_back(t);
    return list;
  };
  renderer_->draw(frame(1));
  renderer_->present();
  ASSERT_EQ(renderer_->stats().labelsRasterised, 1);
  const Image rest = shot("press-rest.png");
  // Darkness summed over the window: filtering moves it about, scaling scales it.
  auto inkOf = [](const Image& img) {
    double sum = 0;
    for (size_t i = 0; i + 3 < img.rgba.size(); i += 4)
      sum += (765 - img.rgba[i] - img.rgba[i + 1] - img.rgba[i + 2]) / 765.0;
    return sum;
  };
  const double ink = inkOf(rest);
  ASSERT_GT(ink, 500);
  for (float look : {0.99f, 0.973f, 0.96f}) {
    SCOPED_TRACE(look);
    renderer_->draw(frame(look));
    renderer_->present();
    EXPECT_EQ(renderer_->stats().labelsRasterised, 0) << "the press made a new label";
    const Image pressed = shot("press-down.png");
    // Inside the shrunk box, and about as much ink as the label scaled down has.
    EXPECT_EQ(darkPixels(pressed, 0, 0, 640, 140) + darkPixels(pressed, 0, 220, 640, 360), 0);
    EXPECT_NEAR(inkOf(pressed), ink * look * look, ink * 0.05);
  }
  renderer_->draw(frame(1));
  EXPECT_EQ(renderer_->stats().labelsRasterised, 0);
  const Image again = shot("press-again.png");
  EXPECT_TRUE(again.rgba == rest.rgba) << "the label at rest looks different after a press";
}

// A bold label's ink ends where the renderer measures it in bold, past where the same
// text ends in regular type: a box sized by the regular width would cut it.
TEST_F(RenderCheck, ABoldLabelIsMeasuredInTheFaceItIsDrawnWith) {
  if (!here_) return;
  const std::string text = "Choose your airplane";
  const float regular = renderer_->measureText("", 40, false, text, 0).x;
  const float bold = renderer_->measureText("", 40, true, text, 0).x;
  EXPECT_EQ(renderer_->measureText("", 40, text, 0).x, regular);
  ASSERT_GT(bold, regular + 8) << "the bold face has wider letters";
  DrawList list = frameList();
  list.clearColor = Color::rgba8(255, 255, 255);
  DrawCmd t = rect(DrawCmd::Kind::Text, 20, 150, 620, 210, Color::rgba8(0, 0, 0));
  t.text = text;
  t.fontSize = 40;
  t.bold = true;
  t.vAlign = VAlign::Middle;
  list.cmds.push_back(t);
  renderer_->draw(list);
  const Image img = shot("bold.png");
  const int inkEnd = 20 + static_cast<int>(bold) + 1;
  EXPECT_EQ(darkPixels(img, inkEnd, 140, 640, 220), 0) << "ink beyond the bold width";
  EXPECT_GT(darkPixels(img, 20 + static_cast<int>(regular) + 2, 140, inkEnd, 220), 20)
      << "no ink past the regular width: drawn in the regular face?";
}

// A list laid out for half the drawable's size (as on a high-DPI screen) fills the
// whole window, and its text is rasterised at the drawable's resolution.
TEST_F(RenderCheck, ListCoordinatesScaleToTheDrawable) {
  if (!here_) return;
  DrawList list = frameList();
  list.windowSize = window_->drawableSize() / 2.f;
  list.clearColor = Color::rgba8(255, 255, 255);
  list.cmds.push_back(rect(DrawCmd::Kind::Panel, 20, 20, 120, 80, Color::rgba8(40, 90, 200)));
  DrawCmd text = rect(DrawCmd::Kind::Text, 150, 20, 300, 80, Color::rgba8(0, 0, 0));
  text.text = "HH";
  text.fontSize = 24;
  list.cmds.push_back(text);
  renderer_->draw(list);
  const Image img = shot("scaled.png");
  EXPECT_TRUE(near(img.at(140, 100), 40, 90, 200));
  EXPECT_TRUE(near(img.at(250, 100), 255, 255, 255)) << "the panel ends at x = 240";
  // The same label laid out at full size must give the very same pixels: it is
  // rasterised at 48 px, not drawn at 24 px and stretched.
  DrawList full = frameList();
  full.clearColor = list.clearColor;
  full.cmds.push_back(rect(DrawCmd::Kind::Text, 300, 40, 600, 160, Color::rgba8(0, 0, 0)));
  full.cmds.back().text = "HH";
  full.cmds.back().fontSize = 48;
  renderer_->draw(full);
  const Image reference = shot("full-size.png");
  EXPECT_GT(darkPixels(reference, 290, 0, 640, 200), 300) << "no text drawn";
  int diff = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 290; x < 640; ++x) diff += std::memcmp(img.at(x, y), reference.at(x, y), 3) != 0;
  EXPECT_EQ(diff, 0);
}

// ---- the 3D pass ----

// A red box before the camera over a clear sky, a green one far off in the fog, a
// glowing line across the sky and a 2D panel drawn over it all.
WorldFrame litFoggedScene(Vec2 size) {
  WorldFrame w;
  w.active = true;
  const Vec3 eye{0, 3, -10};
  w.camera.position = eye;
  w.camera.view = glm::scale(Mat4(1), Vec3(1, 1, -1)) * glm::translate(Mat4(1), -eye);
  w.camera.projection = glm::perspective(glm::radians(60.f), size.x / size.y, 0.3f, 1000.f);
  w.sky = skyFor(SkyLook::Clear);
  w.fog = {FogMode::Linear, w.sky.horizon, 20, 250, 0};
  w.light.direction = {0.3f, -1, 0.5f};
  auto box = [](Color c) { return MeshBuilder().color(c).box({0, 0, 0}, {4, 4, 4}).build(); };
  w.meshes.push_back({box({0.9f, 0.1f, 0.1f, 1}), Mat4(1)});
  w.meshes.push_back({box({0.1f, 0.9f, 0.1f, 1}), glm::translate(Mat4(1), Vec3(-14, 0, 300))});
  w.lines.push_back({{{-30, 14, 30}, {30, 14, 30}}, 0.6f, {1, 0.6f, 0.1f, 1}, Blend::Additive});
  return w;
}

void checkLitFoggedScene(Window& window, GlRenderer& renderer,
                         const std::function<Image(const char*)>& shot) {
  const Vec2 size = window.drawableSize();
  const WorldFrame w = litFoggedScene(size);
  DrawList list;
  list.windowSize = size;
  list.cmds.push_back(rect(DrawCmd::Kind::Panel, 10, 10, 60, 40, Color::rgba8(20, 20, 20)));
  renderer.drawWorld(w);
  renderer.draw(list);
  const Image img = shot("world.png");
  ASSERT_EQ(img.w, 640);
  auto project = [&](Vec3 p) {
    const Vec4 c = w.camera.projection * w.camera.view * Vec4(p, 1);
    return std::pair{static_cast<int>((c.x / c.w + 1) * 0.5f * 640),
                     static_cast<int>((1 - c.y / c.w) * 0.5f * 360)};
  };
  // The sky: bluer at the top than at the horizon.
  const uint8_t* top = img.at(320, 2);
  EXPECT_GT(top[2], top[0] + 60) << "no blue sky at the top";
  // The near box is red and lit (its top brighter than its shaded side).
  auto [bx, by] = project({0, 0, -2});
  const uint8_t* front = img.at(bx, by);
  EXPECT_GT(front[0], front[1] + 80) << "the box is not red";
  auto [tx, ty] = project({0, 2, 0});
  EXPECT_GT(img.at(tx, ty - 2)[0], 0) << "the box's top is drawn";
  // The far box has gone into the fog: it is the horizon's colour, no green left.
  auto [fx, fy] = project({-14, 0, 300});
  const Color h = w.sky.horizon;
  EXPECT_TRUE(near(img.at(fx, fy), int(h.r * 255), int(h.g * 255), int(h.b * 255), 10));
  // The additive line glows over the sky; the 2D panel sits on top of everything.
  auto [lx, ly] = project({0, 14, 30});
  EXPECT_GT(img.at(lx, ly)[0], 240) << "the glowing line is missing";
  EXPECT_TRUE(near(img.at(30, 25), 20, 20, 20));
  // The screenshot after the swap draws the world again.
  renderer.present();
  EXPECT_EQ(shot("world-again.png").rgba, img.rgba);
}

TEST_F(RenderCheck, LitFoggedMeshOverASky) {
  if (here_) checkLitFoggedScene(*window_, *renderer_, [this](const char* n) { return shot(n); });
}

TEST_F(RenderCheckGles, LitFoggedMeshOverASky) {
  if (here_) checkLitFoggedScene(*window_, *renderer_, [this](const char* n) { return shot(n); });
}

// The interface over a world is kept in a layer of its own and laid over each new
// world: a translucent panel lets the world through in its share, a panel that moves
// over a tray leaves nothing of itself behind, and a frame without a world shows no
// trace of one.
void checkInterfaceOverAWorld(Window& window, GlRenderer& renderer,
                              const std::function<Image(const char*)>& shot) {
  const Vec2 size = window.drawableSize();
  const WorldFrame w = litFoggedScene(size);
  DrawList list;
  list.windowSize = size;
  list.clearColor = Color::rgba8(25, 25, 50);
  renderer.drawWorld(w);
  renderer.draw(list);
  const Image world = shot("layer-world.png");
  const Color black{0, 0, 0, 0.5f}, tray{0, 0, 0, 0.25f}, red = Color::rgba8(220, 30, 30);
  list.cmds.push_back(rect(DrawCmd::Kind::Panel, 10, 300, 110, 350, black));
  list.cmds.push_back(rect(DrawCmd::Kind::Panel, 280, 290, 500, 355, tray));
  list.cmds.push_back(rect(DrawCmd::Kind::Panel, 300, 300, 360, 350, red));
  struct Frame {
    float redAt;  // the red panel's left edge
    const char* name;
  };
  for (const Frame f : {Frame{300, "layer-a.png"}, Frame{420, "layer-b.png"}}) {
    SCOPED_TRACE(f.name);
    list.cmds[2] = rect(DrawCmd::Kind::Panel, f.redAt, 300, f.redAt + 60, 350, red);
    renderer.drawWorld(w);
    renderer.draw(list);
    const Image img = shot(f.name);
    const uint8_t* under = world.at(60, 325);
    EXPECT_TRUE(near(img.at(60, 325), under[0] / 2, under[1] / 2, under[2] / 2, 4))
        << "half the world through the half-clear panel";
    EXPECT_TRUE(near(img.at(int(f.redAt) + 30, 325), 220, 30, 30));
    const int gone = f.redAt == 300 ? 450 : 330;  // on the tray, where the red panel is not
    const uint8_t* bare = world.at(gone, 325);
    EXPECT_TRUE(near(img.at(gone, 325), bare[0] * 3 / 4, bare[1] * 3 / 4, bare[2] * 3 / 4, 4))
        << "the world under the tray only";
    // Above the panels the world is drawn again the same, frame after frame (the depth
    // buffer is not cleared between them: the frames take turns at its halves).
    int differ = 0;
    for (int y = 0; y < 280; ++y)
      for (int x = 0; x < img.w; ++x) differ += std::memcmp(img.at(x, y), world.at(x, y), 3) != 0;
    EXPECT_EQ(differ, 0);
  }
  // No world this frame: the clear colour, not the last world, around the panels.
  renderer.draw(list);
  const Image flat = shot("layer-gone.png");
  EXPECT_TRUE(near(flat.at(320, 20), 25, 25, 50));
  EXPECT_TRUE(near(flat.at(60, 325), 12, 12, 25, 3));
  EXPECT_TRUE(near(flat.at(450, 325), 220, 30, 30));
  EXPECT_TRUE(near(flat.at(330, 325), 19, 19, 38, 3));
}

TEST_F(RenderCheck, TheInterfaceOverAWorldIsLaidFromItsOwnLayer) {
  if (here_)
    checkInterfaceOverAWorld(*window_, *renderer_, [this](const char* n) { return shot(n); });
}

TEST_F(RenderCheckGles, TheInterfaceOverAWorldIsLaidFromItsOwnLayer) {
  if (here_)
    checkInterfaceOverAWorld(*window_, *renderer_, [this](const char* n) { return shot(n); });
}

TEST_F(RenderCheck, RedrawsOnlyWhatChangedAndLooksTheSame) {
  if (here_) redrawsOnlyWhatChanged();
}

TEST_F(RenderCheckGles, RedrawsOnlyWhatChangedAndLooksTheSame) {
  if (here_) redrawsOnlyWhatChanged();
}

// A frame that changed in a few places is redrawn there only, and looks exactly as if
// it had been drawn whole (the software path keeps it in the back buffer, the GLES one
// in an offscreen target).
void RenderCheck::redrawsOnlyWhatChanged() {
  auto screen = [&](Color button, float labelX, bool marker) {
    DrawList list = frameList();
    list.cmds.push_back(rect(DrawCmd::Kind::Panel, 20, 20, 620, 340, Color::rgba8(240, 240, 230)));
    for (int i = 0; i < 4; ++i) {
      DrawCmd b = rect(DrawCmd::Kind::Panel, 40.f + 140 * i, 60, 160.f + 140 * i, 120,
                       i == 1 ? button : Color::rgba8(60, 140, 220));
      b.radius = 12, b.shadow = 6;
      list.cmds.push_back(b);
    }
    DrawCmd label =
        rect(DrawCmd::Kind::Text, labelX, 200, labelX + 300, 260, Color::rgba8(0, 0, 0));
    label.text = "Hover me";
    label.fontSize = 32;
    list.cmds.push_back(label);
    // Outside the card: where it goes, the clear colour must come back.
    if (marker)
      list.cmds.push_back(rect(DrawCmd::Kind::Panel, 624, 344, 636, 356, Color::rgba8(200, 0, 0)));
    return list;
  };
  renderer_->draw(screen(Color::rgba8(60, 140, 220), 60, true));
  renderer_->present();
  renderer_->draw(screen(Color::rgba8(200, 60, 60), 90, false));
  const size_t redrawn = renderer_->stats().pixelsRedrawn;
  EXPECT_GT(redrawn, 0u);
  EXPECT_LT(redrawn, 640u * 360 / 4)
      << "the button, the label's old and new places and the marker's only";
  const Image partial = shot("partial.png");
  renderer_->present();

  const Image whole = drawnWhole(screen(Color::rgba8(200, 60, 60), 90, false), "whole.png");
  ASSERT_EQ(partial.rgba.size(), whole.rgba.size());
  EXPECT_TRUE(partial.rgba == whole.rgba) << "the partly redrawn frame differs from a whole one";
  EXPECT_TRUE(near(partial.at(630, 350), 25, 25, 50)) << "the clear colour where the marker was";
}

TEST_F(RenderCheck, ManyPiecesAreRedrawnEachWhereItIsAndLookTheSame) {
  if (here_) manyPiecesRedrawnEachWhereItIs();
}

TEST_F(RenderCheckGles, ManyPiecesAreRedrawnEachWhereItIsAndLookTheSame) {
  if (here_) manyPiecesRedrawnEachWhereItIs();
}

// Confetti over a panel: every small piece that moved is redrawn where it was and where
// it is (its quad and those under it cut to those boxes), not the boxes around them all;
// cut through a turned ribbon, a label and a panel's shadow, the frame looks exactly as
// one drawn whole.
void RenderCheck::manyPiecesRedrawnEachWhereItIs() {
  auto screen = [&](float t) {
    DrawList list = frameList();
    DrawCmd card = rect(DrawCmd::Kind::Panel, 60, 40, 580, 320, Color::rgba8(250, 248, 240));
    card.radius = 24, card.shadow = 10, card.borderWidth = 3;
    card.border = Color::rgba8(60, 140, 220);
    list.cmds.push_back(card);
    DrawCmd ribbon = rect(DrawCmd::Kind::Sprite, 0, 0, 0, 0, Color::rgba8(255, 200, 60));
    const Vec2 c{320, 120}, ux{0.97f, -0.24f}, uy{0.24f, 0.97f};
    ribbon.corners[0] = c - ux * 140.f - uy * 22.f, ribbon.corners[1] = c + ux * 140.f - uy * 22.f;
    ribbon.corners[2] = c + ux * 140.f + uy * 22.f, ribbon.corners[3] = c - ux * 140.f + uy * 22.f;
    list.cmds.push_back(ribbon);
    DrawCmd label = rect(DrawCmd::Kind::Text, 120, 180, 520, 260, Color::rgba8(30, 40, 80));
    label.text = "Perfect score!";
    label.fontSize = 44;
    label.hAlign = HAlign::Center;
    list.cmds.push_back(label);
    for (int i = 0; i < 40; ++i) {
      const float a = 0.157f * i, r = 40 + 200 * t + 3.f * (i % 7);
      const float x = 320 + r * std::cos(a), y = 180 + 0.7f * r * std::sin(a), d = 8.f + i % 5;
      DrawCmd bit = rect(DrawCmd::Kind::Panel, x, y, x + d, y + d,
                         Color{0.2f + 0.02f * (i % 30), 0.4f, 0.9f - 0.02f * (i % 30), 0.9f});
      bit.radius = d / 2;
      list.cmds.push_back(bit);
    }
    return list;
  };
  renderer_->draw(screen(0));
  renderer_->present();
  renderer_->draw(screen(0.05f));
  const size_t redrawn = renderer_->stats().pixelsRedrawn;
  EXPECT_GT(redrawn, 0u);
  EXPECT_LT(redrawn, 640u * 360 / 6) << "the pieces' places only, not the boxes around them";
  EXPECT_LT(renderer_->stats().drawCalls, 12) << "a few draws for all the pieces";
  const Image partial = shot("pieces-partial.png");
  renderer_->present();

  const Image whole = drawnWhole(screen(0.05f), "pieces-whole.png");
  ASSERT_EQ(partial.rgba.size(), whole.rgba.size());
  int differ = 0, most = 0;
  for (size_t i = 0; i < whole.rgba.size(); ++i) {
    const int d = std::abs(int(partial.rgba[i]) - int(whole.rgba[i]));
    differ += d > 0;
    most = std::max(most, d);
  }
  EXPECT_EQ(differ, 0) << "the partly redrawn frame differs from a whole one, by up to " << most;
}

TEST_F(RenderCheck, InterfaceChangesRedrawnPartlyLookAsDrawnWhole) {
  if (here_) interfaceChangesLookAsDrawnWhole();
}

TEST_F(RenderCheckGles, InterfaceChangesRedrawnPartlyLookAsDrawnWhole) {
  if (here_) interfaceChangesLookAsDrawnWhole();
}

// What the interface does to a frame's list between two frames, each redrawn only where
// it changed over commands that keep last frame's quads: every frame looks exactly as one
// drawn whole.
void RenderCheck::interfaceChangesLookAsDrawnWhole() {
  struct Look {
    float cardX = 60;       // a card with a label and an icon on it, moved as one
    bool cardShown = true;  // the card and what is on it, between other commands
    const char* word = "Cat";
    bool swapped = false;  // two overlapping buttons drawn in the other order
    float groupAlpha = 1;  // the opacity over the card and what is on it
  };
  auto screen = [&](const Look& k) {
    DrawList list = frameList();
    list.cmds.push_back(rect(DrawCmd::Kind::Panel, 10, 10, 630, 350, Color::rgba8(240, 240, 230)));
    if (k.cardShown) {
      auto faded = [&](Color c) { return Color{c.r, c.g, c.b, c.a * k.groupAlpha}; };
      DrawCmd card = rect(DrawCmd::Kind::Panel, k.cardX, 40, k.cardX + 220, 200,
                          faded(Color::rgba8(60, 140, 220)));
      card.radius = 16, card.shadow = 6;
      list.cmds.push_back(card);
      DrawCmd label = rect(DrawCmd::Kind::Text, k.cardX + 20, 60, k.cardX + 200, 110,
                           faded(Color::rgba8(255, 255, 255)));
      label.text = k.word;
      label.fontSize = 36;
      list.cmds.push_back(label);
      list.cmds.push_back(rect(DrawCmd::Kind::Sprite, k.cardX + 30, 130, k.cardX + 90, 180,
                               faded(Color::rgba8(255, 200, 60))));
    }
    DrawCmd a = rect(DrawCmd::Kind::Panel, 360, 220, 500, 300, Color::rgba8(200, 60, 60));
    DrawCmd b = rect(DrawCmd::Kind::Panel, 420, 250, 580, 330, Color::rgba8(60, 160, 90));
    a.radius = b.radius = 10;
    if (k.swapped) std::swap(a, b);
    list.cmds.push_back(a);
    list.cmds.push_back(b);
    DrawCmd title = rect(DrawCmd::Kind::Text, 300, 60, 620, 100, Color::rgba8(30, 40, 80));
    title.text = "Choose the word";
    title.fontSize = 28;
    list.cmds.push_back(title);
    return list;
  };
  struct Case {
    const char* what;
    Look before, after;
  };
  Look moved, hidden, word, swapped, faded;
  moved.cardX = 100;
  hidden.cardShown = false;
  word.word = "Dog";
  swapped.swapped = true;
  faded.groupAlpha = 0.5f;
  const Case cases[] = {
      {"a moved parent moves its children", {}, moved}, {"a hidden subtree vanishes", {}, hidden},
      {"a shown subtree comes back", hidden, {}},       {"a text changes", {}, word},
      {"siblings change their order", {}, swapped},     {"a group's opacity changes", {}, faded},
  };
  for (const Case& c : cases) {
    renderer_->draw(screen(c.before));
    renderer_->present();
    renderer_->draw(screen(c.after));
    EXPECT_LT(renderer_->stats().pixelsRedrawn, 640u * 360 / 2) << c.what << ": drawn whole";
    const Image partial = shot("change-partial.png");
    renderer_->present();
    const Image whole = drawnWhole(screen(c.after), "change-whole.png");
    ASSERT_EQ(partial.rgba.size(), whole.rgba.size()) << c.what;
    EXPECT_TRUE(partial.rgba == whole.rgba) << c.what << ": differs from the frame drawn whole";
  }
}

TEST_F(RenderCheck, ABoxUnderAnOpaqueCoverIsNotClearedAndLooksTheSame) {
  if (here_) boxesUnderACover();
}

TEST_F(RenderCheckGles, ABoxUnderAnOpaqueCoverIsNotClearedAndLooksTheSame) {
  if (here_) boxesUnderACover();
}

// A changed rectangle is cleared before its commands are drawn unless the first of them
// paints all of it with alpha 1 (a screen's opaque background picture), which then
// replaces it whole. A marker moves under a cover: cleared or not, the frame looks exactly
// as one drawn whole, also where a cover lets the clear colour (and so last frame's
// marker, were the box not cleared) through.
void RenderCheck::boxesUnderACover() {
  class Pictures : public AssetLocator {
   public:
    explicit Pictures(fs::path dir) : dir_(std::move(dir)) {}
    std::optional<fs::path> find(AssetKind kind, const std::string& name) const override {
      if (kind != AssetKind::Texture || (name != "solid" && name != "holed")) return std::nullopt;
      return dir_ / (name + ".png");
    }

   private:
    fs::path dir_;
  };
  ASSERT_TRUE(saveTwoTexels(dir_ / "solid.png", {255, 0, 0, 255, 0, 0, 255, 255}));
  ASSERT_TRUE(saveTwoTexels(dir_ / "holed.png", {255, 0, 0, 255, 0, 0, 255, 0}));
  engine_.provide<AssetLocator>(std::make_shared<Pictures>(dir_));

  struct Case {
    const char* what;
    const char* sprite;  // "": a plain quad
    float right;         // the cover spans x 0..right over the whole height
    float alpha;
    bool cleared;
  };
  const Case cases[] = {
      {"an opaque picture over the window", "solid", 640, 1, false},
      {"a plain quad over the window", "", 640, 1, false},
      {"the opaque picture at half opacity", "solid", 640, 0.5f, true},
      {"a picture that fades out to its right", "holed", 640, 1, true},
      {"an opaque picture ending inside the marker's box", "solid", 300, 1, true},
  };
  for (const Case& c : cases) {
    auto screen = [&](float markerX) {
      DrawList list = frameList();
      DrawCmd cover = rect(DrawCmd::Kind::Sprite, 0, 0, c.right, 360, Color{1, 1, 1, c.alpha});
      cover.sprite = c.sprite;
      if (!*c.sprite) cover.tint = Color::rgba8(40, 160, 90);
      list.cmds.push_back(cover);
      list.cmds.push_back(
          rect(DrawCmd::Kind::Panel, markerX, 150, markerX + 40, 190, Color::rgba8(240, 230, 0)));
      return list;
    };
    drawnWhole(screen(280), "cover-before.png");
    renderer_->present();
    renderer_->draw(screen(400));
    EXPECT_LT(renderer_->stats().pixelsRedrawn, 640u * 360 / 8) << c.what;
    EXPECT_EQ(renderer_->stats().boxesCleared > 0, c.cleared) << c.what;
    const Image partial = shot("cover-partial.png");
    renderer_->present();
    const Image whole = drawnWhole(screen(400), "cover-whole.png");
    ASSERT_EQ(partial.rgba.size(), whole.rgba.size()) << c.what;
    EXPECT_TRUE(partial.rgba == whole.rgba) << c.what << ": differs from the frame drawn whole";
  }
}

}  // namespace
}  // namespace eng::render
