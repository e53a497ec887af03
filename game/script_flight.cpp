// Scripted flying: "taxi-to", "take-off", "fly-to" and "land-on". Each presses the keys a
// student would (the arrows, Ctrl and Alt, through the input state the flight reads) from
// what it sees of the airplane (the object tagged "Player"): where it is, where its nose
// points, how it banks and the speed of its flight controller. Nothing is moved or set
// directly; a flight flown this way meets every rule a student's does.
//
// Pitch and bank are held near a wanted value by pressing a key while the airplane is off
// it by more than a small dead band, and releasing it otherwise; each command releases its
// keys when it ends, and fails after its time limit of game time. Like a student who sees
// the mountains, "fly-to" plans its way round the peaks that rise above the height it is
// asked to hold (over the lesson's terrain, cenario.h) and climbs over what it cannot
// go round, never above the airplane's ceiling.
#include <algorithm>
#include <cmath>
#include <memory>

#include <queue>
#include <vector>

#include "core/log.h"
#include "core/object.h"
#include "flight/cenario.h"
#include "flight/controle_de_voo.h"
#include "flight/move_aviao.h"
#include "physics3d/aircraft.h"
#include "platform/input.h"
#include "script_runner.h"
#include "shell/estaticos.h"
#include "ui/query.h"

namespace lumira {

namespace {

using Step = ScriptRunner::Step;
using eng::Vec3;

constexpr double kTaxiLimit = 90, kTakeOffLimit = 60, kFlyLimit = 240, kLandLimit = 240;
constexpr float kTaxiSpeed = 7.5f;  // metres a second: a walking pace on the runway
constexpr float kReach = 8;         // metres: close enough to a point flown to
constexpr float kPlanFrom = 1200;   // metres: a target farther off gets a planned way
constexpr float kMaxBank = 22;      // degrees
constexpr float kGlide = 4;         // degrees of the approach
constexpr float kTouchDown = 600;   // metres before the target the wheels meet the runway
const char* const kKeys[] = {"left", "right", "up", "down", "lctrl", "lalt"};

float degrees(float r) { return r * 180.f / 3.14159265f; }
float wrap180(float a) {
  while (a > 180) a -= 360;
  while (a < -180) a += 360;
  return a;
}

struct Airplane {
  eng::GameObject* obj = nullptr;
  ControleDeVoo* voo = nullptr;
  eng::physics3d::AircraftController* aeronave = nullptr;  // the physics variant

