/*
 * Plays a sound on an object made just for it, whose routine waits for the sound and then destroys
 * that object.
 */
#include "course/som_solto.h"

#include "core/component.h"
#include "shell/uteis.h"

namespace lumira {

namespace {
class SomSolto : public eng::Component {
 public:
  eng::ClipRef som;

 protected:
  void onStart() override { startRoutine(toca()); }

 private:
  eng::Routine toca() {
    co_await Uteis::TocaSom(som);
    engine().destroy(objectPtr());
  }
};
}  // namespace

void tocaSolto(eng::Engine& engine, const eng::ClipRef& som) {
  eng::GameObject* o = engine.createObject("SomSolto " + som.name);
  // The routine started by onStart reads som, so the clip has to be set before the component
  // starts.
  o->add<SomSolto>()->som = som;
}

}  // namespace lumira
