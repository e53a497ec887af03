#pragma once
// Lightning near the airplane while it flies high (above 120 m): every 3 to 9 s a bolt
// (one of two templates, picked at random) strikes 20 m ahead of where the airplane is,
// along the scene's z, the sky flashes and the fog goes off for the strike; the thunder
// follows 2 s later; the bolt goes 6 s after it came and the fog comes back on (also
// when it was off before the first strike). At 120 m or lower it looks again every 3 s.
//
// The scene puts it inside the storm's weather object, so it strikes only in a storm.
#include <string>
#include <vector>

#include "core/component.h"
#include "core/handle.h"

namespace eng::audio {
class AudioSource;
}
namespace eng::render {
class Fog;
class Sky;
}  // namespace eng::render

namespace lumira {

class SistemaRaios : public eng::Component {
 public:
  static constexpr float ALTURA_MINIMA = 120;

  eng::Handle<eng::audio::AudioSource> audiosource;  // the thunder
  std::vector<std::string> raiosPrefabs;             // two bolt templates
  eng::Handle<eng::GameObject> Tempo;                // the scene's sky and fog ("Voo/Tempo")
  eng::Handle<eng::GameObject> aviao;                // found by the tag "Player"
  int raios = 0;                                     // strikes so far

  void reflect(eng::Reflector& r) override;

 protected:
  void onStart() override;

 private:
  eng::Routine Raios();
  eng::Routine Trovao();
  eng::Routine TiraRaio(eng::Handle<eng::GameObject> raio);
  void neblina(bool ligada);
  std::string modoDaNeblina_;  // the fog's own mode, given back when it comes on
};

}  // namespace lumira
