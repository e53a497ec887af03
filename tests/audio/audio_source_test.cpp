/*
 * Drives audio sources inside a test engine whose clock moves only when a test advances it, and
 * checks when sounds play, where they are in their clip and what gets recorded. Silent clips of
 * known length stand in a library that the audio system shares with the fixture. Sources ask the
 * system for voices, and the system passes their settings to a backend that notes them before a
 * null backend keeps the time. Tests therefore look at a sound from both ends: the source's own
 * answers and the settings that reached its voice.
 */
#include "audio/audio_source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/audio_system.h"
#include "audio/backend.h"
#include "core/log.h"
#include "core/registry.h"
#include "support/temp_assets.h"
#include "testing/harness.h"

namespace {

using eng::audio::AudioSource;
using eng::audio::AudioSystem;
using eng::audio::VoiceParams;

// At 1000 frames a second one frame is a millisecond, so 1.5 s is 1500 frames. Rounding keeps a
// product just under a whole number from losing a frame.
std::shared_ptr<eng::assets::Clip> silence(double seconds) {
  auto c = std::make_shared<eng::assets::Clip>();
  c->rate = 1000;
  c->channels = 1;
  c->frames = int64_t(std::lround(seconds * c->rate));
  c->samples.resize(size_t(c->frames));
  return c;
}

// The null backend, with every setting that reaches a voice written down.
class WatchedBackend : public eng::audio::Backend {
 public:
  // The map belongs to the caller and must outlive the backend, which writes to it through this
  // pointer.
  explicit WatchedBackend(std::map<eng::audio::VoiceId, VoiceParams>* seen)
      : inner_(eng::audio::makeNullBackend()), seen_(seen) {}
  const char* name() const override { return "watched"; }
  eng::audio::VoiceId start(std::shared_ptr<const eng::assets::Clip> c,
                            const VoiceParams& p) override {
    // The id exists only once the inner backend has started the voice, so the settings are written
    // down afterwards.
    auto id = inner_->start(std::move(c), p);
    (*seen_)[id] = p;
    return id;
  }
  // Each call overwrites the voice's entry, so the map shows the latest settings. stop() leaves
  // the entry in place.
  void set(eng::audio::VoiceId v, const VoiceParams& p) override {
    (*seen_)[v] = p;
    inner_->set(v, p);
  }
  void stop(eng::audio::VoiceId v) override { inner_->stop(v); }
  bool playing(eng::audio::VoiceId v) const override { return inner_->playing(v); }
  double position(eng::audio::VoiceId v) const override { return inner_->position(v); }
  void advance(double dt) override { inner_->advance(dt); }

 private:
  std::unique_ptr<eng::audio::Backend> inner_;
  std::map<eng::audio::VoiceId, VoiceParams>* seen_;
};

class Audio : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::log::setEcho(false);
    eng::log::setSink([this](eng::log::Level, std::string_view l) { lines.emplace_back(l); });
    // Inserted clips need no sound files or catalog entries: the library finds them by name.
    clips->insert("long", silence(1.5));
    clips->insert("short", silence(0.3));
    eng::testing::HarnessOptions o;
    // With steps of 0.05 s the long clip lasts 30 steps and the short one 6, so the moments
    // checked in the tests keep some distance from a clip's end.
    o.dt = 0.05f;
    o.boot = [this](eng::Engine& e, const std::filesystem::path&) {
      e.setFactory(assets.factory());
      // The system gets the fixture's own library, so the clips inserted above are the ones that
      // sources find by name.
      e.addSystem(std::make_shared<AudioSystem>(clips, std::make_unique<WatchedBackend>(&seen)));
    };
    harness = std::make_unique<eng::testing::Harness>(o);
  }
  void TearDown() override {
    // The engine goes first, while the map its backend writes to and the log sink are still there.
    harness.reset();
    eng::log::setSink({});
    eng::log::setEcho(true);
  }

  AudioSource* source(const std::string& clip, const std::string& name = "Speaker") {
    // The clip is named only after the component has been added, so nothing plays until a test
    // calls play().
    auto* s = harness->engine().createObject(name)->add<AudioSource>();
    s->clip.name = clip;
    return s;
  }
  AudioSystem& audio() { return *AudioSystem::of(harness->engine()); }
  // Plays clip with the given settings and returns whether it still plays at each moment.
  std::vector<bool> playingAt(const std::vector<double>& moments, float pitch, bool loop) {
    auto* s = source("long");
    s->pitch = pitch;
    s->loop = loop;
    s->play();
    std::vector<bool> out;
    double now = 0;
    for (double m : moments) {
      // Moments count from play(), so only the difference is advanced: {0.7, 0.8} moves 0.7 s and
      // then 0.1 s.
      harness->advance(m - now);
      now = m;
      out.push_back(s->isPlaying());
    }
    return out;
  }

  test::TempAssets assets;
  std::shared_ptr<eng::assets::ClipLibrary> clips = std::make_shared<eng::assets::ClipLibrary>();
  std::map<eng::audio::VoiceId, VoiceParams> seen;
  std::unique_ptr<eng::testing::Harness> harness;
  std::vector<std::string> lines;
};

