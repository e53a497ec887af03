/*
 * Runs the animal-sound game as one sequence of numbered picks that alternates between a word
 * phase and an animal phase. A click stores the button's number and then has it judged against
 * rodadas; a right pick flips qual, swaps the visible buttons and advances the number, while a
 * wrong one leaves all three as they are. Because qual and rodadas move together, words own the
 * odd numbers and animals the even ones. Clips play in a coroutine that holds the blocker up, and
 * the end of the game is decided without waiting for them.
 */
#include "exercises/choice/sons_de_animais.h"

#include <algorithm>
#include <set>

#include "core/engine.h"
#include "core/registry.h"
#include "exercises/choice/grade.h"
#include "exercises/common/verificacao.h"
#include "ui/button.h"
#include "ui/query.h"

namespace lumira {

namespace {
// The number a word or animal button passes to setaIdObjeto (0 when it passes none).
int numeroDoBotao(const eng::GameObject& o, const eng::Component& c) {
  const auto* b = o.get<eng::ui::Button>();
  if (!b) return 0;
  for (const auto& l : b->onClick.bindings)
    if (l.target.lock().get() == c.objectPtr() && l.method == "setaIdObjeto") return l.arg.i;
  // Zero can stand for "no number" because picks count from 1.
  return 0;
}
}  // namespace

void Game3::reflect(eng::Reflector& r) {
  required(r, "audiosBixos", audiosBixos);
  required(r, "objsRef", objsRef);
  required(r, "sons", sons);
  required(r, "objs", objs);
  field(r, "acertosRef", acertosRef);
  field(r, "acertos", acertos);
  field(r, "erros", erros);
  field(r, "rodadas", rodadas);
  field(r, "pontos", pontos);
  field(r, "qual", qual);
  field(r, "errosRodada", errosRodada);
  required(r, "tocador", tocador);
  required(r, "acAcerto", acAcerto);
  required(r, "acErro", acErro);
  required(r, "fundoEspera", fundoEspera);
  field(r, "idObj", idObj);
  field(r, "idSom", idSom);
  field(r, "contRodada", contRodada);
}

void Game3::onStart() {
  // Looked up before mostraFase(), which already sets whether this button can be pressed. The two
  // grids are shuffled separately, so a word's place does not give away its animal's.
  botaoSons_ = engine().find("botaoSons");
  embaralhaNaGrade(objs);
  embaralhaNaGrade(sons);
  mostraFase();
}

// The buttons of the phase shown, the others hidden; the play-sound button only in the
// word phase.
void Game3::mostraFase() {
  for (auto& s : sons)
    if (auto* o = s.get()) o->setActive(qual);
  for (auto& a : objs)
    if (auto* o = a.get()) o->setActive(!qual);
  if (auto* b = botaoSons_.get())
    if (auto* bt = b->get<eng::ui::Button>()) bt->setInteractable(qual);
}

void Game3::testaAcerto() {
  if (encerrado()) return;
  ++contRodada;
  // Judged before rodadas moves; contRodada has already counted this pick and is the divisor of
  // the final score.
  contaJulgamento(idObj == rodadas);
  if (idObj != rodadas) {
    ++erros;
    startRoutine(tocaSom(acErro, false));
    // Reached at once on the fourth wrong pick, while its clip has only been started.
    if (erros >= kLimiteErros) acabaJogo();
    return;
  }
  // Kept from before the flip: only a found word reveals a board object, so twelve right picks
  // reveal six.
  const bool fimDaPalavra = qual;
  qual = !qual;
  if (fimDaPalavra && size_t(acertosRef) < objsRef.size()) {
    if (auto* o = objsRef[size_t(acertosRef)].get()) o->setActive(true);
    ++acertosRef;
  }
  mostraFase();
  ++acertos;
  ++rodadas;
  startRoutine(tocaSom(acAcerto, true));
  // rodadas has already moved on, so the twelfth right pick makes it 13 and ends the game.
  if (rodadas > kPicks) acabaJogo();
}

void Game3::tocaPergunta() {
  if (encerrado() || !qual) return;
  // In the word phase rodadas is odd, so the entries played are 0, 2, 4 and so on: pick 3 plays
  // audiosBixos[2].
  if (rodadas >= 1 && size_t(rodadas) <= audiosBixos.size())
    startRoutine(tocaSom(audiosBixos[size_t(rodadas - 1)], std::nullopt));
}

// The clip is taken by value because the coroutine outlives the call that started it; a reference
// could dangle during the wait.
eng::Routine Game3::tocaSom(eng::ClipRef clip, std::optional<bool> veredito) {
  bloqueia(true);
  // The button just pressed shows the verdict while its clip plays.
  if (veredito) {
    std::vector<eng::Handle<eng::GameObject>> botao{botaoPressionado()};
    co_await tocaVeredito(*veredito, tocador, std::move(clip), 0, true, std::move(botao));
  } else {
    co_await tocaEEspera(tocador, std::move(clip));
  }
  bloqueia(false);
}

eng::GameObject* Game3::botaoPressionado() const {
  // Searches both lists without looking at qual, which testaAcerto() may already have flipped. Odd
  // and even numbering keeps a word and an animal from sharing a number.
  for (const auto* lista : {&sons, &objs})
    for (const auto& h : *lista)
      if (auto* o = h.get(); o && numeroDoBotao(*o, *this) == idObj) return o;
  return nullptr;
}

int Game3::pontosDe(int acertos, int julgadas, int erros) {
  // Integer division drops the fraction: 12 right of 14 judged gives 120 / 14 = 8. Eleven right
  // with four wrong gives 110 / 15 = 7, which the limit lowers to 6. The zero test matters because
  // acabaJogo() can be called from the scene before any pick.
  const int p = julgadas > 0 ? acertos * 10 / julgadas : 0;
  return erros >= kLimiteErros ? std::min(p, 6) : p;
}

void Game3::acabaJogo() {
  pontos = pontosDe(acertos, contRodada, erros);
  encerra(pontos);
}

std::vector<Resposta> Game3::respostas() const {
  std::vector<Resposta> out;
  // Both lists are scanned, but visibility leaves just the buttons of the current phase.
  for (const auto* lista : {&sons, &objs})
    for (const auto& h : *lista)
      if (auto* o = h.get(); o && eng::ui::isVisible(*o))
        out.push_back({o, numeroDoBotao(*o, *this) == rodadas, nullptr});
  return out;
}

std::string Game3::turno() const {
  return "pick " + std::to_string(rodadas) + (qual ? " (word)" : " (animal)");
}

void registerAnimalSounds() {
  eng::ComponentRegistry::instance()
      .add<Game3>("Game3")
      .method("setaIdObjeto", &Game3::setaIdObjeto)
      .method("setaIdSom", &Game3::setaIdSom)
      .method("testaAcerto", &Game3::testaAcerto)
      .method("tocaPergunta", &Game3::tocaPergunta)
      .method("acabaJogo", &Game3::acabaJogo);
}

}  // namespace lumira

