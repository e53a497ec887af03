/*
 * Keeps a list of voices beside the backend that sounds them, and a log of the clips that started.
 * start() looks a clip up and asks the backend for a voice; only when both succeed does it add a
 * list entry and a log record. beginFrame() copies the sources' settings to the backend, moves
 * time on and drops finished voices, and update() copies the settings again. A voice with a source
 * takes its settings from that source, while one without keeps the params it started with.
 */
#include "audio/audio_system.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "audio/audio_source.h"
#include "core/log.h"
#include "core/object.h"

namespace eng::audio {

namespace {

std::unique_ptr<Backend> chooseBackend(BackendChoice choice) {
  if (choice == BackendChoice::Null) return makeNullBackend();
  const char* drivers = std::getenv("ALSOFT_DRIVERS");
  // The whole value must match: a list such as "null,alsa" still tries OpenAL.
  if (choice == BackendChoice::Auto && drivers && std::strcmp(drivers, "null") == 0) {
    log::info("audio: ALSOFT_DRIVERS=null, running silent on the engine clock");
    return makeNullBackend();
  }
  std::string why;
  if (auto openal = makeOpenALBackend(&why)) return openal;
  log::warn("audio: " + why + "; running silent");
  return makeNullBackend();
}

}  // namespace

AudioSystem::AudioSystem(std::shared_ptr<assets::ClipLibrary> clips, BackendChoice choice)
    : clips_(clips ? std::move(clips) : std::make_shared<assets::ClipLibrary>()),
      backend_(chooseBackend(choice)) {}

AudioSystem::AudioSystem(std::shared_ptr<assets::ClipLibrary> clips,
                         std::unique_ptr<Backend> backend)
    : clips_(clips ? std::move(clips) : std::make_shared<assets::ClipLibrary>()),
      backend_(backend ? std::move(backend) : makeNullBackend()) {}

AudioSystem::~AudioSystem() {
  // Sources that outlive the system must not reach back into it.
  for (auto& v : voices_)
    if (v.source && !v.owner.expired()) v.source->voice_ = 0;
  voices_.clear();
  backend_.reset();
}

bool AudioSystem::silent() const { return std::strcmp(backend_->name(), "null") == 0; }

VoiceId AudioSystem::start(const std::string& clip, AudioSource* source, float volumeScale,
                           bool oneShot, const VoiceParams& params) {
  auto decoded = clips_->get(clip);
  if (!decoded) return 0;
  // Only this copy carries the system-wide mute. The voice stores the caller's own params, so
  // setAllMuted(false) can bring them back.
  VoiceParams heard = params;
  heard.mute = heard.mute || allMuted_;
  const VoiceId id = backend_->start(decoded, heard);
  if (id == 0) return 0;
  Voice v;
  v.id = id;
  v.clip = clip;
  v.source = source;
  // The source must already be held by a shared_ptr. Otherwise owner starts out expired and the
  // next sync() stops the voice as orphaned.
  if (source) v.owner = source->weak_from_this();
  v.volumeScale = volumeScale;
  v.params = params;
  voices_.push_back(std::move(v));

  PlayedClip record;
  record.clip = clip;
  record.oneShot = oneShot;
  if (source && source->objectPtr()) record.source = source->object().path();
  // With no current engine the record keeps frame 0 and time 0.
  if (Engine* e = Engine::currentPtr()) {
    record.frame = e->clock().frame;
    record.time = e->clock().time;
  }
  played_.push_back(std::move(record));
  return id;
}

bool AudioSystem::playClip(const std::string& name, float volume, float pitch) {
  VoiceParams p;
  p.volume = std::clamp(volume, 0.0f, 1.0f);
  // The lower bound keeps playback moving: a pitch of 0 becomes 0.01, so the clip still ends.
  p.pitch = std::clamp(pitch, 0.01f, 8.0f);
  return start(name, nullptr, 1, true, p) != 0;
}

bool AudioSystem::isClipPlaying(const std::string& name) const {
  return std::any_of(voices_.begin(), voices_.end(),
                     [&](const Voice& v) { return v.clip == name && backend_->playing(v.id); });
}

bool AudioSystem::playingFor(const AudioSource* source) const {
  return std::any_of(voices_.begin(), voices_.end(),
                     [&](const Voice& v) { return v.source == source && backend_->playing(v.id); });
}

void AudioSystem::stop(VoiceId id) {
  if (id == 0) return;
  backend_->stop(id);
  std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
}

void AudioSystem::stopOwnedBy(const AudioSource* source) {
  // Matches by pointer alone, so a null source would select the playClip voices.
  for (auto& v : voices_)
    if (v.source == source) backend_->stop(v.id);
  std::erase_if(voices_, [source](const Voice& v) { return v.source == source; });
}

void AudioSystem::setAllMuted(bool muted) {
  allMuted_ = muted;
  for (auto& v : voices_) {
    if (v.source) continue;  // sync() applies it to voices of sources
    VoiceParams p = v.params;
    p.mute = p.mute || allMuted_;
    backend_->set(v.id, p);
  }
  sync();
}

void AudioSystem::stopAll() {
  for (auto& v : voices_) {
    backend_->stop(v.id);
    if (v.source && !v.owner.expired()) v.source->voice_ = 0;
  }
  voices_.clear();
}

std::vector<std::string> AudioSystem::playedClips() const {
  std::vector<std::string> out;
  out.reserve(played_.size());
  for (const auto& p : played_) out.push_back(p.clip);
  return out;
}

void AudioSystem::sync() {
  // stop() erases from voices_, which would break the loop below, so the ids are gathered first
  // and stopped after it.
  std::vector<VoiceId> orphaned;
  for (auto& v : voices_) {
    if (!v.source) continue;
    if (v.owner.expired()) {
      orphaned.push_back(v.id);
      continue;
    }
    VoiceParams p;
    // Worked out afresh from the source each time, so scales never pile up: 0.8 at a scale of 0.5
    // gives 0.4 on every call.
    p.volume = v.source->effectiveVolume() * v.volumeScale;
    p.pitch = v.source->effectivePitch();
    p.mute = v.source->mute || allMuted_;
    // One-shots never loop; the play() voice follows the source's switch.
    p.loop = v.id == v.source->voice_ && v.source->loop;
    backend_->set(v.id, p);
  }
  for (VoiceId id : orphaned) stop(id);
  std::erase_if(voices_, [this](const Voice& v) { return !backend_->playing(v.id); });
}

void AudioSystem::beginFrame(Engine& e) {
  sync();  // settings changed late last frame count for the time that passed since
  backend_->advance(e.clock().unscaledDt);
  // sync() looked before time moved, so voices that ended in advance() need this second pass.
  std::erase_if(voices_, [this](const Voice& v) { return !backend_->playing(v.id); });
}

void AudioSystem::update(Engine&) { sync(); }

void AudioSystem::sceneReplaced(Engine&) { backend_->releaseIdle(); }

}  // namespace eng::audio
