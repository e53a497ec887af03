/*
 * Builds triangle meshes on the CPU and keeps their boxes. The solids break down into quad() and
 * triangle(), which find a face normal and pass corners to vertex(); that one applies the top of
 * the transform stack and the current colour, and returns the index to store. Height fields and
 * append() call vertex() directly because they bring normals of their own. build() hands over the
 * finished mesh and leaves the builder empty but with its colour and transforms. Corner order
 * matters throughout: cross(b - a, c - a) has to point out of the solid.
 */
#include "render/mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include <glm/gtc/matrix_transform.hpp>

namespace eng::render {

// The bits of i choose the corner: 5 (binary 101) takes max.x, min.y, max.z. Under rotation the
// result can be larger than the tightest box around the content. An empty box stays empty instead
// of having its huge sentinel corners transformed.
Bounds Bounds::transformed(const Mat4& m) const {
  Bounds out;
  if (empty()) return out;
  for (int i = 0; i < 8; ++i) {
    const Vec3 c{i & 1 ? max.x : min.x, i & 2 ? max.y : min.y, i & 4 ? max.z : min.z};
    out.add(Vec3(m * Vec4(c, 1)));
  }
  return out;
}

void Mesh::computeBounds() {
  bounds = {};
  for (const Vec3& p : positions) bounds.add(p);
}

// Stops at the first mismatch; why may be null. Indices are unsigned, so only the upper end needs
// a test.
bool Mesh::valid(std::string* why) const {
  auto fail = [why](const char* w) {
    if (why) *why = w;
    return false;
  };
  const size_t n = positions.size();
  if (normals.size() != n) return fail("normals and positions differ in count");
  if (colors.size() != n) return fail("colours and positions differ in count");
  if (!uvs.empty() && uvs.size() != n) return fail("UVs and positions differ in count");
  if (indices.size() % 3) return fail("indices are not whole triangles");
  for (uint32_t i : indices)
    if (i >= n) return fail("an index is past the last vertex");
  return true;
}

MeshBuilder& MeshBuilder::color(Color c) {
  color_ = c;
  return *this;
}

MeshBuilder& MeshBuilder::transform(const Mat4& m) {
  // Multiplying on the right makes the newest transform act first: after a translation by 5 in x
  // and then a scale of 2, x = 1 lands at 7.
  stack_.back() = stack_.back() * m;
  return *this;
}

MeshBuilder& MeshBuilder::push() {
  stack_.push_back(stack_.back());
  return *this;
}

MeshBuilder& MeshBuilder::pop() {
  // The bottom entry is never popped, so stack_.back() stays valid when pops outnumber pushes.
  if (stack_.size() > 1) stack_.pop_back();
  return *this;
}

MeshBuilder& MeshBuilder::texture(std::string name) {
  mesh_.texture = std::move(name);
  return *this;
}

uint32_t MeshBuilder::vertex(Vec3 p, Vec3 n, Vec2 uv) {
  const Mat4& m = stack_.back();
  mesh_.positions.push_back(Vec3(m * Vec4(p, 1)));
  // The inverse transpose keeps normals perpendicular to their faces under uneven scaling, where
  // the plain matrix would tilt them. A normal that comes out without length becomes straight up.
  const Vec3 wn = glm::transpose(glm::inverse(glm::mat3(m))) * n;
  const float len = glm::length(wn);
  mesh_.normals.push_back(len > 0 ? wn / len : Vec3(0, 1, 0));
  mesh_.colors.push_back(color_);
  mesh_.uvs.push_back(uv);
  return static_cast<uint32_t>(mesh_.positions.size() - 1);
}

// Triangles without area are dropped, as they have no normal to give.
void MeshBuilder::triangle(Vec3 a, Vec3 b, Vec3 c) {
  const Vec3 n = glm::cross(b - a, c - a);
  if (glm::length(n) <= 0) return;
  const Vec3 un = glm::normalize(n);
  mesh_.indices.push_back(vertex(a, un));
  mesh_.indices.push_back(vertex(b, un));
  mesh_.indices.push_back(vertex(c, un));
}

// The normal comes from a, b and c alone, so d should lie in their plane, and the split along a-c
// expects a convex shape. Four vertices are shared by the two triangles. In the picture a is the
// bottom left and c the top right.
MeshBuilder& MeshBuilder::quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
  const Vec3 n = glm::cross(b - a, c - a);
  if (glm::length(n) <= 0) return *this;
  const Vec3 un = glm::normalize(n);
  const uint32_t i0 = vertex(a, un, {0, 1}), i1 = vertex(b, un, {1, 1});
  const uint32_t i2 = vertex(c, un, {1, 0}), i3 = vertex(d, un, {0, 0});
  mesh_.indices.insert(mesh_.indices.end(), {i0, i1, i2, i0, i2, i3});
  return *this;
}

