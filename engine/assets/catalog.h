#pragma once
// The built asset folder, as the asset builder describes it in catalog.json: each asset's
// file by kind and name, with the facts the app needs before opening a file (a sprite's
// size, a clip's length in seconds).
//
//   auto catalog = eng::assets::Catalog::open(options.assetsDir);
//   engine.provide<eng::AssetLocator>(catalog);
//   catalog->find(eng::AssetKind::Audio, "click");  // -> <folder>/audio/click.wav
//
// Pictures are listed once, as sprites; a texture is looked up among them too.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/asset_locator.h"

namespace eng::assets {

struct SpriteSize {
  int width = 0;
  int height = 0;
};

class Catalog : public AssetLocator {
 public:
  // Reads folder/catalog.json. A missing or damaged catalog gives an empty one (every
  // lookup fails) and one log line saying why; error() keeps the reason.
  static std::shared_ptr<Catalog> open(const std::filesystem::path& folder);
  // From catalog text, with files resolved against folder (tests, tools).
  static std::shared_ptr<Catalog> fromText(const std::string& json,
                                           const std::filesystem::path& folder);

  bool loaded() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  const std::filesystem::path& folder() const { return folder_; }

  // Absolute path of the asset's file; nothing when the catalog does not list it.
  std::optional<std::filesystem::path> find(AssetKind kind, const std::string& name) const override;
  std::optional<SpriteSize> spriteSize(const std::string& name) const;
  // Seconds, as measured when the asset was built.
  std::optional<double> clipLength(const std::string& name) const;
  // Names listed for a kind, sorted.
  std::vector<std::string> names(AssetKind kind) const;

 private:
  Catalog() = default;
  struct Item {
    std::filesystem::path file;
    SpriteSize size;
    double length = 0;
  };
  const Item* item(AssetKind kind, const std::string& name) const;
  void parse(const std::string& json);

  std::filesystem::path folder_;
  std::string error_;
  std::map<std::string, std::map<std::string, Item>> kinds_;  // catalog kind -> name -> item
};

}  // namespace eng::assets
