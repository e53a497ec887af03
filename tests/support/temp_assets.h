/*
 * Gives each instance its own uniquely named folder, which the destructor deletes with everything
 * in it. Files go in through scene() and templ(), and a factory made by factory() reads from that
 * folder, so it is of use only while the instance lives.
 */
#pragma once
// A throwaway assets folder for engine tests: write scene and template files, get a factory.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "data/file_factory.h"

namespace test {

class TempAssets {
 public:
  TempAssets() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "lumira-assets-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable string.
    dir_ = mkdtemp(tmpl.data());
    std::filesystem::create_directories(dir_ / "assets/scenes");
    std::filesystem::create_directories(dir_ / "assets/templates");
  }
  ~TempAssets() {
    // With an error code remove_all reports a failed deletion instead of throwing out of a
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::filesystem::path assets() const { return dir_ / "assets"; }
  void scene(const std::string& name, const std::string& json) const {
    write(assets() / "scenes" / (name + ".json"), json);
  }
  void templ(const std::string& name, const std::string& json) const {
    write(assets() / "templates" / (name + ".json"), json);
  }
  std::shared_ptr<eng::data::FileObjectFactory> factory() const {
    return std::make_shared<eng::data::FileObjectFactory>(assets());
  }

 private:
  static void write(const std::filesystem::path& p, const std::string& text) {
    // Allows names with a subfolder: "a/b" becomes scenes/a/b.json.
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }
  std::filesystem::path dir_;
};

}  // namespace test
