#include "render/png_file.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <string>

#include "core/log.h"

namespace eng::render {

bool savePng(const std::filesystem::path& path, int width, int height, const uint8_t* rgba,
             bool bottomUp) {
  if (width <= 0 || height <= 0 || !rgba) return false;
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    log::error(std::string("screenshot: ") + SDL_GetError());
    return false;
  }
  const size_t rowBytes = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {
    const int srcRow = bottomUp ? height - 1 - y : y;
    auto* dst = static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
    std::memcpy(dst, rgba + srcRow * rowBytes, rowBytes);
    for (int x = 0; x < width; ++x) dst[x * 4 + 3] = 255;
  }
  const bool ok = IMG_SavePNG(s, path.string().c_str()) == 0;
  if (!ok) log::error("screenshot: cannot write " + path.string() + ": " + IMG_GetError());
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace eng::render
