// The background music: a calm tune loops on the roster and the map, and none plays under
// an exercise, a practice game, a flight or the closing screen, where speech and the
// game's own sounds must be heard.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "audio/audio_source.h"
#include "audio/audio_system.h"
#include "shell/estaticos.h"
#include "support/app_harness.h"

namespace {

using lumira::Estaticos;
using lumira::test::AppHarness;

struct Tela {
  const char* cena;
  bool musica;
};

TEST(Music, LoopsOnTheRosterAndTheMapAndNowhereElse) {
  const Tela telas[] = {
      {"Menu", true},          {"Game1", false},
      {"Principal", true},     {"Practice_Family", false},
      {"PracticeRoom", false}, {"EscolhaNave", false},
      {"CenaFinal", false},
  };
  Estaticos::USUARIOEMJOGO = "Ana";
  AppHarness h;
  auto* audio = eng::audio::AudioSystem::of(h.engine());
  ASSERT_NE(audio, nullptr);
  for (const Tela& t : telas) {
    SCOPED_TRACE(t.cena);
    audio->clearPlayed();
    ASSERT_TRUE(h.loadScene(t.cena));
    h.advance(1.0);
    const auto tocados = audio->played();
    const bool tocou = std::any_of(tocados.begin(), tocados.end(),
                                   [](const auto& p) { return p.clip == "musica"; });
    EXPECT_EQ(tocou, t.musica);
    EXPECT_EQ(audio->isClipPlaying("musica"), t.musica) << "nor left over from the last screen";
    if (!t.musica) continue;
    auto* fonte = h.findAny("Main Camera")->get<eng::audio::AudioSource>();
    EXPECT_TRUE(fonte->loop);
    EXPECT_GT(fonte->clipLength(), 60.0) << "long enough not to nag when it loops";
  }
}

}  // namespace
