/*
 * Draws one frame of the 3D world with OpenGL into whatever framebuffer is bound when draw() is
 * called, directly or through a smaller target that is then stretched onto it. A frame goes
 * through opaque meshes, sky, sun disc, see-through meshes, then lines and particles, and this
 * order matters because the later steps test against the depth the earlier ones left. Meshes are
 * copied to the GPU the first time they are drawn and dropped once their source is destroyed,
 * while lines, particles and the sun are rebuilt as quads each frame. GL state is set explicitly
 * along the way and put back for the 2D pass at the end.
 */
#include "render/gl_world.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "render/gl_program.h"

namespace eng::render {
namespace {

// Meshes: light and fog are worked out per vertex (low-poly faces are flat, so this is
// exact for them). On a software rasteriser a pixel's cost grows with what the vertex
// shader hands on, so an untextured mesh (the terrain, nearly everything) gets its fog
// mixed in here and its pixels only copy the colour; TEXTURED keeps the picture's
// coordinates and the fog amount for the fragment shader.
constexpr const char* kMeshVertex = R"(
in vec3 aPos;
in vec3 aNormal;
in vec4 aColor;
in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform vec4 uTint;
uniform vec3 uToLight;
uniform vec3 uLight;
uniform vec3 uAmbient;
uniform float uUnlit;
uniform vec3 uEye;
uniform vec4 uFog;  // mode (0 none, 1 linear, 2 exponential), start, end, density
uniform vec3 uFogColor;
out vec4 vColor;
#ifdef TEXTURED
out vec2 vUv;
out float vFog;
#endif
float fogAmount(float d) {
  if (uFog.x < 0.5) return 0.0;
  if (uFog.x < 1.5) return clamp((d - uFog.y) / (uFog.z - uFog.y), 0.0, 1.0);
  return 1.0 - exp(-uFog.w * d);
}
void main() {
  vec4 world = uModel * vec4(aPos, 1.0);
  gl_Position = uViewProj * world;
  vec3 n = normalize(uNormalMat * aNormal);
  vec3 lit = uAmbient + uLight * max(dot(n, uToLight), 0.0);
  vec3 light = mix(lit, vec3(1.0), uUnlit);
  vec3 c = aColor.rgb * uTint.rgb * light;
  float fog = fogAmount(distance(world.xyz, uEye));
#ifdef TEXTURED
  vColor = vec4(c, aColor.a * uTint.a);
  vUv = aUv;
  vFog = fog;
#else
  vColor = vec4(mix(c, uFogColor, fog), aColor.a * uTint.a);
#endif
}
)";

// Fog is already in vColor here, since without TEXTURED the vertex shader mixes it in.
constexpr const char* kMeshFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Fog is mixed in after the picture's colour is multiplied in. Done the other way round, the fog
// colour would itself be tinted by the picture, so this step cannot move to the vertex shader.
constexpr const char* kTexturedMeshFragment = R"(
uniform sampler2D uTex;
uniform vec3 uFogColor;
in vec4 vColor;
in vec2 vUv;
in float vFog;
out vec4 fragColor;
void main() {
  vec4 c = vColor * texture(uTex, vUv);
  fragColor = vec4(mix(c.rgb, uFogColor, vFog), c.a);
}
)";

// The sky: a screen-covering grid whose corners carry their view direction; gradient,
// cloud bands, the sun's glow and lightning per vertex (the sun's disc is a quad of its
// own), so a pixel of sky costs next to nothing.
constexpr const char* kSkyVertex = R"(
in vec2 aPos;
uniform mat4 uInvViewProj;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform float uClouds;
uniform float uFlash;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform float uSunSize;
out vec3 vColor;
void main() {
  gl_Position = vec4(aPos, 1.0, 1.0);  // on the far plane: only where nothing is drawn
  vec4 a = uInvViewProj * vec4(aPos, -1.0, 1.0);
  vec4 b = uInvViewProj * vec4(aPos, 1.0, 1.0);
  vec3 d = normalize(b.xyz / b.w - a.xyz / a.w);
  vec3 c;
  if (d.y >= 0.0) c = mix(uHorizon, uZenith, pow(d.y, 0.6));
  else c = mix(uHorizon, uGround, min(1.0, -d.y * 6.0));
  if (d.y > 0.02 && uClouds > 0.0) {
    vec2 p = d.xz / (d.y + 0.08);
    float band = sin(p.x * 1.3 + sin(p.y * 0.7) * 2.0) * sin(p.y * 1.1 + p.x * 0.3);
    float cloud = smoothstep(0.15, 0.9, band * 0.5 + 0.5) * uClouds * smoothstep(0.02, 0.25, d.y);
    c = mix(c, mix(vec3(1.0), uHorizon * 0.8, uClouds * 0.6), cloud * 0.7);
  }
  if (uSunSize > 0.0) c += uSunColor * 0.3 * pow(max(dot(d, uToSun), 0.0), 24.0);  // glow
  vColor = mix(c, vec3(0.95, 0.95, 1.0), uFlash * 0.8);
}
)";

