#pragma once
// The 2D shader programs: one body each for GLSL 330 core and GLSL ES 300, with the
// #version line picked for the running context. Every quad kind (picture with fill,
// text coverage, rounded panel) is one vertex format; each of the three fragment
// shaders (QuadShader) draws some of the kinds, so quads batch by shader and texture.
#include <epoxy/gl.h>

#include <string>
#include <vector>

namespace eng::render {

// Per-vertex data; params mean different things per mode (see gl_program.cpp).
struct QuadVertex {
  float x, y;        // DrawList pixels
  float u, v;        // texture coordinates
  float lx, ly;      // position inside the quad (mode-specific units)
  float r, g, b, a;  // premultiplied colour
  float pa[4];
  float pb[4];
  float mode, shadow;
};

// Panels and plain quads read no texture, so they join whatever batch is open.
enum QuadMode { kModeSprite = 0, kModeText = 1, kModePanel = 2, kModePlain = 3 };

struct GlProgram {
  GLuint program = 0;
  GLint viewport = -1;  // uniform vec2: the DrawList size
  GLint texture = -1;
};

// Which program draws a quad: pictures, text and plain quads (the cheap one, most
// pixels); pictures and plain quads with a fill (fillAmount < 1); panels. Text
// textures must read their red channel in every channel (GL_TEXTURE_SWIZZLE_*).
enum QuadShader { kShaderTextured = 0, kShaderFilled = 1, kShaderPanel = 2 };
constexpr int kQuadShaders = 3;

// Made one by one when first needed: a software renderer keeps megabytes of compiled
// code per program, and the fill's is wanted on few screens. The GL context must be
// current for both calls.
struct QuadPrograms {
  GlProgram of[kQuadShaders];
  // Compiles and links program shader unless made already; false (error filled) when
  // it does not build.
  bool build(int shader, std::string& error);
  void release();  // deletes the programs made
};

// Compiles two shader bodies (the #version line is added for the running context) and
// links them with attributes bound to locations 0, 1, ...; 0 and error filled on failure.
GLuint linkProgram(const char* vertexBody, const char* fragmentBody,
                   const std::vector<const char*>& attributes, std::string& error);

// Sets the vertex attribute layout of QuadVertex on the bound VAO and buffer.
void describeQuadVertex();

}  // namespace eng::render
