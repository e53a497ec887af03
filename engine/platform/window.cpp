#include "platform/window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>

#include "core/log.h"

namespace eng {
namespace {

void requestContext(bool gles) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);  // for the 3D pass
}

// Mesa's software rasteriser (llvmpipe) starts one thread per core to share the tiles
// of a frame. At this app's frame sizes the handing over costs more than it shares, so it
// gets one thread of its own: the drawing thread then only records and hands over (a
// hover fade on the map costs it about 0.8 ms a frame, 1.6 ms over both threads), where
// rasterising in the drawing thread itself (0) put the whole frame on it (1.9 ms) and
// fifteen threads cost more over all of them. A flight frame costs the same with 0 or 1
// (bench/flight_scene_bench.cpp). A value already set is kept; hardware drivers ignore it.
void limitSoftwareRasteriserThreads() {
#if defined(__unix__)
  setenv("LP_NUM_THREADS", "1", 0);
#endif
}

}  // namespace

std::unique_ptr<Window> Window::create(const WindowOptions& o, std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<Window> {
    log::error("window: " + why);
    if (error) *error = why;
    return nullptr;
  };
  limitSoftwareRasteriserThreads();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    return fail(std::string("cannot start video: ") + SDL_GetError());

  std::unique_ptr<Window> w(new Window());
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
  if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (o.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  std::string why;
  for (bool gles : {o.gles, true}) {
    requestContext(gles);
    w->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  o.width, o.height, flags);
    if (!w->window_) {
      why = std::string("cannot create window: ") + SDL_GetError();
      continue;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (w->context_) {
      w->gles_ = gles;
      break;
    }
    why = std::string(gles ? "no OpenGL ES 3.0 context: " : "no OpenGL 3.3 context: ") +
          SDL_GetError();
    SDL_DestroyWindow(w->window_);
    w->window_ = nullptr;
  }
  if (!w->context_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return fail(why);
  }
  SDL_GL_MakeCurrent(w->window_, w->context_);
  w->vsync_ = o.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!w->vsync_) SDL_GL_SetSwapInterval(0);
  SDL_StartTextInput();
  return w;
}

Window::~Window() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Vec2 Window::size() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 Window::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

bool Window::fullscreen() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::setFullscreen(bool on) {
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    log::warn(std::string("window: cannot change fullscreen: ") + SDL_GetError());
  redraw_ = true;
}

void Window::setTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

bool Window::pumpEvents(Input& input) {
  input.newFrame();
  SDL_Event e;
  SdlEventTranslator::Effects fx;
  const Vec2 ws = size(), ds = drawableSize();
  while (SDL_PollEvent(&e)) translator_.apply(e, input, ws, ds, fx);
  if (fx.redraw) redraw_ = true;
  if (fx.quit) quit_ = true;
  return !quit_;
}

void Window::followKeys(const Input& input) {
  if (input.keyPressed("f11")) setFullscreen(!fullscreen());
}

bool Window::takeRedrawRequest() {
  const bool r = redraw_;
  redraw_ = false;
  return r;
}

void Window::waitForEvent(int timeoutMs) { SDL_WaitEventTimeout(nullptr, timeoutMs); }

void Window::presentClear(Color c) {
  const Vec2 px = drawableSize();
  glViewport(0, 0, GLsizei(px.x), GLsizei(px.y));
  glClearColor(c.r, c.g, c.b, 1.f);
  glClear(GL_COLOR_BUFFER_BIT);
  SDL_GL_SwapWindow(window_);
}

}  // namespace eng
