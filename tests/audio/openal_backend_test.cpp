// The OpenAL backend on OpenAL Soft's null device: clips upload, voices start, stop and end.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <thread>

#include "audio/audio_system.h"
#include "audio/backend.h"
#include "core/log.h"

namespace {

std::shared_ptr<eng::assets::Clip> tone(double seconds, int channels) {
  auto c = std::make_shared<eng::assets::Clip>();
  c->rate = 22050;
  c->channels = channels;
  c->frames = int64_t(seconds * c->rate);
  c->samples.resize(size_t(c->frames * channels));
  for (size_t i = 0; i < c->samples.size(); ++i) c->samples[i] = int16_t((i * 97) % 8000);
  return c;
}

struct NullDevice {
  NullDevice() {
    const char* old = getenv("ALSOFT_DRIVERS");
    saved = old ? old : "";
    had = old != nullptr;
    setenv("ALSOFT_DRIVERS", "null", 1);
  }
  ~NullDevice() {
    if (had)
      setenv("ALSOFT_DRIVERS", saved.c_str(), 1);
    else
      unsetenv("ALSOFT_DRIVERS");
  }
  std::string saved;
  bool had = false;
};

TEST(OpenALBackend, PlaysStopsAndReleasesFinishedVoices) {
  NullDevice device;
  std::string error;
  auto backend = eng::audio::makeOpenALBackend(&error);
  ASSERT_TRUE(backend) << error;
  EXPECT_STREQ(backend->name(), "openal");

  auto longClip = tone(5.0, 1);
  auto stereo = tone(0.1, 2);
  auto surround = tone(0.1, 4);  // mixed down to mono on upload
  const auto a = backend->start(longClip, {});
  const auto b = backend->start(stereo, {0.5f, 1.5f, false, true});
  const auto c = backend->start(surround, {});
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  ASSERT_NE(c, 0u);
  EXPECT_TRUE(backend->playing(a));
  backend->stop(a);
  EXPECT_FALSE(backend->playing(a));
  EXPECT_EQ(backend->position(a), 0.0);

  // The device mixes in real time: give the short clips time to end.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while ((backend->playing(b) || backend->playing(c)) &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    backend->advance(0.02);
  }
  EXPECT_FALSE(backend->playing(b));
  EXPECT_FALSE(backend->playing(c));
  const auto again = backend->start(stereo, {});
  EXPECT_GT(again, c) << "voice ids are never reused";
  EXPECT_EQ(backend->start(nullptr, {}), 0u);
}

TEST(AudioSystemBackend, NullDriverRequestRunsOnTheEngineClock) {
  NullDevice device;
  eng::log::setEcho(false);
  EXPECT_TRUE(eng::audio::AudioSystem(nullptr).silent());
  EXPECT_TRUE(eng::audio::AudioSystem(nullptr, eng::audio::BackendChoice::Null).silent());
  EXPECT_STREQ(eng::audio::AudioSystem(nullptr, eng::audio::BackendChoice::OpenAL).backendName(),
               "openal");
  eng::log::setEcho(true);
}

}  // namespace
