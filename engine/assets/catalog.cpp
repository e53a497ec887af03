/*
 * Turns an asset folder's catalog text into a map from section to name to file path and facts, and
 * answers lookups from that map without going back to the disk. Both factories set folder_ before
 * calling parse(), because parse() joins each listed path to it. Failure is carried by error_:
 * while it is empty the catalog counts as loaded, and a failed one is still returned as an object
 * whose lookups find nothing. A bad entry is dropped with a warning and the rest are kept.
 */
#include "assets/catalog.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "core/log.h"

namespace eng::assets {

namespace {

// The catalog's section for a kind: pictures live under "sprite" whatever they are used as.
std::string sectionOf(AssetKind kind) {
  return kind == AssetKind::Texture ? "sprite" : assetKindName(kind);
}

// A listed file must stay inside the asset folder.
bool insideFolder(const std::filesystem::path& rel) {
  // An empty path would resolve to the folder itself. A Windows path such as "C:x.wav" is not
  // absolute, yet joining it could replace the folder, hence the root name test.
  if (rel.empty() || rel.is_absolute() || rel.has_root_name()) return false;
  // Compares whole path parts, so "a..b.wav" passes, while "x/../y.wav" is refused even though it
  // would end up inside.
  for (const auto& part : rel)
    if (part == "..") return false;
  return true;
}

}  // namespace

std::shared_ptr<Catalog> Catalog::open(const std::filesystem::path& folder) {
  // The constructor is private, so std::make_shared could not call it.
  auto c = std::shared_ptr<Catalog>(new Catalog());
  std::error_code ec;
  // An empty folder means the current directory. Passing ec keeps a filesystem error from being
  // thrown.
  c->folder_ = std::filesystem::absolute(folder.empty() ? "." : folder, ec).lexically_normal();
  const auto file = c->folder_ / "catalog.json";
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    c->error_ = "cannot read " + file.string() + " (build the 'assets' target)";
  } else {
    c->parse(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  }
  if (!c->loaded()) log::error("assets: " + c->error_);
  return c;
}

std::shared_ptr<Catalog> Catalog::fromText(const std::string& json,
                                           const std::filesystem::path& folder) {
  auto c = std::shared_ptr<Catalog>(new Catalog());
  std::error_code ec;
  c->folder_ = std::filesystem::absolute(folder.empty() ? "." : folder, ec).lexically_normal();
  c->parse(json);
  if (!c->loaded()) log::error("assets: " + c->error_);
  return c;
}

void Catalog::parse(const std::string& text) {
  // The last argument turns exceptions off: damaged text yields a discarded value, tested below.
  const auto doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error_ = "catalog.json in " + folder_.string() + " is not a JSON object";
    return;
  }
  for (const auto& [section, entries] : doc.items()) {
    if (!entries.is_object()) continue;  // "format" and other plain values
    auto& items = kinds_[section];
    for (const auto& [name, e] : entries.items()) {
      if (!e.is_object() || !e.contains("file") || !e["file"].is_string()) {
        log::warn("assets: catalog entry " + section + "/" + name + " has no file");
        continue;
      }
      const std::filesystem::path rel = e["file"].get<std::string>();
      if (!insideFolder(rel)) {
        log::warn("assets: catalog entry " + section + "/" + name + " points outside " +
                  folder_.string());
        continue;
      }
      Item item;
      item.file = (folder_ / rel).lexically_normal();
      // A size or length that is not a number reads as unknown (0).
      auto numero = [&](const char* k) {
        auto it = e.find(k);
        return it != e.end() && it->is_number() ? it->get<double>() : 0.0;
      };
      auto inteiro = [&](const char* k) {
        const double v = numero(k);
        // The range is tested before the cast, since converting a double that does not fit an int
        // is undefined. So 64.9 gives 64, and -1 or 2000000 gives 0.
        return v >= 0 && v <= 1e6 ? int(v) : 0;
      };
      item.size.width = inteiro("width");
      item.size.height = inteiro("height");
      item.length = numero("length");
      items[name] = std::move(item);
    }
  }
}

// The pointer leads into kinds_, so it must not outlive the catalog.
const Catalog::Item* Catalog::item(AssetKind kind, const std::string& name) const {
  auto k = kinds_.find(sectionOf(kind));
  if (k == kinds_.end()) return nullptr;
  auto it = k->second.find(name);
  return it == k->second.end() ? nullptr : &it->second;
}

std::optional<std::filesystem::path> Catalog::find(AssetKind kind, const std::string& name) const {
  if (const Item* i = item(kind, name)) return i->file;
  return std::nullopt;
}

std::optional<SpriteSize> Catalog::spriteSize(const std::string& name) const {
  const Item* i = item(AssetKind::Sprite, name);
  // A size of 0 means unknown, so such a sprite has no size here although find() still gives its
  // file.
  if (!i || i->size.width <= 0 || i->size.height <= 0) return std::nullopt;
  return i->size;
}

std::optional<double> Catalog::clipLength(const std::string& name) const {
  const Item* i = item(AssetKind::Audio, name);
  if (!i) return std::nullopt;
  // An unknown length comes back as 0; nothing is returned only for an unlisted clip.
  return i->length;
}

std::vector<std::string> Catalog::names(AssetKind kind) const {
  std::vector<std::string> out;
  auto k = kinds_.find(sectionOf(kind));
  if (k != kinds_.end())
    for (const auto& [name, _] : k->second) out.push_back(name);
  return out;
}

}  // namespace eng::assets
