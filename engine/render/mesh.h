#pragma once
// A triangle mesh for the 3D pass: positions, normals and colours per vertex, UVs when
// the mesh is textured, and indices (three per triangle; the front is the side
// cross(b - a, c - a) points to). Meshes are built once (MeshBuilder, or code of the game's own)
// and shared by pointer: the GL backend uploads each mesh the first time it is drawn and keeps it
// on the GPU until the Mesh is destroyed. Change a mesh's data only through a fresh Mesh.
//
//   auto wing = MeshBuilder().color(Color::rgba8(220, 40, 40))
//                   .box({0, 0, 0}, {6, 0.2f, 1.2f}).build();
//   obj->add<eng::render::MeshRenderer>()->setMesh(wing);
//
// Units are scene units (metres in the flight scenes), y up.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/math.h"

namespace eng::render {

// An axis-aligned box; empty while min > max.
struct Bounds {
  Vec3 min{1e30f};
  Vec3 max{-1e30f};
  bool empty() const { return min.x > max.x; }
  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 extent() const { return (max - min) * 0.5f; }  // half size
  void add(Vec3 p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  // The box around this one moved by m (the eight corners transformed).
  Bounds transformed(const Mat4& m) const;
};

struct Mesh {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;  // one per position, unit length
  std::vector<Color> colors;  // one per position; multiplied by the texture and tint
  std::vector<Vec2> uvs;      // empty, or one per position ((0,0) the picture's top left)
  std::vector<uint32_t> indices;
  std::string texture;  // picture asset name (Texture, then Sprite); empty: none
  Bounds bounds;        // of positions, filled by build() / computeBounds()

  size_t vertexCount() const { return positions.size(); }
  size_t triangleCount() const { return indices.size() / 3; }
  void computeBounds();
  // False (and why) when the arrays disagree in length or an index is out of range.
  bool valid(std::string* why = nullptr) const;
};

using MeshPtr = std::shared_ptr<const Mesh>;

// Builds low-poly meshes from simple solids, each in the current colour and placed by
// the current transform (translate/rotate/scale apply to the solids added after). Faces
// are flat shaded: every face has vertices of its own, so normals are the face's.
class MeshBuilder {
 public:
  MeshBuilder& color(Color c);
  // Later solids are placed by m (times what was set before: push()/pop() to nest).
  MeshBuilder& transform(const Mat4& m);
  MeshBuilder& push();
  MeshBuilder& pop();
  MeshBuilder& texture(std::string name);

  // A box centred at centre with the given full size.
  MeshBuilder& box(Vec3 centre, Vec3 size);
  // A cylinder along +y from base, radius r, height h, sides facets (capped).
  MeshBuilder& cylinder(Vec3 base, float r, float h, int sides = 12);
  // Like cylinder with a different top radius (0: a cone).
  MeshBuilder& frustum(Vec3 base, float rBottom, float rTop, float h, int sides = 12);
  MeshBuilder& cone(Vec3 base, float r, float h, int sides = 12) {
    return frustum(base, r, 0, h, sides);
  }
  // A sphere of rings × sides facets.
  MeshBuilder& sphere(Vec3 centre, float r, int rings = 6, int sides = 10);
  // A flat polygon in the xy plane (counter-clockwise, convex or not but simple), pushed
  // along +z by depth: wings, tails, fins, letters.
  MeshBuilder& extrude(const std::vector<Vec2>& outline, float depth);
  // A quad from four corners in order around it (front: cross(b - a, c - a)), with UVs.
  MeshBuilder& quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d);
  // A grid of (columns) × (rows) heights, cell metres apart, centred on the origin in x
  // and z; heights row by row (z), columns along x. colorOf picks each vertex's colour
  // from its height (null: the current colour). Smooth normals; UVs 0..1 over the grid.
  MeshBuilder& heightField(int columns, int rows, float cell, const std::vector<float>& heights,
                           Color (*colorOf)(float height) = nullptr);
  // The same grid cut into square chunks of `chunk` cells a side (sharing their edge
  // vertices), each its own mesh in the grid's frame, so the camera's view culls the
  // chunks behind it and beyond the fog: terrain. Row-major chunks, x first.
  static std::vector<MeshPtr> heightFieldChunks(int columns, int rows, float cell,
                                                const std::vector<float>& heights,
                                                Color (*colorOf)(float height) = nullptr,
                                                int chunk = 32);
  // Appends another mesh placed by the current transform.
  MeshBuilder& append(const Mesh& m);

  std::shared_ptr<Mesh> build();
  Mesh& mesh() { return mesh_; }

 private:
  uint32_t vertex(Vec3 p, Vec3 n, Vec2 uv = {0, 0});
  void triangle(Vec3 a, Vec3 b, Vec3 c);

  Mesh mesh_;
  Color color_{1, 1, 1, 1};
  std::vector<Mat4> stack_{Mat4(1)};
};

}  // namespace eng::render
