#pragma once
// A sound on a scene object. Set clip and the switches in the scene file or in code;
// changes to volume, pitch, mute and loop apply to what is already playing.
//
//   auto* s = obj->add<eng::audio::AudioSource>();
//   s->clip.name = "acerto";
//   s->play();                       // from the start; again: restarts
//   co_await waitSeconds(s->clipLength());
//
// playOnAwake plays the clip each time the source is enabled; disabling or destroying the
// source stops everything it plays. The engine needs an AudioSystem; without one the
// source stays silent and isPlaying() is false.
#include <string>

#include "core/component.h"
#include "core/reflect.h"

namespace eng::audio {

class AudioSystem;

class AudioSource : public Component {
 public:
  ClipRef clip;
  bool playOnAwake = true;
  bool loop = false;
  bool mute = false;
  float volume = 1;  // clamped to 0..1
  float pitch = 1;   // playback speed, clamped to 0.01..8

  void reflect(Reflector& r) override;

  // Plays clip from its start, replacing what play() started before.
  void play();
  // Plays another clip over whatever plays, at this source's settings times volumeScale;
  // never looped, and not what time() follows.
  void playOneShot(const ClipRef& oneShot, float volumeScale = 1);
  void playOneShot(const std::string& clipName) { playOneShot(ClipRef{{clipName}}); }
  // Stops play() and one-shots.
  void stop();
  // Whether anything this source started (play() or a one-shot) is still playing, so
  // "play a one-shot, then wait while isPlaying()" waits for the one-shot.
  bool isPlaying() const;
  // Seconds into the clip started by play() (within the pass, when looping); 0 when stopped.
  double time() const;
  // Length in seconds of clip; 0 when it has none or it is not found.
  double clipLength() const;

  // For event bindings.
  void setMute(bool m) { mute = m; }
  void setVolume(float v) { volume = v; }

 protected:
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend class AudioSystem;
  AudioSystem* system() const;
  float effectiveVolume() const;
  float effectivePitch() const;

  uint32_t voice_ = 0;
};

// Registers AudioSource with the component registry (once at boot).
void registerAudioComponents();

}  // namespace eng::audio
