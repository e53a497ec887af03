// Playback through OpenAL Soft: each clip is uploaded once into a buffer, each voice is
// one source. Sources are listener-relative at the origin, so every voice is heard at its
// own volume whatever the 3D scene does.
#include <AL/al.h>
#include <AL/alc.h>

#include <map>
#include <vector>

#include "audio/backend.h"
#include "core/log.h"

namespace eng::audio {

namespace {

class OpenALBackend : public Backend {
 public:
  OpenALBackend(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {}

  ~OpenALBackend() override {
    for (auto& [id, source] : voices_) {
      alSourceStop(source);
      alDeleteSources(1, &source);
    }
    for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer.id);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }

  const char* name() const override { return "openal"; }

  VoiceId start(std::shared_ptr<const assets::Clip> clip, const VoiceParams& params) override {
    if (!clip || clip->frames <= 0) return 0;
    const ALuint buffer = bufferFor(clip);
    if (buffer == 0) return 0;
    ALuint source = 0;
    alGetError();
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
      log::warn("audio: no free OpenAL source for '" + clip->name + "'");
      return 0;
    }
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0, 0, 0);
    alSourcei(source, AL_BUFFER, ALint(buffer));
    apply(source, params);
    alSourcePlay(source);
    const VoiceId id = ++lastId_;
    voices_[id] = source;
    return id;
  }

  void set(VoiceId voice, const VoiceParams& params) override {
    if (auto it = voices_.find(voice); it != voices_.end()) apply(it->second, params);
  }

  void stop(VoiceId voice) override {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    alSourceStop(it->second);
    alDeleteSources(1, &it->second);
    voices_.erase(it);
  }

  bool playing(VoiceId voice) const override {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return false;
    ALint state = 0;
    alGetSourcei(it->second, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_PAUSED;
  }

  double position(VoiceId voice) const override {
    if (!playing(voice)) return 0.0;
    ALfloat seconds = 0;
    alGetSourcef(voices_.at(voice), AL_SEC_OFFSET, &seconds);
    return seconds;
  }

  void advance(double) override {
    // The device keeps its own time; here finished sources are given back.
    std::vector<VoiceId> done;
    for (auto& [id, source] : voices_) {
      ALint state = 0;
      alGetSourcei(source, AL_SOURCE_STATE, &state);
      if (state == AL_STOPPED) done.push_back(id);
    }
    for (VoiceId id : done) stop(id);
  }

 private:
  struct Buffer {
    std::shared_ptr<const assets::Clip> clip;  // keeps the key alive
    ALuint id = 0;
  };

  static void apply(ALuint source, const VoiceParams& p) {
    alSourcef(source, AL_GAIN, p.mute ? 0.0f : p.volume);
    alSourcef(source, AL_PITCH, p.pitch);
    alSourcei(source, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
  }

  ALuint bufferFor(const std::shared_ptr<const assets::Clip>& clip) {
    if (auto it = buffers_.find(clip.get()); it != buffers_.end()) return it->second.id;
    std::vector<int16_t> mono;
    const int16_t* data = clip->samples.data();
    ALenum format = clip->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    if (clip->channels > 2) {
      // Mixed down: OpenAL takes mono or stereo only.
      mono.resize(size_t(clip->frames));
      for (int64_t f = 0; f < clip->frames; ++f) {
        int sum = 0;
        for (int c = 0; c < clip->channels; ++c) sum += data[f * clip->channels + c];
        mono[size_t(f)] = int16_t(sum / clip->channels);
      }
      data = mono.data();
      format = AL_FORMAT_MONO16;
    }
    const size_t values =
        format == AL_FORMAT_STEREO16 ? clip->samples.size() : size_t(clip->frames);
    ALuint buffer = 0;
    alGetError();
    alGenBuffers(1, &buffer);
    alBufferData(buffer, format, data, ALsizei(values * sizeof(int16_t)), clip->rate);
    if (alGetError() != AL_NO_ERROR) {
      log::warn("audio: OpenAL refused the clip '" + clip->name + "'");
      alDeleteBuffers(1, &buffer);
      return 0;
    }
    buffers_[clip.get()] = Buffer{clip, buffer};
    return buffer;
  }

  ALCdevice* device_;
  ALCcontext* context_;
  std::map<const assets::Clip*, Buffer> buffers_;
  std::map<VoiceId, ALuint> voices_;
  VoiceId lastId_ = 0;
};

}  // namespace

std::unique_ptr<Backend> makeOpenALBackend(std::string* error) {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    if (error) *error = "no audio device opened";
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    if (error) *error = "the audio device gave no context";
    return nullptr;
  }
  return std::make_unique<OpenALBackend>(device, context);
}

}  // namespace eng::audio