MeshBuilder& MeshBuilder::box(Vec3 centre, Vec3 size) {
  const Vec3 h = size * 0.5f;
  // Takes -1 or 1 per axis and returns that corner of the box.
  auto p = [&](float x, float y, float z) { return centre + Vec3(x * h.x, y * h.y, z * h.z); };
  // Each face: corners in order so that cross(b - a, c - a) points out.
  quad(p(1, -1, -1), p(1, 1, -1), p(1, 1, 1), p(1, -1, 1));      // +x
  quad(p(-1, -1, 1), p(-1, 1, 1), p(-1, 1, -1), p(-1, -1, -1));  // -x
  quad(p(-1, 1, -1), p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1));      // +y
  quad(p(-1, -1, 1), p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1));  // -y
  quad(p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1), p(-1, -1, 1));      // +z
  quad(p(-1, -1, -1), p(-1, 1, -1), p(1, 1, -1), p(1, -1, -1));  // -z
  return *this;
}

MeshBuilder& MeshBuilder::cylinder(Vec3 base, float r, float h, int sides) {
  return frustum(base, r, r, h, sides);
}

MeshBuilder& MeshBuilder::frustum(Vec3 base, float rb, float rt, float h, int sides) {
  sides = std::max(sides, 3);
  const Vec3 top = base + Vec3(0, h, 0);
  auto ring = [&](int i, float r, Vec3 at) {
    // With 12 sides each step is 30 degrees; i = sides comes back round to the first point and
    // closes the ring.
    const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / sides;
    return at + Vec3(std::cos(a) * r, 0, std::sin(a) * r);
  };
  for (int i = 0; i < sides; ++i) {
    const Vec3 b0 = ring(i, rb, base), b1 = ring(i + 1, rb, base);
    const Vec3 t0 = ring(i, rt, top), t1 = ring(i + 1, rt, top);
    // Outward: going round by +angle (x towards z), up the side.
    if (rt > 0) {
      // Both rings lie in parallel planes, so this facet is flat and one normal serves it.
      quad(b1, b0, t0, t1);
      triangle(top, t1, t0);
    } else {
      // The top ring has shrunk to a point, so the side is one triangle and there is no top cap.
      triangle(b1, b0, top);
    }
    if (rb > 0) triangle(base, b0, b1);
  }
  return *this;
}

// Ring 0 is the pole at +y and the last ring the pole at -y; rings between them are spaced by
// equal angles.
MeshBuilder& MeshBuilder::sphere(Vec3 c, float r, int rings, int sides) {
  rings = std::max(rings, 2);
  sides = std::max(sides, 3);
  auto at = [&](int ring, int side) {
    const float th = std::numbers::pi_v<float> * static_cast<float>(ring) / rings;
    const float ph = 2 * std::numbers::pi_v<float> * static_cast<float>(side) / sides;
    return c + r * Vec3(std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph));
  };
  for (int i = 0; i < rings; ++i)
    for (int j = 0; j < sides; ++j) {
      const Vec3 a = at(i, j), b = at(i, j + 1), cc = at(i + 1, j + 1), d = at(i + 1, j);
      // At a pole two corners of the facet coincide, so only one of its triangles is made there.
      // The explicit test is needed because rounding in sin(pi) leaves slivers triangle() would
      // not drop. The defaults, 6 rings by 10 sides, give 100 triangles.
      if (i > 0) triangle(a, b, d);
      if (i < rings - 1) triangle(b, cc, d);
    }
  return *this;
}