TEST_F(Audio, ClipPlaysForItsLengthOverPitch) {
  struct Case {
    float pitch;
    bool loop;
    std::vector<double> moments;
    std::vector<bool> playing;
  };
  // A clip of 1.5 s ends after 1.5 / pitch seconds: 1.5, 0.75 and 3.0 for the first three cases.
  // Their moments lie on both sides of that end.
  const std::vector<Case> cases = {
      {1.0f, false, {0.0, 1.4, 1.6}, {true, true, false}},
      {2.0f, false, {0.7, 0.8}, {true, false}},  // twice as fast: half the time
      {0.5f, false, {2.9, 3.1}, {true, false}},
      {1.0f, true, {1.6, 4.4, 10.0}, {true, true, true}},  // looping never ends by itself
  };
  for (const auto& k : cases) {
    SCOPED_TRACE("pitch " + std::to_string(k.pitch) + (k.loop ? " loop" : ""));
    EXPECT_EQ(playingAt(k.moments, k.pitch, k.loop), k.playing);
  }
}

TEST_F(Audio, TimeRunsAtPitchAndWrapsWhenLooping) {
  auto* plain = source("long", "Plain");
  auto* fast = source("long", "Fast");
  auto* looped = source("long", "Looped");
  fast->pitch = 2;
  looped->loop = true;
  for (auto* s : {plain, fast, looped}) s->play();
  EXPECT_EQ(plain->time(), 0.0);
  harness->advance(0.5);
  EXPECT_NEAR(plain->time(), 0.5, 1e-5);
  EXPECT_NEAR(fast->time(), 1.0, 1e-5);
  // The loop is 2.0 - 1.5 = 0.5 s into its second pass, while the plain clip ended at 1.5 s and
  // reports 0 again.
  harness->advance(1.5);  // 2.0 s in
  EXPECT_EQ(plain->time(), 0.0) << "finished";
  EXPECT_NEAR(looped->time(), 0.5, 1e-5);
  EXPECT_DOUBLE_EQ(looped->clipLength(), 1.5);
}

// Playback follows real time: slowing the game down does not stretch a sound.
TEST_F(Audio, TimeScaleDoesNotStretchSound) {
  // At a quarter of the speed, 1.6 real seconds are only 0.4 s of game time. A sound that followed
  // game time would still be playing at the last check.
  harness->engine().clock().timeScale = 0.25f;
  auto* s = source("long");
  s->play();
  harness->step(28);  // 1.4 real seconds
  EXPECT_TRUE(s->isPlaying());
  harness->step(4);  // 1.6
  EXPECT_FALSE(s->isPlaying());
}

// Speaks and then waits in a routine, noting what it finds on the way. The fields start out as the
// opposite of what the test expects, so a routine that never resumed would fail it.
class Waiter : public eng::Component {
 public:
  AudioSource* speaker = nullptr;
  bool playingBeforeEnd = false;
  bool playingAfterWait = true;
  double resumedAt = -1;
  eng::Routine speakThenListen() {
    speaker->play();
    // The wait is split in two: 1.4 s, when the clip must still play, and then the last 0.1 s,
    // when it must be over.
    co_await eng::WaitSeconds{speaker->clipLength() - 0.1};
    playingBeforeEnd = speaker->isPlaying();
    co_await eng::WaitSeconds{0.1};
    playingAfterWait = speaker->isPlaying();
    resumedAt = engine().clock().time;
  }
};

// "Say it, then wait as long as it lasts" finds the clip over, with the test clock too.
TEST_F(Audio, WaitingTheClipLengthOutlastsTheClip) {
  auto* obj = harness->engine().createObject("Teacher");
  auto* s = obj->add<AudioSource>();
  s->clip.name = "long";
  auto* w = obj->add<Waiter>();
  w->speaker = s;
  // Taken as a baseline so that only the time since the routine began is compared.
  const double start = harness->engine().clock().time;
  w->startRoutine(w->speakThenListen());
  harness->advance(2.0);
  EXPECT_TRUE(w->playingBeforeEnd);
  EXPECT_FALSE(w->playingAfterWait);
  // Waits end on a step, so the routine may resume up to one step of 0.05 s away from 1.5 s; the
  // rest of the margin is for rounding.
  EXPECT_NEAR(w->resumedAt - start, 1.5, 0.051);
}

