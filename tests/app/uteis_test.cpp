// The shared utilities: one-shot sounds with their completion event, and the shuffles
// of items, answers and screen positions.
#include "shell/uteis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "assets/clip.h"
#include "audio/audio_system.h"
#include "core/component.h"
#include "shell/randomizar.h"
#include "support/app_harness.h"

namespace {

using lumira::RandomizaArray;
using lumira::Randomizar;
using lumira::Uteis;
using lumira::test::AppHarness;

// Joins without a separator, which stays unambiguous because the callers use single letters: "BCA"
// can only mean B, C, A.
std::string junta(const std::vector<std::string>& v) {
  std::string s;
  for (auto& e : v) s += e;
  return s;
}

// Whether p (a permutation of 0..n-1) is one cycle through every element.
bool umCiclo(const std::vector<int>& p) {
  size_t passos = 0;
  int i = 0;
  // Follows the indices from 0 until they lead back to 0. {1, 2, 0} takes three steps, its full
  // size, so it is one cycle; {1, 0, 2} is back after two, so it is not. The bound on passos ends
  // the walk for input that never returns to 0, such as {1, 1}. p must not be empty, as p[0] is
  // read before any test.
  do {
    i = p[size_t(i)];
    ++passos;
  } while (i != 0 && passos <= p.size());
  return passos == p.size();
}

class Shuffles : public ::testing::Test {
 protected:
  AppHarness h{{.loadFirstScene = false}};
};

TEST_F(Shuffles, CyclicShuffleGivesExactlyTheSingleCycles) {
  struct Caso {
    std::vector<std::string> entrada;
    std::set<std::string> resultados;
  } casos[] = {
      {{"A", "B"}, {"BA"}},
      {{"A", "B", "C"}, {"BCA", "CAB"}},
  };
  // The sets must match exactly, so a result outside the list fails and so does a listed one that
  // never turns up. "ABC" and swaps such as "ACB" are absent because they leave a letter in place.
  for (const Caso& c : casos) {
    std::set<std::string> vistos;
    for (int i = 0; i < 200; ++i) {
      auto v = c.entrada;
      // Odd and even rounds use the two entry points in turn and share one set: a wrong result
      // from either shows, but a missing one shows only if both miss it.
      if (i % 2)
        Randomizar::randomizaQualquerArray(v);
      else
        RandomizaArray::RANDOMIZARARRAY(v);
      vistos.insert(junta(v));
    }
    EXPECT_EQ(vistos, c.resultados) << junta(c.entrada);
  }
}

TEST_F(Shuffles, CyclicShuffleNeverLeavesAnElementInPlaceAndReachesEveryCycle) {
  const int fatorial[] = {1, 1, 2, 6, 24, 120};  // k!
  for (int n = 2; n <= 6; ++n) {
    SCOPED_TRACE(n);
    std::map<std::vector<int>, int> vezes;
    // Gives each expected cycle 600 rounds on average: n = 4 has 3! = 6 cycles, so 3600 rounds.
    // The table ends at 5!, so n can't go past 6 without extending it.
    const int rodadas = 600 * fatorial[n - 1];
    for (int r = 0; r < rodadas; ++r) {
      std::vector<int> p(static_cast<size_t>(n));
      for (int i = 0; i < n; ++i) p[size_t(i)] = i;
      Randomizar::randomizaQualquerArray(p);
      for (int i = 0; i < n; ++i) ASSERT_NE(p[size_t(i)], i) << "an element kept its place";
      // Moving every element is not enough: {1, 0, 3, 2} keeps none in place, yet it is two
      // separate swaps, and only this check rejects it.
      ASSERT_TRUE(umCiclo(p));
      ++vezes[p];
    }
    // (n-1)! cycles, each about equally often.
    EXPECT_EQ(int(vezes.size()), fatorial[n - 1]);
    for (auto& [p, k] : vezes) {
      // The limits are 450 and 750. The standard deviation of a fair count is below 25, so a sound
      // shuffle practically never strays that far, while a clear bias does.
      EXPECT_GT(k, 600 * 0.75);
      EXPECT_LT(k, 600 * 1.25);
    }
  }
}

TEST_F(Shuffles, ForwardShuffleReachesEveryOrderEquallyOften) {
  std::map<std::string, int> numeros, textos;
  // Six orders share 6000 rounds, so each is expected 1000 times, with a deviation of about 29.
  // The limits further down lie 150 away from that. Unlike the cyclic shuffle, this one may also
  // return the input unchanged, and "123" must come up as often as the rest.
  for (int r = 0; r < 6000; ++r) {
    std::vector<int> n = {1, 2, 3};
    Randomizar::randomizaNumero(n);
    numeros[std::to_string(n[0]) + std::to_string(n[1]) + std::to_string(n[2])]++;
    std::vector<std::string> t = {"A", "B", "C"};
    Randomizar::randomizaTexto(t);
    textos[junta(t)]++;
  }
  for (auto* contagem : {&numeros, &textos}) {
    EXPECT_EQ(contagem->size(), 6u);
    for (auto& [ordem, k] : *contagem) {
      EXPECT_GT(k, 850) << ordem;
      EXPECT_LT(k, 1150) << ordem;
    }
  }
  // With two elements the difference from the cyclic shuffle is plainest: that one can only give
  // "BA", this one must give both orders.
  std::set<std::string> dois;
  for (int r = 0; r < 100; ++r) {
    std::vector<std::string> t = {"A", "B"};
    Randomizar::randomizaTexto(t);
    dois.insert(junta(t));
  }
  EXPECT_EQ(dois, (std::set<std::string>{"AB", "BA"}));
}

// The empty calls must return without reaching for an element. A single element has nowhere to go,
// so even the cyclic shuffle leaves it in place; its rule that everything moves starts at two.
TEST_F(Shuffles, EmptyAndSingleInputsStayAsTheyAre) {
  std::vector<int> ni;
  std::vector<std::string> nt;
  std::vector<eng::Handle<eng::GameObject>> ng;
  Randomizar::randomizaNumero(ni);
  Randomizar::randomizaTexto(nt);
  Randomizar::randomizaQualquerArray(nt);
  RandomizaArray::RANDOMIZARARRAY(ni);
  Randomizar::randomizaGO(ng);
  Randomizar::randomizaList(ng);
  Randomizar::randomizaListLocal(ng);
  EXPECT_TRUE(ni.empty() && nt.empty() && ng.empty());
  EXPECT_TRUE(Uteis::RandomizeInt(ni).empty());

  std::vector<std::string> um = {"A"};
  Randomizar::randomizaQualquerArray(um);
  Randomizar::randomizaTexto(um);
  EXPECT_EQ(um, std::vector<std::string>{"A"});
}

TEST_F(Shuffles, RandomizeIntMovesEveryValueIntoTheResult) {
  std::map<std::vector<int>, int> ordens;
  for (int r = 0; r < 2400; ++r) {
    // Built anew each round because the call empties its argument. The repeated 3 shows that
    // values are carried over with their count: the sorted result must still hold both.
    std::vector<int> entrada = {7, 3, 3, 9};
    auto saida = Uteis::RandomizeInt(entrada);
    ASSERT_TRUE(entrada.empty()) << "the argument is left empty";
    auto ordenada = saida;
    std::sort(ordenada.begin(), ordenada.end());
    ASSERT_EQ(ordenada, (std::vector<int>{3, 3, 7, 9}));
    ++ordens[saida];
  }
  // 12 distinct orders of {7, 3, 3, 9}, each about 200 times: every call draws afresh.
  EXPECT_EQ(ordens.size(), 12u);
  for (auto& [o, k] : ordens) {
    EXPECT_GT(k, 140);
    EXPECT_LT(k, 260);
  }
}

// Runs three exchange functions over the same objects, two working on world positions and one on
// local ones. Object 1 sits under a moved and scaled parent so that the two differ: its local (10,
// -7, 1) is (120, 36, 1) in the world. A function that mixed them up would put it where nobody
// was.
TEST_F(Shuffles, PositionExchangeMovesOnlyPositions) {
  eng::Engine& e = h.engine();
  eng::GameObject* pai = e.createObject("Pai");
  pai->localPosition = {100, 50, 0};
  pai->localScale = {2, 2, 1};
  struct Inicial {
    eng::Vec3 local;
    eng::Quat rotacao;
    eng::Vec3 escala;
    eng::GameObject* pai;
  };
  std::vector<eng::Handle<eng::GameObject>> objetos;
  std::vector<Inicial> antes;
  for (int i = 0; i < 3; ++i) {
    eng::GameObject* o = e.createObject("O" + std::to_string(i), i == 1 ? pai : nullptr);
    o->localPosition = {float(10 * i), float(-7 * i), float(i)};
    o->setLocalEuler({0, 0, float(30 * i)});
    o->localScale = {1.f + i, 1, 1};
    objetos.push_back(o);
    antes.push_back({o->localPosition, o->localRotation, o->localScale, o->parent()});
  }
  // World positions pass through the parent's transform and back, which costs some rounding, so
  // they are compared with a tolerance far smaller than the distances between the objects.
  auto mesmas = [](eng::Vec3 a, eng::Vec3 b) { return glm::length(a - b) < 1e-3f; };
  struct Forma {
    const char* nome;
    void (*troca)(std::vector<eng::Handle<eng::GameObject>>&);
    bool local;
  } formas[] = {{"randomizaGO", Randomizar::randomizaGO, false},
                {"randomizaList", Randomizar::randomizaList, false},
                {"randomizaListLocal", Randomizar::randomizaListLocal, true}};
  for (const Forma& f : formas) {
    SCOPED_TRACE(f.nome);
    std::set<std::vector<int>> atribuicoes;
    for (int r = 0; r < 120; ++r) {
      std::vector<eng::Vec3> posicoes;
      // Taken again each round, because the exchange before it has already moved the objects.
      for (auto& o : objetos) posicoes.push_back(f.local ? o->localPosition : o->position());
      // The copy holds handles to the same objects, so the exchange really moves them, while
      // objetos keeps the original order to compare with.
      auto lista = objetos;
      f.troca(lista);
      ASSERT_EQ(lista, objetos) << "the list keeps its order";
      std::vector<int> onde;
      // Builds onde so that onde[i] = j means object i now stands where object j stood; {1, 0, 2}
      // is a swap of the first two. Rotation, scale and parent are compared with the values from
      // before the first round, so a small drift adding up over the rounds would show too.
      for (size_t i = 0; i < objetos.size(); ++i) {
        const eng::Vec3 agora = f.local ? objetos[i]->localPosition : objetos[i]->position();
        int achou = -1;
        for (size_t j = 0; j < posicoes.size(); ++j)
          if (mesmas(agora, posicoes[j])) achou = int(j);
        ASSERT_GE(achou, 0) << "object " << i << " is at a position nobody had";
        onde.push_back(achou);
        EXPECT_EQ(objetos[i]->localRotation, antes[i].rotacao);
        EXPECT_EQ(objetos[i]->localScale, antes[i].escala);
        EXPECT_EQ(objetos[i]->parent(), antes[i].pai);
      }
      std::vector<int> ordenado = onde;
      std::sort(ordenado.begin(), ordenado.end());
      // Finding a known position for each object would still allow two of them to share one, as in
      // {0, 0, 2}; the sorted list rules that out.
      ASSERT_EQ(ordenado, (std::vector<int>{0, 1, 2})) << "positions are permuted, none lost";
      atribuicoes.insert(onde);
    }
    EXPECT_EQ(atribuicoes.size(), 6u) << "every exchange can happen, including none";
  }
}

TEST(Arithmetic, BoolParaIntAndDistanciaFloat) {
  EXPECT_EQ(Uteis::BoolParaInt(true), 1);
  EXPECT_EQ(Uteis::BoolParaInt(false), 0);
  struct Caso {
    float a, b, d;
  } casos[] = {{3, 5, 2}, {5, 3, 2}, {-1.5f, 2, 3.5f}, {4, 4, 0}};
  // The pairs 3, 5 and 5, 3 both give 2: the result is the absolute difference, whatever the order
  // of the arguments.
  for (const Caso& c : casos) EXPECT_FLOAT_EQ(Uteis::DistanciaFloat(c.a, c.b), c.d);
}

// A screen component the sounds belong to.
class Tela : public eng::Component {};

// Each test starts the sound routine on tela, then moves the harness clock and compares three
// traces: the audio system's record of played clips, the time at which the completion event fired,
// and the object named after the clip.
class TocaSom : public ::testing::Test {
 protected:
  void SetUp() override {
    // The boot's empty scene: no screen of the app runs routines of its own here.
    audio = eng::audio::AudioSystem::of(h.engine());
    // A fatal failure in SetUp also makes gtest skip the test body, so the tests can use audio
    // unchecked.
    ASSERT_NE(audio, nullptr);
    // Clips of known lengths, besides the built ones.
    for (auto [nome, segundos] : {std::pair{"zz-meio", 0.5}, std::pair{"zz-longo", 1.25}}) {
      auto clip = std::make_shared<eng::assets::Clip>();
      clip->name = nome;
      clip->rate = 8000;
      clip->channels = 1;
      // 4000 frames for 0.5 s and 10000 for 1.25 s. Both lengths are exact in binary, so the cast
      // cuts nothing off and the event times can be checked tightly.
      clip->frames = int64_t(8000 * segundos);
      clip->samples.assign(size_t(clip->frames), 0);
      audio->clips().insert(nome, clip);
    }
    tela = h.engine().createObject("Tela")->add<Tela>();
  }
  static eng::ClipRef som(const char* nome) { return eng::ClipRef{{nome}}; }
  // Makes an event that writes the clock time into quando. The caller must start it below zero,
  // which stands for "not called yet" and is how a second call is noticed, and must keep it alive
  // as long as the event, which holds a reference to it.
  std::shared_ptr<eng::Event> marca(double& quando) {
    auto e = std::make_shared<eng::Event>();
    e->add([this, &quando] {
      EXPECT_LT(quando, 0) << "invoked twice";
      quando = h.engine().clock().time;
    });
    return e;
  }
  // Returns the first record of the clip, or null if it has not started. The pointer leads into
  // the audio system's own list.
  const eng::audio::PlayedClip* tocado(const std::string& nome) {
    for (auto& p : audio->played())
      if (p.clip == nome) return &p;
    return nullptr;
  }

