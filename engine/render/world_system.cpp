/*
 * Rebuilds one shared WorldFrame per render call from the components in the scene tree. The frame
 * is emptied, the main camera's state is copied in, then atmosphere, meshes and effects are
 * gathered in that order. The order matters because mesh culling reads the camera position and the
 * fog already stored in the frame. Without a main camera the frame stays empty and inactive.
 */
#include "render/world_system.h"

#include <algorithm>

#include "core/registry.h"
#include "core/scene.h"
#include "render/atmosphere.h"
#include "render/camera3d.h"
#include "render/draw_list.h"
#include "render/light3d.h"
#include "render/line3d.h"
#include "render/mesh_renderer.h"
#include "render/particles.h"

namespace eng::render {

void registerComponents3D() {
  auto& r = ComponentRegistry::instance();
  r.add<Camera3D>("Camera3D").method("SetEnabled", &Component::setEnabled);
  r.add<MeshRenderer>("MeshRenderer")
      .method("SetVisible", &MeshRenderer::setVisible)
      .method("SetEnabled", &Component::setEnabled);
  r.add<DirectionalLight>("DirectionalLight");
  r.add<Sky>("Sky").method("SetLook", &Sky::setLookName).method("Flash", &Sky::flash);
  r.add<Fog>("Fog").method("SetEnabled", &Component::setEnabled);
  r.add<ParticleEmitter>("ParticleEmitter")
      .method("SetEmitting", &ParticleEmitter::setEmitting)
      .method("Burst", &ParticleEmitter::burstNow);
  r.add<Line3D>("Line3D").method("SetEnabled", &Component::setEnabled);
}

WorldSystem& WorldSystem::install(Engine& engine) {
  // A second call must not add another system or provide another frame, so the installed one is
  // returned.
  if (auto* existing = engine.system<WorldSystem>()) return *existing;
  auto sys = std::make_shared<WorldSystem>();
  sys->frame_ = std::make_shared<WorldFrame>();
  // The service and the system share this frame, so render() refills it in place and never swaps
  // the pointer.
  engine.provide(sys->frame_);
  engine.addSystem(sys);
  return *sys;
}

// The draws hold raw GameObject pointers into the old scene, so they are dropped at once and not
// kept until the next render.
void WorldSystem::sceneReplaced(Engine&) { frame_->clear(); }

namespace {

// Null when nothing in the list is enabled. Lists follow the order of the roots, so of two enabled
// skies under different roots the one under the earlier root wins.
template <class T>
T* firstEnabled(const std::vector<T*>& list) {
  for (T* c : list)
    if (c->enabled()) return c;
  return nullptr;
}

void gatherAtmosphere(Scene& scene, WorldFrame& f) {
  std::vector<Sky*> skies;
  std::vector<Fog*> fogs;
  std::vector<DirectionalLight*> lights;
  for (auto& root : scene.roots()) {
    root->collectInChildren(skies);
    root->collectInChildren(fogs);
    root->collectInChildren(lights);
  }
  auto first = [](const auto& list) { return firstEnabled(list); };
  f.sky = first(skies) ? first(skies)->state() : skyFor(SkyLook::Clear);
  f.fog = first(fogs) ? first(fogs)->state() : FogState{};
  // Has to run before the ground colour is taken from the fog: with matchFog, horizon, fog and
  // ground then all share one colour.
  if (first(skies) && first(skies)->matchFog && f.fog.mode != FogMode::None)
    f.fog.color = f.sky.horizon;
  // Under the horizon the fog is all there is to see (terrain beyond it is not drawn).
  if (f.fog.mode != FogMode::None) f.sky.ground = f.fog.color;
  // Without an enabled light the frame gets LightState's defaults, not the light of the last
  // frame.
  f.light = {};
  if (DirectionalLight* l = first(lights)) {
    f.light.direction = l->object().rotation() * Vec3(0, 0, 1);
    f.light.color = l->color;
    f.light.intensity = l->intensity;
    f.light.ambient = l->ambient;
  }
}

// Distance beyond which fog hides everything (infinite without fog).
float fogWall(const FogState& fog) {
  if (fog.mode == FogMode::Linear) return fog.end;
  // 1 - exp(-5.3) is about 0.995, so a density of 0.004 puts the wall at 5.3 / 0.004 = 1325 units.
  if (fog.mode == FogMode::Exponential && fog.density > 0) return 5.3f / fog.density;  // 99.5 %
  return 1e30f;
}

// Distance from p to the nearest point of the box, 0 inside it. For a box at the origin with
// extent 1 and p = (4, 0, 0), the excess per axis is (3, 0, 0) after clamping, which gives 3.
float distanceTo(const Bounds& b, Vec3 p) {
  return glm::length(glm::max(glm::abs(p - b.center()) - b.extent(), Vec3(0)));
}

void gatherMeshes(Scene& scene, const Frustum& view, WorldFrame& f) {
  const float wall = fogWall(f.fog);
  std::vector<float> depth;
  std::vector<MeshRenderer*> meshes;
  for (auto& root : scene.roots()) root->collectInChildren(meshes);
  for (MeshRenderer* m : meshes) {
    // These are skipped without being counted as culled.
    if (!m->enabled() || !m->visible || !m->meshData()) continue;
    const Mat4 model = m->object().worldMatrix();
    const Bounds world = m->meshData()->bounds.transformed(model);
    // A mesh with fog off is exempt from the fog wall, since fog does not hide it, but it must
    // still meet the view.
    if (!view.intersects(world) || (m->fog && distanceTo(world, f.camera.position) > wall)) {
      ++f.culled;
      f.culledSources.push_back(m->objectPtr());
      continue;
    }
    f.meshes.push_back(
        {m->meshData(), model, m->tint, m->unlit, m->fog, m->doubleSided, m->objectPtr()});
    // depth[i] belongs to f.meshes[i], so both must grow together and f.meshes must be empty on
    // entry.
    depth.push_back(distanceTo(world, f.camera.position));
  }
  // Nearest first: what is hidden behind costs no shading (blended ones keep this order
  // too, which is close enough for the few there are).
  std::vector<size_t> order(f.meshes.size());
  // Sorting indices keeps depth and meshes matched: depths 9, 2, 5 give the order 1, 2, 0. The
  // stable sort leaves equal depths in the order they were gathered.
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return depth[a] < depth[b]; });
  std::vector<MeshDraw> sorted;
  sorted.reserve(order.size());
  for (size_t i : order) sorted.push_back(std::move(f.meshes[i]));
  f.meshes = std::move(sorted);
}

