/*
 * Runs a mystery in two phases, the questions and then the two final choices, with caso_ as the
 * flag that closes both. comecaJogo takes the opening screen away and shows the first question;
 * after an answer tocaSom waits for the clip, counts, and goes on to the next question, the final
 * screen or the lost ending. respondeFinal judges both final choices, and acabaJogo closes the
 * case through acabou. verifica checks the names and button bindings this path relies on.
 */
#include "exercises/choice/investigacao.h"

#include "core/engine.h"
#include "core/registry.h"
#include "exercises/common/verificacao.h"
#include "ui/button.h"
#include "ui/image.h"
#include "ui/query.h"

namespace lumira {

void Game18::reflect(eng::Reflector& r) {
  ListaDeExercicios::reflect(r);
  required(r, "pistas", pistas);
  required(r, "telaFinal", telaFinal);
  required(r, "crimes", crimes);
  required(r, "telaGanhou", telaGanhou);
  required(r, "telaPerdeu", telaPerdeu);
  field(r, "acertosTotais", acertosTotais);
  field(r, "roda", roda);
}

// No question is shown yet: the opening screen is up.
void Game18::comeca() {
  embaralhaTurnos();
  for (const auto& t : exercicios)
    if (auto* o = eng::Handle<eng::GameObject>(t).get()) o->setActive(false);
}

// aceitaResposta refuses answers while telaStart is active, so switching it off is what opens the
// game to answers.
void Game18::comecaJogo() {
  if (eng::GameObject* s = engine().find("telaStart")) s->setActive(false);
  mostraTurno(0);
  permutaRespostas();
}

eng::Routine Game18::tocaSom(bool certo) {
  auto p = pendente();
  bloqueia(true);
  if (certo) {
    // rodadas still indexes the turn just answered, since it moves on only after the clip: a right
    // answer in the third turn reveals pistas[2]. An index past the list reveals nothing.
    if (size_t(rodadas) < pistas.size())
      if (auto* pista = pistas[size_t(rodadas)].get()) pista->setActive(true);
    if (eng::GameObject* marca = engine().find("checkMark"))
      if (auto* img = marca->get<eng::ui::Image>()) img->setEnabled(true);
  }
  co_await tocaEEspera(tocador, certo ? acAcerto : acErro);
  bloqueia(false);
  ++(certo ? acertos : erros);
  ++rodadas;
  // The limit is tested before the turn count, so a tenth answer that is also the fourth wrong one
  // loses the case instead of opening the final screen.
  if (!certo && limiteAlcancado())
    acabaJogo("perdeu");
  else if (rodadas >= linha().turnos)
    mostraFinal();
  else
    trocaExercicio();
}

void Game18::trocaExercicio() {
  if (rodadas <= 9) mostraTurno(rodadas);
  permutaRespostas();
}

// The clues stay in view whatever the last answer was: they are what the student
// needs now.
void Game18::mostraFinal() {
  telaFinal->setActive(true);
  if (eng::GameObject* e = engine().find("exercicios")) e->setActive(false);
}

void Game18::respondeFinal(const std::string& resultado) {
  if (caso_) return;
  contaJulgamento(resultado == "acerto");
  ++roda;
  if (resultado != "acerto") {
    acabaJogo("perdeu");
    return;
  }
  // From zero, a right culprit gives roda 1 and acertosTotais 1, so the crimes come next; a right
  // crime makes both 2 and solves the case.
  ++acertosTotais;
  if (roda >= 2) {
    acabaJogo(acertosTotais == 2 ? "ganhou" : "perdeu");
    return;
  }
  // Without this lock a second click on the right suspect would bring roda and acertosTotais to 2
  // and solve the case with no crime chosen.
  for (int i = 1; i <= 5; ++i)
    if (eng::GameObject* s = engine().find("suspeito" + std::to_string(i)))
      if (auto* b = s->get<eng::ui::Button>()) b->setInteractable(false);
  crimes->setActive(true);
}

void Game18::acabaJogo(const std::string& resultado) {
  if (caso_) return;
  // Set before acabou starts its wait of several seconds, so a second call in that time cannot
  // start another ending.
  caso_ = true;
  const bool ganhou = resultado == "ganhou";
  bloqueia(true);
  (ganhou ? telaGanhou : telaPerdeu)->setActive(true);
  startRoutine(acabou(ganhou));
}

eng::Routine Game18::acabou(bool ganhou) {
  auto p = pendente();
  co_await eng::WaitSeconds{ganhou ? kEsperaGanhou : kEsperaPerdeu};
  pontos = ganhou ? 10 : 0;
  encerra(pontos);
}

bool Game18::aceitaResposta() const {
  const eng::GameObject* s = engine().find("telaStart");
  return !caso_ && !(s && s->activeInHierarchy()) && ListaDeExercicios::aceitaResposta();
}

std::vector<Resposta> Game18::respostas() const {
  std::vector<Resposta> out = ListaDeExercicios::respostas();
  for (auto* b : engine().scene().findAll<eng::ui::Button>()) {
    // Locked suspects drop out here, so once the culprit is found only the crime buttons are
    // listed.
    if (!eng::ui::isVisible(b->object()) || !eng::ui::isInteractable(b->object())) continue;
    for (const auto& l : b->onClick.bindings)
      if (l.target.lock().get() == objectPtr() && l.method == "respondeFinal")
        out.push_back({&b->object(), l.arg.s == "acerto", nullptr});
  }
  return out;
}

std::string Game18::turno() const {
  if (telaFinal && telaFinal->activeSelf()) return roda == 0 ? "the culprit" : "the crime";
  return ListaDeExercicios::turno();
}

void registerCrimeInvestigation() {
  // Button bindings are compared with these method names as text: renaming "respondeFinal" here
  // means renaming it in respostas and finais too.
  eng::ComponentRegistry::instance()
      .add<Game18>("Game18")
      .method("comecaJogo", &Game18::comecaJogo)
      .method("testaAcerto", &Game18::testaAcerto)
      .method("respondeFinal", &Game18::respondeFinal)
      .method("acabaJogo", static_cast<void (Game18::*)(const std::string&)>(&Game18::acabaJogo));
}

}  // namespace lumira

