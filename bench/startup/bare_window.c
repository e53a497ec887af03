/* The yardstick for start-up time: a bare SDL2 window with an OpenGL 3.3 core
   context that clears and presents one frame, then reports how long that took
   from process start and exits. */
#include <SDL.h>
#include <epoxy/gl.h>
#include <stdio.h>
#include <string.h>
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

int main(void) {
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
  SDL_GL_SwapWindow(w);
  printf("first frame after %.1f ms\n", since_process_start() * 1000.0);
  SDL_GL_DeleteContext(c);
  SDL_DestroyWindow(w);
  SDL_Quit();
  return 0;
}
