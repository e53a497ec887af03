#include "assets/clip.h"

#include <sndfile.h>

#include "core/log.h"

namespace eng::assets {

namespace {

std::shared_ptr<Clip> readClip(const std::filesystem::path& file, std::string* error,
                               double streamFrom, bool decode) {
  SF_INFO info{};
  SNDFILE* sf = sf_open(file.c_str(), SFM_READ, &info);
  if (!sf) {
    if (error) *error = file.string() + ": " + sf_strerror(nullptr);
    return nullptr;
  }
  auto clip = std::make_shared<Clip>();
  clip->name = file.stem().string();
  clip->channels = info.channels;
  clip->rate = info.samplerate;
  if (!decode || (info.samplerate > 0 && double(info.frames) / info.samplerate > streamFrom)) {
    clip->frames = info.frames;
    clip->file = file;
    clip->stream = info.samplerate > 0 && double(info.frames) / info.samplerate > streamFrom;
  } else if (info.frames > 0 && info.channels > 0) {
    clip->samples.resize(size_t(info.frames) * size_t(info.channels));
    // Some formats report an estimate; keep what was actually read.
    clip->frames = sf_readf_short(sf, clip->samples.data(), info.frames);
    clip->samples.resize(size_t(clip->frames) * size_t(info.channels));
  }
  sf_close(sf);
  if (clip->frames <= 0 || clip->rate <= 0 || clip->channels <= 0) {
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
