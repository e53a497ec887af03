// Playback through OpenAL Soft: a clip is read into a buffer when it first plays (from its
// file when it holds no samples: the buffer is then the only copy of its sound) and kept
// until a scene goes while no voice plays it; each voice is one source. Sources are
// listener-relative at the origin, so every voice is heard at its own volume whatever the 3D scene
// does.
//
// A streamed clip (a long one: music) plays from its file: its voice keeps a few short
// buffers queued on its source, and a pump thread refills them as they play, so the
// music goes on while the app sleeps between frames. The pump and the main thread share
// the streamed voices under one mutex.
#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <map>
#include <set>
#include <mutex>
#include <thread>
#include <vector>

#include "assets/sound_file.h"
#include "audio/backend.h"
#include "core/log.h"

namespace eng::audio {

namespace {

constexpr int kStreamBuffers = 3;
constexpr double kStreamChunkSeconds = 0.5;  // 1.5 s queued: ample for a 0.2 s pump
constexpr auto kPumpEvery = std::chrono::milliseconds(200);

// One voice of a streamed clip.
struct Stream {
  std::unique_ptr<assets::SoundFile> file;
  int channels = 0;  // of the file; what is queued is mono or stereo
  int rate = 0;
  int64_t clipFrames = 0;
  ALuint buffers[kStreamBuffers] = {};
  std::map<ALuint, int64_t> framesIn;  // frames held by each queued buffer
  int64_t framesDone = 0;              // frames of buffers already played, all passes
  bool loop = false;
  bool ended = false;  // the file is read to its end and not looping
  std::vector<int16_t> scratch, out;
};

class OpenALBackend : public Backend {
 public:
  OpenALBackend(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {}

  ~OpenALBackend() override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      quit_ = true;
    }
    wake_.notify_all();
    if (pump_.joinable()) pump_.join();
    for (auto& [id, stream] : streams_) {
      alSourceStop(voices_.at(id));
      alSourcei(voices_.at(id), AL_BUFFER, 0);  // buffers still queued can't be deleted
      close(*stream);
    }
    streams_.clear();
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
    if (clip->streamed()) return startStream(*clip, params);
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
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    std::lock_guard<std::mutex> lock(mutex_);
    if (auto s = streams_.find(voice); s != streams_.end()) {
      s->second->loop = params.loop;  // the stream loops by reading its file again
      VoiceParams p = params;
      p.loop = false;
      return apply(it->second, p);
    }
    apply(it->second, params);
  }

  void stop(VoiceId voice) override {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    std::lock_guard<std::mutex> lock(mutex_);
    alSourceStop(it->second);
    if (auto s = streams_.find(voice); s != streams_.end()) {
      alSourcei(it->second, AL_BUFFER, 0);
      close(*s->second);
      streams_.erase(s);
    }
    alDeleteSources(1, &it->second);
    voices_.erase(it);
  }

  bool playing(VoiceId voice) const override {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    ALint state = 0;
    alGetSourcei(it->second, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING || state == AL_PAUSED) return true;
    // A stream that ran dry for a moment is still playing until its file is done.
    auto s = streams_.find(voice);
    return s != streams_.end() && !s->second->ended;
  }

  double position(VoiceId voice) const override {
    if (!playing(voice)) return 0.0;
    std::lock_guard<std::mutex> lock(mutex_);
    const ALuint source = voices_.at(voice);
    if (auto s = streams_.find(voice); s != streams_.end()) {
      ALint offset = 0;
      alGetSourcei(source, AL_SAMPLE_OFFSET, &offset);
      const Stream& st = *s->second;
      return double((st.framesDone + offset) % std::max<int64_t>(st.clipFrames, 1)) / st.rate;
    }
    ALfloat seconds = 0;
    alGetSourcef(source, AL_SEC_OFFSET, &seconds);
    return seconds;
  }

  void releaseIdle() override {
    std::set<ALuint> inUse;
    for (auto& [id, source] : voices_) {
      ALint buffer = 0;
      alGetSourcei(source, AL_BUFFER, &buffer);
      inUse.insert(ALuint(buffer));
    }
    for (auto it = buffers_.begin(); it != buffers_.end();) {
      if (inUse.count(it->second.id)) {
        ++it;
        continue;
      }
      alDeleteBuffers(1, &it->second.id);
      it = buffers_.erase(it);
    }
  }

  size_t clipsHeld() const override { return buffers_.size(); }

