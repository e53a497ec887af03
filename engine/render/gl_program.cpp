#include "render/gl_program.h"

#include <cstddef>
#include <iterator>
#include <vector>

namespace eng::render {
namespace {

// Sprite (and plain, which samples no texture): local = 0..1 across the quad; pa = fill method,
// amount, origin, clockwise;
//         pb.xy = quad size in pixels (for antialiased fill edges).
// Text:   the texture's red channel is coverage (swizzled into every channel).
// Panel:  local = pixels from the centre; pa = half width, half height, radius,
//         border width; pb = border colour (premultiplied); shadow = shadow size.
constexpr const char* kVertex = R"(
in vec2 aPos;
in vec2 aUv;
in vec2 aLocal;
in vec4 aColor;
in vec4 aParamA;
in vec4 aParamB;
in vec2 aParamC;
uniform vec2 uViewport;
out vec2 vUv;
out vec2 vLocal;
flat out vec4 vColor;
flat out vec4 vA;
flat out vec4 vB;
flat out vec2 vC;
void main() {
  gl_Position = vec4(aPos.x / uViewport.x * 2.0 - 1.0, 1.0 - aPos.y / uViewport.y * 2.0, 0.0, 1.0);
  vUv = aUv;
  vLocal = aLocal;
  vColor = aColor;
  vA = aParamA;
  vB = aParamB;
  vC = aParamC;
}
)";

// Each kind of quad has a fragment shader of its own: a software rasteriser runs every
// branch of a shader for every pixel, so with one shader for all kinds a picture's pixel
// paid for a panel's rounded corners and shadow and a fill's angle as well.
constexpr const char* kFragmentHead = R"(
uniform sampler2D uTex;
in vec2 vUv;
in vec2 vLocal;
flat in vec4 vColor;
flat in vec4 vA;
flat in vec4 vB;
flat in vec2 vC;
out vec4 fragColor;
)";

// Pictures, text (its coverage texture reads as r in every channel) and plain quads.
constexpr const char* kTextured = R"(
void main() {
  vec4 t = texture(uTex, vUv);
  fragColor = vC.x > 2.5 ? vColor : t * vColor;  // a plain quad reads no texture
}
)";

// A picture or plain quad cut by a horizontal, vertical or radial fill.
constexpr const char* kFilled = R"(
const float PI = 3.14159265;

// Signed distance in pixels to the edge of the filled part (positive inside).
float fillDistance() {
  float method = vA.x;
  float amount = vA.y;
  float origin = vA.z;
  vec2 size = vB.xy;
  if (method < 1.5) {  // horizontal: origin 0 left, 1 right
    return origin < 0.5 ? (amount - vLocal.x) * size.x : (vLocal.x - (1.0 - amount)) * size.x;
  }
  if (method < 2.5) {  // vertical: origin 0 bottom, 1 top
    return origin < 0.5 ? (vLocal.y - (1.0 - amount)) * size.y : (amount - vLocal.y) * size.y;
  }
  // radial: origin 0 bottom, 1 right, 2 top, 3 left; angles grow clockwise on screen
  vec2 d = (vLocal - 0.5) * size;
  float start = origin < 0.5 ? 0.5 * PI : origin < 1.5 ? 0.0 : origin < 2.5 ? -0.5 * PI : PI;
  float a = atan(d.y, d.x);
  float rel = mod(vA.w > 0.5 ? a - start : start - a, 2.0 * PI);
  float span = amount * 2.0 * PI;
  float ang = rel <= span ? min(rel, span - rel) : -min(rel - span, 2.0 * PI - rel);
  return ang * max(length(d), 1.0);
}

void main() {
  vec4 t = texture(uTex, vUv);
  vec4 c = vC.x > 2.5 ? vColor : t * vColor;
  c *= clamp(fillDistance() + 0.5, 0.0, 1.0);
  fragColor = c;
}
)";

