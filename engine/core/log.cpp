/*
 * Filters each message by level, then passes it to stderr and the sink, which are switched
 * independently through shared settings.
 */
#include "core/log.h"

#include <cstdio>

namespace eng::log {
namespace {
Level g_min = Level::Info;
Sink g_sink;
bool g_echo = true;

const char* label(Level l) {
  switch (l) {
    case Level::Debug: return "debug";
    case Level::Info: return "info";
    case Level::Warn: return "warn";
    case Level::Error: return "error";
  }
  return "?";
}
}  // namespace

void write(Level level, std::string_view message) {
  if (level < g_min) return;
  // The length is passed explicitly because a string_view need not end in a zero byte.
  if (g_echo)
    std::fprintf(stderr, "[%s] %.*s\n", label(level), int(message.size()), message.data());
  if (g_sink) g_sink(level, message);
}
void setMinLevel(Level level) { g_min = level; }
void setSink(Sink sink) { g_sink = std::move(sink); }
void setEcho(bool echo) { g_echo = echo; }

}  // namespace eng::log
