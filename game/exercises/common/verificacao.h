#pragma once
// scene-lint's checks of an exercise scene against its controller.
//
// Once a scene file has been built (every field filled, nothing started), every Exercicio
// in it is asked verifica(v): it reports through v what it would trip over at run time —
// too few turns, a turn without exactly one right answer, an answer that never changes
// place, an object it looks up by name or tag that is not there. scene-lint and the suite
// fail on each report, which names the file, the controller's object and its type:
//
//   assets/scenes/Game1.json: Controle: component Game1: turn Canvas/Exercicios/ex3 has 2
//   "acerto" answers; a turn has exactly one
//
// Each layer checks what it owns and a controller adds its own needs, by overriding
// verifica and calling its base first (the checks below are the building blocks):
//
//   void Game9::verifica(VerificacaoDeCena& v) const {
//     ListaDeExercicios::verifica(v);           // turns, answers, row's named objects
//     v.exigeNumerados(*this, exercicios, Audios.size(), "Audios");
//   }
//
// Most needs are the row's (LinhaDaTabela: turns, clipDoTurno, sentenca): a new
// exercise-list game gets them by its row alone. Registered for every scene file by
// registraVerificacaoDeExercicios() (done at boot with the exercise components).
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/handle.h"
#include "core/object.h"
#include "data/file_factory.h"
#include "exercises/common/exercicio.h"

namespace lumira {

class VerificacaoDeCena {
 public:
  VerificacaoDeCena(std::string arquivo,
                    const std::vector<std::shared_ptr<eng::GameObject>>& raizes)
      : arquivo_(std::move(arquivo)), raizes_(raizes) {}

  // One problem of controller c, in scene-lint's form.
  void problema(const eng::Component& c, const std::string& texto);
  const std::vector<std::string>& problemas() const { return problemas_; }

  // --- Looking through the scene as built (inactive objects included). ---
  // Objects under raiz (raiz too) named nome / tagged tag.
  static std::vector<eng::GameObject*> comNome(const eng::GameObject& raiz, std::string_view nome);
  static std::vector<eng::GameObject*> comTag(const eng::GameObject& raiz, std::string_view tag);
  // The same over the whole scene.
  std::vector<eng::GameObject*> naCenaComTag(std::string_view tag) const;
  const std::vector<std::shared_ptr<eng::GameObject>>& raizes() const { return raizes_; }

  // --- Checks. ---
  // At least joga turn objects (or records: oque names them).
  void exigeTurnos(const eng::Component& c, size_t temos, int joga,
                   const char* oque = "turn objects");
  // The answer controls of turn: at least two, exactly one right, each tagged "randomizar".
  void exigeRespostas(const eng::Component& c, const eng::GameObject& turno,
                      const std::vector<Resposta>& respostas);
  // Exactly one object named nome in turno; with comClip, a sound source with a clip on it.
  void exigeUmNoTurno(const eng::Component& c, const eng::GameObject& turno, const char* nome,
                      bool comClip);
  // Every object tagged tag lies under one of turnos.
  void exigeTagSoNosTurnos(const eng::Component& c, const char* tag,
                           const std::vector<eng::Handle<eng::GameObject>>& turnos);
  // Every turn object is named "exN", each N once, 1 <= N <= itens (the size of lista,
  // the field the number picks from).
  void exigeNumerados(const eng::Component& c,
                      const std::vector<eng::Handle<eng::GameObject>>& turnos, size_t itens,
                      const char* lista);
  // Some button of the scene calls metodo on c (a replay button, say).
  void exigeBotaoQueChama(const eng::Component& c, const char* metodo);

 private:
  std::string arquivo_;
  const std::vector<std::shared_ptr<eng::GameObject>>& raizes_;
  std::vector<std::string> problemas_;
};

// Adds the exercise checks to every scene file's check (scene-lint, the suite).
void registraVerificacaoDeExercicios();

// Registers a scene check under nome that asks every T of a scene file (shown or not)
// verifica(v): for a scene component with needs of its own that is no Exercicio.
template <class T>
void registraVerificacaoDe(const std::string& nome) {
  eng::data::FileObjectFactory::addSceneCheck(
      nome,
      [](const std::string& arquivo, const std::vector<std::shared_ptr<eng::GameObject>>& raizes) {
        VerificacaoDeCena v(arquivo, raizes);
        for (const auto& r : raizes) {
          std::vector<T*> componentes;
          r->collectInChildren(componentes, true);
          for (const T* c : componentes) c->verifica(v);
        }
        return v.problemas();
      });
}

}  // namespace lumira
