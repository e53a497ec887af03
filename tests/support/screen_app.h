#pragma once
// The app booted in the harness on a real window, drawn by the OpenGL renderer, for
// tests that look at pixels (see on_screen.h for getting a display).
#include <memory>
#include <string>

#include "platform/window.h"
#include "render/renderer.h"
#include "support/on_screen.h"
#include "render/gl_renderer.h"
#include "support/app_harness.h"
#include "ui/ui_system.h"

namespace lumira::test {

// A fixed 1280x720 window; nullptr (with the reason in error) when none opens.
inline std::unique_ptr<eng::Window> openWindow(const std::string& title, std::string* error) {
  eng::WindowOptions o;
  o.title = title;
  o.resizable = false;
  o.highDpi = false;
  return eng::Window::create(o, error);
}

// The app, headless in every way but its renderer, with no scene loaded yet.
inline std::unique_ptr<eng::testing::Harness> bootOnWindow(eng::Window& window) {
  auto h = std::make_unique<eng::testing::Harness>(eng::testing::HarnessOptions{
      assetsDir(), {}, 7, 1.f / 60.f, [&window](eng::Engine& e, const std::filesystem::path& dir) {
        e.provide<eng::render::Renderer>(std::shared_ptr<eng::render::Renderer>(
            eng::render::GlRenderer::create(window.sdlWindow(), &e)));
        AppOptions a;
        a.assetsDir = assetsDir();
        a.builtAssetsDir = std::filesystem::path(LUMIRA_BINARY_DIR) / "assets-built";
        a.dataDir = dir;
        a.configFile = dir / "settings.json";
        a.headless = true;
        a.loadFirstScene = false;
        boot(e, a);
      }});
  h->engine().system<eng::ui::UiSystem>()->setWindowSize(window.drawableSize());
  return h;
}

// A test that looks at pixels: SetUp opens the window and boots the app on it (no
// scene yet). Without a display the test runs itself again under xvfb-run and `rerun`
// is set here: the test body returns at once, the outcome is the child's. A fixture
// that adds to SetUp calls this one first and stops when ready() is false.
class OnScreenTest : public ::testing::Test {
 protected:
  explicit OnScreenTest(std::string tag) : tag_(std::move(tag)) {}
  void SetUp() override {
    switch (::test::needScreen()) {
      case ::test::Screen::None: GTEST_SKIP() << "no display and no xvfb-run";
      case ::test::Screen::RanInChild: rerun = true; return;
      case ::test::Screen::Here: break;
    }
    std::string error;
    window = openWindow(tag_, &error);
    ASSERT_NE(window, nullptr) << error;
    pasta = ::test::shotsFolder(tag_, &manter);
    h = bootOnWindow(*window);
  }
  void TearDown() override {
    h.reset();
    window.reset();
    if (!manter && !pasta.empty()) std::filesystem::remove_all(pasta);
  }
  bool ready() const { return h && !rerun && !IsSkipped() && !HasFatalFailure(); }

  using Foto = ::test::Picture;
  // The window after a few frames, saved as nome in the shots folder.
  Foto foto(const char* nome, int frames = 2) {
    h->step(frames);
    const auto png = pasta / nome;
    EXPECT_TRUE(h->engine().service<eng::render::Renderer>()->capture(png));
    return ::test::readPng(png);
  }

  bool rerun = false, manter = false;
  std::unique_ptr<eng::Window> window;
  std::unique_ptr<eng::testing::Harness> h;
  std::filesystem::path pasta;

 private:
  std::string tag_;
};

}  // namespace lumira::test
