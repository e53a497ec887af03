// makeBulletBackend(): Bullet's world exists only while it holds a body. Every 2D screen
// runs without one (its pools, broad phase and solver are about 0.3 MiB, and making them
// pulls a good part of Bullet's code into memory), and a flight's world goes with its
// last body. Where Bullet is a module (see bullet_world.h) the first body loads it.
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/log.h"
#include "physics3d/backend.h"
#include "physics3d/bullet_world.h"

#if LUMIRA_BULLET_MODULE
#include <dlfcn.h>

#include <filesystem>
#endif

namespace eng::physics3d {
namespace {

using MakeWorld = BulletWorld* (*)(uint32_t lastId);

#if LUMIRA_BULLET_MODULE
// The module sits where the build and the install put it, relative to the program
// (<prefix>/bin/lumira2 and <prefix>/<libdir>/lumira2/lumira2-bullet.so). Loaded once per
// process and never let go: a later flight finds it mapped already.
MakeWorld loadModule() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  const std::filesystem::path file = exe.parent_path() / LUMIRA_BULLET_MODULE_PATH;
  void* lib = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  auto* make = lib ? reinterpret_cast<MakeWorld>(dlsym(lib, "lumira_bullet_world")) : nullptr;
  if (!make) {
    const char* why = dlerror();
    log::error(std::string("physics: cannot load the 3D physics module (") +
               (why ? why : file.c_str()) + "); 3D bodies move without collisions");
  }
  return make;
}
#endif

MakeWorld bulletWorlds() {
#if LUMIRA_BULLET_MODULE
  static const MakeWorld make = loadModule();
  return make;
#else
  return &lumira_bullet_world;
#endif
}

class WorldOnDemand : public Backend {
 public:
  void setGravity(Vec3 g) override {
    gravity_ = g;
    if (world_) world_->setGravity(g);
  }
  BodyId createBody(const BodySpec& spec) override {
    if (!world_) open();
    return world_->createBody(spec);
  }
  void destroyBody(BodyId id) override {
    if (!world_) return;
    world_->destroyBody(id);
    if (!bullet_ || !bullet_->empty()) return;
    for (Contact& c : world_->takeContacts()) left_.push_back(c);
    lastId_ = bullet_->lastId();
    bullet_ = nullptr;
    world_.reset();
  }
  void setTransform(BodyId id, Vec3 p, Quat r) override {
    if (world_) world_->setTransform(id, p, r);
  }
  Vec3 position(BodyId id) const override { return world_ ? world_->position(id) : Vec3{}; }
  Quat rotation(BodyId id) const override {
    return world_ ? world_->rotation(id) : Quat{1, 0, 0, 0};
  }
  void setVelocity(BodyId id, Vec3 v) override {
    if (world_) world_->setVelocity(id, v);
  }
  Vec3 velocity(BodyId id) const override { return world_ ? world_->velocity(id) : Vec3{}; }
  void setAngularVelocity(BodyId id, Vec3 w) override {
    if (world_) world_->setAngularVelocity(id, w);
  }
  Vec3 angularVelocity(BodyId id) const override {
    return world_ ? world_->angularVelocity(id) : Vec3{};
  }
  void applyForce(BodyId id, Vec3 f, Vec3 torque) override {
    if (world_) world_->applyForce(id, f, torque);
  }
  void setGravityEnabled(BodyId id, bool on) override {
    if (world_) world_->setGravityEnabled(id, on);
  }
  void setKind(BodyId id, BodyKind k) override {
    if (world_) world_->setKind(id, k);
  }
  void step(float dt) override {
    if (world_) world_->step(dt);
  }
  std::vector<Contact> takeContacts() override {
    std::vector<Contact> out = std::exchange(left_, {});
    if (world_)
      for (Contact& c : world_->takeContacts()) out.push_back(c);
    return out;
  }

 private:
  // A Bullet world, or (the module missing) the null backend's, kept for good: its ids
  // would start again if it were made anew.
  void open() {
    if (const MakeWorld make = bulletWorlds()) {
      bullet_ = make(lastId_);
      world_.reset(bullet_);
    } else {
      world_ = makeNullBackend();
    }
    world_->setGravity(gravity_);
  }

  std::unique_ptr<Backend> world_;
  BulletWorld* bullet_ = nullptr;  // world_ when it is Bullet's
  Vec3 gravity_{0, -9.81f, 0};
  BodyId lastId_ = 0;
  std::vector<Contact> left_;  // ended with the last world, not yet taken
};

}  // namespace

std::unique_ptr<Backend> makeBulletBackend() { return std::make_unique<WorldOnDemand>(); }

}  // namespace eng::physics3d