TEST_F(Audio, StopMuteAndRestart) {
  auto* s = source("long");
  s->play();
  harness->advance(0.5);
  s->stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->time(), 0.0);

  s->play();
  harness->advance(0.5);
  s->mute = true;
  harness->advance(0.5);
  EXPECT_TRUE(s->isPlaying()) << "a muted clip keeps its time";
  EXPECT_NEAR(s->time(), 1.0, 1e-5);
  s->play();
  EXPECT_EQ(s->time(), 0.0) << "play() again starts over";
  // 2.4 s have passed since the earlier play(), more than the clip's 1.5 s, so it can only be
  // playing still because the last play() started it over.
  harness->advance(1.4);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FALSE(audio().isClipPlaying("short"));
  // One entry for each of the three play() calls; stopping and muting leave the record alone.
  EXPECT_EQ(audio().playedClips(), (std::vector<std::string>{"long", "long", "long"}));
}

TEST_F(Audio, SettingsReachThePlayingVoice) {
  auto* s = source("long");
  s->volume = 0.5f;
  s->play();
  ASSERT_EQ(seen.size(), 1u);
  const auto voice = seen.begin()->first;
  EXPECT_FLOAT_EQ(seen[voice].volume, 0.5f);
  // The fields take any value, and the limits apply on the way to the voice: volume 3 arrives as 1
  // and pitch -1 as 0.01. The step is what carries changed fields to a voice already playing.
  s->volume = 3;  // out of range
  s->pitch = -1;
  s->mute = true;
  s->loop = true;
  harness->step();
  EXPECT_FLOAT_EQ(seen[voice].volume, 1.0f);
  EXPECT_FLOAT_EQ(seen[voice].pitch, 0.01f);
  EXPECT_TRUE(seen[voice].mute);
  EXPECT_TRUE(seen[voice].loop);
  s->playOneShot(eng::ClipRef{{"short"}}, 0.5f);
  // The map is ordered by id and later voices get higher ids, so its last entry is the newest
  // voice. Other tests here rely on this too.
  const auto shot = seen.rbegin()->first;
  ASSERT_NE(shot, voice);
  harness->step();
  EXPECT_FALSE(seen[shot].loop) << "one-shots never loop";
  EXPECT_FLOAT_EQ(seen[shot].volume, 0.5f);
}

TEST_F(Audio, MutingAllSilencesEveryVoiceNowAndLaterUntilUnmuted) {
  auto* music = source("long", "Music");
  music->loop = true;
  music->play();
  audio().playClip("long");  // a voice of no source
  const auto musicVoice = seen.begin()->first, freeVoice = seen.rbegin()->first;
  audio().setAllMuted(true);
  // No step lies between the call and these checks, so muting all has to reach the playing voices
  // at once.
  EXPECT_TRUE(seen[musicVoice].mute);
  EXPECT_TRUE(seen[freeVoice].mute);
  audio().playClip("short");
  EXPECT_TRUE(seen.rbegin()->second.mute) << "a sound started afterwards";
  auto* later = source("short", "Later");
  later->play();
  EXPECT_TRUE(seen.rbegin()->second.mute) << "a source made afterwards";
  // A step sends the source's own settings again, with its mute flag still false, and this must
  // not let the sound through.
  harness->step();
  EXPECT_TRUE(seen[musicVoice].mute) << "the source's own flag does not undo it";
  EXPECT_TRUE(music->isPlaying()) << "muted sound still runs its time";

  audio().setAllMuted(false);
  EXPECT_FALSE(seen[musicVoice].mute);
  EXPECT_FALSE(seen[freeVoice].mute);
  // With the general mute lifted, the source's flag alone decides again from the next step on.
  music->mute = true;
  harness->step();
  EXPECT_TRUE(seen[musicVoice].mute) << "and the source's own flag counts again";
}

TEST_F(Audio, OneShotsPlayOverAndAreRecorded) {
  auto* s = source("long");
  s->play();
  harness->advance(0.2);
  s->playOneShot("short");
  s->playOneShot("short");
  EXPECT_NEAR(s->time(), 0.2, 1e-5) << "a one-shot does not interrupt play()";
  // The one-shots began at 0.2 s and last 0.3 s, so they are over by 0.6 s while the long clip
  // still runs.
  harness->advance(0.4);
  EXPECT_FALSE(audio().isClipPlaying("short"));
  EXPECT_TRUE(s->isPlaying());
  ASSERT_EQ(audio().played().size(), 3u);
  const auto& p = audio().played();
  EXPECT_EQ(p[0].clip, "long");
  EXPECT_FALSE(p[0].oneShot);
  EXPECT_EQ(p[1].clip, "short");
  EXPECT_TRUE(p[1].oneShot);
  EXPECT_EQ(p[1].source, "Speaker");
  // The record keeps both frame and time; the 0.2 s advanced between the two calls shows in each.
  EXPECT_GT(p[1].frame, p[0].frame);
  EXPECT_NEAR(p[1].time - p[0].time, 0.2, 1e-5);
  s->playOneShot("short");
  s->stop();
  EXPECT_FALSE(audio().isClipPlaying("short")) << "stop() ends one-shots too";
  EXPECT_FALSE(s->isPlaying());

  auto* bell = source("long", "Bell");
  bell->playOneShot("short");
  // The short clip lasts 0.3 s: it still plays at 0.25 s and has ended at 0.35 s.
  harness->advance(0.25);
  EXPECT_TRUE(bell->isPlaying()) << "a one-shot alone counts as playing";
  EXPECT_EQ(bell->time(), 0.0) << "time() follows play() only";
  harness->advance(0.1);
  EXPECT_FALSE(bell->isPlaying());
  audio().clearPlayed();
  EXPECT_TRUE(audio().played().empty());
}

