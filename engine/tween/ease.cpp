/*
 * Turns a progress value into an eased fraction and translates between curves and their names. The
 * public ease() answers for t <= 0 and t >= 1 itself and hands the rest to the formulas, some of
 * which rely on that range. Reading and writing names share one table of curve families, so the
 * accepted spellings of a curve all come back as a single one.
 */
#include "tween/ease.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <numbers>

namespace eng::tween {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;
// InOutBack halves the height of each half, so it needs a larger constant to keep the same swing
// of about 0.1.
constexpr float kBackInOut = kBack * 1.525f;

// Four arcs of one parabola, each shifted to have its lowest point inside its own stretch and
// lifted so that neighbours meet at 1. At t = 1/2.75 the first arc gives 1, and the second gives
// 0.25 + 0.75.
float outBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Needs t within 0..1, since the circ curves would otherwise take the root of a negative number.
// Apart from back and elastic, which have their own constants, an InOut curve is the In curve at
// half size followed by the Out curve: InOutQuad at 0.25 is 0.125, half of InQuad at 0.5.
float raw(Ease e, float t) {
  switch (e) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.f) / 2;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - std::pow(1 - t, 3.f);
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.f) / 2;
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: return 1 - std::pow(1 - t, 4.f);
    case Ease::InOutQuart:
      return t < 0.5f ? 8 * std::pow(t, 4.f) : 1 - std::pow(-2 * t + 2, 4.f) / 2;
    case Ease::InQuint: return std::pow(t, 5.f);
    case Ease::OutQuint: return 1 - std::pow(1 - t, 5.f);
    case Ease::InOutQuint:
      return t < 0.5f ? 16 * std::pow(t, 5.f) : 1 - std::pow(-2 * t + 2, 5.f) / 2;
    case Ease::InExpo: return std::pow(2.f, 10 * t - 10);
    case Ease::OutExpo: return 1 - std::pow(2.f, -10 * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::pow(2.f, 20 * t - 10) / 2 : (2 - std::pow(2.f, -20 * t + 10)) / 2;
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                      : (std::sqrt(1 - std::pow(-2 * t + 2, 2.f)) + 1) / 2;
    case Ease::InElastic:
      // The offset 10.75 puts the sine at -1 when t = 1, so the curve arrives at 1 on a peak of
      // its swing.
      return -std::pow(2.f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
    case Ease::OutElastic:
      return std::pow(2.f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
    case Ease::InOutElastic: {
      constexpr float c = 2 * kPi / 4.5f;
      return t < 0.5f ? -(std::pow(2.f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c)) / 2
                      : std::pow(2.f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c) / 2 + 1;
    }
    case Ease::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack:
      return 1 + (kBack + 1) * std::pow(t - 1, 3.f) + kBack * std::pow(t - 1, 2.f);
    case Ease::InOutBack:
      return t < 0.5f
                 ? (std::pow(2 * t, 2.f) * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2
                 : (std::pow(2 * t - 2, 2.f) * ((kBackInOut + 1) * (t * 2 - 2) + kBackInOut) + 2) /
                       2;
    case Ease::InBounce: return 1 - outBounce(1 - t);
    case Ease::OutBounce: return outBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1 - outBounce(1 - 2 * t)) / 2 : (1 + outBounce(2 * t - 1)) / 2;
  }
  return t;
}

struct Named {
  const char* curve;
  Ease in, out, inOut;
};
// A curve missing here can't be found by easeFromName, and easeName would call it "linear".
constexpr std::array<Named, 10> kCurves{{
    {"Sine", Ease::InSine, Ease::OutSine, Ease::InOutSine},
    {"Quad", Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
    {"Cubic", Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
    {"Quart", Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
    {"Quint", Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},
    {"Expo", Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
    {"Circ", Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},
    {"Elastic", Ease::InElastic, Ease::OutElastic, Ease::InOutElastic},
    {"Back", Ease::InBack, Ease::OutBack, Ease::InOutBack},
    {"Bounce", Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
}};

std::string folded(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != ' ' && c != '-' && c != '_') out += char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string lower(const char* s) { return folded(s); }

}  // namespace

float ease(Ease e, float t) {
  // The ends are exact whatever rounding the formulas do (expo and elastic miss by 2^-10).
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  return raw(e, t);
}

std::optional<Ease> easeFromName(std::string_view name) {
  const std::string n = folded(name);
  if (n == "linear" || n == "easelinear") return Ease::Linear;
  // "easeinoutquad" also begins with "easein", but the rest, "outquad", is no curve. A form whose
  // rest matches no row just leads on to the next form.
  for (const char* form : {"easeinout", "easein", "easeout"}) {
    const std::string f = form;
    if (n.rfind(f, 0) != 0) continue;
    const std::string curve = n.substr(f.size());
    for (const Named& c : kCurves) {
      // "strong" has no row of its own and is accepted on the Quint row, so easeName gives
      // "easeInQuint" back for "easeInStrong".
      if (curve != lower(c.curve) && !(curve == "strong" && c.in == Ease::InQuint)) continue;
      if (f == "easeinout") return c.inOut;
      return f == "easein" ? c.in : c.out;
    }
  }
  return std::nullopt;
}

std::string easeName(Ease e) {
  if (e == Ease::Linear) return "linear";
  for (const Named& c : kCurves) {
    if (e == c.in) return std::string("easeIn") + c.curve;
    if (e == c.out) return std::string("easeOut") + c.curve;
    if (e == c.inOut) return std::string("easeInOut") + c.curve;
  }
  return "linear";
}

}  // namespace eng::tween
