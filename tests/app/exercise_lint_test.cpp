// scene-lint's checks of the exercise scenes against their controllers: each real scene
// spoiled in one way a content or layout change could spoil it is reported with the file,
// the controller and what is wrong; the real scenes themselves are clean.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "app.h"
#include "data/file_factory.h"
#include "support/app_harness.h"
#include "support/temp_assets.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The object node at a path of names ("Canvas/Exercicios/ex2") in a scene file.
Json& node(Json& scene, const std::string& path) {
  // The walk goes down one level per name. For "Canvas/Exercicios/ex2" (21 characters) from takes
  // the values 0, 7 and 18, then 22, which is past the end and stops the loop.
  Json* list = &scene["objects"];
  Json* found = nullptr;
  size_t from = 0;
  while (from <= path.size()) {
    // With no slash left find gives npos; min turns that into the path's length, so the last name
    // is cut out like the others.
    const size_t slash = std::min(path.find('/', from), path.size());
    const std::string name = path.substr(from, slash - from);
    found = nullptr;
    // The loop does not stop at a match, so among siblings with the same name the last one is
    // taken.
    for (auto& n : *list)
      if (n.value("name", "") == name) found = &n;
    if (!found) throw std::runtime_error("no object " + path);
    from = slash + 1;
    // Goes down only while names are left. Indexing a missing key on a non-const Json adds it, so
    // doing this at the last object would write a null "children" into a leaf.
    if (from <= path.size()) list = &(*found)["children"];
  }
  return *found;
}

// The onClick bindings an answer button's overrides give it.
Json& clicks(Json& button) {
  // Returns a reference into the document, so a case that assigns through it changes the scene
  // itself. The first override for a Button wins.
  for (auto& o : button["overrides"])
    if (o.value("component", "") == "Button") return o["fields"]["onClick"];
  throw std::runtime_error("no click");
}

// The controller's object (the scene's first: "Controle", or "Script" where the game's
// pieces look it up by that name) and its fields (that object's first component).
Json& controllerObject(Json& scene) { return scene["objects"][0]; }
// Relies on the order in the scene file: the controller must be the first component of the first
// object, or the cases would spoil something else and expect the wrong type in the message.
Json& controller(Json& scene) { return controllerObject(scene)["components"][0]; }

// The turn most cases spoil. It is the second turn, so where a case also edits the controller's
// lists, its entry is at index 1.
const std::string kTurn = "Canvas/Exercicios/ex2";

// One way to break a scene, with the one message it must bring. A new rule of the checker is
// covered by adding a row to kCases.
struct Spoiled {
  const char* scene;
  // Also becomes part of the test's name, so two rows for the same scene need different words
  // here; gtest refuses duplicate names.
  const char* how;
  // Edits the parsed copy of the scene in place; the asset on disk is not touched.
  std::function<void(Json&)> spoil;
  std::string problem;  // after "assets/scenes/<scene>.json: <object>: component <type>: "
};

// gtest finds this by its name and argument type, and prints a row as its scene and what was done
// to it, not as raw bytes.
void PrintTo(const Spoiled& s, std::ostream* os) { *os << s.scene << ": " << s.how; }