  void advance(double) override {
    // The device keeps its own time; here finished sources are given back.
    std::vector<VoiceId> done;
    for (auto& [id, source] : voices_)
      if (!playing(id)) done.push_back(id);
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

  // The clip itself when it holds its samples, else its sound read from its file for as
  // long as OpenAL takes to copy it; nullptr (logged) when the file gives nothing.
  static std::shared_ptr<const assets::Clip> pcmOf(
      const std::shared_ptr<const assets::Clip>& clip) {
    if (!clip->samples.empty() || clip->file.empty()) return clip;
    std::string error;
    auto read = assets::decodeClip(clip->file, &error, std::numeric_limits<double>::infinity());
    if (!read || read->samples.empty())
      log::warn("audio: cannot read '" + clip->name + "': " + error);
    return read && !read->samples.empty() ? read : nullptr;
  }

  ALuint bufferFor(const std::shared_ptr<const assets::Clip>& clip) {
    if (auto it = buffers_.find(clip.get()); it != buffers_.end()) return it->second.id;
    const auto pcm = pcmOf(clip);
    if (!pcm) return 0;
    std::vector<int16_t> mono;
    const int16_t* data = pcm->samples.data();
    ALenum format = pcm->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    if (pcm->channels > 2) {
      // Mixed down: OpenAL takes mono or stereo only.
      mono.resize(size_t(pcm->frames));
      for (int64_t f = 0; f < pcm->frames; ++f) {
        int sum = 0;
        for (int c = 0; c < pcm->channels; ++c) sum += data[f * pcm->channels + c];
        mono[size_t(f)] = int16_t(sum / pcm->channels);
      }
      data = mono.data();
      format = AL_FORMAT_MONO16;
    }
    const size_t values = format == AL_FORMAT_STEREO16 ? pcm->samples.size() : size_t(pcm->frames);
    ALuint buffer = 0;
    alGetError();
    alGenBuffers(1, &buffer);
    alBufferData(buffer, format, data, ALsizei(values * sizeof(int16_t)), pcm->rate);
    if (alGetError() != AL_NO_ERROR) {
      log::warn("audio: OpenAL refused the clip '" + clip->name + "'");
      alDeleteBuffers(1, &buffer);
      return 0;
    }
    buffers_[clip.get()] = Buffer{clip, buffer};
    return buffer;
  }

  VoiceId startStream(const assets::Clip& clip, const VoiceParams& params) {
    auto st = std::make_unique<Stream>();
    std::string error;
    st->file = assets::SoundFile::open(clip.file, &error);
    if (!st->file) {
      log::warn("audio: cannot stream '" + clip.name + "': " + error);
      return 0;
    }
    st->channels = st->file->channels();
    st->rate = st->file->rate();
    st->clipFrames = st->file->frames();
    st->loop = params.loop;
    ALuint source = 0;
    alGetError();
    alGenSources(1, &source);
    alGenBuffers(kStreamBuffers, st->buffers);
    if (alGetError() != AL_NO_ERROR) {
      log::warn("audio: no free OpenAL source for '" + clip.name + "'");
      close(*st);
      return 0;
    }
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0, 0, 0);
    VoiceParams p = params;
    p.loop = false;
    apply(source, p);
    std::lock_guard<std::mutex> lock(mutex_);
    for (ALuint b : st->buffers)
      if (fill(*st, b)) alSourceQueueBuffers(source, 1, &b);
    alSourcePlay(source);
    const VoiceId id = ++lastId_;
    voices_[id] = source;
    streams_[id] = std::move(st);
    if (!pump_.joinable()) pump_ = std::thread([this] { pumpLoop(); });
    return id;
  }

  // Reads the next chunk of the stream into buffer; false when there is nothing more.
  static bool fill(Stream& st, ALuint buffer) {
    if (st.ended) return false;
    const int64_t want = int64_t(kStreamChunkSeconds * st.rate);
    st.scratch.resize(size_t(want * st.channels));
    int64_t got = 0;
    bool rewound = false;  // guards against a file that reads nothing at all
    while (got < want) {
      const int64_t n = st.file->read(st.scratch.data() + got * st.channels, want - got);
      if (n > 0) {
        got += n;
        rewound = false;
        continue;
      }
      if (!st.loop || rewound) break;  // the end of the file
      if (!st.file->rewind()) break;   // the tune starts again
      rewound = true;
    }
    if (got <= 0) {
      st.ended = true;
      return false;
    }
    ALenum format = st.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    const int16_t* data = st.scratch.data();
    size_t values = size_t(got * st.channels);
    if (st.channels > 2) {  // mixed down: OpenAL takes mono or stereo only
      st.out.resize(size_t(got));
      for (int64_t f = 0; f < got; ++f) {
        int sum = 0;
        for (int c = 0; c < st.channels; ++c) sum += st.scratch[size_t(f * st.channels + c)];
        st.out[size_t(f)] = int16_t(sum / st.channels);
      }
      data = st.out.data();
      values = size_t(got);
      format = AL_FORMAT_MONO16;
    }
    alBufferData(buffer, format, data, ALsizei(values * sizeof(int16_t)), st.rate);
    st.framesIn[buffer] = got;
    return true;
  }

  void pumpLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!quit_) {
      for (auto& [id, st] : streams_) refill(voices_.at(id), *st);
      wake_.wait_for(lock, kPumpEvery, [this] { return quit_; });
    }
  }

  static void refill(ALuint source, Stream& st) {
    ALint processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
      ALuint b = 0;
      alSourceUnqueueBuffers(source, 1, &b);
      st.framesDone += st.framesIn[b];
      if (fill(st, b)) alSourceQueueBuffers(source, 1, &b);
    }
    ALint state = 0, queued = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
    if (state == AL_STOPPED && queued > 0) alSourcePlay(source);  // it ran dry: go on
  }

  static void close(Stream& st) {
    alDeleteBuffers(kStreamBuffers, st.buffers);
    st.file.reset();
  }

  ALCdevice* device_;
  ALCcontext* context_;
  std::map<const assets::Clip*, Buffer> buffers_;
  std::map<VoiceId, ALuint> voices_;
  VoiceId lastId_ = 0;
  // Streamed voices, shared with the pump thread.
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::map<VoiceId, std::unique_ptr<Stream>> streams_;
  std::thread pump_;
  bool quit_ = false;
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