// Cuts the outline into triangles for both caps, then adds one wall per edge. depth must be
// positive, or the faces point inwards.
MeshBuilder& MeshBuilder::extrude(const std::vector<Vec2>& outline, float depth) {
  const size_t n = outline.size();
  if (n < 3) return *this;
  // Caps by ear clipping (outline counter-clockwise seen from -z, i.e. in the xy plane).
  float area = 0;
  for (size_t i = 0; i < n; ++i) {
    const Vec2 a = outline[i], b = outline[(i + 1) % n];
    // Sums to twice the signed area: 2 for a unit square going counter-clockwise, -2 for the same
    // square clockwise, which is then reversed so that the tests below can rely on one direction.
    area += a.x * b.y - b.x * a.y;
  }
  std::vector<Vec2> pts = outline;
  if (area < 0) std::reverse(pts.begin(), pts.end());
  std::vector<size_t> idx(n);
  for (size_t i = 0; i < n; ++i) idx[i] = i;
  auto cross2 = [](Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
  };
  auto inside = [&](Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    // Points on an edge do not count as inside, so a vertex touching the candidate ear does not
    // block it.
    return cross2(a, b, p) > 0 && cross2(b, c, p) > 0 && cross2(c, a, p) > 0;
  };
  std::vector<std::array<size_t, 3>> tris;
  size_t guard = 0;
  while (idx.size() > 3 && guard++ < n * n) {
    bool clipped = false;
    for (size_t i = 0; i < idx.size(); ++i) {
      const size_t ia = idx[(i + idx.size() - 1) % idx.size()], ib = idx[i],
                   ic = idx[(i + 1) % idx.size()];
      // A reflex or straight corner cannot be an ear.
      if (cross2(pts[ia], pts[ib], pts[ic]) <= 0) continue;
      bool ear = true;
      for (size_t k : idx)
        if (k != ia && k != ib && k != ic && inside(pts[k], pts[ia], pts[ib], pts[ic])) {
          ear = false;
          break;
        }
      if (!ear) continue;
      tris.push_back({ia, ib, ic});
      // Only the corner's index leaves the ring; pts keeps its order for the walls.
      idx.erase(idx.begin() + static_cast<long>(i));
      clipped = true;
      break;
    }
    // With no ear left, as can happen when the outline crosses itself, the rest of the caps stays
    // open while the walls are still built.
    if (!clipped) break;
  }
  if (idx.size() == 3) tris.push_back({idx[0], idx[1], idx[2]});
  auto p3 = [&](size_t i, float z) { return Vec3(pts[i].x, pts[i].y, z); };
  for (auto& t : tris) {
    // Swapping the last two corners turns the back cap round.
    triangle(p3(t[0], 0), p3(t[2], 0), p3(t[1], 0));              // back, faces -z
    triangle(p3(t[0], depth), p3(t[1], depth), p3(t[2], depth));  // front, faces +z
  }
  for (size_t i = 0; i < n; ++i) {
    const size_t j = (i + 1) % n;
    quad(p3(i, 0), p3(j, 0), p3(j, depth), p3(i, depth));
  }
  return *this;
}

MeshBuilder& MeshBuilder::heightField(int columns, int rows, float cell,
                                      const std::vector<float>& heights, Color (*colorOf)(float)) {
  if (columns < 2 || rows < 2 || heights.size() < static_cast<size_t>(columns * rows)) return *this;
  // Centres the grid: 3 columns 10 apart sit at -10, 0 and 10.
  const float x0 = -0.5f * cell * static_cast<float>(columns - 1);
  const float z0 = -0.5f * cell * static_cast<float>(rows - 1);
  auto h = [&](int c, int r) {
    // Beyond the border the nearest height repeats, so the normals below can read neighbours at
    // the rim.
    c = std::clamp(c, 0, columns - 1);
    r = std::clamp(r, 0, rows - 1);
    return heights[static_cast<size_t>(r * columns + c)];
  };
  const Color keep = color_;
  const uint32_t first = static_cast<uint32_t>(mesh_.positions.size());
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      const float y = h(c, r);
      // The slope between the neighbours on either side, scaled by 2 * cell to avoid dividing.
      // With cell 2 and heights 1 and 3 to the left and right on ground level along z, this is
      // (-2, 4, 0) before normalizing.
      const Vec3 n =
          glm::normalize(Vec3(h(c - 1, r) - h(c + 1, r), 2 * cell, h(c, r - 1) - h(c, r + 1)));
      // vertex() reads color_, so it is borrowed here and put back after the loop.
      if (colorOf) color_ = colorOf(y);
      vertex({x0 + cell * static_cast<float>(c), y, z0 + cell * static_cast<float>(r)}, n,
             {static_cast<float>(c) / static_cast<float>(columns - 1),
              static_cast<float>(r) / static_cast<float>(rows - 1)});
    }
  color_ = keep;
  for (int r = 0; r + 1 < rows; ++r)
    for (int c = 0; c + 1 < columns; ++c) {
      // Offset by first, since the builder may already hold other solids.
      const uint32_t a = first + static_cast<uint32_t>(r * columns + c);
      const uint32_t b = a + 1, d = a + static_cast<uint32_t>(columns), e = d + 1;
      // Up-facing: cross(b - a, c - a) has +y for (a, d, b) with z growing by row.
      mesh_.indices.insert(mesh_.indices.end(), {a, d, b, b, d, e});
    }
  return *this;
}

