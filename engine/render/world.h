#pragma once
// What the 3D pass draws in one frame, drawn before (under) the 2D DrawList: a camera,
// a sky, one directional light plus ambient, fog, the visible meshes, world-space
// lines and particles. WorldSystem (world_system.h) fills it from the scene's
// components each frame; a backend draws it (OpenGL) or keeps it for tests (null).
//
// Conventions: x right, y up, z forward (a left-handed frame); a camera looks along its
// object's +z. A triangle's front is the side cross(b - a, c - a) points to; backs are
// not drawn unless the draw is double-sided. Colours are straight (not premultiplied).
// Distances in scene units.
#include <cstdint>
#include <string>
#include <vector>

#include "core/math.h"
#include "render/mesh.h"

namespace eng {
class GameObject;
}

namespace eng::render {

// The looks a sky can take; each gives a gradient, a sun or none, and clouds.
enum class SkyLook { Clear, Rain, Storm, Fog, Sunset, Custom };
enum class FogMode { None, Linear, Exponential };
enum class Blend { Opaque, Alpha, Additive };

struct SkyState {
  SkyLook look = SkyLook::Clear;
  Color zenith{0.25f, 0.47f, 0.85f, 1};   // straight up
  Color horizon{0.72f, 0.84f, 0.95f, 1};  // at eye level
  Color ground{0.45f, 0.50f, 0.55f, 1};   // below the horizon
  float sunSize = 0.03f;                  // radians of the sun disc; 0: no sun
  Color sunColor{1, 0.96f, 0.85f, 1};
  float cloudiness = 0;  // 0..1: cloud bands over the upper sky
  float flash = 0;       // 0..1: lightning brightening the whole sky this frame
};

// The gradient and sun of a look (Custom returns what it is given).
SkyState skyFor(SkyLook look, SkyState custom = {});

struct FogState {
  FogMode mode = FogMode::None;
  Color color{0.72f, 0.84f, 0.95f, 1};
  float start = 50, end = 500;  // Linear: clear before start, all fog beyond end
  float density = 0.004f;       // Exponential: fog = 1 - exp(-density · distance)
};

struct LightState {
  Vec3 direction{-0.3f, -1, -0.4f};  // the way the light travels (normalised when drawn)
  Color color{1, 1, 1, 1};
  float intensity = 1;
  Color ambient{0.35f, 0.38f, 0.45f, 1};
};

struct CameraState {
  Mat4 view{1};
  Mat4 projection{1};
  Vec3 position{0, 0, 0};
  float fovY = 60;  // degrees
  float nearPlane = 0.3f, farPlane = 2000;
  Vec4 viewport{0, 0, 1, 1};  // x, y, w, h as fractions of the window (y from the bottom)
};

struct MeshDraw {
  MeshPtr mesh;
  Mat4 model{1};
  Color tint{1, 1, 1, 1};  // multiplies the vertex colours; a < 1 draws blended
  bool unlit = false;      // ignores the light (glowing lamps, ring markers)
  bool fog = true;         // false: fog does not hide it (cockpit parts, markers)
  bool doubleSided = false;
  const GameObject* source = nullptr;
};

// A strip of segments through points, width in scene units, facing the camera.
struct LineDraw {
  std::vector<Vec3> points;
  float width = 0.1f;
  Color color{1, 1, 1, 1};
  Blend blend = Blend::Alpha;
  const GameObject* source = nullptr;
};

struct Particle {
  Vec3 position;
  float size;  // scene units, full width
  Color color;
};

// Camera-facing quads; stretch > 0 draws each along the velocity (rain streaks).
struct ParticleDraw {
  std::vector<Particle> particles;
  std::vector<Vec3> velocities;  // filled when stretch > 0
  float stretch = 0;             // seconds of motion a streak covers
  Blend blend = Blend::Additive;
  std::string texture;  // empty: a soft round dot
  const GameObject* source = nullptr;
};

struct WorldFrame {
  bool active = false;  // false: no camera this frame; nothing 3D is drawn
  CameraState camera;
  SkyState sky;
  FogState fog;
  LightState light;
  std::vector<MeshDraw> meshes;  // visible after culling, nearest first
  std::vector<LineDraw> lines;
  std::vector<ParticleDraw> particles;
  // What culling left out this frame (tests and the bench read it).
  int culled = 0;
  std::vector<const GameObject*> culledSources;
  void clear();
};

}  // namespace eng::render
