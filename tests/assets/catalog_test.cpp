/*
 * Checks the asset catalog, which leads from a kind and a name to a file and to the size or length
 * recorded for it. Two tests parse the same JSON text without needing the listed files, one opens
 * folders whose catalog.json is absent or damaged, and the last checks the built folder against
 * its real files. LogLines collects log output only while it lives, so a test creates it before
 * the catalog whose warnings it counts.
 */
#include "assets/catalog.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "assets/clip.h"
#include "core/log.h"

namespace {

namespace fs = std::filesystem;
using eng::AssetKind;
using eng::assets::Catalog;

struct LogLines {
  LogLines() {
    eng::log::setEcho(false);
    // The sink keeps a pointer to this object, so the destructor has to remove it. Only one
    // LogLines may live at a time: a second would take over the sink, and its end would leave the
    // first one deaf.
    eng::log::setSink([this](eng::log::Level, std::string_view l) { lines.emplace_back(l); });
  }
  ~LogLines() {
    eng::log::setSink({});
    eng::log::setEcho(true);
  }
  std::vector<std::string> lines;
};

struct TempDir {
  TempDir() {
    // mkdtemp replaces the six X's in place, so it needs a writable string that ends in them.
    std::string t = (fs::temp_directory_path() / "lumira-catalog-XXXXXX").string();
    path = mkdtemp(t.data());
  }
  ~TempDir() {
    // With an error code remove_all reports failure instead of throwing, which a destructor must
    // not do.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path path;
};

// Holds two entries that must be refused, one climbing out with ".." and one with an absolute
// path, and a valid sprite that lacks only its size.
const char* kCatalog = R"({
  "format": 1,
  "sprite": {"airplane": {"file": "sprites/airplane.png", "width": 256, "height": 128},
             "sneaky": {"file": "../outside.png", "width": 1, "height": 1},
             "rooted": {"file": "/etc/passwd"},
             "sizeless": {"file": "sprites/sizeless.png"}},
  "font": {"andika": {"file": "fonts/andika.ttf"}},
  "audio": {"click": {"file": "audio/click.wav", "length": 0.028},
            "Aviso": {"file": "audio/Aviso.ogg", "length": 1.05}}
})";

TEST(Catalog, FindsFilesByKindAndName) {
  LogLines log;
  TempDir dir;
  auto c = Catalog::fromText(kCatalog, dir.path);
  ASSERT_TRUE(c->loaded());
  // Paths compare by their text, so the expected root is made absolute and normalised before files
  // are appended.
  const fs::path root = fs::absolute(dir.path).lexically_normal();
  struct Case {
    AssetKind kind;
    const char* name;
    const char* file;  // nullptr: not found
  };
  const std::vector<Case> cases = {
      {AssetKind::Sprite, "airplane", "sprites/airplane.png"},
      {AssetKind::Texture, "airplane", "sprites/airplane.png"},  // pictures serve as both
      {AssetKind::Font, "andika", "fonts/andika.ttf"},
      {AssetKind::Audio, "Aviso", "audio/Aviso.ogg"},
      {AssetKind::Audio, "aviso", nullptr},     // names are case-sensitive
      {AssetKind::Audio, "airplane", nullptr},  // another kind's name
      {AssetKind::Mesh, "airplane", nullptr},
      {AssetKind::Sprite, "sneaky", nullptr},  // files outside the folder are refused
      {AssetKind::Sprite, "rooted", nullptr},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(std::string(eng::assetKindName(k.kind)) + "/" + k.name);
    auto found = c->find(k.kind, k.name);
    if (k.file) {
      ASSERT_TRUE(found.has_value());
      EXPECT_EQ(*found, root / k.file);
      EXPECT_TRUE(found->is_absolute());
    } else {
      EXPECT_FALSE(found.has_value());
    }
  }
  EXPECT_EQ(c->names(AssetKind::Audio), (std::vector<std::string>{"Aviso", "click"}));
  EXPECT_EQ(c->names(AssetKind::Sprite), (std::vector<std::string>{"airplane", "sizeless"}));
  // The log was open during the lookups too, so this also shows that asking for an unknown name
  // logs nothing.
  EXPECT_EQ(log.lines.size(), 2u) << "one warning per refused entry";
}