constexpr const char* kSkyFragment = R"(
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

// Lines and particles: camera-facing quads built on the CPU, coloured, fogged; `uv`
// shapes a soft round dot for particles (z 1) and is ignored for lines (z 0).
constexpr const char* kQuadVertex = R"(
in vec3 aPos;
in vec4 aColor;
in vec3 aUv;
uniform mat4 uViewProj;
uniform vec3 uEye;
uniform vec4 uFog;
out vec4 vColor;
out vec3 vUv;
out float vFog;
void main() {
  gl_Position = uViewProj * vec4(aPos, 1.0);
  vColor = aColor;
  vUv = aUv;
  float d = distance(aPos, uEye);
  float f = 0.0;
  if (uFog.x > 0.5 && uFog.x < 1.5) f = clamp((d - uFog.y) / (uFog.z - uFog.y), 0.0, 1.0);
  if (uFog.x > 1.5) f = 1.0 - exp(-uFog.w * d);
  vFog = f;
}
)";

// The colour written is already multiplied by its alpha, which is why drawQuads() blends with
// GL_ONE as the source factor. The mesh shaders write plain alpha and need GL_SRC_ALPHA instead.
constexpr const char* kQuadFragment = R"(
uniform vec3 uFogColor;
uniform float uAdditive;
in vec4 vColor;
in vec3 vUv;
in float vFog;
out vec4 fragColor;
void main() {
  float a = vColor.a;
  if (vUv.z > 0.5) a *= smoothstep(1.0, 0.4, length(vUv.xy * 2.0 - 1.0));
  // Additive light fades into fog; blended colour takes the fog's colour.
  vec3 c = uAdditive > 0.5 ? vColor.rgb * (1.0 - vFog) : mix(vColor.rgb, uFogColor, vFog);
  fragColor = vec4(c * a, a);
}
)";

// Twelve tightly packed floats (48 bytes) per vertex. The attrib() calls in upload() describe this
// layout, so a change here must be made there too.
struct MeshVertex {
  float pos[3];
  float normal[3];
  float color[4];
  float uv[2];
};

// Vertex of a line, particle or sun quad, described to GL in init(). The third uv number is not a
// coordinate but a switch: 1 for a round dot, 0 for a flat strip.
struct QuadVertex3 {
  float pos[3];
  float color[4];
  float uv[3];
};

// A mesh program and where its uniforms are (looked up once).
struct MeshProgram {
  // Stays 0 until linking succeeds, and the destructor deletes programs whose id is not 0.
  GLuint id = 0;
  // GL gives -1 for a uniform the linked program does not use and ignores writes to it, so both
  // mesh programs can go through the same setting code although the plain one has no uTex.
  GLint model = -1, normal = -1, tint = -1, unlit = -1, fog = -1, viewProj = -1, toLight = -1,
        light = -1, ambient = -1, eye = -1, fogColor = -1, tex = -1;

  // Both programs share one vertex source, and the #define put in front of it picks the variant.
  // The attribute names stand in the order of the indices 0 to 3 that upload() passes to attrib();
  // keep the two in step.
  bool link(const char* fragment, bool textured, std::string& error) {
    const std::string vertex = std::string(textured ? "#define TEXTURED 1\n" : "") + kMeshVertex;
    id = linkProgram(vertex.c_str(), fragment, {"aPos", "aNormal", "aColor", "aUv"}, error);
    if (!id) return false;
    auto at = [&](const char* n) { return glGetUniformLocation(id, n); };
    model = at("uModel"), normal = at("uNormalMat"), tint = at("uTint"), unlit = at("uUnlit");
    fog = at("uFog"), viewProj = at("uViewProj"), toLight = at("uToLight"), light = at("uLight");
    ambient = at("uAmbient"), eye = at("uEye"), fogColor = at("uFogColor"), tex = at("uTex");
    return true;
  }
};