TEST_F(Audio, SourceLifecycleStartsAndEndsSound) {
  auto* obj = harness->engine().createObject("Radio");
  auto* s = obj->add<AudioSource>();
  // The component was already enabled when it was added, so setting the flag now starts nothing;
  // the object has to be switched off and on again.
  s->playOnAwake = true;
  s->clip.name = "long";
  EXPECT_FALSE(s->isPlaying()) << "no clip when it was enabled";
  obj->setActive(false);
  obj->setActive(true);
  EXPECT_TRUE(s->isPlaying()) << "playOnAwake plays on enable";
  obj->setActive(false);
  EXPECT_FALSE(audio().isClipPlaying("long")) << "disabling stops";
  s->play();
  EXPECT_FALSE(s->isPlaying()) << "an inactive source does not play";

  // Enabling plays the long clip again because playOnAwake is still set, so there is a sound for
  // the destruction to stop.
  obj->setActive(true);
  audio().playClip("short");
  harness->engine().destroy(obj);
  harness->step();
  EXPECT_FALSE(audio().isClipPlaying("long")) << "destroying the object stops its sound";
  EXPECT_TRUE(audio().isClipPlaying("short")) << "playClip belongs to no object";
  // Together with the step above this makes 0.35 s, just past the end of the 0.3 s clip.
  harness->advance(0.3);
  EXPECT_FALSE(audio().isClipPlaying("short"));
}

TEST_F(Audio, UnknownClipsStaySilentAndAreNotRecorded) {
  auto* s = source("no-such-clip");
  lines.clear();
  s->play();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_FALSE(audio().playClip("also-missing"));
  EXPECT_EQ(s->clipLength(), 0.0);
  EXPECT_TRUE(audio().played().empty());
  // play() and playClip() warn once each for their own name; asking for the length of the first
  // one adds no further line.
  EXPECT_EQ(lines.size(), 2u) << "one warning per missing clip";
}

TEST_F(Audio, SceneFilesSetFieldsAndBindingsCallMethods) {
  // The component type has to be registered before the scene is loaded, since the scene file
  // refers to it by name.
  eng::audio::registerAudioComponents();
  assets.scene("Tower", R"({ "objects": [
    { "name": "Radio", "components": [ { "type": "AudioSource", "clip": "long", "loop": true,
        "volume": 0.25, "pitch": 2, "mute": false, "playOnAwake": true } ] },
    { "name": "Quiet", "components": [ { "type": "AudioSource", "clip": "short",
        "playOnAwake": false } ] } ] })");
  ASSERT_TRUE(harness->loadScene("Tower"));
  auto* radio = harness->get<AudioSource>("Radio");
  ASSERT_NE(radio, nullptr);
  EXPECT_EQ(radio->clip.name, "long");
  EXPECT_TRUE(radio->loop);
  EXPECT_FLOAT_EQ(radio->volume, 0.25f);
  EXPECT_FLOAT_EQ(radio->pitch, 2);
  EXPECT_TRUE(radio->isPlaying()) << "playOnAwake from the scene file";
  auto* quiet = harness->get<AudioSource>("Quiet");
  EXPECT_FALSE(quiet->isPlaying());
  // Object, component and method are all given as text here, the way a binding in a scene would
  // name them.
  EXPECT_TRUE(harness->call("Quiet", "AudioSource", "play"));
  EXPECT_TRUE(quiet->isPlaying());
  EXPECT_TRUE(harness->call("Radio", "AudioSource", "setMute", eng::EventArg::ofBool(true)));
  EXPECT_TRUE(radio->mute);
  // Radio plays "long" too, so it is stopped before Quiet's one-shot; the last check can then only
  // see Quiet's sound.
  EXPECT_TRUE(harness->call("Radio", "AudioSource", "stop"));
  EXPECT_FALSE(radio->isPlaying());
  EXPECT_TRUE(
      harness->call("Quiet", "AudioSource", "playOneShot", eng::EventArg::ofString("long")));
  EXPECT_TRUE(audio().isClipPlaying("long"));
}

}  // namespace
