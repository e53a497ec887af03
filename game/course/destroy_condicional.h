#pragma once
// Screen elements that must not exist for some players: one platform's (a quit button
// on a phone), or players without 3D flights (a flight button).
#include <string>

#include "core/component.h"

namespace lumira {

// Destroys its object as it starts when the app runs on EstaPlafaforma ("Android",
// "iOS", "Linux", "Windows", "OSX").
class DestroyPorPlataforma : public eng::Component {
 public:
  std::string EstaPlafaforma;

  void reflect(eng::Reflector& r) override { field(r, "EstaPlafaforma", EstaPlafaforma); }

 protected:
  void onStart() override;
};

// Destroys its object whenever it is shown to a player without 3D (Estaticos::SEM3D).
class DestroySem3d : public eng::Component {
 protected:
  void onEnable() override;
};

}  // namespace lumira