namespace lumira {

namespace {
// The respondeFinal buttons under raiz: how many pass "acerto", how many anything else.
std::pair<int, int> finais(const eng::GameObject& raiz, const eng::Component& c) {
  std::vector<eng::ui::Button*> botoes;
  const_cast<eng::GameObject&>(raiz).collectInChildren(botoes, true);
  std::pair<int, int> n{0, 0};
  for (auto* b : botoes)
    for (const auto& l : b->onClick.bindings)
      if (l.target.lock().get() == c.objectPtr() && l.method == "respondeFinal")
        ++(l.arg.s == "acerto" ? n.first : n.second);
  return n;
}
}  // namespace

void Game18::verifica(VerificacaoDeCena& v) const {
  ListaDeExercicios::verifica(v);
  v.exigeTurnos(*this, pistas.size(), linha().turnos, "clues in pistas");
  for (const auto& t : exercicios)
    if (t) v.exigeUmNoTurno(*this, *t, "checkMark", false);
  for (const char* nome : {"telaStart", "pistas", "exercicios", "suspeito1", "suspeito2",
                           "suspeito3", "suspeito4", "suspeito5"}) {
    // Matches are added up over all roots, so a missing name (0) and a repeated one (2) are both
    // reported.
    size_t achados = 0;
    for (const auto& r : v.raizes()) achados += VerificacaoDeCena::comNome(*r, nome).size();
    if (achados != 1)
      v.problema(*this, std::string("the scene holds ") + std::to_string(achados) +
                            " objects named \"" + nome + "\"; the game looks up exactly one");
  }
  const auto [culpado, inocentes] = finais(*telaFinal, *this);
  const auto [crime, outros] = finais(*crimes, *this);
  // The crimes are counted as part of telaFinal, hence the subtraction: with five suspects and
  // three crimes, telaFinal gives 2 and 6, crimes 1 and 2, which leaves 1 culprit and 4 innocents.
  if (culpado - crime != 1 || inocentes - outros < 1)
    v.problema(*this, "the suspects need exactly one \"acerto\" answer among the others");
  if (crime != 1 || outros < 1)
    v.problema(*this, "the crimes need exactly one \"acerto\" answer among the others");
}

}  // namespace lumira
