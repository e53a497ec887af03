#pragma once
// The app booted in the harness on a real window, drawn by the OpenGL renderer, for
// tests that look at pixels (see on_screen.h for getting a display).
#include <memory>
#include <string>

#include "platform/window.h"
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

}  // namespace lumira::test
