/* The yardstick for the app's figures: a bare SDL2 window with an OpenGL 3.3 core
   context that clears and presents one frame and reports how long that took from
   process start. Then, as asked:
     bare_window                 exits
     bare_window --idle S        waits for events for S seconds (idle)
     bare_window --frames S      redraws a changing clear colour at 60 Hz for S seconds
     bare_window --shader ...    also draws one textured quad in its first frame
   and prints the same "report" lines as the app's scripts (bench/perf/run.sh).
   A clear compiles no shader; llvmpipe's compiler, which any drawing wakes, costs some
   25 MiB of peak memory by itself, so --shader shows what the driver takes of the app's
   figure before any of the app's own. */
#include <SDL.h>
#include <epoxy/gl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

static double since_process_start(void) {
  FILE* f = fopen("/proc/self/stat", "r");
  unsigned long long start = 0;
  if (f) {
    char buf[4096];
    size_t n = fread(buf, 1, sizeof buf - 1, f);
    buf[n] = 0;
    fclose(f);
    char* p = strrchr(buf, ')');
    int field = 2;
    for (; p && *p; ++p)
      if (*p == ' ' && ++field == 22) {
        sscanf(p + 1, "%llu", &start);
        break;
      }
  }
  struct timespec ts;
  clock_gettime(CLOCK_BOOTTIME, &ts);
  return (double)ts.tv_sec + ts.tv_nsec / 1e9 - (double)start / sysconf(_SC_CLK_TCK);
}

static double now_seconds(clockid_t clock) {
  struct timespec ts;
  clock_gettime(clock, &ts);
  return (double)ts.tv_sec + ts.tv_nsec / 1e9;
}

/* CPU time of every thread so far. */
static double cpu_seconds(void) {
  struct rusage u;
  getrusage(RUSAGE_SELF, &u);
  return u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6 + u.ru_stime.tv_sec +
         u.ru_stime.tv_usec / 1e6;
}

/* wall, CPU of every thread, CPU of the main thread, frames presented, peak RSS. */
static void report(const char* label, unsigned long frames) {
  struct rusage u;
  getrusage(RUSAGE_SELF, &u);
  printf("report %s wall=%.6f cpu=%.6f main=%.6f frames=%lu peak_rss_kib=%ld\n", label,
         now_seconds(CLOCK_MONOTONIC), cpu_seconds(), now_seconds(CLOCK_THREAD_CPUTIME_ID), frames,
         u.ru_maxrss);
  fflush(stdout);
}

/* Waits for events (and handles them) until the deadline. */
static void idle_until(double deadline) {
  for (;;) {
    const double left = deadline - now_seconds(CLOCK_MONOTONIC);
    if (left <= 0) return;
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, (int)(left * 1000) + 1))
      while (SDL_PollEvent(&e)) {
      }
  }
}

/* One quad of a 2x2 picture times a colour, drawn with a shader program of its own. */
static void draw_textured_quad(void) {
  static const char* vs =
      "#version 330 core\nin vec2 aPos;\nout vec2 vUv;\n"
      "void main() { vUv = aPos * 0.5 + 0.5; gl_Position = vec4(aPos * 0.5, 0.0, 1.0); }\n";
  static const char* fs =
      "#version 330 core\nuniform sampler2D uTex;\nin vec2 vUv;\nout vec4 fragColor;\n"
      "void main() { fragColor = texture(uTex, vUv) * vec4(0.9, 0.8, 0.7, 1.0); }\n";
  const GLuint v = glCreateShader(GL_VERTEX_SHADER), f = glCreateShader(GL_FRAGMENT_SHADER);
  glShaderSource(v, 1, &vs, NULL);
  glShaderSource(f, 1, &fs, NULL);
  glCompileShader(v);
  glCompileShader(f);
  const GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glBindAttribLocation(p, 0, "aPos");
  glLinkProgram(p);
  glUseProgram(p);
  static const unsigned char texels[16] = {255, 0, 0,   255, 0,   255, 0,   255,
                                           0,   0, 255, 255, 255, 255, 255, 255};
  GLuint t, vao, vbo;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
  static const float quad[12] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glGenBuffers(1, &vbo);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, NULL);
  glDrawArrays(GL_TRIANGLES, 0, 6);
}

int main(int argc, char** argv) {
  int idle = 0, frames = 0, shader = 0;
  double seconds = 0;
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--shader") == 0) {
      shader = 1;
    } else if (i + 1 < argc &&
               (strcmp(argv[i], "--idle") == 0 || strcmp(argv[i], "--frames") == 0)) {
      idle = argv[i][2] == 'i';
      frames = !idle;
      seconds = atof(argv[++i]);
    } else {
      fprintf(stderr, "usage: bare_window [--idle S | --frames S] [--shader]\n");
      return 2;
    }
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280,
                                   720, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
  if (!w) return 1;
  SDL_GLContext c = SDL_GL_CreateContext(w);
  SDL_GL_SetSwapInterval(1);
  glClearColor(0.9f, 0.95f, 1.f, 1.f);
  glClear(GL_COLOR_BUFFER_BIT);
  if (shader) draw_textured_quad();
  SDL_GL_SwapWindow(w);
  printf("first frame after %.1f ms, %.1f ms of CPU (every thread)\n",
         since_process_start() * 1000.0, cpu_seconds() * 1000.0);
  fflush(stdout);
  if (idle) {
    idle_until(now_seconds(CLOCK_MONOTONIC) + 1); /* settle as the app does */
    report("idle-start", 1);
    idle_until(now_seconds(CLOCK_MONOTONIC) + seconds);
    report("idle-end", 1);
  }
  if (frames) {
    unsigned long n = 1;
    report("frames-start", n);
    const double start = now_seconds(CLOCK_MONOTONIC);
    for (double next = start; next < start + seconds; next += 1.0 / 60) {
      idle_until(next);
      glClearColor(0.9f, 0.95f, (float)(n % 60) / 60.f, 1.f);
      glClear(GL_COLOR_BUFFER_BIT);
      SDL_GL_SwapWindow(w);
      glFinish();
      ++n;
    }
    report("frames-end", n);
  }
  SDL_GL_DeleteContext(c);
  SDL_DestroyWindow(w);
  SDL_Quit();
  return 0;
}