// Each row makes the smallest edit that breaks one rule, and its text must match the checker's
// message to the letter. In the first row erase(8) drops the ninth turn of nine, hence "gives 8"
// against "plays 9". The two Game14 rows on right answers show that the method's argument is
// compared with its case: a second "acerto" makes 2, while "Acerto" is not counted and leaves 0.
const Spoiled kCases[] = {
    {"Game1", "one turn short", [](Json& s) { controller(s)["exercicios"].erase(8); },
     "the scene gives 8 turn objects; the game plays 9"},
    {"Game14", "two right answers",
     [](Json& s) { clicks(node(s, kTurn + "/Resposta2"))[0]["string"] = "acerto"; },
     "turn " + kTurn + " has 2 \"acerto\" answers; a turn has exactly one"},
    {"Game14", "no right answer",
     [](Json& s) { clicks(node(s, kTurn + "/Resposta1"))[0]["string"] = "Acerto"; },
     "turn " + kTurn + " has 0 \"acerto\" answers; a turn has exactly one"},
    {"Game14", "an answer that never moves",
     [](Json& s) { node(s, kTurn + "/Resposta3").erase("tag"); },
     "answer " + kTurn + "/Resposta3 is not tagged \"randomizar\", so it never changes place"},
    {"Game14", "the turn's clip renamed",
     [](Json& s) { node(s, kTurn + "/audio")["name"] = "som"; },
     "turn " + kTurn + " holds 0 objects named \"audio\"; the game looks up exactly one"},
    {"Game14", "the sentence renamed",
     [](Json& s) { node(s, kTurn + "/Frase/sentenca")["name"] = "frase"; },
     "turn " + kTurn + " holds 0 objects named \"sentenca\"; the game looks up exactly one"},
    {"Practice_Feelings", "the a1 holder without its clip",
     [](Json& s) { node(s, kTurn + "/a1")["components"][0].erase("clip"); },
     kTurn + "/a1 needs a sound source with the turn's clip"},
    {"Game6", "a turn object not numbered",
     [](Json& s) {
       // The object and the controller's path to it are renamed together, so the path still leads
       // to an object and the missing number is what is left to report.
       node(s, kTurn)["name"] = "exB";
       controller(s)["exercicios"][1] = "Canvas/Exercicios/exB";
     },
     "turn Canvas/Exercicios/exB is not named \"exN\"; the game picks its AudiosRodada entry "
     "by N"},
    {"Game6", "more turns than prompts", [](Json& s) { controller(s)["AudiosRodada"].erase(9); },
     "turn Canvas/Exercicios/ex10 has no entry in AudiosRodada (it holds 9)"},
    {"Game6", "no replay button",
     [](Json& s) { clicks(node(s, "Canvas/Exercicios/BtnRepete"))[0]["method"] = "acabaJogo"; },
     "no button calls CliqueAudio"},
    {"Practice_Home", "a tagged object outside the turns",
     [](Json& s) { node(s, "Canvas/Exercicios/BtnRepete")["tag"] = "randomizar"; },
     "Canvas/Exercicios/BtnRepete is tagged \"randomizar\" outside every turn object, so it would "
     "change "
     "places with the answers"},
    {"Practice_Home", "a sentence in another turn",
     [](Json& s) { controller(s)["Sentencas"][1] = "Canvas/Exercicios/ex3/Frase"; },
     "Sentencas entry Canvas/Exercicios/ex3/Frase lies outside its turn Canvas/Exercicios/ex2, "
     "so a right answer would show another turn's sentence"},
    {"Practice_School", "a gap without its tag",
     [](Json& s) {
       // The gap is looked for by its tag because its name is that of the right word and differs
       // from turn to turn. Without the tag the turn counts 0 gaps.
       for (auto& c : node(s, kTurn)["children"])
         if (c.value("tag", "") == "colidido") c.erase("tag");
     },
     "turn " + kTurn + " has 0 gaps tagged \"colidido\"; a turn with word pieces has one"},
    {"Practice_School", "a gap named like no piece",
     [](Json& s) {
       // The tag stays, so the turn still has its one gap; only the link by name to the right
       // piece is broken, which gives 0 matching pieces.
       for (auto& c : node(s, kTurn)["children"])
         if (c.value("tag", "") == "colidido") c["name"] = "lacuna";
     },
     "gap " + kTurn +
         "/lacuna is named like 0 word pieces; the right word is the one piece "
         "named like it"},
    {"Practice_Listening", "one pair short",
     [](Json& s) { controller(s)["alternativas"].erase(7); },
     "the scene gives 7 sentence pairs; the game plays 8"},
    {"Practice_Listening", "a right sentence of no pair",
     [](Json& s) { controller(s)["corretas"][2] = "Nobody said this."; },
     "right sentence 3 \"Nobody said this.\" is neither sentence of its pair"},
    {"Practice_Listening", "B answers like A",
     [](Json& s) { clicks(node(s, "Canvas/Quadro/BtnTxtB"))[0]["int"] = 0; },
     "BtnTxtA must call Checa(0) and BtnTxtB Checa(1)"},
    {"Game2", "a word button numbered twice",
     [](Json& s) { clicks(node(s, "Canvas/Palavras/Palavra2"))[0]["int"] = 1; },
     "the word buttons must pass 1, 3, ... 11 to setaIdObjeto, once each"},
    {"Game2", "one prompt short", [](Json& s) { controller(s)["audiosBixos"].erase(11); },
     "the scene gives 11 prompts in audiosBixos; the game plays 12"},
    {"Game19", "two right suspects",
     [](Json& s) {
       // The scene already has its one right suspect, so a second "acerto" breaks the rule of
       // exactly one.
       clicks(node(s, "Canvas/telaFinal/Suspeitos/suspeito1"))[0]["string"] = "acerto";
     },
     "the suspects need exactly one \"acerto\" answer among the others"},
    {"Game19", "a question without its tick",
     [](Json& s) { node(s, "Canvas/exercicios/ex2/checkMark")["name"] = "tick"; },
     "turn Canvas/exercicios/ex2 holds 0 objects named \"checkMark\"; the game looks up "
     "exactly one"},
    {"Practice_Bomb", "a beginning named for no ending",
     [](Json& s) {
       // A beginning and its ending are matched by the last character of their names: Comeco2
       // belongs to Final2, and as Comeco7 it no longer does. The Arrastaveis entry is changed
       // too, so that it still leads to the renamed object.
       node(s, "Canvas/Comecos/Comeco2")["name"] = "Comeco7";
       controller(s)["exercicio"]["Arrastaveis"][1] = "Canvas/Comecos/Comeco7";
     },
     "Canvas/Comecos/Comeco7 and Canvas/Finais/Final2 do not end in the same character, so "
     "the right drop counts as wrong"},
    {"Practice_Memory", "a card out of its place",
     [](Json& s) { node(s, "Canvas/Cartas/Carta3")["components"][2]["goID"] = 5; },
     "card Canvas/Cartas/Carta3 says goID 5, parID 1; its place makes it 2, 1"},
    // The content-list boards and the picture games.
    {"Practice_Jobs", "a button without its entrance",
     [](Json& s) { node(s, "Canvas/Resposta1").erase("components"); },
     "answer button Canvas/Resposta1 has no entrance (a KroTween slide from a set start when it "
     "is shown); the buttons leave to x = -2000 and would never come back"},
    {"Game12", "a right answer missing from its record",
     [](Json& s) { controller(s)["PreencheLista"][1]["RespCorreta"] = "a lion"; },
     "record 1 (bees) lists its right answer 'a lion' 0 times among its answers; exactly once"},
    {"Game12", "a button answering for another",
     [](Json& s) { clicks(node(s, "Canvas/Resposta2"))[0]["int"] = 0; },
     "answer button Canvas/Resposta2 does not call VerificaAcerto(1)"},
    {"Game7", "one record short", [](Json& s) { controller(s)["PreencheLista"].erase(8); },
     "the scene gives 8 records; the game plays 9"},
    {"Practice_Routines", "pieces that do not make the sentence",
     [](Json& s) { controller(s)["PreencheLista"][0]["RespEmbaralhada"][0] = "You"; },
     "record 0 (get up): the words of RespCorreta are not those of RespEmbaralhada"},
    {"Game5", "a turn no picture answers",
     [](Json& s) { node(s, kTurn + "/rodadaId")["components"][0]["idDaRodada"] = 9; },
     "turn " + kTurn + " is answered by 0 pictures numbered 9; a turn has exactly one"},
    {"Practice_Weather", "two right pictures",
     [](Json& s) { clicks(node(s, kTurn + "/Resposta2"))[0]["method"] = "acertou"; },
     "turn " + kTurn + " has 2 \"acerto\" answers; a turn has exactly one"},
    {"Practice_Transport", "a question short", [](Json& s) { controller(s)["questoes"].erase(9); },
     "the scene gives 9 questions; the game plays 10"},
    {"Practice_Transport", "no wrong chime", [](Json& s) { controller(s)["sons"].erase(1); },
     "sons holds 1 clips; the board plays [0] right and [1] wrong"},
    {"Game17", "False wired as True",
     [](Json& s) { clicks(node(s, "Canvas/Botoes/BtnFalse"))[0]["int"] = 0; },
     "Canvas/Botoes/BtnFalse must call ChamaCheck(1)"},
    {"Game9", "no right answer wired",
     [](Json& s) { clicks(node(s, "Canvas/Respostas/Resposta1/Escolhe"))[0]["int"] = 2; },
     "no answer's \"Escolhe\" calls ChamaCheck(1), the right one"},
    {"Game9", "a listen control playing another answer",
     [](Json& s) { clicks(node(s, "Canvas/Respostas/Resposta2/Ouve"))[0]["int"] = 3; },
     "Canvas/Respostas/Resposta2/Ouve must call ChamaTocaSom(2)"},
    {"Game10", "a tile missing",
     [](Json& s) { node(s, "Canvas/Paineis/ex2/Letras")["children"].erase(0); },
     "question 2 (\"path\") has 3 tiles for 4 letters"},
};

