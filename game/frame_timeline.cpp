/*
 * Times each frame between frameBegins and frameWorked, keeps the rows in memory and writes them
 * out on destruction, so file output doesn't disturb the frames being measured. The two calls must
 * come in pairs, because frameWorked subtracts the clock readings that frameBegins stored.
 */
#include "frame_timeline.h"

#include <sys/resource.h>

#include <cstdlib>
#include <ctime>

#include "render/gl_renderer.h"
#include "render/render_system.h"

namespace lumira {

namespace {
// Counts the calling thread only, so both frame calls must come from the same thread.
double threadCpu() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}
// User plus system time over all threads, so it can exceed the wall time: two threads busy for 10
// ms add 20 ms.
double processCpu() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}
double ms(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}
}  // namespace

std::unique_ptr<FrameTimeline> FrameTimeline::fromEnvironment() {
  const char* path = std::getenv("LUMIRA_FRAME_TIMELINE");
  // An empty value counts as unset.
  if (!path || !*path) return nullptr;
  return std::make_unique<FrameTimeline>(path);
}

void FrameTimeline::frameBegins() {
  begun_ = Clock::now();
  // No row exists until the first frame ends, so the origin of start_ms is set there and then
  // stays.
  if (rows_.empty()) first_ = begun_;
  mainAtBegin_ = threadCpu();
  cpuAtBegin_ = processCpu();
}

void FrameTimeline::frameWorked(const eng::render::RenderSystem* draw) {
  const uint64_t presented = draw ? draw->framesPresented() : 0;
  Row r{ms(begun_ - first_),
        ms(Clock::now() - begun_),
        draw ? draw->lastDrawSeconds() * 1000 : 0,
        draw ? draw->lastPresentSeconds() * 1000 : 0,
        (threadCpu() - mainAtBegin_) * 1000,
        (processCpu() - cpuAtBegin_) * 1000,
        presented != presentedBefore_,
        0,
        0,
        0};
  // A frame that presented nothing keeps zeros, rather than repeating the figures of an earlier
  // one.
  if (gl_ && r.presented) {
    const auto& s = gl_->stats();
    r.pixels = s.pixelsRedrawn, r.draws = s.drawCalls, r.labels = s.labelsRasterised;
  }
  rows_.push_back(r);
  presentedBefore_ = presented;
}

FrameTimeline::~FrameTimeline() {
  FILE* f = std::fopen(path_.c_str(), "w");
  if (!f) return;
  std::fputs(
      "start_ms work_ms draw_ms present_ms wait_ms main_cpu_ms cpu_ms presented pixels draws "
      "labels\n",
      f);
  for (size_t i = 0; i < rows_.size(); ++i) {
    // A start of 16, work of 5 and next start of 33 give a wait of 12; the last row has no
    // successor and gets 0.
    const Row& r = rows_[i];
    // The wait is what lay between this frame's work and the next frame's start.
    const double wait = i + 1 < rows_.size() ? rows_[i + 1].start - r.start - r.work : 0;
    std::fprintf(f, "%.3f %.3f %.3f %.3f %.3f %.3f %.3f %d %zu %d %d\n", r.start, r.work, r.draw,
                 r.present, wait, r.mainCpu, r.cpu, r.presented ? 1 : 0, r.pixels, r.draws,
                 r.labels);
  }
  std::fclose(f);
}

}  // namespace lumira
