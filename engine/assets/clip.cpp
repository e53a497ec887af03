/*
 * Builds clips from sound files and caches them by name. Decoding and measuring share one reader,
 * which either loads the samples or records only the frame count and the path to read from later.
 * The library only measures, and remembers both successes and failures, so a name reaches the
 * locator once until clear() is called.
 */
#include "assets/clip.h"

#include "assets/sound_file.h"

#include "core/log.h"

namespace eng::assets {

namespace {

std::shared_ptr<Clip> readClip(const std::filesystem::path& file, std::string* error,
                               double streamFrom, bool decode) {
  auto sound = SoundFile::open(file, error);
  if (!sound) return nullptr;
  auto clip = std::make_shared<Clip>();
  clip->name = file.stem().string();
  clip->channels = sound->channels();
  clip->rate = sound->rate();
  // The division relies on SoundFile::open refusing a rate of 0. At 44100 frames per second,
  // 882000 frames are exactly 20 seconds, which is not longer, so decodeClip loads them whole by
  // default.
  const bool longer = double(sound->frames()) / sound->rate() > streamFrom;
  if (!decode || longer) {
    clip->frames = sound->frames();
    clip->file = file;
    clip->stream = longer;
  } else if (sound->frames() > 0) {
    clip->samples.resize(size_t(sound->frames()) * size_t(sound->channels()));
    // A file may hold less than its header says; keep what was actually read.
    clip->frames = sound->read(clip->samples.data(), sound->frames());
    // Keeps samples at exactly frames * channels values after a short read.
    clip->samples.resize(size_t(clip->frames) * size_t(sound->channels()));
  }
  // Catches both a header that announces no frames and a read that returned none.
  if (clip->frames <= 0) {
    if (error) *error = file.string() + ": holds no sound";
    return nullptr;
  }
  return clip;
}

}  // namespace

std::shared_ptr<Clip> decodeClip(const std::filesystem::path& file, std::string* error,
                                 double streamFrom) {
  return readClip(file, error, streamFrom, true);
}

std::shared_ptr<Clip> measureClip(const std::filesystem::path& file, std::string* error,
                                  double streamFrom) {
  return readClip(file, error, streamFrom, false);
}

ClipLibrary::ClipLibrary(std::shared_ptr<const AssetLocator> locator)
    : locator_(std::move(locator)) {}

std::shared_ptr<const Clip> ClipLibrary::get(const std::string& name) {
  if (auto it = cache_.find(name); it != cache_.end()) return it->second;
  if (failed_.count(name)) return nullptr;
  auto file = locator_ ? locator_->find(AssetKind::Audio, name) : std::nullopt;
  std::string error;
  std::shared_ptr<const Clip> clip;
  if (!file) {
    error = "no audio clip named '" + name + "'";
  } else if (auto measured = measureClip(*file, &error)) {
    // Replaces the file's stem, which may differ from the name the locator knows.
    measured->name = name;
    clip = std::move(measured);
  }
  if (!clip) {
    failed_.insert(name);
    log::warn("assets: " + error);
    return nullptr;
  }
  cache_[name] = clip;
  return clip;
}

void ClipLibrary::insert(const std::string& name, std::shared_ptr<const Clip> clip) {
  failed_.erase(name);
  cache_[name] = std::move(clip);
}

void ClipLibrary::clear() {
  cache_.clear();
  failed_.clear();
}

}  // namespace eng::assets
