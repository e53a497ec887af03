#pragma once
// The audio system: plays clips for AudioSource components and one-shots by name, and
// records every clip that starts so tests can ask what was heard.
//
//   auto clips = std::make_shared<eng::assets::ClipLibrary>(catalog);
//   engine.addSystem(std::make_shared<eng::audio::AudioSystem>(clips));   // Auto backend
//   eng::audio::AudioSystem::of(engine)->playClip("click");
//
// Time: a clip plays for its length divided by its pitch, in real (unscaled) seconds, so
// the game's time scale does not slow sound down. The null backend advances playback with
// the engine clock's unscaled frame time, which under a test clock is the fixed dt: a
// routine that waits a clip's length finds the clip finished, as in the app.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "assets/clip.h"
#include "audio/backend.h"
#include "core/engine.h"

namespace eng::audio {

class AudioSource;

enum class BackendChoice {
  // OpenAL on the default device; the null backend when none opens (one log line) or
  // when ALSOFT_DRIVERS=null asks for no sound (then playback follows the engine clock).
  Auto,
  OpenAL,  // like Auto, but ignores ALSOFT_DRIVERS
  Null,
};

// One clip that started.
struct PlayedClip {
  std::string clip;
  std::string source;  // path of the AudioSource's object; "" for playClip
  uint64_t frame = 0;  // engine frame it started in
  double time = 0;     // game time then
  bool oneShot = false;
};

class AudioSystem : public System {
 public:
  explicit AudioSystem(std::shared_ptr<assets::ClipLibrary> clips,
                       BackendChoice choice = BackendChoice::Auto);
  // On a backend of the caller's (tests that watch what reaches the device).
  AudioSystem(std::shared_ptr<assets::ClipLibrary> clips, std::unique_ptr<Backend> backend);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // The engine's audio system, or nullptr.
  static AudioSystem* of(Engine& engine) { return engine.system<AudioSystem>(); }

  const char* backendName() const { return backend_->name(); }
  bool silent() const;
  assets::ClipLibrary& clips() { return *clips_; }

  // Plays a clip once on a fresh source that belongs to no object, so it finishes even when
  // the scene is replaced. False when the clip is unknown or cannot play.
  bool playClip(const std::string& name, float volume = 1, float pitch = 1);
  // Whether any voice (a source's or a one-shot) is playing that clip.
  bool isClipPlaying(const std::string& name) const;
  void stopAll();
  // Silences every voice, playing now or started later, whoever started it (the app's
  // sound switch); clips still run their length, so waits on them hold.
  void setAllMuted(bool muted);
  bool allMuted() const { return allMuted_; }

  // Every clip started since the last clearPlayed(), in order.
  const std::vector<PlayedClip>& played() const { return played_; }
  std::vector<std::string> playedClips() const;
  void clearPlayed() { played_.clear(); }

  void beginFrame(Engine&) override;
  void update(Engine&) override;
  // The scene's clips go with it (one still playing keeps its sound until the next).
  void sceneReplaced(Engine&) override;

 private:
  friend class AudioSource;
  struct Voice {
    VoiceId id = 0;
    std::string clip;
    std::weak_ptr<Component> owner;  // expired: the source is gone
    AudioSource* source = nullptr;   // valid while owner is alive; nullptr for playClip
    float volumeScale = 1;
    VoiceParams params;  // for voices without a source
  };

  VoiceId start(const std::string& clip, AudioSource* source, float volumeScale, bool oneShot,
                const VoiceParams& params);
  void stop(VoiceId id);
  void stopOwnedBy(const AudioSource* source);
  bool playing(VoiceId id) const { return id != 0 && backend_->playing(id); }
  bool playingFor(const AudioSource* source) const;
  double position(VoiceId id) const { return id != 0 ? backend_->position(id) : 0.0; }
  // Copies each source's current settings to its voices and forgets finished voices.
  void sync();

  std::shared_ptr<assets::ClipLibrary> clips_;
  std::unique_ptr<Backend> backend_;
  std::vector<Voice> voices_;
  std::vector<PlayedClip> played_;
  bool allMuted_ = false;
};

}  // namespace eng::audio
