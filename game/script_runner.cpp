#include "script_runner.h"

#include <fstream>
#include <sstream>

#include "core/log.h"
#include "shell/servicos.h"

namespace lumira {

namespace {
constexpr double kSceneWait = 5.0;

bool parseInt(const std::string& s, int& out) {
  try {
    size_t used = 0;
    out = std::stoi(s, &used);
    return used == s.size();
  } catch (...) {
    return false;
  }
}
bool parseDouble(const std::string& s, double& out) {
  try {
    size_t used = 0;
    out = std::stod(s, &used);
    return used == s.size() && out >= 0;
  } catch (...) {
    return false;
  }
}
std::string rest(const ScriptRunner::Line& l, size_t from) {
  std::string out;
  for (size_t i = from; i < l.args.size(); ++i) out += (i > from ? " " : "") + l.args[i];
  return out;
}
}  // namespace

std::vector<std::string> ScriptRunner::split(const std::string& line, bool* ok) {
  std::vector<std::string> out;
  std::string cur;
  bool quoted = false, has = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\'))
        cur += line[++i];
      else if (c == '"')
        quoted = false;
      else
        cur += c;
    } else if (c == '"') {
      quoted = has = true;
    } else if (c == ' ' || c == '\t' || c == '\r') {
      if (has) out.push_back(cur);
      cur.clear();
      has = false;
    } else {
      cur += c;
      has = true;
    }
  }
  if (has) out.push_back(cur);
  if (ok) *ok = !quoted;
  return out;
}

ScriptRunner::ScriptRunner() {
  addCommand("wait", 1, [](Context& c) {
    double s = 0;
    if (!parseDouble(c.line.args[1], s)) {
      c.failure = "wait needs a number of seconds";
      return Step::Failed;
    }
    return c.engine.clock().time + 1e-9 >= c.startTime + s ? Step::Done : Step::Continue;
  });
  addCommand("expect-scene", 1, [](Context& c) {
    const std::string& want = c.line.args[1];
    const std::string& now = c.engine.scene().name();
    if (now == want) return Step::Done;
    if (c.engine.clock().time - c.startTime >= kSceneWait) {
      c.failure = "expected scene " + want + ", the scene is " + (now.empty() ? "(none)" : now);
      return Step::Failed;
    }
    return Step::Continue;
  });
  addCommand("expect-pref-int", 2, [](Context& c) {
    int want = 0;
    if (!parseInt(c.line.args[2], want)) {
      c.failure = "expect-pref-int needs an integer value";
      return Step::Failed;
    }
    const int got = prefs().getInt(c.line.args[1]);
    if (got == want) return Step::Done;
    c.failure = "expected " + c.line.args[1] + " = " + std::to_string(want) + ", found " +
                std::to_string(got);
    return Step::Failed;
  });
  addCommand("expect-pref-string", 1, [](Context& c) {
    const std::string want = rest(c.line, 2);
    const std::string got = prefs().getString(c.line.args[1]);
    if (got == want) return Step::Done;
    c.failure = "expected " + c.line.args[1] + " = \"" + want + "\", found \"" + got + "\"";
    return Step::Failed;
  });
  addCommand("log", 0, [](Context& c) {
    eng::log::info("script: " + rest(c.line, 1));
    return Step::Done;
  });
  addCommand("quit", 0, [](Context& c) {
    c.engine.requestQuit();
    return Step::Done;
  });
}

void ScriptRunner::addCommand(const std::string& name, int minArgs, Command c) {
  commands_[name] = {minArgs, std::move(c)};
}

bool ScriptRunner::load(const std::string& text) {
  std::istringstream in(text);
  std::string raw;
  int n = 0;
  while (std::getline(in, raw)) {
    ++n;
    bool ok = true;
    auto args = split(raw, &ok);
    if (args.empty() || args[0][0] == '#') continue;
    auto fail = [&](const std::string& why) {
      error_ = file_ + ":" + std::to_string(n) + ": " + why + ": " + raw;
      failed_ = finished_ = true;
      return false;
    };
    if (!ok) return fail("unclosed quote");
    auto it = commands_.find(args[0]);
    if (it == commands_.end()) return fail("unknown command '" + args[0] + "'");
    if (int(args.size()) - 1 < it->second.minArgs) return fail("missing arguments");
    lines_.push_back({n, raw, std::move(args)});
  }
  finished_ = lines_.empty();
  return true;
}

bool ScriptRunner::loadFile(const std::string& path) {
  file_ = path;
  std::ifstream in(path);
  if (!in) {
    error_ = path + ": cannot be read";
    failed_ = finished_ = true;
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return load(ss.str());
}

void ScriptRunner::tick(eng::Engine& e) {
  while (!finished_) {
    const Line& line = lines_[current_];
    if (!started_) {
      started_ = true;
      startTime_ = e.clock().time;
      frames_ = 0;
    }
    std::string failure;
    Context ctx{e, line, startTime_, failure, frames_++};
    const Step s = commands_[line.args[0]].run(ctx);
    if (s == Step::Continue) return;
    if (s == Step::Failed) {
      error_ = file_ + ":" + std::to_string(line.number) + ": " + failure + "  (" + line.text + ")";
      failed_ = finished_ = true;
      return;
    }
    started_ = false;
    if (++current_ >= lines_.size()) finished_ = true;
    if (e.quitRequested()) finished_ = true;
  }
}

}  // namespace lumira