// Serves both the table's TEST_P and the TEST_F tests below. Those have no parameter, so GetParam
// must not be called from here in SetUp or check.
class ExerciseLint : public ::testing::TestWithParam<Spoiled> {
 protected:
  // Builds a small assets folder for each test with the real templates and theme. No scene is
  // copied; check writes the one it needs.
  void SetUp() override {
    lumira::registerComponents();
    const fs::path from = lumira::test::assetsDir();
    fs::copy(from / "templates", tmp.assets() / "templates", fs::copy_options::recursive);
    fs::copy_file(from / "theme.json", tmp.assets() / "theme.json");
  }
  // Parses the real asset anew on each call, so one case's edits cannot reach another.
  static Json original(const std::string& scene) {
    std::ifstream in(lumira::test::assetsDir() / "scenes" / (scene + ".json"));
    return Json::parse(in);
  }
  // Problems of scene as the app has it, spoiled by spoil.
  std::vector<std::string> check(const std::string& scene,
                                 const std::function<void(Json&)>& spoil) {
    // The copy keeps the scene's own name and its place under scenes, because the reported problem
    // begins with that path.
    const fs::path file = tmp.assets() / "scenes" / (scene + ".json");
    Json doc = original(scene);
    // An empty function, as passed with nullptr, leaves the scene as it is.
    if (spoil) spoil(doc);
    // The stream is a temporary, closed at the end of this statement, so the whole file is written
    // before the checker opens it. Opening it again truncates it, which lets one test check the
    // same scene several times.
    std::ofstream(file) << doc.dump(1);
    return eng::data::FileObjectFactory(tmp.assets()).checkFile(file);
  }
  test::TempAssets tmp;
};

