// Flights flown through the real binary by a script, with the keys a student presses
// ("taxi-to", "take-off", "fly-to", "land-on"): the tutorial from the map, through its
// rings and back down onto the marked area; and a lesson's flight from the chooser: to
// the waiting mark, take-off on the tower's clearance, the tower's altitude held, the
// landing stopped on the destination's runway, the flight stored and the map after it.
// Headless, and once more in a window under a private X server when one can be started.
#include <gtest/gtest.h>

#include <string>

#include "support/exercise_play.h"
#include "support/flight_script.h"

namespace {

using lumira::test::Outcome;

constexpr const char* kPlayer = "Pilot";
const std::string kNext = "click Tutorial/Moldura/Cartao/BtnAvanca\n";

// From the sign-in screen (an account stored) to the map with a new player with flights.
std::string toTheMap() { return lumira::test::toTheMap(kPlayer, true); }

std::string tutorialScript() {
  return toTheMap() +
         "click BtnTutorial\nwait 2\nexpect-scene Tutorial\nwait 1\n"
         "expect-text Tutorial/Moldura/Cartao/TxtPri In this tutorial you will learn some basic "
         "game commands.\n" +
         kNext + kNext + kNext + kNext +
         "taxi-to Seta1\n"
         "expect-visible Tutorial/Moldura/Cartao/Telas/Espera\n" +
         kNext +
         "take-off\n"
         "expect-visible Tutorial/Moldura/Cartao/Telas/Argolas\n" +
         kNext +
         "fly-to Argolas/Argola0\n"
         "fly-to Argolas/Argola1\n"
         "fly-to Argolas/Argola2\n"
         "land-on Seta1\n"
         "expect-message Congratulations, you have completed the tutorial.\n"
         "click-text OK\n"
         "wait 2\n"
         "expect-scene Principal\n"
         "log flown\n";
}

// A lesson's two tasks passed from the map (every answer right), the fly button on the
// result panel, the lesson's airplane in the chooser, and the flight to the next city.
std::string lessonScript(int lesson, int airplane) {
  const std::string n = std::to_string(lesson);
  auto task = [&](int t, const std::string& scene) {
    return "click Cidade" + n + "\nclick EscolhaGame/Cartao/Acoes/Task" + std::to_string(t) +
           "\nwait 1\nclick Titulo/Cartao/Botoes/ClicouVai\nwait 2\nexpect-scene " + scene +
           "\nanswer right all\nwait 3\n";
  };
  std::string s = toTheMap() + task(1, "Game" + n) +
                  "click Score/Cartao/Botoes/BOk\nwait 2\nexpect-scene Principal\nwait 1\n" +
                  task(2, "Game" + std::to_string(lesson + 10)) +
                  "click Score/Cartao/Botoes/BVoo\nwait 2\nexpect-scene EscolhaNave\nwait 1\n";
  for (int k = 0; k < airplane; ++k) s += "click TrocaMais\nwait 1.5\n";
  return s + "click VaiGame\nwait 3\nexpect-scene Game_" + n +
         "\n"
         "expect-flight-status ESPERA\n"
         "expect-text Voo/Painel/Instrumentos/Altimetro/Valor 000\n"
         "taxi-to Seta\n"
         "expect-flight-status DECOLAR\n"
         "wait 10.5\n"  // the clearance comes 3 to 10 s after the mark
         "expect-text BoxTorre/Cartao/Texto Cleared to take off.\n" +
         lumira::test::kFlyToTheNextCity + "expect-pref-int " + std::string(kPlayer) + "voo_" + n +
         " 0\n"
         "click-text OK\n"
         "wait 2\n"
         "expect-scene Principal\n"
         "expect-pref-int " +
         std::string(kPlayer) + "voo_" + n + " 1\nlog flown\n";
}

// A signed-in account in a fresh folder, as the exercise runs have it.
class FlightsThroughTheBinary : public lumira::test::ScriptedExercises {
 protected:
  void expectFlown(const Outcome& r) {
    EXPECT_EQ(r.code, 0) << r.output.substr(r.output.size() > 3000 ? r.output.size() - 3000 : 0);
    EXPECT_NE(r.output.find("script: flown"), std::string::npos);
  }
};

TEST_F(FlightsThroughTheBinary, TheTutorialFromTheMapThroughItsRingsAndBack) {
  expectFlown(lumira::test::runApp(dir, "data", tutorialScript(), "--seed 7"));
}

TEST_F(FlightsThroughTheBinary, ALessonsFlightFromTheResultPanelToTheNextCityStoresTheFlight) {
  expectFlown(lumira::test::runApp(dir, "data", lessonScript(2, 1), "--seed 7"));
}

}  // namespace