// The GL objects of one uploaded mesh. Copies share the same GL names, so just one of them, the
// entry in the meshes map, may be released.
struct GpuMesh {
  // Weak, so the GPU copy does not keep the mesh alive. It also tells when the mesh is gone, which
  // collect() and upload() rely on.
  std::weak_ptr<const Mesh> source;
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei count = 0;
  uint64_t usedFrame = 0;
};

// Records into the bound vertex array and refers to the buffer bound to GL_ARRAY_BUFFER, so both
// must be bound first. The offset is in bytes from that buffer's start, passed as a pointer
// because the GL call asks for one.
void attrib(GLuint index, GLint size, GLsizei stride, size_t offset) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offset));
}

Vec3 rgb(Color c) { return {c.r, c.g, c.b}; }

}  // namespace

// Owns the GL objects of the pass, so it must be created, used and destroyed with the GL context
// current.
struct GlWorldPass::Impl {
  // Turns a picture name into a GL texture. A result of 0 makes drawMeshes() fall back to the
  // untextured program.
  std::function<GLuint(const std::string&)> textures;
  MeshProgram plain, textured;
  GLuint skyProgram = 0, quadProgram = 0;
  GLuint skyVao = 0, skyVbo = 0, quadVao = 0, quadVbo = 0;
  GLsizei skyCount = 0;
  // Keyed by address, which can be reused after a mesh is freed. An entry therefore counts as a
  // match only if its weak pointer still leads to the same mesh.
  std::unordered_map<const Mesh*, GpuMesh> meshes;
  // Scratch list shared by lines, particles and the sun: pushQuad() appends and drawQuads() sends
  // and empties it. Anything left in it would be drawn with the next batch's blending.
  std::vector<QuadVertex3> quads;
  uint64_t frame = 0;
  // Drawing at a lower resolution: the world goes into this target, then is stretched
  // onto the window's framebuffer.
  float scale = 1;
  // The depth buffer is never cleared between frames into the same target: frames take
  // turns at its two halves, [0, 0.5] nearest first, then [1, 0.5] nearest last with the
  // test turned round, so whatever the last frame left is always behind this one's. The
  // sky writes its depth too, so every pixel holds the last frame's. Clearing it costs a
  // software rasteriser a screen of writes.
  GLint depthTarget = -1;
  int depthW = 0, depthH = 0;
  bool farHalf = false;  // this frame uses [1, 0.5]
  GLenum depthTest = GL_LEQUAL;
  GLuint fbo = 0, colour = 0, depth = 0;
  int fboW = 0, fboH = 0;
  Stats stats;

  ~Impl() {
    for (auto& [k, g] : meshes) release(g);
    dropTarget();
    GLuint buffers[] = {skyVbo, quadVbo};
    glDeleteBuffers(2, buffers);
    GLuint arrays[] = {skyVao, quadVao};
    glDeleteVertexArrays(2, arrays);
    for (GLuint p : {plain.id, textured.id, skyProgram, quadProgram})
      if (p) glDeleteProgram(p);
  }

  // Clears the names after deleting them, so a second release of the same entry does nothing: GL
  // ignores the name 0.
  static void release(GpuMesh& g) {
    glDeleteBuffers(1, &g.vbo);
    glDeleteBuffers(1, &g.ibo);
    glDeleteVertexArrays(1, &g.vao);
    g = {};
  }

