/*
 * Runs two picture games on top of ListaDeExercicios. A click reaches the controller through the
 * button's event bindings; the controller judges it and starts tocaSom, which waits for the
 * feedback clip before the turn changes. Game9Lum1 compares the clicked picture's number with the
 * number read from the visible turn, so that number has to be read again after each turn change.
 * Game1Lum1 takes the verdict from the name of the method called. The same bindings, read without
 * a click, also tell respostas() which answers are right and let verifica() check the scene.
 */
#include "exercises/choice/jogos_de_figura.h"

#include <functional>
#include <map>
#include <optional>

#include "core/engine.h"
#include "core/registry.h"
#include "exercises/common/verificacao.h"
#include "ui/button.h"
#include "ui/query.h"

namespace lumira {

namespace {
// The buttons under raiz (inactive ones too) whose click calls controller c, with the call.
struct Ligacao {
  eng::ui::Button* botao;
  const eng::EventBinding* chamada;
};
// Entries of one button stay adjacent and in the order of its bindings, and both callers depend on
// that. The chamada pointers point into the button's own binding list, so use the result before
// that list can change.
std::vector<Ligacao> ligacoes(const eng::GameObject& raiz, const eng::Component& c) {
  std::vector<eng::ui::Button*> botoes;
  raiz.collectInChildren(botoes, true);
  std::vector<Ligacao> out;
  for (auto* b : botoes)
    for (const auto& l : b->onClick.bindings)
      if (l.target.lock().get() == c.objectPtr()) out.push_back({b, &l});
  return out;
}

// The answers among those buttons, judged by julga from the call (nullopt: not an answer);
// visiveis: only those shown now.
using Juiz = std::function<std::optional<bool>(const eng::EventBinding&)>;
// Works from the bindings alone, so an answer can be judged without pressing it or changing the
// controller's state.
std::vector<Resposta> respostasPorLigacao(const eng::Component& c, const eng::GameObject& raiz,
                                          const Juiz& julga, bool visiveis) {
  std::vector<Resposta> out;
  for (const Ligacao& l : ligacoes(raiz, c)) {
    if (visiveis && !eng::ui::isVisible(l.botao->object())) continue;
    // A button gives at most one answer, and its first judged call decides. Comparing with
    // out.back() is enough to spot a repeat because ligacoes() keeps the calls of one button
    // together.
    if (auto certa = julga(*l.chamada))
      if (out.empty() || out.back().controle.get() != &l.botao->object())
        out.push_back({&l.botao->object(), *certa, {}});
  }
  return out;
}

// Goes through the roots of the whole scene rather than the controller's children, then keeps what
// is visible, so the pictures of hidden turns drop out.
std::vector<Resposta> respostasVisiveis(const eng::Component& c, const Juiz& julga) {
  std::vector<Resposta> out;
  for (auto& raiz : c.engine().scene().roots()) {
    auto parte = respostasPorLigacao(c, *raiz, julga, true);
    out.insert(out.end(), parte.begin(), parte.end());
  }
  return out;
}

std::optional<bool> julgaLum1(const eng::EventBinding& l) {
  if (l.method == "acertou") return true;
  if (l.method == "errou") return false;
  return std::nullopt;
}
}  // namespace

// Game9Lum1.
void Game9Lum1::reflect(eng::Reflector& r) {
  ListaDeExercicios::reflect(r);
  required(r, "ex1", ex1);
  required(r, "acPerg", acPerg);
  field(r, "scriptId", scriptId);
  field(r, "contagemAudio", contagemAudio);
  field(r, "idImg", idImg);
  field(r, "idRodadas", idRodadas);
}

void Game9Lum1::comeca() {
  ListaDeExercicios::comeca();  // turns shuffled, the first shown, the pictures' places
  if (encerrado()) return;
  // Must come after the base has shown the turn: every turn has a child of the same name, and the
  // lookup goes by that name alone.
  leIdDaRodada();
  startRoutine(esperaNovoTurno());
}

// When the object or its component is absent, idRodadas keeps its earlier value.
void Game9Lum1::leIdDaRodada() {
  eng::GameObject* o = engine().find("rodadaId");
  if (auto* id = o ? o->get<Game9_SetaID>() : nullptr) idRodadas = id->idDaRodada;
}

eng::Routine Game9Lum1::esperaNovoTurno() {
  // Held in a named variable so that it lives until the pause is over; an unnamed result would be
  // destroyed at the end of this statement.
  auto p = pendente();
  co_await pausa(4, true);
}

void Game9Lum1::tocarPergunta() {
  if (!encerrado()) startRoutine(pergunta());
}

eng::Routine Game9Lum1::pergunta() {
  auto p = pendente();
  bloqueia(true);
  eng::Handle<eng::GameObject> botao = engine().find("btnRepetir");
  // Capturing botao by reference works across the co_await because both live in the same coroutine
  // frame. The handle is resolved on each call, so a button that no longer exists is skipped.
  auto interativo = [&botao](bool sim) {
    if (auto* o = botao.get())
      if (auto* b = o->get<eng::ui::Button>()) b->interactable = sim;
  };
  interativo(false);
  // A number outside acPerg plays nothing but still reaches the unlocking below: with six clips, d
  // = 6 skips the wait, and the request is counted all the same.
  if (idRodadas >= 0 && size_t(idRodadas) < acPerg.size())
    co_await tocaEEspera(tocador, acPerg[size_t(idRodadas)]);
  interativo(true);
  ++contagemAudio;
  bloqueia(false);
}

// Relies on setaIdImg() having run earlier in the same click; otherwise idImg is still the
// previous pick. With idRodadas 3, a click that set idImg to 3 is right and one that set 5 is
// wrong. A wrong pick leaves erros alone, so it brings no early end.
void Game9Lum1::testarAcerto() {
  if (encerrado()) return;
  const bool certo = idImg == idRodadas;
  if (certo) ++acertos;
  contaJulgamento(certo);
  startRoutine(tocaSom(certo));
}

eng::Routine Game9Lum1::tocaSom(bool certo) {
  auto p = pendente();
  co_await feedback(certo);
  // Advanced only after the clip, so the judged turn stays up while it plays. The new value serves
  // both the end test and mostraTurno(): going from 2 to 3 shows turn 3.
  ++rodadas;
  if (fimDosTurnos()) {
    acabaJogo();
    co_return;
  }
  mostraTurno(rodadas);
  // Has to follow mostraTurno(), or the next pick would be judged by the number of the turn just
  // left.
  leIdDaRodada();
  co_await pausa(4, true);
}

std::vector<Resposta> Game9Lum1::respostas() const {
  return respostasVisiveis(*this, [this](const eng::EventBinding& l) -> std::optional<bool> {
    // The picture's second call, testarAcerto, carries no number and is passed over here.
    if (l.method != "setaIdImg") return std::nullopt;
    return l.arg.i == idRodadas;
  });
}

void Game9Lum1::verifica(VerificacaoDeCena& v) const {
  v.exigeTurnos(*this, exercicios.size(), linha().turnos);
  std::map<int, int> figuras;  // number → pictures carrying it
  for (const auto& f : ex1) {
    if (!f) continue;
    if (f->tag() != "randomizar")
      v.problema(*this, "picture " + f->path() +
                            " is not tagged \"randomizar\", so it never "
                            "changes place");
    // Bindings are read in order, so a testarAcerto placed before setaIdImg still finds -1 and the
    // picture is reported. In play, that order would judge the pick before it was stored.
    int numero = -1;
    bool testa = false;
    for (const Ligacao& l : ligacoes(*f, *this)) {
      if (l.chamada->method == "setaIdImg") numero = l.chamada->arg.i;
      if (l.chamada->method == "testarAcerto") testa = numero >= 0;
    }
    if (!testa)
      v.problema(*this, "picture " + f->path() +
                            " must call setaIdImg(its number), then "
                            "testarAcerto");
    else
      ++figuras[numero];
  }
  for (const auto& h : exercicios) {
    const eng::GameObject* t = h.get();
    if (!t) continue;
    v.exigeUmNoTurno(*this, *t, "rodadaId", false);
    const auto ids = VerificacaoDeCena::comNome(*t, "rodadaId");
    // Without exactly one "rodadaId" there is no number to check, so the loop reports the turn and
    // moves on to the next.
    const auto* id = ids.size() == 1 ? ids[0]->get<Game9_SetaID>() : nullptr;
    if (!id) {
      v.problema(*this, "turn " + t->path() + " has no Game9_SetaID on its \"rodadaId\"");
      continue;
    }
    const int d = id->idDaRodada;
    if (d < 0 || size_t(d) >= acPerg.size())
      v.problema(*this, "turn " + t->path() + " asks question " + std::to_string(d) +
                            "; acPerg holds " + std::to_string(acPerg.size()));
    // Indexing the map creates a zero for an unknown number, so a turn without a picture is
    // reported as answered by 0 pictures.
    if (figuras[d] != 1)
      v.problema(*this, "turn " + t->path() + " is answered by " + std::to_string(figuras[d]) +
                            " pictures numbered " + std::to_string(d) + "; a turn has exactly one");
  }
  v.exigeBotaoQueChama(*this, "tocarPergunta");
}

// Game1Lum1.
void Game1Lum1::reflect(eng::Reflector& r) {
  ListaDeExercicios::reflect(r);
  static const char* const nomes[8] = {"ex1", "ex2", "ex3", "ex4", "ex5", "ex6", "ex7", "ex8"};
  // Names count from 1 and the array from 0: "ex1" fills ex[0] and "ex8" fills ex[7].
  for (int i = 0; i < 8; ++i) field(r, nomes[i], ex[i]);
}

eng::Routine Game1Lum1::tocaSom(bool certo) {
  // Tested before the clip, so the report does not wait for it; the co_return then keeps
  // trocaRodada() from running on a finished game.
  if (!certo && limiteAlcancado()) {
    acabaJogo();  // the third wrong answer: one report, no further turn
    co_await feedback(false);
    co_return;
  }
  auto p = pendente();
  co_await feedback(certo);
  trocaRodada();
}

std::vector<Resposta> Game1Lum1::respostas() const { return respostasVisiveis(*this, julgaLum1); }

void Game1Lum1::verifica(VerificacaoDeCena& v) const {
  v.exigeTurnos(*this, exercicios.size(), linha().turnos);
  // Passes false for visiveis because every turn is checked, including those hidden at that
  // moment.
  for (const auto& h : exercicios)
    if (const eng::GameObject* t = h.get())
      v.exigeRespostas(*this, *t, respostasPorLigacao(*this, *t, julgaLum1, false));
  v.exigeTagSoNosTurnos(*this, "randomizar", exercicios);
}

// The method names are the strings that scene bindings carry and that julgaLum1, respostas() and
// verifica() compare with. Renaming one means changing it in all those places and in the scenes.
void registerPictureGames() {
  auto& r = eng::ComponentRegistry::instance();
  r.add<Game9_SetaID>("Game9_SetaID");
  registraListaDeExercicios<Game9Lum1>("Game9Lum1")
      .method("setaIdImg", &Game9Lum1::setaIdImg)
      .method("testarAcerto", &Game9Lum1::testarAcerto)
      .method("tocarPergunta", &Game9Lum1::tocarPergunta);
  registraListaDeExercicios<Game1Lum1>("Game1Lum1")
      .method("acertou", &Game1Lum1::acertou)
      .method("errou", &Game1Lum1::errou);
}

}  // namespace lumira
