#pragma once
// A frame-by-frame record of where a windowed frame's time goes, for measuring frame
// pacing: set LUMIRA_FRAME_TIMELINE=FILE and every frame adds a line to FILE (written as
// the app ends):
//
//   start_ms work_ms draw_ms present_ms wait_ms main_cpu_ms cpu_ms presented pixels draws
//   labels
//
// start_ms is from the first frame; work_ms the frame from its events to its end (draw
// and present included); draw_ms the GL calls of its list; present_ms showing it (a
// software renderer finishes its pixels there); wait_ms the time until the next frame
// began; main_cpu_ms the main thread's CPU in the frame, cpu_ms every thread's; then the
// GL renderer's pixels redrawn, draw calls and labels made (rasterised) in the frame.
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace eng::render {
class GlRenderer;
class RenderSystem;
}  // namespace eng::render

namespace lumira {

class FrameTimeline {
 public:
  // The one LUMIRA_FRAME_TIMELINE asks for, or nullptr.
  static std::unique_ptr<FrameTimeline> fromEnvironment();
  explicit FrameTimeline(std::string path) : path_(std::move(path)) {}
  // The renderer whose figures each line adds (nullptr: zeros).
  void watch(const eng::render::GlRenderer* gl) { gl_ = gl; }
  ~FrameTimeline();

  void frameBegins();
  void frameWorked(const eng::render::RenderSystem* draw);

 private:
  struct Row {
    double start, work, draw, present, mainCpu, cpu;
    bool presented;
    size_t pixels;
    int draws, labels;
  };
  using Clock = std::chrono::steady_clock;
  std::string path_;
  const eng::render::GlRenderer* gl_ = nullptr;
  Clock::time_point first_, begun_;
  double mainAtBegin_ = 0, cpuAtBegin_ = 0;
  uint64_t presentedBefore_ = 0;
  std::vector<Row> rows_;
};

}  // namespace lumira
