#pragma once
// Pixel sizes of sprites, read from the PNG header (no decoding), cached by file.
#include <filesystem>
#include <optional>
#include <string>

#include "core/math.h"

namespace eng::ui {

// Width and height of a PNG file; nullopt when it is missing or not a PNG.
std::optional<Vec2> pngSize(const std::filesystem::path& file);
// A sprite's size, found through the running engine's AssetLocator.
std::optional<Vec2> spriteSize(const std::string& name);

}  // namespace eng::ui
