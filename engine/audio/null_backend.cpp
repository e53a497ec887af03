// Playback time without a device, so that waiting for a clip's length gives the same
// result in a test as in the app.
#include <cmath>
#include <map>

#include "audio/backend.h"

namespace eng::audio {

namespace {

// Being in voices_ is what playing means here: stop() and the end of a clip both just erase the
// entry, and later calls with that id do nothing.
class NullBackend : public Backend {
 public:
  const char* name() const override { return "null"; }

  VoiceId start(std::shared_ptr<const assets::Clip> clip, const VoiceParams& params) override {
    // Refusing empty clips also keeps the divisor of fmod in advance() above zero.
    if (!clip || clip->length() <= 0) return 0;
    const VoiceId id = ++lastId_;
    voices_[id] = Voice{clip->length(), 0.0, params};
    return id;
  }

  void set(VoiceId voice, const VoiceParams& params) override {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.params = params;
  }

  void stop(VoiceId voice) override { voices_.erase(voice); }

  bool playing(VoiceId voice) const override { return voices_.count(voice) != 0; }

  double position(VoiceId voice) const override {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0.0 : it->second.position;
  }

  void advance(double realDt) override {
    for (auto it = voices_.begin(); it != voices_.end();) {
      Voice& v = it->second;
      // At pitch 2, a frame of 0.5 s moves the position by 1 s, so a 3 s clip ends after 1.5 s.
      v.position += realDt * v.params.pitch;
      if (v.position < v.length) {
        ++it;
      } else if (v.params.loop) {
        // Keeps the overshoot, even over several passes: position 6.5 in a 2 s clip becomes 0.5.
        v.position = std::fmod(v.position, v.length);
        ++it;
      } else {
        it = voices_.erase(it);
      }
    }
  }

 private:
  struct Voice {
    double length;
    double position;
    VoiceParams params;
  };
  std::map<VoiceId, Voice> voices_;
  VoiceId lastId_ = 0;
};

}  // namespace

std::unique_ptr<Backend> makeNullBackend() { return std::make_unique<NullBackend>(); }

}  // namespace eng::audio
