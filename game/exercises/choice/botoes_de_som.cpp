/*
 * Keeps a column of sound buttons level with their items and plays one clip per click behind an
 * input blocker. Control starts in onStart, which aligns at once and leaves a second alignment to
 * reorganizaAudios, and later in clicouBtTocarSom, which hands a checked index to tocaSom. Both
 * routines lower fundoEspera when they end. verifica compares the lists and the click bindings
 * that this path relies on.
 */
#include "exercises/choice/botoes_de_som.h"

#include <algorithm>

#include "core/object.h"
#include "core/registry.h"
#include "exercises/common/verificacao.h"
#include "ui/button.h"

namespace lumira {

void tocarSom_game6_1::reflect(eng::Reflector& r) {
  required(r, "botoesAudio", botoesAudio);
  required(r, "fundoEspera", fundoEspera);
  required(r, "itensLiga", itensLiga);
  required(r, "audios", audios);
  required(r, "tocarSom", tocarSom);
}

void tocarSom_game6_1::onStart() {
  fundoEspera->setActive(true);
  alinha();
  startRoutine(reorganizaAudios());
}

void tocarSom_game6_1::alinha() {
  // The shorter list sets the limit: with 4 buttons and 3 items, button 3 stays where it is.
  const size_t n = std::min(botoesAudio.size(), itensLiga.size());
  for (size_t i = 0; i < n; ++i) {
    eng::GameObject* b = botoesAudio[i].get();
    const eng::GameObject* item = itensLiga[i].get();
    if (!b || !item) continue;
    const eng::Vec3 p = b->position();
    // The height comes from the item and not from the button's old place, so aligning twice adds
    // nothing: an item at y 2 gives 2.5 both times.
    b->setPosition({p.x, item->position().y + 0.5f, p.z});
  }
}

eng::Routine tocarSom_game6_1::reorganizaAudios() {
  co_await eng::WaitSeconds{0.5};
  if (auto* f = fundoEspera.get()) f->setActive(false);
  alinha();
}

void tocarSom_game6_1::clicouBtTocarSom(int numBt) {
  // tocaSom indexes audios without a test of its own, so the range is settled here; the negative
  // test must come before the cast to size_t.
  if (numBt < 0 || size_t(numBt) >= audios.size()) return;
  startRoutine(tocaSom(numBt));
}

eng::Routine tocarSom_game6_1::tocaSom(int qualsom) {
  eng::Handle<eng::GameObject> fundo = fundoEspera;
  if (auto* f = fundo.get()) f->setActive(true);
  // Stays 0 when there is no audio source; the wait then asks for no time and the blocker still
  // comes down.
  double duracao = 0;
  if (auto* fonte = tocarSom.get()) {
    fonte->clip = audios[size_t(qualsom)];
    fonte->volume = 1;
    fonte->loop = false;
    // Read after the clip is assigned, so that the length is the new clip's.
    duracao = fonte->clipLength();
    fonte->play();
  }
  co_await eng::WaitSeconds{duracao};
  if (auto* f = fundo.get()) f->setActive(false);
}

void tocarSom_game6_1::verifica(VerificacaoDeCena& v) const {
  if (botoesAudio.size() != itensLiga.size() || audios.size() != itensLiga.size())
    v.problema(*this, std::to_string(botoesAudio.size()) + " buttons and " +
                          std::to_string(audios.size()) + " clips for " +
                          std::to_string(itensLiga.size()) + " items; each item has one of each");
  for (size_t i = 0; i < botoesAudio.size(); ++i)
    if (!chama(botoesAudio[i].get(), int(i)))
      v.problema(*this, "button " + std::to_string(i) + " must call clicouBtTocarSom(" +
                            std::to_string(i) + ")");
}

bool tocarSom_game6_1::chama(const eng::GameObject* botao, int numBt) const {
  const auto* b = botao ? botao->get<eng::ui::Button>() : nullptr;
  if (!b) return false;
  return std::any_of(b->onClick.bindings.begin(), b->onClick.bindings.end(), [&](const auto& l) {
    // A binding counts when it targets this very object, names the method and carries the button's
    // own index.
    return l.target.lock().get() == objectPtr() && l.method == "clicouBtTocarSom" &&
           l.arg.i == numBt;
  });
}

void registerSoundButtons() {
  eng::ComponentRegistry::instance()
      .add<tocarSom_game6_1>("tocarSom_game6_1")
      .method("clicouBtTocarSom", &tocarSom_game6_1::clicouBtTocarSom);
  registraVerificacaoDe<tocarSom_game6_1>("botoesDeSom");
}

}  // namespace lumira