TEST(Catalog, KnowsSpriteSizesAndClipLengths) {
  LogLines log;
  auto c = Catalog::fromText(kCatalog, "/tmp/x");
  auto size = c->spriteSize("airplane");
  ASSERT_TRUE(size.has_value());
  EXPECT_EQ(size->width, 256);
  EXPECT_EQ(size->height, 128);
  EXPECT_FALSE(c->spriteSize("sizeless").has_value());
  EXPECT_FALSE(c->spriteSize("click").has_value());
  // The -1 turns a missing length into a failed comparison instead of a read from an empty
  // optional.
  EXPECT_DOUBLE_EQ(c->clipLength("click").value_or(-1), 0.028);
  EXPECT_DOUBLE_EQ(c->clipLength("Aviso").value_or(-1), 1.05);
  EXPECT_FALSE(c->clipLength("airplane").has_value());
}

TEST(Catalog, MissingOrDamagedCatalogIsEmptyAndSaysWhy) {
  TempDir dir;
  {
    LogLines log;
    auto c = Catalog::open(dir.path / "nowhere");
    EXPECT_FALSE(c->loaded());
    EXPECT_FALSE(c->find(AssetKind::Audio, "click"));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("catalog.json"), std::string::npos) << log.lines[0];
  }
  for (const char* text : {"{ \"audio\": ", "[1, 2]", ""}) {
    SCOPED_TRACE(text);
    // The temporary stream closes at the end of the statement, so the text is on disk before open
    // reads it, and each round overwrites the last.
    std::ofstream(dir.path / "catalog.json") << text;
    LogLines log;
    auto c = Catalog::open(dir.path);
    EXPECT_FALSE(c->loaded());
    EXPECT_EQ(log.lines.size(), 1u);
  }
}

// The folder the build made: every listed file is there, every clip decodes to the length
// the catalog promises, and the sounds and fonts the app asks for by name exist.
TEST(Catalog, BuiltAssetsMatchTheirCatalog) {
  const fs::path built = fs::path(LUMIRA_BINARY_DIR) / "assets-built";
  if (!fs::exists(built / "catalog.json")) GTEST_SKIP() << "build the 'assets' target first";
  auto c = Catalog::open(built);
  ASSERT_TRUE(c->loaded()) << c->error();
  for (auto kind : {AssetKind::Sprite, AssetKind::Font, AssetKind::Audio})
    for (const auto& name : c->names(kind)) {
      SCOPED_TRACE(name);
      EXPECT_TRUE(fs::is_regular_file(*c->find(kind, name)));
    }
  // Stricter than the catalog itself, which accepts a sprite without a size.
  for (const auto& name : c->names(AssetKind::Sprite)) EXPECT_TRUE(c->spriteSize(name)) << name;
  for (const auto& name : c->names(AssetKind::Audio)) {
    SCOPED_TRACE(name);
    std::string error;
    auto clip = eng::assets::decodeClip(*c->find(AssetKind::Audio, name), &error);
    ASSERT_TRUE(clip) << error;
    // Allows 2 ms either way: a promised 1.05 s passes from 1.048 to 1.052.
    EXPECT_NEAR(clip->length(), *c->clipLength(name), 0.002);
  }
  for (const char* name : {"click", "ta-ding3", "Aviso", "somTorre", "acerto", "erro"})
    EXPECT_TRUE(c->exists(AssetKind::Audio, name)) << name;
  for (const char* name : {"andika", "dejavu"}) EXPECT_TRUE(c->exists(AssetKind::Font, name));
}

}  // namespace
