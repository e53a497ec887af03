#include "ui/sprite_size.h"

#include <cstring>
#include <fstream>
#include <map>

#include "core/asset_locator.h"
#include "core/engine.h"

namespace eng::ui {

namespace {
uint32_t bigEndian32(const unsigned char* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}
}  // namespace

std::optional<Vec2> pngSize(const std::filesystem::path& file) {
  static std::map<std::string, std::optional<Vec2>> cache;
  const std::string key = file.string();
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  std::optional<Vec2> result;
  std::ifstream in(file, std::ios::binary);
  unsigned char h[24];
  static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The first chunk of a PNG is always IHDR: width and height right after its type.
  if (in.read(reinterpret_cast<char*>(h), sizeof h) && std::memcmp(h, signature, 8) == 0 &&
      std::memcmp(h + 12, "IHDR", 4) == 0) {
    const uint32_t w = bigEndian32(h + 16), ht = bigEndian32(h + 20);
    if (w > 0 && ht > 0) result = Vec2(float(w), float(ht));
  }
  // A file that is not there yet may be built later; only remember real answers.
  if (result || in) cache[key] = result;
  return result;
}

std::optional<Vec2> spriteSize(const std::string& name) {
  Engine* e = Engine::currentPtr();
  auto* locator = e ? e->service<AssetLocator>() : nullptr;
  if (!locator || name.empty()) return std::nullopt;
  auto path = locator->find(AssetKind::Sprite, name);
  if (!path) return std::nullopt;
  return pngSize(*path);
}

}  // namespace eng::ui