  AppHarness h{{.loadFirstScene = false}};
  eng::audio::AudioSystem* audio = nullptr;
  // Owned by the engine, like audio; it must not be used once its object is destroyed.
  Tela* tela = nullptr;
};

TEST_F(TocaSom, TwoSoundsInOneFramePlayTogetherOnTheirOwnSources) {
  tela->startRoutine(Uteis::TocaSom(som("click")));
  tela->startRoutine(Uteis::TocaSom(som("ta-ding3")));
  EXPECT_EQ(tocado("click"), nullptr) << "nothing plays before the end of the frame";
  h.step();
  const auto* a = tocado("click");
  const auto* b = tocado("ta-ding3");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->frame, b->frame);
  EXPECT_NE(a->source, b->source) << "each sound has a source of its own";
  EXPECT_TRUE(audio->isClipPlaying("click"));
  EXPECT_TRUE(audio->isClipPlaying("ta-ding3"));
}

TEST_F(TocaSom, EventFollowsTheClipsLengthAndTheSoundObjectGoes) {
  double meio = -1, longo = -1;
  tela->startRoutine(Uteis::TocaSom(som("zz-meio"), marca(meio)));
  tela->startRoutine(Uteis::TocaSom(som("zz-longo"), marca(longo)));
  h.step();
  ASSERT_NE(tocado("zz-meio"), nullptr);
  // Serves as the start for both clips, since their routines began in the same frame.
  const double inicio = tocado("zz-meio")->time;
  EXPECT_NE(h.find("TocaSom zz-meio"), nullptr);
  ASSERT_TRUE(h.runUntil([&] { return meio >= 0; }, 3));
  EXPECT_GE(meio - inicio, 0.5 - 1e-6);
  // The end of a clip is noticed only when a frame runs, so the event may come up to one frame
  // late, but not early.
  EXPECT_LE(meio - inicio, 0.5 + h.dt() + 1e-6);
  EXPECT_LT(longo, 0) << "the longer sound is still playing";
  h.step();
  EXPECT_EQ(h.find("TocaSom zz-meio"), nullptr);
  EXPECT_NE(h.find("TocaSom zz-longo"), nullptr);
  ASSERT_TRUE(h.runUntil([&] { return longo >= 0; }, 3));
  EXPECT_NEAR(longo - inicio, 1.25, h.dt() + 1e-6);
  h.advance(1);
  EXPECT_EQ(h.engine().routines().count(), 0u);
  EXPECT_EQ(h.find("TocaSom zz-longo"), nullptr);
}