TEST_P(ExerciseLint, ReportsTheSpoiledScene) {
  const Spoiled& c = GetParam();
  // A second, unspoiled copy gives the controller's object name and type for the expected text, so
  // the table need not repeat them and a spoiling edit cannot alter them.
  Json doc = original(c.scene);
  const std::string type = controller(doc)["type"];
  const auto problems = check(c.scene, c.spoil);
  const std::string want = "assets/scenes/" + std::string(c.scene) +
                           ".json: " + controllerObject(doc)["name"].get<std::string>() +
                           ": component " + type + ": " + c.problem;
  // Looks for the wanted message among the problems and does not compare the whole list, since one
  // edit may break more than one rule.
  EXPECT_NE(std::find(problems.begin(), problems.end(), want), problems.end())
      << "wants: " << want << "\n got:\n"
      << ::testing::PrintToString(problems);
}

INSTANTIATE_TEST_SUITE_P(EveryRule, ExerciseLint, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                           std::string n = std::string(info.param.scene) + "_" + info.param.how;
                           // gtest allows only letters, digits and underscores here, so "one turn
                           // short" for Game1 becomes Game1_one_turn_short. The cast is needed
                           // because isalnum is undefined for negative char values.
                           for (char& ch : n)
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

// The other half of the table's proof: the same copying and checking with no edit must report
// nothing at all, so a problem found in a spoiled copy of these scenes comes from the edit. Game3
// has its own check for this in the next test.
TEST_F(ExerciseLint, TheExerciseScenesAreClean) {
  for (const char* scene : {"Game1",
                            "Game14",
                            "Game6",
                            "Practice_Clothes",
                            "Practice_Feelings",
                            "Practice_Family",
                            "Practice_Home",
                            "Practice_School",
                            "Practice_Listening",
                            "Game20",
                            "Game2",
                            "Game19",
                            "Practice_Memory",
                            "Practice_Bomb",
                            "Game12",
                            "Game5",
                            "Game7",
                            "Practice_Jobs",
                            "Practice_Routines",
                            "Practice_Weather",
                            "Practice_Transport",
                            "Game17",
                            "Game9",
                            "Game8",
                            "Game10"}) {
    // EXPECT and not ASSERT, so one bad scene does not hide the others, and the scene's name tells
    // which one failed.
    EXPECT_EQ(check(scene, nullptr), std::vector<std::string>{}) << scene;
  }
}

// The sound buttons beside Game3's sentences: one button and one clip per sentence,
// button i wired to clip i.
TEST_F(ExerciseLint, ReportsSoundButtonsThatDoNotMatchTheirSentences) {
  // These problems are reported for the Sons object and its own component, not for the scene's
  // controller, so they do not fit the prefix the table's test builds.
  const std::string where =
      "assets/scenes/Game3.json: Canvas/Quadro/Sons: component tocarSom_game6_1: ";
  // The Json& return type matters: without it the lambda would return a copy, and the erase below
  // would leave the scene unchanged.
  auto sons = [](Json& s) -> Json& { return node(s, "Canvas/Quadro/Sons")["components"][0]; };
  EXPECT_EQ(check("Game3", nullptr), std::vector<std::string>{});
  // Removes the last of six clips, leaving 6 buttons and 5 clips for 6 items. The whole list is
  // compared here, so this must be the only problem.
  EXPECT_EQ(check("Game3", [&](Json& s) { sons(s)["audios"].erase(5); }),
            std::vector<std::string>{where + "6 buttons and 5 clips for 6 items; each item has "
                                             "one of each"});
  // Som2 should pass its own number, 2; passing 3 leaves the counts right and breaks only the
  // pairing of button and clip.
  EXPECT_EQ(
      check("Game3", [](Json& s) { clicks(node(s, "Canvas/Quadro/Sons/Som2"))[0]["int"] = 3; }),
      std::vector<std::string>{where + "button 2 must call clicouBtTocarSom(2)"});
}

}  // namespace
