#pragma once
// Writes screenshots. Pixels are RGBA8, rows top first unless bottomUp (as OpenGL
// reads them). The image is saved opaque; parent folders are created.
#include <cstdint>
#include <filesystem>

namespace eng::render {

bool savePng(const std::filesystem::path& path, int width, int height, const uint8_t* rgba,
             bool bottomUp);

}  // namespace eng::render
