// The course played to its end with its flights, through the real binary, by a normal
// player with flights: each lesson's tasks passed with right answers from the map, the
// fly button on the result panel, the lesson's airplane in the chooser and the flight to
// the next city flown with the keys a student presses; after the tenth landing the
// closing animation, then the certificate with ten medals.
//
// One lesson a case, so each has its own time limit and a failure names its lesson: case
// L starts from the store the lessons before it leave (`progressBefore(L)`) and checks
// that its own run leaves exactly what case L + 1 starts from, so the cases chain as one
// course would. Lesson 1 starts from the sign-in screen and creates the player.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "store/settings_store.h"
#include "support/exercise_play.h"
#include "support/flight_script.h"

namespace {

namespace fs = std::filesystem;
using lumira::test::Outcome;

constexpr const char* kPlayer = "Pilot";
constexpr int kLessons = 10;
constexpr int kOnlyTaskOne = 5;   // the lesson without a task 2
constexpr int kStartButton = 19;  // the task whose game waits for its Start button

std::string key(const std::string& what) { return kPlayer + what; }
std::string pointsKey(int task) { return key("usuariopontos_didaticos_" + std::to_string(task)); }
std::string flightKey(int lesson) { return key("voo_" + std::to_string(lesson)); }

// What lessons 1 .. lesson - 1 leave in the store when played with right answers only.
std::map<std::string, int> progressBefore(int lesson) {
  std::map<std::string, int> v;
  if (lesson == 1) return v;
  v[kPlayer] = 1;                         // with flights
  v["Level" + std::string(kPlayer)] = 1;  // normal level: the weathers show
  for (int l = 1; l < lesson; ++l) {
    v[pointsKey(l)] = 10;
    if (l != kOnlyTaskOne) v[pointsKey(l + 10)] = 10;
    v[flightKey(l)] = 1;
    v[key("_LiberouAv_" + std::to_string(l - 1))] = 1;
  }
  return v;
}

std::string signIn(int lesson) {
  std::string s = "wait 16.5\nexpect-scene Menu\nwait 3.5\n";
  if (lesson == 1)
    s += "click ClicouPlayNew\ntype Usuario " + std::string(kPlayer) + "\nclick ClicouNew\n";
  else
    s += "click ClicouPlayLoad\nclick Usu1\nclick BoKL\n";
  return s + "wait 5\nexpect-scene Principal\nwait 1\n";
}

// A task from the map: the city, the task, Go, every answer right, the result panel.
std::string task(int lesson, int t) {
  const std::string n = std::to_string(lesson);
  const int number = t == 2 ? lesson + 10 : lesson;
  return "log lesson " + n + " task " + std::to_string(t) + "\nclick Cidade" + n +
         "\nclick EscolhaGame/Cartao/Acoes/Task" + std::to_string(t) +
         "\nwait 1\nclick Titulo/Cartao/Botoes/ClicouVai\nwait 2\nexpect-scene Game" +
         std::to_string(number) + (number == kStartButton ? "\nclick BtnStart" : "") +
         "\nanswer right all\nwait 3\nexpect-pref-int " + pointsKey(number) + " 10\n";
}

// From the result panel's fly button to the map after the landing.
std::string flight(int lesson) {
  const std::string n = std::to_string(lesson);
  std::string s = "log lesson " + n + " flight\nclick Score/Cartao/Botoes/BVoo\nwait 2\n" +
                  "expect-scene EscolhaNave\nwait 1\n";
  for (int k = 1; k < lesson; ++k) s += "click TrocaMais\nwait 1.5\n";
  s += "click VaiGame\nwait 3\nexpect-scene Game_" + n +
       "\n"
       "taxi-to Seta\n"
       "expect-flight-status DECOLAR\n"
       "hold alt 10.5\n" +  // on the brakes while the clearance comes (3 to 10 s)
       lumira::test::kFlyToTheNextCity +
       "click-text OK\nwait 3\n";
  return s;
}

std::string lessonScript(int lesson) {
  std::string s = signIn(lesson) + task(lesson, 1);
  if (lesson != kOnlyTaskOne)
    s +=
        "click Score/Cartao/Botoes/BOk\nwait 2\nexpect-scene Principal\nwait 1\n" + task(lesson, 2);
  s += flight(lesson);
  if (lesson < kLessons)
    return s + "expect-scene Principal\nexpect-pref-int " + flightKey(lesson) +
           " 1\nlog lesson done\n";
  // The tenth landing: the closing animation, then the map with every city's badge, and
  // the certificate with ten medals, saved.
  std::string badges;
  for (int l = 1; l <= kLessons; ++l)
    badges += "expect-visible Canvas/Mapa/Cidades/Cidade" + std::to_string(l) + "/Conquista\n";
  return s +
         "expect-scene CenaFinal\n"
         "wait 20\n"
         "expect-visible Btnfinal\n"
         "click Btnfinal\n"
         "wait 3\n"
         "expect-scene Principal\n"
         "wait 2\n" +
         badges +
         "click BtnCertificado\n"
         "wait 3\n"
         "expect-scene Print\n"
         "wait 1\n"
         "expect-text Canvas/Folha/ContaMedalhas 10\n"
         "click Salve\n"
         "wait 0.5\n"
         "expect-visible BoxSave\n"
         "log lesson done\n";
}

class CourseWithFlights : public lumira::test::ScriptedExercises,
                          public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    ScriptedExercises::SetUp();
    auto store = eng::SettingsStore::open(dir / "data" / "prefs.sqlite");
    ASSERT_NE(store, nullptr);
    const auto before = progressBefore(GetParam());
    if (!before.empty()) store->setString("usuario_usuarios", std::string(kPlayer) + ",");
    for (const auto& [k, v] : before) store->setInt(k, v);
  }
};

TEST_P(CourseWithFlights, TheLessonsTasksAndFlightFromTheMap) {
  const int lesson = GetParam();
  const fs::path certificates = dir / "certificates";
  const Outcome r =
      lumira::test::runApp(dir, "data", lessonScript(lesson),
                           "--seed 7 --step 0.05 --certificates '" + certificates.string() + "'");
  ASSERT_EQ(r.code, 0) << r.output.substr(r.output.size() > 4000 ? r.output.size() - 4000 : 0);
  EXPECT_NE(r.output.find("script: lesson done"), std::string::npos);
  auto store = eng::SettingsStore::open(dir / "data" / "prefs.sqlite");
  ASSERT_NE(store, nullptr);
  for (const auto& [k, v] : progressBefore(lesson + 1))
    EXPECT_EQ(store->getInt(k, -1), v) << k << ": what the next lesson starts from";
  if (lesson < kLessons) return;
  EXPECT_EQ(store->getInt("jaMostrouFinal" + std::string(kPlayer)), 1) << "the finale was shown";
  size_t saved = 0;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(certificates, ec))
    saved += e.path().extension() == ".png" && e.path().filename().string().rfind(kPlayer, 0) == 0;
  EXPECT_EQ(saved, 1u) << "the certificate's picture";
}

INSTANTIATE_TEST_SUITE_P(Course, CourseWithFlights, ::testing::Range(1, kLessons + 1),
                         [](const auto& info) { return "Lesson" + std::to_string(info.param); });

}  // namespace