  // Stops at the first program that fails to link. What was made before that is freed by the
  // destructor when create() drops the Impl.
  bool init(std::string& error) {
    if (!plain.link(kMeshFragment, false, error) ||
        !textured.link(kTexturedMeshFragment, true, error))
      return false;
    skyProgram = linkProgram(kSkyVertex, kSkyFragment, {"aPos"}, error);
    if (!skyProgram) return false;
    quadProgram = linkProgram(kQuadVertex, kQuadFragment, {"aPos", "aColor", "aUv"}, error);
    if (!quadProgram) return false;
    buildSkyGrid();
    glGenVertexArrays(1, &quadVao);
    glGenBuffers(1, &quadVbo);
    // The buffer has no storage yet. The vertex array remembers the buffer's name and offsets, so
    // drawQuads() can give it new storage each time without describing the layout again.
    glBindVertexArray(quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
    const auto stride = static_cast<GLsizei>(sizeof(QuadVertex3));
    attrib(0, 3, stride, offsetof(QuadVertex3, pos));
    attrib(1, 4, stride, offsetof(QuadVertex3, color));
    attrib(2, 3, stride, offsetof(QuadVertex3, uv));
    glBindVertexArray(0);
    return true;
  }

  // Covers the screen with 24 x 16 cells of two triangles, 2304 vertices in all. Column 6, for
  // example, lies at -1 + 2 * 6 / 24 = -0.5. Sky colours are worked out at these corners and
  // blended between them, so fewer cells would blur the sun's glow and the clouds.
  void buildSkyGrid() {
    constexpr int kColumns = 24, kRows = 16;
    std::vector<float> v;
    auto at = [&](int c, int r) {
      v.push_back(-1 + 2.f * static_cast<float>(c) / kColumns);
      v.push_back(-1 + 2.f * static_cast<float>(r) / kRows);
    };
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kColumns; ++c) {
        at(c, r), at(c + 1, r), at(c + 1, r + 1);
        at(c, r), at(c + 1, r + 1), at(c, r + 1);
      }
    // Two floats per vertex, so 4608 floats make 2304 vertices.
    skyCount = static_cast<GLsizei>(v.size() / 2);
    glGenVertexArrays(1, &skyVao);
    glGenBuffers(1, &skyVbo);
    glBindVertexArray(skyVao);
    glBindBuffer(GL_ARRAY_BUFFER, skyVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(),
                 GL_STATIC_DRAW);
    attrib(0, 2, 2 * sizeof(float), 0);
    glBindVertexArray(0);
  }

  GLint loc(GLuint p, const char* n) const { return glGetUniformLocation(p, n); }

  // Writes to the program in use, so p must already be current.
  void setFog(GLuint p, const FogState& f) {
    glUniform4f(loc(p, "uFog"), fogMode(f), f.start, f.end, f.density);
    glUniform3fv(loc(p, "uFogColor"), 1, glm::value_ptr(rgb(f.color)));
  }

