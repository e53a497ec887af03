#include "render/render_system.h"

#include <unistd.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <unordered_set>

#include "core/component.h"
#include "render/draw_list_hash.h"
#include "render/world.h"

namespace eng::render {
namespace {

const auto kLoadedAt = std::chrono::steady_clock::now();

// Process start on the CLOCK_BOOTTIME scale, from /proc/self/stat (field 22, in ticks).
std::optional<double> kernelStartTime() {
  std::ifstream in("/proc/self/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t close = stat.rfind(')');  // the command name may hold spaces
  if (close == std::string::npos) return std::nullopt;
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  for (int i = 3; i <= 22; ++i) {
    if (!(fields >> field)) return std::nullopt;
  }
  const long ticks = sysconf(_SC_CLK_TCK);
  if (ticks <= 0) return std::nullopt;
  return std::stod(field) / static_cast<double>(ticks);
}

}  // namespace

std::vector<std::string> scenePictures(const Scene& scene) {
  std::vector<std::string> names;
  std::unordered_set<std::string> seen;
  for (Component* c : scene.findAll<Component>(true))
    for (std::string& n : assetNames(*c, {AssetKind::Sprite, AssetKind::Texture}))
      if (seen.insert(n).second) names.push_back(std::move(n));
  return names;
}

double secondsSinceProcessStart() {
  timespec now{};
  if (const auto start = kernelStartTime(); start && clock_gettime(CLOCK_BOOTTIME, &now) == 0) {
    const double t = static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
    if (t >= *start) return t - *start;
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - kLoadedAt).count();
}

namespace {
double since(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}
}  // namespace

void RenderSystem::render(Engine& engine) {
  drawSeconds_ = presentSeconds_ = 0;
  drewThisFrame_ = false;
  world_ = false;
  const DrawList* list = engine.service<DrawList>();
  if (!list) {
    skipped_ = true;
    ++skippedCount_;
    return;
  }
  // A 3D camera moves the picture every frame (the sky, particles, the camera itself).
  const WorldFrame* world = engine.service<WorldFrame>();
  const bool world3d = world && world->active;
  world_ = world3d;
  const uint64_t h = hashDrawList(*list);
  if (!world3d && hasLast_ && h == lastHash_ && !redraw_) {
    skipped_ = true;
    ++skippedCount_;
    return;
  }
  const auto start = std::chrono::steady_clock::now();
  if (world3d) renderer_.drawWorld(*world);
  renderer_.draw(*list);
  drawSeconds_ = since(start);
  if (prepareDue_) prepareHidden(engine, *list);
  lastHash_ = h;
  hasLast_ = !world3d;  // the frame after the last 3D one is drawn whatever its list
  redraw_ = false;
  drewThisFrame_ = true;
  skipped_ = false;
}

void RenderSystem::sceneReplaced(Engine&) {
  renderer_.releasePictures();
  prepareDue_ = false;
}

void RenderSystem::prepareScenePictures() { prepareDue_ = !renderer_.isNull(); }

// After a drawn frame, what it shows is loaded: the rest is read ahead while the student
// looks at it (not on top of the frame's own loading).
void RenderSystem::prepareHidden(Engine& engine, const DrawList& drawn) {
  prepareDue_ = false;
  std::unordered_set<std::string> shown;
  for (const DrawCmd& c : drawn.cmds) shown.insert(c.sprite);
  std::vector<std::string> ahead = scenePictures(engine.scene());
  std::erase_if(ahead, [&](const std::string& n) { return shown.count(n) > 0; });
  renderer_.preparePictures(ahead);
}

std::optional<double> RenderSystem::nextWakeUp(const Engine& engine) const {
  const WorldFrame* world = engine.service<WorldFrame>();
  if (redraw_ || (world && world->active)) return 0.0;
  return std::nullopt;
}

void RenderSystem::endFrame(Engine&) {
  if (!drewThisFrame_) return;
  const auto start = std::chrono::steady_clock::now();
  renderer_.present();
  presentSeconds_ = since(start);
  drewThisFrame_ = false;
  ++presented_;
  if (!firstPresent_) firstPresent_ = secondsSinceProcessStart();
}

}  // namespace eng::render
