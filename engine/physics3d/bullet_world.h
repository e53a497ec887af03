#pragma once
// The Bullet world behind makeBulletBackend(). Internal to physics3d/.
//
// On desktop Linux Bullet is not linked into the app: bullet_backend.cpp is built as a
// module of its own (lumira2-bullet.so, with Bullet's three libraries as its needs) and
// loaded by the first 3D body, so the 2D screens, which are nearly all of them, never
// map Bullet. Where the module is off (LUMIRA_BULLET_MODULE=0: phones, static builds)
// the same file is linked and lumira_bullet_world() is called directly.
#include <cstdint>

#include "physics3d/backend.h"

namespace eng::physics3d {

// One Bullet world; made with a first body, dropped with its last (see world_on_demand.cpp).
class BulletWorld : public Backend {
 public:
  virtual bool empty() const = 0;     // holds no body
  virtual BodyId lastId() const = 0;  // the last id it gave out
};

}  // namespace eng::physics3d

// A new world whose ids go on from lastId; the caller owns it (deletes it as a Backend).
// The one symbol the module exports.
extern "C" eng::physics3d::BulletWorld* lumira_bullet_world(uint32_t lastId);