  void drawSky(const WorldFrame& w) {
    const SkyState& s = w.sky;
    glUseProgram(skyProgram);
    // The sky shader takes each corner back from the near and the far plane into the world, and
    // the difference of the two points is the view direction.
    const Mat4 inv = glm::inverse(w.camera.projection * w.camera.view);
    glUniformMatrix4fv(loc(skyProgram, "uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
    glUniform3fv(loc(skyProgram, "uZenith"), 1, glm::value_ptr(rgb(s.zenith)));
    glUniform3fv(loc(skyProgram, "uHorizon"), 1, glm::value_ptr(rgb(s.horizon)));
    glUniform3fv(loc(skyProgram, "uGround"), 1, glm::value_ptr(rgb(s.ground)));
    glUniform1f(loc(skyProgram, "uClouds"), s.cloudiness);
    glUniform1f(loc(skyProgram, "uFlash"), s.flash);
    // The light's direction is the way it travels, so the sun lies the opposite way. A direction
    // of zero length cannot be normalised and must not be passed in.
    const Vec3 toSun = -glm::normalize(w.light.direction);
    glUniform3fv(loc(skyProgram, "uToSun"), 1, glm::value_ptr(toSun));
    glUniform3fv(loc(skyProgram, "uSunColor"), 1, glm::value_ptr(rgb(s.sunColor)));
    // The glow goes out once the sun is slightly below the horizon, at the same limit drawSun()
    // uses for the disc, so the two disappear together.
    glUniform1f(loc(skyProgram, "uSunSize"), toSun.y > -0.05f ? s.sunSize : 0.f);
    glEnable(GL_DEPTH_TEST);
    // The sky lies exactly on the far plane, at depth 0.5 in either half. The test must accept
    // equal depth, or the sky would fail against a 0.5 left by the last frame's sky.
    glDepthFunc(depthTest);
    glDepthMask(GL_TRUE);  // the far plane: where the next frame finds it behind all
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(skyVao);
    glDrawArrays(GL_TRIANGLES, 0, skyCount);
    ++stats.drawCalls;
  }

  GpuMesh* upload(const MeshPtr& m) {
    // A mesh already on the GPU is returned as it is, so changes made later to the same Mesh
    // object would not show.
    auto it = meshes.find(m.get());
    if (it != meshes.end()) {
      if (it->second.source.lock() == m) return &it->second;
      release(it->second);  // a new mesh at a freed mesh's address
      meshes.erase(it);
    }
    // Nothing to draw, so the caller skips it. Past this point normals and colors are indexed by
    // the position's index, as are uvs unless empty, so they must be at least as long as
    // positions.
    if (!m->valid() || m->indices.empty()) return nullptr;
    std::vector<MeshVertex> v(m->positions.size());
    for (size_t i = 0; i < v.size(); ++i) {
      const Vec3 p = m->positions[i], n = m->normals[i];
      const Color c = m->colors[i];
      const Vec2 uv = m->uvs.empty() ? Vec2(0) : m->uvs[i];
      v[i] = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {c.r, c.g, c.b, c.a}, {uv.x, uv.y}};
    }
    GpuMesh g;
    g.source = m;
    g.count = static_cast<GLsizei>(m->indices.size());
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(MeshVertex)), v.data(),
                 GL_STATIC_DRAW);
    // The index buffer's binding is part of the vertex array, so it must be bound while g.vao is.
    // Drawing then needs just the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(m->indices.size() * sizeof(uint32_t)), m->indices.data(),
                 GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    attrib(0, 3, stride, offsetof(MeshVertex, pos));
    attrib(1, 3, stride, offsetof(MeshVertex, normal));
    attrib(2, 4, stride, offsetof(MeshVertex, color));
    attrib(3, 2, stride, offsetof(MeshVertex, uv));
    glBindVertexArray(0);
    // The pointer stays good while other meshes are added, since the map does not move its
    // elements, but not once this entry is erased.
    return &(meshes[m.get()] = g);
  }

  // The frame's camera, light and fog into a mesh program (made current).
  void useMeshProgram(const MeshProgram& p, const WorldFrame& w) {
    glUseProgram(p.id);
    const Mat4 vp = w.camera.projection * w.camera.view;
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(vp));
    const Vec3 toLight = -glm::normalize(w.light.direction);
    glUniform3fv(p.toLight, 1, glm::value_ptr(toLight));
    glUniform3fv(p.light, 1, glm::value_ptr(rgb(w.light.color) * w.light.intensity));
    glUniform3fv(p.ambient, 1, glm::value_ptr(rgb(w.light.ambient)));
    glUniform3fv(p.eye, 1, glm::value_ptr(w.camera.position));
    glUniform3fv(p.fogColor, 1, glm::value_ptr(rgb(w.fog.color)));
    if (p.tex >= 0) glUniform1i(p.tex, 0);
  }

  // The shaders compare this number with 0.5 and 1.5, so the values must stay in step with them.
  // Any mode other than None and Linear counts as exponential.
  static float fogMode(const FogState& f) {
    return f.mode == FogMode::None ? 0.f : f.mode == FogMode::Linear ? 1.f : 2.f;
  }

  void drawMeshes(const WorldFrame& w, bool blended) {
    const FogState none{};
    // The program in use in this pass. Camera, light and fog colour are sent again just when it
    // changes, so runs of meshes with the same program are cheaper.
    const MeshProgram* current = nullptr;
    bool culling = true;
    glEnable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0);
    for (const MeshDraw& d : w.meshes) {
      // The tint's alpha alone decides the pass. A mesh with see-through vertex colours but a tint
      // alpha of 1 is drawn in the opaque pass, without blending. Blended meshes are drawn in list
      // order and not sorted here.
      if ((d.tint.a < 1) != blended || !d.mesh) continue;
      GpuMesh* g = upload(d.mesh);
      if (!g) continue;
      g->usedFrame = frame;
      // A texture without uvs is of no use, so it is not even looked up.
      const GLuint tex =
          d.mesh->texture.empty() || d.mesh->uvs.empty() ? 0 : textures(d.mesh->texture);
      const MeshProgram& p = tex ? textured : plain;
      if (current != &p) useMeshProgram(p, w), current = &p;
      // Normals need the inverse transpose to stay at right angles to a surface scaled unevenly.
      // With a model scaled by (2, 1, 1) they are scaled by (0.5, 1, 1), and the shader then
      // normalises them. A model with a zero scale has no inverse.
      const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(d.model)));
      glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(d.model));
      glUniformMatrix3fv(p.normal, 1, GL_FALSE, glm::value_ptr(nm));
      glUniform4f(p.tint, d.tint.r, d.tint.g, d.tint.b, d.tint.a);
      glUniform1f(p.unlit, d.unlit ? 1.f : 0.f);
      const FogState& f = d.fog ? w.fog : none;
      glUniform4f(p.fog, fogMode(f), f.start, f.end, f.density);
      if (tex) glBindTexture(GL_TEXTURE_2D, tex);
      // Equal values mean the current state is the wrong one: a double-sided mesh while culling is
      // on, or a single-sided one while it is off. GL is touched just then.
      if (d.doubleSided == culling) {
        culling = !d.doubleSided;
        if (culling)
          glEnable(GL_CULL_FACE);
        else
          glDisable(GL_CULL_FACE);
      }
      glBindVertexArray(g->vao);
      glDrawElements(GL_TRIANGLES, g->count, GL_UNSIGNED_INT, nullptr);
      ++stats.drawCalls;
      stats.triangles += g->count / 3;
    }
  }

  // ---- lines and particles ----

  void pushQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color col, bool dot) {
    const float z = dot ? 1.f : 0.f;
    auto v = [&](Vec3 p, float u, float t) {
      quads.push_back({{p.x, p.y, p.z}, {col.r, col.g, col.b, col.a}, {u, t, z}});
    };
    // Triangles a-b-c and a-c-d, so the four corners must be given in order around the quad.
    v(a, 0, 0), v(b, 1, 0), v(c, 1, 1);
    v(a, 0, 0), v(c, 1, 1), v(d, 0, 1);
  }

  void buildLine(const LineDraw& l, Vec3 eye) {
    // Written as i + 1 < size because size - 1 would wrap round on an empty list. Each segment is
    // a quad of its own, with no joint between them.
    for (size_t i = 0; i + 1 < l.points.size(); ++i) {
      const Vec3 p0 = l.points[i], p1 = l.points[i + 1];
      // Perpendicular to both the segment and the view, so the strip turns its flat side to the
      // eye. From (0,0,0) to (2,0,0) seen from (1,0,5) this is (0,-10,0), and a width of 0.2 makes
      // it (0,-0.1,0) on either side of the line.
      Vec3 side = glm::cross(p1 - p0, eye - (p0 + p1) * 0.5f);
      // A segment of no length, or one pointing straight at the eye, has no sideways direction,
      // and normalising it would give invalid positions.
      if (glm::length(side) < 1e-6f) continue;
      side = glm::normalize(side) * (l.width * 0.5f);
      pushQuad(p0 - side, p0 + side, p1 + side, p1 - side, l.color, false);
    }
  }

  void buildParticles(const ParticleDraw& pd, const CameraState& cam) {
    // The camera's right and up axes are the first two rows of the view matrix. glm indexes by
    // column first, hence the changing first index. This assumes a view without scaling.
    const Vec3 right{cam.view[0][0], cam.view[1][0], cam.view[2][0]};
    const Vec3 up{cam.view[0][1], cam.view[1][1], cam.view[2][1]};
    for (size_t i = 0; i < pd.particles.size(); ++i) {
      const Particle& p = pd.particles[i];
      const float h = p.size * 0.5f;
      // Moving particles become streaks behind them: at (0,10,0) with velocity (0,-8,0) and a
      // stretch of 0.05, the tail is at (0,10.4,0). A particle with no matching velocity is drawn
      // as a dot.
      if (pd.stretch > 0 && i < pd.velocities.size()) {
        const Vec3 tail = p.position - pd.velocities[i] * pd.stretch;
        LineDraw streak{{tail, p.position}, p.size, p.color, pd.blend, nullptr};
        buildLine(streak, cam.position);
        continue;
      }
      pushQuad(p.position - right * h - up * h, p.position + right * h - up * h,
               p.position + right * h + up * h, p.position - right * h + up * h, p.color, true);
    }
  }

  // Draws everything gathered in quads in one call. Depth testing, depth writes and culling are
  // left as the caller set them.
  void drawQuads(const WorldFrame& w, bool additive) {
    if (quads.empty()) return;
    const GLuint p = quadProgram;
    glUseProgram(p);
    const Mat4 vp = w.camera.projection * w.camera.view;
    glUniformMatrix4fv(loc(p, "uViewProj"), 1, GL_FALSE, glm::value_ptr(vp));
    glUniform3fv(loc(p, "uEye"), 1, glm::value_ptr(w.camera.position));
    setFog(p, w.fog);
    glUniform1f(loc(p, "uAdditive"), additive ? 1.f : 0.f);
    glEnable(GL_BLEND);
    if (additive)
      glBlendFunc(GL_ONE, GL_ONE);
    else
      glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(quadVao);
    // The vertex array does not hold this binding, and glBufferData writes to whatever is bound
    // here.
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads.size() * sizeof(QuadVertex3)),
                 quads.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(quads.size()));
    ++stats.drawCalls;
    quads.clear();
  }

  // The sun's disc: a soft dot far off towards the light, unfogged, behind everything.
  void drawSun(const WorldFrame& w) {
    const Vec3 toSun = -glm::normalize(w.light.direction);
    if (w.sky.sunSize <= 0 || toSun.y < -0.05f) return;
    // Just inside the far plane, so the disc is not clipped away yet still lies behind nearer
    // meshes.
    const float dist = w.camera.farPlane * 0.9f;
    // sunSize is an angle in radians, so the disc looks equally big whatever the far plane. With
    // 0.03 and a far plane of 1000, half is about 0.03 * 900 * 1.3 = 35.
    const float half = std::tan(w.sky.sunSize) * dist * 1.3f;  // the soft edge takes a share
    const CameraState& cam = w.camera;
    const Vec3 right{cam.view[0][0], cam.view[1][0], cam.view[2][0]};
    const Vec3 up{cam.view[0][1], cam.view[1][1], cam.view[2][1]};
    const Vec3 c = cam.position + toSun * dist;
    pushQuad(c - right * half - up * half, c + right * half - up * half,
             c + right * half + up * half, c - right * half + up * half, w.sky.sunColor, true);
    // A fresh frame with just the camera copied keeps the scene's fog off the sun, which would
    // otherwise vanish in it at this distance.
    WorldFrame clearAir;
    clearAir.camera = w.camera;
    drawQuads(clearAir, false);
  }

  void drawEffects(const WorldFrame& w) {
    glDisable(GL_CULL_FACE);
    // Effects are still hidden by nearer meshes but leave no depth, so overlapping particles do
    // not cut holes in each other.
    glDepthMask(GL_FALSE);
    // Blended effects go first and additive ones over them. Each kind is gathered and drawn in one
    // call, because the blend function cannot change within a call.
    for (bool additive : {false, true}) {
      for (const LineDraw& l : w.lines)
        if ((l.blend == Blend::Additive) == additive) buildLine(l, w.camera.position);
      for (const ParticleDraw& pd : w.particles)
        if ((pd.blend == Blend::Additive) == additive) buildParticles(pd, w.camera);
      drawQuads(w, additive);
    }
  }

  // Meshes not drawn for a while whose Mesh is gone leave the GPU.
  void collect() {
    for (auto it = meshes.begin(); it != meshes.end();) {
      // An entry goes as soon as its Mesh has been destroyed. One that is still alive keeps its
      // buffers even when it is not drawn.
      if (it->second.source.expired()) {
        release(it->second);
        it = meshes.erase(it);
      } else {
        ++it;
      }
    }
    stats.meshesOnGpu = meshes.size();
  }

  void dropTarget() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    GLuint rbs[] = {colour, depth};
    glDeleteRenderbuffers(2, rbs);
    fbo = colour = depth = 0;
    fboW = fboH = 0;
  }

  // False when the target cannot be made (then the world is drawn at full size).
  bool ensureTarget(int w, int h) {
    if (fbo && fboW == w && fboH == h) return true;
    dropTarget();
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(1, &colour);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!ok) dropTarget();
    fboW = w, fboH = h;
    return ok;
  }

  void draw(const WorldFrame& w, int width, int height) {
    GLint target = 0;
    // Read before ensureTarget(), which binds its own framebuffer, so that the caller's can be
    // found again.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    // At least one pixel, since a very small window times the scale could round to 0.
    const int sw = std::max(1, static_cast<int>(std::lround(width * scale)));
    const int sh = std::max(1, static_cast<int>(std::lround(height * scale)));
    if (scale < 0.999f && ensureTarget(sw, sh)) {
      glBindFramebuffer(GL_FRAMEBUFFER, fbo);
      drawAt(w, sw, sh, static_cast<GLint>(fbo));
      glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target));
      // Copies just the colour. The scissor test would clip this copy too, but drawAt() has turned
      // it off.
      glBlitFramebuffer(0, 0, sw, sh, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
      glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    } else {
      drawAt(w, width, height, target);
    }
    glViewport(0, 0, width, height);
  }

  // OpenGL ES has just the float version of this call. nearEnd may be greater than farEnd, which
  // turns the depth order round.
  static void depthRange(float nearEnd, float farEnd) {
    if (epoxy_is_desktop_gl())
      glDepthRange(nearEnd, farEnd);
    else
      glDepthRangef(nearEnd, farEnd);
  }

  // Which half of the depth buffer this frame uses; a target not drawn into last frame
  // (new, resized, another one) is cleared first. True when it was.
  bool takeDepthHalf(GLint target, int width, int height) {
    const bool fresh = target != depthTarget || width != depthW || height != depthH;
    depthTarget = target, depthW = width, depthH = height;
    // Call this once per frame drawn, as each call switches halves. A point midway in depth gets
    // 0.25 in one frame and 0.75 in the next. Since one half holds values up to 0.5 and the other
    // from 0.5, the new frame passes against anything left from the last one. A fresh target
    // starts in the near half because a clear to GL's default depth of 1 lies behind it.
    farHalf = fresh ? false : !farHalf;
    depthTest = farHalf ? GL_GEQUAL : GL_LEQUAL;
    return fresh;
  }

  void drawAt(const WorldFrame& w, int width, int height, GLint target) {
    ++frame;
    stats.drawCalls = stats.triangles = 0;
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    // glClear obeys the depth mask and the scissor, so both are set before it.
    glDepthMask(GL_TRUE);
    // Every pixel of a full viewport gets a mesh's or the sky's colour, so the colour is
    // not cleared: it would be a whole screen of writes for nothing.
    const Vec4 vp = w.camera.viewport;
    // The viewport is given in shares of the target: (0, 0, 1, 1) is all of it, while (0.5, 0,
    // 0.5, 1) is the right half and needs the colour cleared around it.
    const bool wholeView = vp.x <= 0 && vp.y <= 0 && vp.x + vp.z >= 1 && vp.y + vp.w >= 1;
    const bool clearDepth = takeDepthHalf(target, width, height);
    glClearColor(w.sky.horizon.r, w.sky.horizon.g, w.sky.horizon.b, 1);
    const GLbitfield clear =
        (wholeView ? 0 : GL_COLOR_BUFFER_BIT) | (clearDepth ? GL_DEPTH_BUFFER_BIT : 0);
    if (clear) glClear(clear);
    depthRange(farHalf ? 1.f : 0.f, 0.5f);
    glViewport(static_cast<GLint>(vp.x * width), static_cast<GLint>(vp.y * height),
               static_cast<GLsizei>(vp.z * width), static_cast<GLsizei>(vp.w * height));
    // The scene's frame is mirrored into GL's: a front face turns clockwise on screen.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(depthTest);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    drawMeshes(w, false);
    // The sky after the opaque meshes: its pixels are shaded only where it shows.
    drawSky(w);
    drawSun(w);
    glDepthMask(GL_TRUE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // See-through meshes are tested against the opaque ones but write no depth, so one does not
    // hide another drawn after it.
    glDepthMask(GL_FALSE);
    drawMeshes(w, true);
    drawEffects(w);
    // Leave what the 2D pass expects.
    depthRange(0, 1);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glViewport(0, 0, width, height);
    // Done after all drawing, so no GpuMesh pointer from upload() is still in use when entries are
    // erased.
    collect();
  }
};

// Returns null with error filled in when a shader program cannot be built. The callback is kept
// and called during later draws, so whatever it refers to must outlive the pass.
std::unique_ptr<GlWorldPass> GlWorldPass::create(std::function<GLuint(const std::string&)> t,
                                                 std::string& error) {
  auto impl = std::make_unique<Impl>();
  impl->textures = std::move(t);
  if (!impl->init(error)) return nullptr;
  return std::unique_ptr<GlWorldPass>(new GlWorldPass(std::move(impl)));
}

GlWorldPass::GlWorldPass(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
GlWorldPass::~GlWorldPass() = default;

// The lower limit keeps the smaller target from shrinking to nothing. From 0.999 up, draw() skips
// that target and its extra copy.
void GlWorldPass::setScale(float s) { impl_->scale = std::clamp(s, 0.1f, 1.f); }
float GlWorldPass::scale() const { return impl_->scale; }

void GlWorldPass::draw(const WorldFrame& world, int width, int height) {
  impl_->draw(world, width, height);
}

const GlWorldPass::Stats& GlWorldPass::stats() const { return impl_->stats; }

}  // namespace eng::render
