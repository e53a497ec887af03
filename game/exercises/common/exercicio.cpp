/*
 * Implements the steps that exercise controllers share: judging counts an answer and shows its
 * mark, the feedback routine plays the clip and colours the controls, and the end reports the
 * points once. Answers are found by looking through button click bindings for testaAcerto on this
 * controller. The blocker is reached through bloqueador(), so a controller without one still
 * works. The routines take handles and look them up again after a wait, because a turn's objects
 * may be gone by then.
 */
#include "exercises/common/exercicio.h"

#include "core/engine.h"
#include "core/registry.h"
#include "exercises/common/marca.h"
#include "exercises/common/veredito.h"
#include "render/render_system.h"
#include "shell/uteis.h"
#include "ui/button.h"
#include "ui/query.h"

namespace lumira {

void Exercicio::onEnable() {
  if (figurasPedidas_) return;
  // Set before the request, so switching the controller off and on does not ask for the pictures
  // again.
  figurasPedidas_ = true;
  if (auto* draw = engine().system<eng::render::RenderSystem>()) draw->prepareScenePictures();
}

void Exercicio::encerra(int pontosFinais) {
  if (encerrado_) return;  // one report per exercise, whatever reaches the end twice
  encerrado_ = true;
  Uteis::ChamaScore(pontosFinais);
}

void Exercicio::contaJulgamento(bool certo) {
  ++respostasJulgadas_;
  // The previous mark goes first, so two quick answers never leave two marks on top of each other.
  if (auto* velha = marca_.get()) engine().destroy(velha);
  marca_ = engine().instantiate("Marca", {0, 0, 0});
  if (auto* m = marca_.get() ? marca_->get<MarcaDeResposta>() : nullptr) m->mostra(certo);
}

bool Exercicio::aceitaResposta() const {
  if (encerrado_) return false;
  const eng::GameObject* b = bloqueador();
  return !(b && b->activeInHierarchy());
}

namespace {
// The testaAcerto binding of a button's click on controller c, if any.
const eng::EventBinding* ligacaoDeTeste(const eng::ui::Button& b, const eng::Component& c) {
  for (const auto& l : b.onClick.bindings) {
    auto alvo = l.target.lock();
    if (alvo.get() == c.objectPtr() && l.method == "testaAcerto") return &l;
  }
  return nullptr;
}
}  // namespace

std::vector<Resposta> Exercicio::controlesDeResposta(const eng::GameObject& raiz) const {
  std::vector<eng::ui::Button*> botoes;
  raiz.collectInChildren(botoes, true);
  std::vector<Resposta> out;
  for (auto* b : botoes)
    if (const eng::EventBinding* l = ligacaoDeTeste(*b, *this))
      out.push_back({&b->object(), l->arg.s == "acerto", {}});
  return out;
}

std::vector<Resposta> Exercicio::respostas() const {
  std::vector<Resposta> out;
  for (auto* b : engine().scene().findAll<eng::ui::Button>()) {
    const eng::EventBinding* l = ligacaoDeTeste(*b, *this);
    if (!l || !eng::ui::isVisible(b->object())) continue;
    out.push_back({&b->object(), l->arg.s == "acerto", {}});
  }
  return out;
}

void Exercicio::bloqueia(bool ativo) {
  if (eng::GameObject* b = bloqueador()) b->setActive(ativo);
}

// Without a source or a clip it finishes at once, so the caller goes on with no pause.
eng::Routine Exercicio::tocaEEspera(eng::Handle<eng::audio::AudioSource> fonte, eng::ClipRef clip) {
  auto* f = fonte.get();
  if (!f || clip.empty()) co_return;
  f->clip = std::move(clip);
  co_await tocaEEspera(fonte);
}

eng::Routine Exercicio::tocaEEspera(eng::Handle<eng::audio::AudioSource> fonte) {
  auto* f = fonte.get();
  if (!f) co_return;
  f->volume = 1;
  f->loop = false;
  const double duracao = f->clipLength();
  f->play();
  // Nothing of the source is touched after the wait: the turn that owns it may be gone.
  co_await eng::WaitSeconds{duracao};
}

void toca(const eng::Handle<eng::audio::AudioSource>& fonte, const eng::ClipRef& clip) {
  eng::audio::AudioSource* f = fonte.get();
  if (!f || clip.empty()) return;
  f->clip = clip;
  f->volume = 1;
  f->loop = false;
  f->play();
}

eng::Routine Exercicio::tocaVeredito(bool certo, eng::Handle<eng::audio::AudioSource> fonte,
                                     eng::ClipRef clip, double depois, bool esperaOClip,
                                     std::vector<eng::Handle<eng::GameObject>> controles) {
  std::vector<std::optional<CoresDoPainel>> antes;
  // Keeps one entry per control, in the same order, so antes[i] belongs to controles[i] when the
  // colours are put back.
  for (const auto& c : controles) antes.push_back(mostraVeredito(c.get(), certo));
  toca(fonte, clip);
  const auto* f = fonte.get();
  // The clip itself is tested because toca leaves the source untouched for an empty one; the
  // source's length would then be that of an earlier clip.
  const double duracao = esperaOClip && f && !clip.empty() ? f->clipLength() : 0;
  co_await eng::WaitSeconds{duracao + depois};
  // Read after the wait: a control may have gone with its turn.
  for (size_t i = 0; i < controles.size(); ++i) restauraCores(controles[i].get(), antes[i]);
}

eng::Routine Exercicio::pausa(double segundos, bool comBloqueio) {
  if (comBloqueio) bloqueia(true);
  co_await eng::WaitSeconds{segundos};
  if (comBloqueio) bloqueia(false);
}

int Exercicio::pontosProporcionais(int acertos, int turnos) {
  // Multiplies before dividing to keep the fraction: 7 right of 8 gives 70 / 8 = 8, while 7 / 8
  // first would give 0. Zero turns give 0 points.
  return turnos > 0 ? acertos * 10 / turnos : 0;
}

}  // namespace lumira
