#pragma once
// Sound clips as 16-bit PCM, and the library that finds them by name and keeps each one
// measured once.
//
//   eng::assets::ClipLibrary clips(catalog);        // any AssetLocator
//   auto clip = clips.get("acerto");                // nullptr (logged once) when unusable
//   clip->length();                                 // seconds
//
// A clip of the library holds no samples, only what its file's header says and the file:
// whoever plays it reads the sound from there (a device keeps its own copy while it needs
// one; without a device only the length matters), so a sound is never in memory twice
// and a scene's clips leave with it.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/asset_locator.h"

namespace eng::assets {

struct Clip {
  std::string name;
  int64_t frames = 0;  // samples per channel
  int channels = 0;
  int rate = 0;                  // frames per second
  std::vector<int16_t> samples;  // interleaved, frames * channels values; may be empty
  // Where the sound is read from when samples is empty.
  std::filesystem::path file;
  // A long clip (music) plays from its file a little at a time, so two minutes of music
  // cost a few kilobytes of memory, not ten megabytes.
  bool stream = false;

  double length() const { return rate > 0 ? double(frames) / rate : 0.0; }
  bool streamed() const { return stream && samples.empty() && !file.empty(); }
};

// Clips longer than this (seconds) are streamed from their file.
inline constexpr double kStreamFromSeconds = 20.0;

// Decodes a sound file (WAV or Ogg Vorbis, see sound_file.h); one longer than streamFrom seconds
// is only measured, to be streamed. Nothing, with the reason in error, when the file
// cannot be read or holds no sound.
std::shared_ptr<Clip> decodeClip(const std::filesystem::path& file, std::string* error,
                                 double streamFrom = kStreamFromSeconds);
// Reads only the file's header: a clip without samples, its file set (streamed when longer
// than streamFrom seconds). Nothing, with the reason in error, when the file cannot be read
// or says it holds no sound.
std::shared_ptr<Clip> measureClip(const std::filesystem::path& file, std::string* error,
                                  double streamFrom = kStreamFromSeconds);

class ClipLibrary {
 public:
  explicit ClipLibrary(std::shared_ptr<const AssetLocator> locator = nullptr);

  // The clip of that name, measured on first use (see measureClip); nullptr when the
  // locator has no such clip or its file is unusable (logged once per name).
  std::shared_ptr<const Clip> get(const std::string& name);
  // Makes name refer to clip (tests and clips made in code); replaces a cached one.
  void insert(const std::string& name, std::shared_ptr<const Clip> clip);
  // Forgets the clips found (files are read again on next use).
  void clear();

 private:
  std::shared_ptr<const AssetLocator> locator_;
  std::map<std::string, std::shared_ptr<const Clip>> cache_;
  std::set<std::string> failed_;
};

}  // namespace eng::assets
