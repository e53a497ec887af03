#pragma once
// Easing curves: the classic Penner set. ease(e, t) maps progress t in 0..1 to the
// eased fraction; every curve gives exactly 0 at t = 0 and exactly 1 at t = 1
// (back and elastic overshoot in between).
//
// Names in scene files: "linear", then "ease" + "In" / "Out" / "InOut" + the curve,
// e.g. "easeOutQuad", "easeInOutBack". "Strong" is another name for Quint
// ("easeInOutStrong" is easeInOutQuint). Matching ignores case, spaces, '-' and '_',
// so "EaseOutQuad" and "ease_out_quad" read the same.
#include <optional>
#include <string>
#include <string_view>

namespace eng::tween {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
};

// The strong curves are the quint ones.
inline constexpr Ease InStrong = Ease::InQuint;
inline constexpr Ease OutStrong = Ease::OutQuint;
inline constexpr Ease InOutStrong = Ease::InOutQuint;

// t is clamped to 0..1.
float ease(Ease e, float t);

// The curve a scene file names; nullopt for an unknown name.
std::optional<Ease> easeFromName(std::string_view name);
// The canonical name ("linear", "easeInOutBack").
std::string easeName(Ease e);

}  // namespace eng::tween
