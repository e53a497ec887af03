/*
 * Puts a sound on a scene object by asking the current engine's AudioSystem to start and stop
 * voices on its behalf. The source keeps only the voice started by play(); one-shots are tracked
 * by the system under the source as owner, which is how stop() and isPlaying() reach them. The
 * system is looked up on each call and may be absent, in which case nothing sounds.
 */
#include "audio/audio_source.h"

#include <algorithm>

#include "audio/audio_system.h"
#include "core/engine.h"
#include "core/log.h"
#include "core/registry.h"

namespace eng::audio {

void AudioSource::reflect(Reflector& r) {
  field(r, "clip", clip);
  field(r, "playOnAwake", playOnAwake);
  field(r, "loop", loop);
  field(r, "mute", mute);
  field(r, "volume", volume);
  field(r, "pitch", pitch);
}

AudioSystem* AudioSource::system() const {
  Engine* e = Engine::currentPtr();
  AudioSystem* s = e ? AudioSystem::of(*e) : nullptr;
  // Static, so the warning appears once for the whole program, not once per source.
  static bool warned = false;
  if (!s && !warned) {
    warned = true;
    log::warn("audio: the engine has no audio system; sources stay silent");
  }
  return s;
}

float AudioSource::effectiveVolume() const { return std::clamp(volume, 0.0f, 1.0f); }
float AudioSource::effectivePitch() const { return std::clamp(pitch, 0.01f, 8.0f); }

void AudioSource::play() {
  if (clip.empty()) {
    log::warn("audio: play() on " + (objectPtr() ? object().path() : std::string("?")) +
              " without a clip");
    return;
  }
  if (!activeAndEnabled()) {
    log::warn("audio: play() on the inactive source " +
              (objectPtr() ? object().path() : std::string("?")));
    return;
  }
  AudioSystem* s = system();
  if (!s) return;
  // Names only the voice of the last play(), whereas stop() ends everything this source owns.
  s->stop(voice_);
  VoiceParams p{effectiveVolume(), effectivePitch(), loop, mute};
  voice_ = s->start(clip.name, this, 1, false, p);
}

void AudioSource::playOneShot(const ClipRef& oneShot, float volumeScale) {
  if (oneShot.empty() || !activeAndEnabled()) return;
  AudioSystem* s = system();
  if (!s) return;
  // With volume 0.5 and a scale of 0.5 the one-shot starts at 0.25; the scale is also passed on
  // separately.
  const float scale = std::clamp(volumeScale, 0.0f, 1.0f);
  VoiceParams p{effectiveVolume() * scale, effectivePitch(), false, mute};
  // The returned voice is not stored, so time() keeps following play().
  s->start(oneShot.name, this, scale, true, p);
}

void AudioSource::stop() {
  Engine* e = Engine::currentPtr();
  // Looks the system up directly, not through system(), so stopping without one logs no warning.
  if (AudioSystem* s = e ? AudioSystem::of(*e) : nullptr) s->stopOwnedBy(this);
  voice_ = 0;
}

bool AudioSource::isPlaying() const {
  Engine* e = Engine::currentPtr();
  AudioSystem* s = e ? AudioSystem::of(*e) : nullptr;
  return s && s->playingFor(this);
}

double AudioSource::time() const {
  Engine* e = Engine::currentPtr();
  AudioSystem* s = e ? AudioSystem::of(*e) : nullptr;
  return s ? s->position(voice_) : 0.0;
}

double AudioSource::clipLength() const {
  if (clip.empty()) return 0;
  Engine* e = Engine::currentPtr();
  AudioSystem* s = e ? AudioSystem::of(*e) : nullptr;
  // The first request for a clip may read its file's header; later ones use the library's cache.
  auto decoded = s ? s->clips().get(clip.name) : nullptr;
  return decoded ? decoded->length() : 0.0;
}

void AudioSource::onEnable() {
  // The clip is tested first because play() would log a warning for an empty one.
  if (playOnAwake && !clip.empty()) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::onDestroy() { stop(); }

// The cast selects the overload taking a plain string, since the address of an overloaded method
// is ambiguous by itself.
void registerAudioComponents() {
  ComponentRegistry::instance()
      .add<AudioSource>("AudioSource")
      .method("play", &AudioSource::play)
      .method("stop", &AudioSource::stop)
      .method("playOneShot",
              static_cast<void (AudioSource::*)(const std::string&)>(&AudioSource::playOneShot))
      .method("setMute", &AudioSource::setMute)
      .method("setVolume", &AudioSource::setVolume);
}

}  // namespace eng::audio
