#pragma once
// What plays sound: voices, each one clip from its start with its own volume and pitch.
// The audio system owns one backend; components never see it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "assets/clip.h"

namespace eng::audio {

struct VoiceParams {
  float volume = 1;  // 0..1
  float pitch = 1;   // playback speed, > 0
  bool loop = false;
  bool mute = false;  // silent, but time still runs
};

using VoiceId = uint32_t;  // 0: no voice

class Backend {
 public:
  virtual ~Backend() = default;
  virtual const char* name() const = 0;
  // Starts clip from its beginning; 0 when it cannot play.
  virtual VoiceId start(std::shared_ptr<const assets::Clip> clip, const VoiceParams& params) = 0;
  virtual void set(VoiceId voice, const VoiceParams& params) = 0;
  virtual void stop(VoiceId voice) = 0;
  // False once stopped or finished (a voice is never reused).
  virtual bool playing(VoiceId voice) const = 0;
  // Seconds into the clip (within one pass when looping); 0 when not playing.
  virtual double position(VoiceId voice) const = 0;
  // Once per frame, with the real seconds since the last frame; finished voices end here.
  virtual void advance(double realDt) = 0;
  // Lets go of the sound kept for clips that no voice plays now (the audio system calls it
  // when a scene is replaced); a clip played again is read again.
  virtual void releaseIdle() {}
  // How many clips' sound the backend keeps now.
  virtual size_t clipsHeld() const { return 0; }
};

// Keeps time without a device: a voice ends when its clip's length has passed, at its pitch.
std::unique_ptr<Backend> makeNullBackend();
// Plays through OpenAL's default device; nullptr, with the reason in error, when none opens.
std::unique_ptr<Backend> makeOpenALBackend(std::string* error);

}  // namespace eng::audio
