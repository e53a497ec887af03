/*
 * Decides whether the current GL context can show single rectangles, and if so returns an object
 * that copies them from the back buffer. The choice needs a current context, and the result is
 * tied to the display and drawable that were current then.
 */
#include "render/partial_present.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <string_view>

#if defined(__linux__) && !defined(__ANDROID__)
#include <epoxy/glx.h>
#define LUMIRA_HAS_GLX 1
#endif

namespace eng::render {

#ifdef LUMIRA_HAS_GLX
namespace {

// glGetString gives null without a current context; the empty name then matches nothing and the
// answer is false.
bool softwareRenderer() {
  const auto* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string_view name = r ? r : "";
  for (std::string_view soft : {"llvmpipe", "softpipe", "swrast"})
    if (name.find(soft) != std::string_view::npos) return true;
  return false;
}

class GlxCopySubBuffer : public PartialPresent {
 public:
  GlxCopySubBuffer(Display* display, GLXDrawable drawable)
      : display_(display), drawable_(drawable) {}
  void copy(int x, int y, int width, int height) override {
    if (width > 0 && height > 0) glXCopySubBufferMESA(display_, drawable_, x, y, width, height);
  }

 private:
  // Both handles are borrowed: nothing here closes them, so the window must outlive this object.
  Display* display_;
  GLXDrawable drawable_;
};

}  // namespace

std::unique_ptr<PartialPresent> PartialPresent::forCurrentContext() {
  // Only where SDL made a GLX context (not EGL, as on Wayland or with GLES).
  const char* video = SDL_GetCurrentVideoDriver();
  if (!video || std::string_view(video) != "x11" || !softwareRenderer()) return nullptr;
  Display* display = glXGetCurrentDisplay();
  const GLXDrawable drawable = display ? glXGetCurrentDrawable() : 0;
  // The extension is checked before any copy, since the entry point exists only where the GLX
  // implementation offers it.
  if (!display || !drawable || !epoxy_has_glx(display) ||
      !epoxy_has_glx_extension(display, DefaultScreen(display), "GLX_MESA_copy_sub_buffer"))
    return nullptr;
  return std::make_unique<GlxCopySubBuffer>(display, drawable);
}
#else
std::unique_ptr<PartialPresent> PartialPresent::forCurrentContext() { return nullptr; }
#endif

}  // namespace eng::render
