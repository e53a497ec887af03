#pragma once
// The app's window with its OpenGL context (3.3 core, or OpenGL ES 3.0 where core
// is not offered), vsync where the driver allows it, and the event pump.
//
// Sizes: size() is in window coordinates, drawableSize() in pixels; on high-DPI
// screens they differ. The renderer draws in drawable pixels, and pointer positions
// handed to Input are drawable pixels too, so the UI works in one space.
//
// Headless runs set SDL's video/audio hints before creating the window.
#include <memory>
#include <string>

#include "core/math.h"
#include "platform/input.h"
#include "platform/sdl_events.h"

struct SDL_Window;

namespace eng {

struct WindowOptions {
  std::string title = "Lumira 2";
  int width = 1280, height = 720;
  bool fullscreen = false;  // desktop fullscreen
  bool resizable = true;
  bool highDpi = true;
  bool vsync = true;
  bool gles = false;  // ask for OpenGL ES 3.0 straight away (what phones get)
};

class Window {
 public:
  // Starts SDL video; null (and error filled) when no window or GL context opens.
  static std::unique_ptr<Window> create(const WindowOptions& options, std::string* error = nullptr);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Window* sdlWindow() const { return window_; }
  Vec2 size() const;
  Vec2 drawableSize() const;
  bool isGles() const { return gles_; }
  bool vsync() const { return vsync_; }

  bool fullscreen() const;
  void setFullscreen(bool on);
  void setTitle(const std::string& title);

  // Starts a new input frame (input.newFrame()) and feeds it every pending event.
  // Returns false once the user asked to quit.
  bool pumpEvents(Input& input);
  // The window's own keys, once this frame's input is complete (the device's events
  // and a script's keys alike): F11 switches between fullscreen and the window.
  void followKeys(const Input& input);
  bool quitRequested() const { return quit_; }
  // True once after the window was exposed or resized (a redraw is due).
  bool takeRedrawRequest();
  // Sleeps until an event arrives or timeoutMs passes (< 0: until an event).
  void waitForEvent(int timeoutMs);
  // Clears to one colour and shows it at once: the window has its background while
  // the first real frame is still being prepared (shaders, fonts, pictures).
  void presentClear(Color c);

 private:
  Window() = default;

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool gles_ = false;
  bool vsync_ = false;
  bool quit_ = false;
  bool redraw_ = true;
  SdlEventTranslator translator_;
};

}  // namespace eng