  Vec3 pos() const { return obj->position(); }
  Vec3 nose() const { return obj->rotation() * Vec3(0, 0, 1); }
  float heading() const { return degrees(std::atan2(nose().x, nose().z)); }
  float pitch() const { return degrees(std::asin(std::clamp(nose().y, -1.f, 1.f))); }
  // Positive: the right wing down.
  float bank() const {
    const Vec3 right = obj->rotation() * Vec3(1, 0, 0);
    return degrees(std::asin(std::clamp(-right.y, -1.f, 1.f)));
  }
  // Metres a second along the ground, from the controller's gauge.
  float groundSpeed() const {
    if (aeronave) return aeronave->forwardSpeed();
    return voo->speed / 20;
  }
  // Metres the wheel brakes need to stop from this speed.
  float stoppingDistance() const {
    const float v = groundSpeed();
    if (aeronave) return v / 0.6f;
    const float decel = std::max(Estaticos::aviao.ForcaPropurcao, 1.f) / 20;
    return v * v / (2 * decel);
  }
  // Fast enough to lift the nose.
  bool canRotate() const {
    if (aeronave) return aeronave->forwardSpeed() > aeronave->liftSpeed * 1.15f;
    return voo->speed > 0.56f * Estaticos::aviao.VELOCIDADE_MAXIMA;
  }
};

bool findAirplane(ScriptRunner::Context& c, Airplane& a) {
  const auto players = c.engine.scene().findWithTag("Player");
  a.obj = players.empty() ? nullptr : players.front();
  a.voo = a.obj ? a.obj->get<ControleDeVoo>() : nullptr;
  a.aeronave = a.obj ? a.obj->get<eng::physics3d::AircraftController>() : nullptr;
  if (a.voo) return true;
  c.failure = "no airplane with a flight controller in scene " + c.engine.scene().name();
  return false;
}

void press(eng::Input& in, const char* key, bool down) {
  if (down && !in.key(key)) in.keyDown(key);
  if (!down && in.key(key)) in.keyUp(key);
}

void releaseAll(eng::Input& in) {
  for (const char* k : kKeys) press(in, k, false);
}

// One of two keys while value is off wanted by more than band: low below, high above.
void hold(eng::Input& in, float value, float wanted, float band, const char* low,
          const char* high) {
  press(in, low, value < wanted - band);
  press(in, high, value > wanted + band);
}

// Steers towards a heading: on the ground by the arrows' turn, in the air by banking.
void steer(eng::Input& in, const Airplane& a, float wantedHeading, bool onGround) {
  const float error = wrap180(wantedHeading - a.heading());
  if (onGround) {
    hold(in, error, 0, 1.5f, "left", "right");
    return;
  }
  const float wantedBank = std::clamp(error * 0.6f, -kMaxBank, kMaxBank);
  hold(in, a.bank(), wantedBank, 2.5f, "right", "left");
}

// Holds the nose near a pitch (degrees, up positive): down arrow lifts it, up lowers it.
void pitchTo(eng::Input& in, const Airplane& a, float wanted) {
  hold(in, a.pitch(), wanted, 1.2f, "down", "up");
}

// Holds a height by the pitch it asks for.
void climbTo(eng::Input& in, const Airplane& a, float height) {
  pitchTo(in, a, std::clamp((height - a.pos().y) * 0.25f, -12.f, 12.f));
}

float headingTo(Vec3 from, Vec3 to) { return degrees(std::atan2(to.x - from.x, to.z - from.z)); }

float ground(float x, float z) {
  return std::max(0.f, alturaTerreno(Estaticos::LESSON_ESCOLHIDA, x, z));
}

// The highest ground within 150 m of the way from a to b.
float highestOnTheWay(Vec3 a, Vec3 b) {
  float top = 0;
  const Vec3 d = b - a;
  const int n = std::max(1, int(glm::length(Vec3(d.x, 0, d.z)) / 40));
  for (int i = 0; i <= n; ++i) {
    const Vec3 p = a + d * (float(i) / float(n));
    for (float dx : {-150.f, 0.f, 150.f})
      for (float dz : {-150.f, 0.f, 150.f}) top = std::max(top, ground(p.x + dx, p.z + dz));
  }
  return top;
}

// A way over the map from a to b (100 m cells, eight neighbours) that keeps below
// `limit` where it can: every metre over it costs like a long way round.
std::vector<Vec3> planRoute(Vec3 a, Vec3 b, float limit) {
  constexpr float cell = 100, half = 3800;
  constexpr int n = int(2 * half / cell) + 1;
  auto index = [&](float x, float z) {
    const int i = std::clamp(int(std::lround((x + half) / cell)), 0, n - 1);
    const int j = std::clamp(int(std::lround((z + half) / cell)), 0, n - 1);
    return j * n + i;
  };
  auto at = [&](int k) { return Vec3(float(k % n) * cell - half, 0, float(k / n) * cell - half); };
  std::vector<float> cost(size_t(n * n), 1e30f);
  std::vector<int> from(size_t(n * n), -1);
  using Item = std::pair<float, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
  const int start = index(a.x, a.z), goal = index(b.x, b.z);
  cost[size_t(start)] = 0;
  open.push({0, start});
  while (!open.empty()) {
    const auto [c, k] = open.top();
    open.pop();
    if (k == goal) break;
    if (c > cost[size_t(k)]) continue;
    for (int dj = -1; dj <= 1; ++dj)
      for (int di = -1; di <= 1; ++di) {
        const int i = k % n + di, j = k / n + dj;
        if ((di == 0 && dj == 0) || i < 0 || j < 0 || i >= n || j >= n) continue;
        const int q = j * n + i;
        const Vec3 p = at(q);
        const float over = std::max(0.f, ground(p.x, p.z) - limit);
        const float step = cell * std::hypot(float(di), float(dj)) * (1 + over * 0.5f);
        if (c + step < cost[size_t(q)]) {
          cost[size_t(q)] = c + step;
          from[size_t(q)] = k;
          open.push({c + step, q});
        }
      }
  }
  std::vector<Vec3> way;
  for (int k = goal; k != -1 && k != start; k = from[size_t(k)]) way.push_back(at(k));
  std::reverse(way.begin(), way.end());
  way.push_back(b);
  return way;
}

// The height to fly at: the one asked for, or above the ground ahead, under the ceiling.
float safeHeight(const Airplane& a, Vec3 towards, float wanted) {
  const Vec3 p = a.pos();
  Vec3 d = towards - p;
  d.y = 0;
  const float len = glm::length(d);
  const Vec3 ahead = len > 1 ? p + d * (std::min(len, 700.f) / len) : p;
  const float clear = highestOnTheWay(p, ahead) + 45;
  const float teto = a.aeronave ? 1e9f : Estaticos::aviao.ALTITUDE_MAXIMA - 5;
  return std::min(std::max(wanted, clear), teto);
}

// The tower's altitude, or (before the tower has given one) a safe cruise.
float cruiseHeight() { return Estaticos::ALTITUDE > 0 ? float(Estaticos::ALTITUDE) : 150.f; }

// The point of the route to aim at: the first one more than 350 m ahead.
Vec3 aimOnRoute(std::vector<Vec3>& route, Vec3 p) {
  while (route.size() > 1 &&
         glm::length(Vec3(route.front().x - p.x, 0, route.front().z - p.z)) < 350)
    route.erase(route.begin());
  return route.front();
}

bool gone(eng::Engine& e, const std::string& path) {
  eng::GameObject* o = e.scene().find(path);
  if (!o) o = e.scene().findAny(path);
  return !o || !o->activeInHierarchy();
}

eng::GameObject* target(ScriptRunner::Context& c) {
  eng::GameObject* o = c.engine.scene().find(c.line.args[1]);
  return o ? o : c.engine.scene().findAny(c.line.args[1]);
}

// Ends a command: keys up, and Done or, past the limit, Failed.
Step finish(eng::Input& in, Step s) {
  if (s != Step::Continue) releaseAll(in);
  return s;
}
Step overTime(ScriptRunner::Context& c, eng::Input& in, double limit, const char* what) {
  if (c.engine.clock().time - c.startTime < limit) return Step::Continue;
  c.failure = std::string(what) + " did not end within " + std::to_string(int(limit)) + " s";
  return finish(in, Step::Failed);
}

}  // namespace

void ScriptRunner::addFlightCommands() {
  // taxi-to OBJECT: rolls along the ground to it, until it is reached, hidden or gone.
  addCommand("taxi-to", 1, [](Context& c) {
    Airplane a;
    eng::Input* in = c.engine.service<eng::Input>();
    if (!in || !findAirplane(c, a)) return Step::Failed;
    eng::GameObject* t = target(c);
    if (!t || gone(c.engine, c.line.args[1]) || glm::length(t->position() - a.pos()) < 2)
      return finish(*in, Step::Done);
    if (a.voo->gameover == 2) {
      c.failure = "the flight stopped while taxiing";
      return finish(*in, Step::Failed);
    }
    steer(*in, a, headingTo(a.pos(), t->position()), true);
    press(*in, "lctrl", a.groundSpeed() < kTaxiSpeed);
    press(*in, "lalt", a.groundSpeed() > kTaxiSpeed * 1.3f);
    return overTime(c, *in, kTaxiLimit, "taxi-to");
  });
  // take-off: full throttle down the runway, the nose up once fast enough, done at 20 m.
  addCommand("take-off", 0, [](Context& c) {
    Airplane a;
    eng::Input* in = c.engine.service<eng::Input>();
    if (!in || !findAirplane(c, a)) return Step::Failed;
    // Done a frame after passing 20 m, so what reacts to the height has seen it.
    static int above;
    if (c.frames == 0) above = -1;
    if (a.pos().y > 20) {
      if (above >= 0 && c.frames > above) return finish(*in, Step::Done);
      if (above < 0) above = c.frames;
    }
    if (a.voo->gameover == 2) {
      c.failure = "the flight stopped on take-off";
      return finish(*in, Step::Failed);
    }
    press(*in, "lctrl", true);
    if (a.canRotate()) pitchTo(*in, a, 10);
    return overTime(c, *in, kTakeOffLimit, "take-off");
  });
  // fly-to OBJECT [HEIGHT|tower]: flies towards it at that height (the tower's altitude,
  // or the object's own height), until it is within reach, hidden or gone, or the
  // flight's status changes (the tower clears the landing).
  addCommand("fly-to", 1, [](Context& c) {
    Airplane a;
    eng::Input* in = c.engine.service<eng::Input>();
    if (!in || !findAirplane(c, a)) return Step::Failed;
    static Estaticos::Status atStart;
    static std::vector<Vec3> route;
    eng::GameObject* t = target(c);
    if (c.frames == 0) atStart = Estaticos::status;
    if (!t || gone(c.engine, c.line.args[1]) || glm::length(t->position() - a.pos()) < kReach ||
        Estaticos::status != atStart)
      return finish(*in, Step::Done);
    if (a.voo->gameover == 2) {
      c.failure = "the flight stopped on the way to " + c.line.args[1];
      return finish(*in, Step::Failed);
    }
    float height = t->position().y;
    if (c.line.args.size() > 2)
      height = c.line.args[2] == "tower" ? float(Estaticos::ALTITUDE)
                                         : std::strtof(c.line.args[2].c_str(), nullptr);
    if (c.frames == 0) {
      atStart = Estaticos::status;
      // Far targets only: a ring a few hundred metres off is flown to straight.
      const Vec3 d = t->position() - a.pos();
      route.clear();
      if (glm::length(Vec3(d.x, 0, d.z)) > kPlanFrom)
        route = planRoute(a.pos(), t->position(), height - 45);
    }
    const Vec3 aim = route.size() > 1 ? aimOnRoute(route, a.pos()) : t->position();
    steer(*in, a, headingTo(a.pos(), aim), false);
    climbTo(*in, a, route.size() > 1 ? safeHeight(a, aim, height) : height);
    return overTime(c, *in, kFlyLimit, "fly-to");
  });
  // land-on OBJECT: lines up with its runway (along the object's z, from the side the
  // airplane is on), glides down, touches down short of it and brakes to stop on it;
  // done once stopped on the ground, once the flight ends, or once the object is hidden.
  addCommand("land-on", 1, [](Context& c) {
    Airplane a;
    eng::Input* in = c.engine.service<eng::Input>();
    if (!in || !findAirplane(c, a)) return Step::Failed;
    eng::GameObject* t = target(c);
    if (!t || gone(c.engine, c.line.args[1]) || a.voo->gameover == 2)
      return finish(*in, Step::Done);
    const Vec3 p = a.pos(), to = t->position();
    Vec3 axis = t->rotation() * Vec3(0, 0, 1);
    axis.y = 0;
    axis = glm::normalize(axis);
    // The way in: from the side whose approach has the lower hills, by a planned route to
    // the approach fix 2 km out on the centre line, then down along the line.
    static Vec3 travel;
    static std::vector<Vec3> route;
    static bool onFinal;
    if (c.frames == 0) {
      auto hills = [&](Vec3 along) {
        return highestOnTheWay(to - along * 2200.f, to - along * float(kTouchDown));
      };
      // The side the airplane is on, unless the other is clearly lower.
      const Vec3 near = glm::dot(to - p, axis) >= 0 ? axis : -axis;
      travel = hills(-near) + 30 < hills(near) ? -near : near;
      const Vec3 fix = to - travel * 2000.f;
      onFinal = glm::dot(to - p, travel) > 1500 &&
                glm::length(Vec3(fix.x - p.x, 0, fix.z - p.z)) < glm::dot(to - p, travel) * 0.5f;
      route = onFinal ? std::vector<Vec3>{} : planRoute(p, fix, cruiseHeight() - 45);
    }
    if (!onFinal) {
      const Vec3 aim = aimOnRoute(route, p);
      if (route.size() == 1 && glm::length(Vec3(aim.x - p.x, 0, aim.z - p.z)) < 300) {
        onFinal = true;
      } else {
        steer(*in, a, headingTo(p, aim), false);
        climbTo(*in, a, safeHeight(a, aim, cruiseHeight()));
        press(*in, "lalt", false);
        press(*in, "lctrl", false);
        return overTime(c, *in, kLandLimit, "land-on");
      }
    }
    const Vec3 side = glm::normalize(glm::cross(Vec3(0, 1, 0), travel));
    const float remaining = glm::dot(to - p, travel);  // metres still to go along it
    const float offset = glm::dot(p - to, side);       // metres off the centre line
    const bool down = p.y < 1.5f;
    // Stopped: MoveAviao's speed exactly 0 (what its landing rule waits for; a crawl
    // left without the brake would never get there), the physics aircraft all but still.
    const bool stopped = a.aeronave ? a.groundSpeed() < 1e-3f : a.voo->speed == 0;
    if (down && stopped) {
      eng::log::info("land-on: stopped " + std::to_string(int(glm::length(to - p))) + " m from " +
                     c.line.args[1]);
      return finish(*in, Step::Done);
    }
    const float runwayHeading = degrees(std::atan2(travel.x, travel.z));
    const float correction = std::clamp(offset * 0.3f, -35.f, 35.f);
    // Onto the centre line 500 m ahead, and on along it: an airplane that floats past the
    // middle of the runway still aims ahead, never back at the middle behind it (a turn
    // back that low puts a wing into the grass).
    const Vec3 aim = to - travel * (remaining - 500);
    steer(*in, a, down ? runwayHeading - correction : headingTo(p, aim), down);
    if (!down) {
      const float glide = std::tan(kGlide * 3.14159265f / 180) * (remaining - kTouchDown);
      const float over =
          highestOnTheWay(p, p + travel * std::min(std::max(remaining - kTouchDown, 0.f), 700.f));
      climbTo(*in, a,
              std::max(std::max(glide, -2.f) + to.y, remaining > kTouchDown ? over + 40 : -2.f));
      // The physics aircraft keeps its throttle: held to an approach speed that still
      // carries it, slower on short final, and closed over the runway so that it sinks
      // onto it (above its lift speed it would float on along the nose).
      const float fs = a.aeronave ? a.aeronave->forwardSpeed() : 0;
      const float lift = a.aeronave ? a.aeronave->liftSpeed : 0;
      const bool shortFinal = remaining < kTouchDown + 400;
      const bool overRunway = remaining < kTouchDown + 100 && p.y - to.y < 8;
      const float slow = shortFinal ? 1.02f : 1.2f, fast = shortFinal ? 1.15f : 1.45f;
      press(*in, "lalt", a.aeronave && (overRunway || fs > lift * fast));
      press(*in, "lctrl", a.aeronave && !overRunway && fs < lift * slow);
      return overTime(c, *in, kLandLimit, "land-on");
    } else {
      press(*in, "up", false);
      press(*in, "down", false);
      press(*in, "lalt",
            a.aeronave || remaining < a.stoppingDistance() + 8 || remaining < 0 ||
                a.groundSpeed() < 2);
    }
    press(*in, "lctrl", false);
    return overTime(c, *in, kLandLimit, "land-on");
  });
}

}  // namespace lumira
