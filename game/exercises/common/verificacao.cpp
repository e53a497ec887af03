/*
 * Searches a built scene for what a controller needs and collects a line of text for each need
 * that is not met. A controller's verifica calls the exige checks, which walk the object trees and
 * pass their findings to problema; nothing is thrown, so one run can report many problems. The
 * scene's roots are held by reference and must outlive the checker.
 */
#include "exercises/common/verificacao.h"

#include <algorithm>
#include <set>

#include "audio/audio_source.h"
#include "core/component.h"
#include "data/file_factory.h"
#include "exercises/common/lista_exercicios.h"
#include "ui/button.h"

namespace lumira {

namespace {

// Depth first, with the starting object tested before its children, so results come in tree order
// and may include the root itself.
template <class Pred>
void junta(const eng::GameObject& o, Pred&& p, std::vector<eng::GameObject*>& out) {
  if (p(o)) out.push_back(const_cast<eng::GameObject*>(&o));
  for (const auto& f : o.children()) junta(*f, p, out);
}

// An object counts as inside itself. A null raiz matches nothing, because the loop stops before o
// becomes null.
bool dentroDe(const eng::GameObject* o, const eng::GameObject* raiz) {
  for (; o; o = o->parent())
    if (o == raiz) return true;
  return false;
}

}  // namespace

void VerificacaoDeCena::problema(const eng::Component& c, const std::string& texto) {
  problemas_.push_back(arquivo_ + ": " + c.object().path() + ": component " + c.typeName() + ": " +
                       texto);
}

std::vector<eng::GameObject*> VerificacaoDeCena::comNome(const eng::GameObject& raiz,
                                                         std::string_view nome) {
  std::vector<eng::GameObject*> out;
  junta(
      raiz, [&](const eng::GameObject& o) { return o.name() == nome; }, out);
  return out;
}

std::vector<eng::GameObject*> VerificacaoDeCena::comTag(const eng::GameObject& raiz,
                                                        std::string_view tag) {
  std::vector<eng::GameObject*> out;
  junta(
      raiz, [&](const eng::GameObject& o) { return o.tag() == tag; }, out);
  return out;
}

std::vector<eng::GameObject*> VerificacaoDeCena::naCenaComTag(std::string_view tag) const {
  std::vector<eng::GameObject*> out;
  for (const auto& r : raizes_) {
    auto parte = comTag(*r, tag);
    out.insert(out.end(), parte.begin(), parte.end());
  }
  return out;
}

void VerificacaoDeCena::exigeTurnos(const eng::Component& c, size_t temos, int joga,
                                    const char* oque) {
  // A negative joga is raised to 0 first; cast straight to size_t it would become a huge number
  // and fail any scene.
  if (temos < size_t(std::max(joga, 0)))
    problema(c, "the scene gives " + std::to_string(temos) + " " + oque + "; the game plays " +
                    std::to_string(joga));
}

void VerificacaoDeCena::exigeRespostas(const eng::Component& c, const eng::GameObject& turno,
                                       const std::vector<Resposta>& respostas) {
  const auto certas =
      std::count_if(respostas.begin(), respostas.end(), [](const Resposta& r) { return r.certa; });
  const std::string t = "turn " + turno.path();
  // The checks are independent, so one faulty turn can give several reports: a single wrong answer
  // control breaks both the rule of one right answer and the rule of two controls.
  if (certas != 1)
    problema(c,
             t + " has " + std::to_string(certas) + " \"acerto\" answers; a turn has exactly one");
  if (respostas.size() < 2)
    problema(c, t + " has " + std::to_string(respostas.size()) +
                    " answer controls; a turn has at least two");
  for (const Resposta& r : respostas)
    if (r.controle->tag() != "randomizar")
      problema(c, "answer " + r.controle->path() +
                      " is not tagged \"randomizar\", so it never changes place");
}

void VerificacaoDeCena::exigeUmNoTurno(const eng::Component& c, const eng::GameObject& turno,
                                       const char* nome, bool comClip) {
  const auto achados = comNome(turno, nome);
  const std::string t = "turn " + turno.path();
  // Stops here on any other count, since the clip test below reads achados[0] and an empty result
  // has no such element.
  if (achados.size() != 1) {
    problema(c, t + " holds " + std::to_string(achados.size()) + " objects named \"" + nome +
                    "\"; the game looks up exactly one");
    return;
  }
  if (!comClip) return;
  auto* fonte = achados[0]->get<eng::audio::AudioSource>();
  if (!fonte || fonte->clip.empty())
    problema(c, achados[0]->path() + " needs a sound source with the turn's clip");
}

void VerificacaoDeCena::exigeTagSoNosTurnos(
    const eng::Component& c, const char* tag,
    const std::vector<eng::Handle<eng::GameObject>>& turnos) {
  for (eng::GameObject* o : naCenaComTag(tag)) {
    // dentroDe accepts the turn object itself, so that case is ruled out first: a tagged turn
    // object would be shuffled along with its own answers. It passes only if it lies inside
    // another turn.
    const bool emTurno = std::any_of(turnos.begin(), turnos.end(), [&](const auto& t) {
      return t.get() != o && dentroDe(o, t.get());
    });
    if (!emTurno)
      problema(c, o->path() + " is tagged \"" + tag +
                      "\" outside every turn object, so it would change places with the "
                      "answers");
  }
}

void VerificacaoDeCena::exigeNumerados(const eng::Component& c,
                                       const std::vector<eng::Handle<eng::GameObject>>& turnos,
                                       size_t itens, const char* lista) {
  std::set<int> vistos;
  for (const auto& h : turnos) {
    const eng::GameObject* t = h.get();
    if (!t) continue;
    const int n = ListaDeExercicios::numeroDoTurno(t);
    // Each turn gets at most one report. With 10 items, "ex0" or "intro" fails here, "ex11" has no
    // entry, and a second "ex4" is a repeat. Only numbers in range enter vistos, so two "ex11" are
    // both reported as lacking an entry.
    if (n < 1)
      problema(c, "turn " + t->path() + " is not named \"exN\"; the game picks its " + lista +
                      " entry by N");
    else if (size_t(n) > itens)
      problema(c, "turn " + t->path() + " has no entry in " + lista + " (it holds " +
                      std::to_string(itens) + ")");
    else if (!vistos.insert(n).second)
      problema(c, "two turn objects are numbered " + std::to_string(n));
  }
}

void VerificacaoDeCena::exigeBotaoQueChama(const eng::Component& c, const char* metodo) {
  for (const auto& r : raizes_) {
    std::vector<eng::ui::Button*> botoes;
    r->collectInChildren(botoes, true);
    // One matching binding in the whole scene is enough. The match is on the target object and the
    // method name, not on the component, and a target that no longer exists locks to null and
    // cannot match.
    for (auto* b : botoes)
      for (const auto& l : b->onClick.bindings)
        if (l.target.lock().get() == c.objectPtr() && l.method == metodo) return;
  }
  problema(c, std::string("no button calls ") + metodo);
}

// verifica is virtual, so asking each component as an Exercicio still runs the checks of its own
// game.
void registraVerificacaoDeExercicios() { registraVerificacaoDe<Exercicio>("exercicios"); }

}  // namespace lumira