std::vector<MeshPtr> MeshBuilder::heightFieldChunks(int columns, int rows, float cell,
                                                    const std::vector<float>& heights,
                                                    Color (*colorOf)(float), int chunk) {
  std::vector<MeshPtr> out;
  if (columns < 2 || rows < 2 || heights.size() < static_cast<size_t>(columns * rows) || chunk < 1)
    return out;
  auto h = [&](int c, int r) {
    c = std::clamp(c, 0, columns - 1);
    r = std::clamp(r, 0, rows - 1);
    return heights[static_cast<size_t>(r * columns + c)];
  };
  const float x0 = -0.5f * cell * static_cast<float>(columns - 1);
  const float z0 = -0.5f * cell * static_cast<float>(rows - 1);
  for (int r0 = 0; r0 + 1 < rows; r0 += chunk)
    for (int c0 = 0; c0 + 1 < columns; c0 += chunk) {
      // Vertices, one more than the cells. 100 columns make 99 cells; with chunk 32 the last chunk
      // starts at column 96 and has 3 cells, so 4 vertices.
      const int nc = std::min(chunk, columns - 1 - c0) + 1, nr = std::min(chunk, rows - 1 - r0) + 1;
      std::vector<float> part(static_cast<size_t>(nc * nr));
      for (int r = 0; r < nr; ++r)
        for (int c = 0; c < nc; ++c) part[static_cast<size_t>(r * nc + c)] = h(c0 + c, r0 + r);
      MeshBuilder b;
      // A chunk's own grid is centred on itself: move it to its place in the whole.
      const Vec3 centre{x0 + cell * (static_cast<float>(c0) + 0.5f * static_cast<float>(nc - 1)), 0,
                        z0 + cell * (static_cast<float>(r0) + 0.5f * static_cast<float>(nr - 1))};
      // With 5 columns, cell 1 and chunk 2, the second chunk spans -1 to 1 in its own frame and is
      // moved by 1, to 0 to 2, where the whole grid has columns 2 to 4.
      b.transform(glm::translate(Mat4(1), centre));
      b.heightField(nc, nr, cell, part, colorOf);
      // Normals at the chunk's edges look across into the neighbours, so no seams show.
      Mesh& m = b.mesh();
      // heightField() saw only this part and flattened the slopes at its rim, so the normals are
      // taken again from the whole grid. Writing by r * nc + c relies on the builder holding
      // nothing but this grid, and skipping vertex() on the transform being a plain move.
      for (int r = 0; r < nr; ++r)
        for (int c = 0; c < nc; ++c) {
          const int gc = c0 + c, gr = r0 + r;
          m.normals[static_cast<size_t>(r * nc + c)] = glm::normalize(
              Vec3(h(gc - 1, gr) - h(gc + 1, gr), 2 * cell, h(gc, gr - 1) - h(gc, gr + 1)));
        }
      out.push_back(b.build());
    }
  return out;
}

// Missing colours fall back to the current one, missing normals to straight up and missing UVs to
// zero. The texture name of m is not taken over. m must not be this builder's own mesh(), which
// grows while m is read.
MeshBuilder& MeshBuilder::append(const Mesh& m) {
  const uint32_t first = static_cast<uint32_t>(mesh_.positions.size());
  const Color keep = color_;
  for (size_t i = 0; i < m.positions.size(); ++i) {
    color_ = i < m.colors.size() ? m.colors[i] : keep;
    vertex(m.positions[i], i < m.normals.size() ? m.normals[i] : Vec3(0, 1, 0),
           i < m.uvs.size() ? m.uvs[i] : Vec2(0, 0));
  }
  color_ = keep;
  for (uint32_t i : m.indices) mesh_.indices.push_back(first + i);
  return *this;
}

std::shared_ptr<Mesh> MeshBuilder::build() {
  auto m = std::make_shared<Mesh>(std::move(mesh_));
  // vertex() stores a UV for each vertex, textured or not; without a picture they are dropped.
  if (m->texture.empty()) m->uvs.clear();
  m->computeBounds();
  // A moved-from mesh has no promised content, so it is reset for the next build.
  mesh_ = {};
  return m;
}

}  // namespace eng::render