// Rounded panels with a border and a soft shadow, from a signed distance.
constexpr const char* kPanel = R"(
float roundBox(vec2 p, vec2 halfSize, float r) {
  vec2 q = abs(p) - halfSize + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

void main() {
  vec2 halfSize = vA.xy;
  float r = min(vA.z, min(halfSize.x, halfSize.y));
  float d = roundBox(vLocal, halfSize, r);
  float aa = max(fwidth(d), 0.0001);
  vec4 c = vColor;
  if (vA.w > 0.0) c = mix(vB, vColor, clamp(0.5 - (d + vA.w) / aa, 0.0, 1.0));
  c *= clamp(0.5 - d / aa, 0.0, 1.0);
  float s = vC.y;
  if (s > 0.0) {
    float ds = roundBox(vLocal - vec2(0.0, s * 0.35), halfSize, r);
    float sa = 0.35 * vColor.a * (1.0 - smoothstep(-0.5 * s, s, ds));
    c += vec4(0.0, 0.0, 0.0, sa) * (1.0 - c.a);
  }
  fragColor = c;
}
)";

std::string versionPrefix() {
  if (epoxy_is_desktop_gl()) return "#version 330 core\n";
  return "#version 300 es\nprecision highp float;\nprecision mediump sampler2D;\n";
}

GLuint compile(GLenum type, const char* body, std::string& error) {
  const std::string src = versionPrefix() + body;
  const char* text = src.c_str();
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(static_cast<size_t>(len) + 1);
    glGetShaderInfoLog(s, len, nullptr, log.data());
    error =
        std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
    glDeleteShader(s);
    return 0;
  }
  return s;
}

constexpr const char* kAttributes[] = {"aPos",    "aUv",     "aLocal", "aColor",
                                       "aParamA", "aParamB", "aParamC"};

}  // namespace

GLuint linkProgram(const char* vertexBody, const char* fragmentBody,
                   const std::vector<const char*>& attributes, std::string& error) {
  const GLuint vs = compile(GL_VERTEX_SHADER, vertexBody, error);
  if (!vs) return 0;
  const GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentBody, error);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  for (size_t i = 0; i < attributes.size(); ++i)
    glBindAttribLocation(p, static_cast<GLuint>(i), attributes[i]);
  glLinkProgram(p);
  // Detached, the shaders go now: attached, a deleted shader lives (with its compiled
  // form, megabytes on a software renderer) as long as the program does.
  glDetachShader(p, vs);
  glDetachShader(p, fs);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(static_cast<size_t>(len) + 1);
    glGetProgramInfoLog(p, len, nullptr, log.data());
    error = std::string("shader link: ") + log.data();
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

bool QuadPrograms::build(int shader, std::string& error) {
  if (of[shader].program) return true;
  const char* bodies[kQuadShaders] = {kTextured, kFilled, kPanel};
  const std::vector<const char*> attributes(std::begin(kAttributes), std::end(kAttributes));
  const std::string fragment = std::string(kFragmentHead) + bodies[shader];
  const GLuint p = linkProgram(kVertex, fragment.c_str(), attributes, error);
  if (!p) return false;
  of[shader] = {p, glGetUniformLocation(p, "uViewport"), glGetUniformLocation(p, "uTex")};
  return true;
}

void QuadPrograms::release() {
  for (GlProgram& p : of) {
    if (p.program) glDeleteProgram(p.program);
    p = {};
  }
}

void describeQuadVertex() {
  const auto stride = static_cast<GLsizei>(sizeof(QuadVertex));
  auto attr = [&](GLuint index, GLint size, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset));
  };
  attr(0, 2, offsetof(QuadVertex, x));
  attr(1, 2, offsetof(QuadVertex, u));
  attr(2, 2, offsetof(QuadVertex, lx));
  attr(3, 4, offsetof(QuadVertex, r));
  attr(4, 4, offsetof(QuadVertex, pa));
  attr(5, 4, offsetof(QuadVertex, pb));
  attr(6, 2, offsetof(QuadVertex, mode));
}

}  // namespace eng::render
