// The OpenAL backend on OpenAL Soft's null device: clips upload, voices start, stop and end.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <thread>

#include <filesystem>

#include "assets/wav_file.h"
#include "audio/audio_system.h"
#include "audio/backend.h"
#include "core/log.h"

namespace {

// A clip made in memory with interleaved samples, so their number is frames times channels: 0.1 s
// in stereo is 2205 frames and 4410 samples.
std::shared_ptr<eng::assets::Clip> tone(double seconds, int channels) {
  auto c = std::make_shared<eng::assets::Clip>();
  c->rate = 22050;
  c->channels = channels;
  c->frames = int64_t(seconds * c->rate);
  c->samples.resize(size_t(c->frames * channels));
  for (size_t i = 0; i < c->samples.size(); ++i) c->samples[i] = int16_t((i * 97) % 8000);
  return c;
}

// Points OpenAL Soft at its null output for as long as it lives and then puts the environment
// back. It has to exist before a backend is made, because the library reads the variable when it
// starts up. Tests declare it first, so it also outlasts their backend.
struct NullDevice {
  NullDevice() {
    const char* old = getenv("ALSOFT_DRIVERS");
    saved = old ? old : "";
    // Kept apart from the saved text so that a variable that was unset gets unset again, and not
    // set to an empty string.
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
  // Four channels fit neither a mono nor a stereo buffer, so this clip covers the mixing down.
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
  // The deadline makes a voice that never ends fail the checks below instead of hanging the test.
  while ((backend->playing(b) || backend->playing(c)) &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    backend->advance(0.02);
  }
  EXPECT_FALSE(backend->playing(b));
  EXPECT_FALSE(backend->playing(c));
  const auto again = backend->start(stereo, {});
  // c was the last id given out, so a higher one shows that the ids of ended voices do not come
  // back.
  EXPECT_GT(again, c) << "voice ids are never reused";
  // An id of 0 means that no voice was started.
  EXPECT_EQ(backend->start(nullptr, {}), 0u);
}

// Waits (real time, the device's) until done() or the deadline.
template <class F>
void waitFor(eng::audio::Backend& b, F done, double seconds) {
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(int(seconds * 1000));
  // Reaching the deadline is not reported, so callers check the condition again afterwards.
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    b.advance(0.02);
  }
}

TEST(OpenALBackend, LongClipsStreamFromTheirFileToTheEndOrRoundAndRound) {
  NullDevice device;
  // The process id keeps test runs going on at the same time out of each other's directory.
  const auto dir =
      std::filesystem::temp_directory_path() / ("lumira-stream-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const auto file = dir / "tune.wav";
  test::writeWav(file, 8000, 1, 8000 * 6 / 10);  // 0.6 s
  std::string error;
  // Streamed from 0.5 s here (music from 20 s in the app).
  auto clip = eng::assets::decodeClip(file, &error, 0.5);
  ASSERT_TRUE(clip) << error;
  // 0.6 s is over the limit of 0.5 s passed above, so the clip keeps only its file and the samples
  // are read while it plays.
  EXPECT_TRUE(clip->streamed());
  EXPECT_TRUE(clip->samples.empty()) << "nothing decoded up front";
  EXPECT_NEAR(clip->length(), 0.6, 1e-9);
  EXPECT_FALSE(eng::assets::decodeClip(file, &error)->streamed()) << "short clips decode";

  auto backend = eng::audio::makeOpenALBackend(&error);
  ASSERT_TRUE(backend) << error;
  const auto once = backend->start(clip, {});
  // Both voices share one clip but need their own place in the file: one stops at the end while
  // the other goes round.
  const auto looped = backend->start(clip, {1, 1, true, false});
  ASSERT_NE(once, 0u);
  ASSERT_NE(looped, 0u);
  EXPECT_TRUE(backend->playing(once));
  // The pump keeps both fed while nobody calls the backend; the plain one then ends.
  waitFor(
      *backend, [&] { return !backend->playing(once); }, 3.0);
  EXPECT_FALSE(backend->playing(once));
  // 0.7 s is longer than the 0.6 s clip, and nothing calls the backend meanwhile, so the loop must
  // be fed without help from this thread.
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  EXPECT_TRUE(backend->playing(looped)) << "round and round, past its length";
  EXPECT_LT(backend->position(looped), 0.6 + 1e-6) << "its position is within one pass";
  // Looping can be switched off in the middle of a pass; the voice then plays on to the end of the
  // file.
  backend->set(looped, {1, 1, false, false});
  waitFor(
      *backend, [&] { return !backend->playing(looped); }, 3.0);
  EXPECT_FALSE(backend->playing(looped)) << "told not to loop, it ends at its end";
  const auto stopped = backend->start(clip, {1, 1, true, false});
  backend->stop(stopped);
  EXPECT_FALSE(backend->playing(stopped));
  backend.reset();  // with nothing left playing or still playing: no leak, no hang
  // The directory goes only after the backend, whose streams read from it.
  std::filesystem::remove_all(dir);
}

TEST(OpenALBackend, ClipsWithoutSamplesAreReadAtFirstPlayAndLeaveOnceIdle) {
  NullDevice device;
  const auto dir =
      std::filesystem::temp_directory_path() / ("lumira-idle-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  test::writeWav(dir / "short.wav", 8000, 1, 800);   // 0.1 s
  test::writeWav(dir / "long.wav", 8000, 2, 16000);  // 2 s, stereo
  test::writeWav(dir / "gone.wav", 8000, 1, 800);
  std::string error;
  // Measuring fills in rate, channels and frames but leaves the samples empty, so the backend has
  // to read the file itself on the first start.
  auto shortClip = eng::assets::measureClip(dir / "short.wav", &error);
  auto longClip = eng::assets::measureClip(dir / "long.wav", &error);
  auto gone = eng::assets::measureClip(dir / "gone.wav", &error);
  ASSERT_TRUE(shortClip && longClip && gone) << error;
  EXPECT_TRUE(shortClip->samples.empty() && longClip->samples.empty()) << "only measured";
  EXPECT_FALSE(longClip->streamed());
  EXPECT_NEAR(longClip->length(), 2.0, 1e-9);
  // Deleted after measuring, so the clip looks valid and the failure comes only when the backend
  // tries to read it.
  std::filesystem::remove(dir / "gone.wav");

  auto backend = eng::audio::makeOpenALBackend(&error);
  ASSERT_TRUE(backend) << error;
  eng::log::setEcho(false);
  EXPECT_EQ(backend->start(gone, {}), 0u) << "a file gone since it was measured plays nothing";
  eng::log::setEcho(true);
  const auto s = backend->start(shortClip, {});
  const auto l = backend->start(longClip, {});
  ASSERT_NE(s, 0u);
  ASSERT_NE(l, 0u);
  // The clip that failed to start holds nothing, so only the short and the long one count.
  EXPECT_EQ(backend->clipsHeld(), 2u);
  // The short clip ends after 0.1 s, which leaves most of the long one's 2 s for the checks that
  // need it playing.
  waitFor(
      *backend, [&] { return !backend->playing(s); }, 3.0);
  ASSERT_FALSE(backend->playing(s));
  backend->releaseIdle();
  EXPECT_EQ(backend->clipsHeld(), 1u) << "the finished clip's sound is let go";
  ASSERT_TRUE(backend->playing(l)) << "the playing one keeps its sound";
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // The long voice has been running since before the short one played its 0.1 s, and the sleep
  // adds another 0.1 s, so a position past 0.1 shows it was not interrupted.
  EXPECT_GT(backend->position(l), 0.1) << "and goes on";

  // The samples were let go above, so this start reads short.wav from disk a second time; the file
  // must still be there.
  const auto again = backend->start(shortClip, {});
  EXPECT_NE(again, 0u) << "a clip let go is read again";
  backend->stop(again);
  backend->stop(l);
  // Both voices were stopped first, since a clip that is still playing would keep its sound.
  backend->releaseIdle();
  EXPECT_EQ(backend->clipsHeld(), 0u);
  backend.reset();
  std::filesystem::remove_all(dir);
}

TEST(AudioSystemBackend, NullDriverRequestRunsOnTheEngineClock) {
  // The null driver setting makes the default choice run silently, as does asking for Null by
  // name. Asking for OpenAL by name still opens it, on the null device.
  NullDevice device;
  eng::log::setEcho(false);
  EXPECT_TRUE(eng::audio::AudioSystem(nullptr).silent());
  EXPECT_TRUE(eng::audio::AudioSystem(nullptr, eng::audio::BackendChoice::Null).silent());
  EXPECT_STREQ(eng::audio::AudioSystem(nullptr, eng::audio::BackendChoice::OpenAL).backendName(),
               "openal");
  eng::log::setEcho(true);
}

}  // namespace