TEST_F(TocaSom, NoClipPlaysNothingAndNeverCallsBack) {
  for (const char* nome : {"", "no-such-clip"}) {
    SCOPED_TRACE(nome);
    double quando = -1;
    tela->startRoutine(Uteis::TocaSom(som(nome), marca(quando)));
    h.advance(2);
    EXPECT_LT(quando, 0);
    EXPECT_TRUE(audio->played().empty());
    EXPECT_EQ(h.find(std::string("TocaSom ") + nome), nullptr) << "nothing left behind";
    EXPECT_EQ(h.engine().routines().count(), 0u);
  }
}

TEST_F(TocaSom, StopsWithoutTheEventWhenItsSceneIsReplaced) {
  double quando = -1;
  tela->startRoutine(Uteis::TocaSom(som("zz-longo"), marca(quando)));
  // Far enough for the sound to have started, with most of its 1.25 s still to come. The two
  // seconds after the scene change then pass the moment when the event would have fired.
  h.advance(0.3);
  ASSERT_NE(tocado("zz-longo"), nullptr);
  ASSERT_TRUE(h.loadScene("Menu"));
  h.advance(2);
  EXPECT_LT(quando, 0);
  EXPECT_EQ(h.findAny("TocaSom zz-longo"), nullptr);
}

TEST_F(TocaSom, ASoundWhoseScreenComponentGoesLeavesNothingBehind) {
  double quando = -1;
  tela->startRoutine(Uteis::TocaSom(som("zz-longo"), marca(quando)));
  h.advance(0.3);
  ASSERT_NE(h.find("TocaSom zz-longo"), nullptr);
  // Destroys the object that runs the routine, not the one that carries the sound. They are
  // separate objects, so the second has to be cleared away although its routine never reaches its
  // end.
  h.engine().destroy(&tela->object());
  h.advance(2);
  EXPECT_LT(quando, 0);
  EXPECT_EQ(h.findAny("TocaSom zz-longo"), nullptr);
}

}  // namespace