namespace lumira {

void Game3::verifica(VerificacaoDeCena& v) const {
  v.exigeTurnos(*this, audiosBixos.size(), kPicks, "prompts in audiosBixos");
  v.exigeTurnos(*this, objsRef.size(), kPicks / 2, "board objects in objsRef");
  auto numeros = [&](const std::vector<eng::Handle<eng::GameObject>>& botoes, int primeiro,
                     const char* quais) {
    // Multisets rather than sets, so that a repeated number is noticed: a second word button
    // passing 3 makes tem differ from quer. A button with no number adds a 0, which quer never
    // holds.
    std::multiset<int> tem, quer;
    for (const auto& h : botoes)
      if (h) tem.insert(numeroDoBotao(*h, *this));
    // Steps by two from primeiro: 1 to 11 for the words, 2 to 12 for the animals.
    for (int n = primeiro; n <= kPicks; n += 2) quer.insert(n);
    if (tem != quer)
      v.problema(*this, std::string("the ") + quais + " buttons must pass " +
                            std::to_string(primeiro) + ", " + std::to_string(primeiro + 2) +
                            ", ... " + std::to_string(kPicks - primeiro % 2) +
                            " to setaIdObjeto, once each");
  };
  numeros(sons, 1, "word");
  numeros(objs, 2, "animal");
  // Counted over all roots because onStart() finds this button by name alone, and a second one
  // would make that lookup ambiguous.
  size_t botoes = 0;
  for (const auto& r : v.raizes()) botoes += VerificacaoDeCena::comNome(*r, "botaoSons").size();
  if (botoes != 1) v.problema(*this, "the scene needs one play-sound button named \"botaoSons\"");
  v.exigeBotaoQueChama(*this, "tocaPergunta");
}

}  // namespace lumira
