#pragma once
// Logging for the whole app: one line per message on stderr, plus an optional
// sink (tests capture lines to assert on them).
#include <functional>
#include <string>
#include <string_view>

namespace eng::log {

enum class Level { Debug, Info, Warn, Error };

void write(Level level, std::string_view message);
inline void debug(std::string_view m) { write(Level::Debug, m); }
inline void info(std::string_view m) { write(Level::Info, m); }
inline void warn(std::string_view m) { write(Level::Warn, m); }
inline void error(std::string_view m) { write(Level::Error, m); }

// Lines below this level are dropped (default Info).
void setMinLevel(Level level);
// Receives every line that passes the level filter; empty function removes it.
using Sink = std::function<void(Level, std::string_view)>;
void setSink(Sink sink);
// Whether lines also go to stderr (default true).
void setEcho(bool echo);

}  // namespace eng::log