void gatherEffects(Scene& scene, WorldFrame& f) {
  std::vector<Line3D*> lines;
  std::vector<ParticleEmitter*> emitters;
  for (auto& root : scene.roots()) {
    root->collectInChildren(lines);
    root->collectInChildren(emitters);
  }
  for (Line3D* l : lines) {
    // A single point makes no segment.
    if (!l->enabled() || l->points.size() < 2) continue;
    LineDraw d;
    d.width = l->width;
    d.color = l->color;
    d.blend = l->additive ? Blend::Additive : Blend::Alpha;
    d.source = l->objectPtr();
    const Mat4 m = l->object().worldMatrix();
    // Local points get w = 1 so that the object's translation applies to them too.
    for (const Vec3& p : l->points) d.points.push_back(l->worldSpace ? p : Vec3(m * Vec4(p, 1)));
    f.lines.push_back(std::move(d));
  }
  for (ParticleEmitter* e : emitters) {
    if (!e->enabled() || e->aliveCount() == 0) continue;
    ParticleDraw d;
    e->fill(d);
    f.particles.push_back(std::move(d));
  }
}

}  // namespace

void WorldSystem::render(Engine& engine) {
  WorldFrame& f = *frame_;
  f.clear();
  if (const auto* list = engine.service<DrawList>()) Camera3D::setWindowSize(list->windowSize);
  Camera3D* cam = Camera3D::main(engine);
  if (!cam) return;
  f.active = true;
  f.camera = cam->state();
  Scene& scene = engine.scene();
  gatherAtmosphere(scene, f);
  gatherMeshes(scene, Frustum(f.camera.projection * f.camera.view), f);
  gatherEffects(scene, f);
}

// glm stores columns, so after the transpose t[i] is row i. The planes face inwards, in the order
// left, right, bottom, top, near, far, and are not normalised, because intersects() looks only at
// a sign.
Frustum::Frustum(const Mat4& m) {
  // Gribb and Hartmann: rows of the matrix combined give the clip planes.
  const Mat4 t = glm::transpose(m);
  planes[0] = t[3] + t[0];
  planes[1] = t[3] - t[0];
  planes[2] = t[3] + t[1];
  planes[3] = t[3] - t[1];
  planes[4] = t[3] + t[2];
  planes[5] = t[3] - t[2];
}

bool Frustum::intersects(const Bounds& b) const {
  if (b.empty()) return false;
  const Vec3 c = b.center(), e = b.extent();
  for (const Vec4& p : planes) {
    // r is the box's reach along the plane normal. For the plane (1, 0, 0, 5) and a centre at x =
    // -6, an extent of 2 gives -6 + 5 + 2 = 1 and the box stays; an extent of 0.5 gives -0.5 and
    // it is out.
    const float r = e.x * std::abs(p.x) + e.y * std::abs(p.y) + e.z * std::abs(p.z);
    if (glm::dot(Vec3(p), c) + p.w + r < 0) return false;
  }
  // A box beyond a corner of the view can still pass all six tests, so true means "maybe visible".
  return true;
}

}  // namespace eng::render
