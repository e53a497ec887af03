#include "course/conquistas.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "core/engine.h"
#include "course/menu_game.h"
#include "course/progresso.h"
#include "course/som_solto.h"
#include "shell/estaticos.h"
#include "shell/nomes_player_prefs.h"
#include "shell/servicos.h"
#include "store/settings_store.h"
#include "tween/tween_system.h"
#include "ui/image.h"

namespace lumira {

namespace {

constexpr float kTracos = 0.9f;   // the whole route draws in this long
constexpr float kVoo = 1.1f;      // the airplane's flight along it
constexpr float kSelo = 0.35f;    // the city's badge pops
constexpr float kMedalha = 0.5f;  // the medal drops
constexpr float kAviso = 2.2f;    // a banner stays

eng::tween::TweenSystem* tweens(eng::Engine& e) { return eng::tween::TweenSystem::of(e); }

int medalhasDe(const std::string& jogador) {
  int n = 0;
  for (int l = 1; l <= 10; ++l) n += progresso::medalha(jogador, l, Estaticos::SEM3D) ? 1 : 0;
  return n;
}

// The lessons whose medal is earned, in route order.
std::vector<int> licoesComMedalha(const std::string& jogador) {
  std::vector<int> out;
  for (int l = 1; l <= 10; ++l)
    if (progresso::medalha(jogador, l, Estaticos::SEM3D)) out.push_back(l);
  return out;
}

void pop(eng::Engine& e, eng::GameObject& o, float segundos) {
  o.localScale = {0.01f, 0.01f, 1};
  if (auto* t = tweens(e))
    t->scaleLocal(&o, {1, 1, 1}, segundos)->setEase(eng::tween::Ease::OutBack);
}

}  // namespace

// ---- what was shown ----

VistoNoMapa VistoNoMapa::de(const std::string& texto) {
  VistoNoMapa v;
  std::istringstream in(texto);
  std::string medalhas, voos, tarefas;
  if (!std::getline(in, medalhas, ';') || !std::getline(in, voos, ';')) return v;
  std::getline(in, tarefas);
  try {
    v.medalhas = std::clamp(std::stoi(medalhas), 0, 10);
    v.voos = std::clamp(std::stoi(voos), 0, 11);
    std::istringstream lista(tarefas);
    for (std::string item; std::getline(lista, item, ',');)
      if (!item.empty()) v.tarefas2.insert(std::stoi(item));
  } catch (const std::exception&) {
    return VistoNoMapa{};  // damaged: as if never written
  }
  return v;
}

std::string VistoNoMapa::texto() const {
  std::string t = std::to_string(std::max(medalhas, 0)) + ";" + std::to_string(voos) + ";";
  bool primeiro = true;
  for (int l : tarefas2) {
    t += (primeiro ? "" : ",") + std::to_string(l);
    primeiro = false;
  }
  return t;
}

VistoNoMapa VistoNoMapa::le(const std::string& jogador) {
  return de(prefs().getString(NomesPlayerPrefs::mapaVisto(jogador)));
}

void VistoNoMapa::grava(const std::string& jogador) const {
  // A failed write only means the same motion plays again next time.
  prefs().setString(NomesPlayerPrefs::mapaVisto(jogador), texto());
}

int voosFeitos(const std::string& jogador) {
  int n = 0;
  for (int l = 0; l <= 10; ++l) n += progresso::vooFeito(jogador, l) ? 1 : 0;
  return n;
}

bool ConquistasNoMapa::primeiraVezAberta(int licao) {
  const std::string& jogador = Estaticos::USUARIOEMJOGO;
  VistoNoMapa v = VistoNoMapa::le(jogador);
  if (!v.tarefas2.insert(licao).second) return false;
  if (v.medalhas < 0) v.medalhas = medalhasDe(jogador), v.voos = voosFeitos(jogador);
  v.grava(jogador);
  return true;
}

// ---- the map ----

void ConquistasNoMapa::reflect(eng::Reflector& r) {
  required(r, "Aviao", Aviao);
  required(r, "Aviso", Aviso);
  required(r, "TxtAviso", TxtAviso);
  required(r, "Festa", Festa);
}

void ConquistasNoMapa::onStart() { startRoutine(mostraNovidades()); }

eng::Routine ConquistasNoMapa::mostraNovidades() {
  // The map has shown the progress as it is (MenuGame starts in the same pass).
  co_await eng::NextFrame{};
  const std::string jogador = Estaticos::USUARIOEMJOGO;
  VistoNoMapa visto = VistoNoMapa::le(jogador);
  const int medalhas = medalhasDe(jogador), voos = voosFeitos(jogador);
  const VistoNoMapa antes = visto;
  visto.medalhas = medalhas;
  visto.voos = voos;
  visto.grava(jogador);
  if (antes.medalhas < 0) co_return;  // nothing to compare with: the map as it is

  auto* mapa = object().get<MenuGame>();
  if (mapa && medalhas > antes.medalhas) {
    const std::vector<int> licoes = licoesComMedalha(jogador);
    co_await desenhaRota(*mapa, licoes.back(), antes.medalhas, medalhas);
  }
  if (antes.medalhas == 0 && medalhas > 0)
    avisa(PRIMEIRA_MEDALHA);
  else if (antes.voos == 0 && voos > 0)
    avisa(PRIMEIRO_VOO);
}

eng::Routine ConquistasNoMapa::desenhaRota(MenuGame& mapa, int licao, int medalhasAntes,
                                           int medalhasAgora) {
  eng::Engine& e = engine();
  const eng::Handle<MenuGame> dono = &mapa;
  const eng::Handle<eng::GameObject> cidade =
      size_t(licao) < mapa.ListaCidades.size() ? mapa.ListaCidades[size_t(licao)] : nullptr;
  const eng::Handle<eng::GameObject> rota =
      size_t(licao) < mapa.ListaRotas.size() ? mapa.ListaRotas[size_t(licao)] : nullptr;
  const eng::Handle<eng::ui::Image> medalha = mapa.medalha;
  // Back to how the last visit left it: the medal count, no badge, no route.
  // The start of the route counts as the first picture of the medal bar (MenuGame).
  if (size_t(medalhasAntes) + 1 < mapa.Meldalhas.size())
    medalha->sprite = mapa.Meldalhas[size_t(medalhasAntes) + 1];
  if (auto* c = cidade.get()) c->setActive(false);
  std::vector<eng::Handle<eng::GameObject>> tracos;
  if (auto* r = rota.get(); r && r->activeSelf() && !Estaticos::SEM3D)
    for (auto& t : r->children()) {
      t->localScale = {0, 0, 1};
      tracos.push_back(t.get());
    }

  // The route draws itself, and the airplane flies it a little behind.
  const float passo = tracos.empty() ? 0.f : kTracos / float(tracos.size());
  for (size_t i = 0; i < tracos.size(); ++i)
    if (auto* t = tracos[i].get())
      tweens(e)->scaleLocal(t, {1, 1, 1}, 0.15f)->setDelay(passo * float(i));
  if (auto* aviao = Aviao.get(); aviao && !tracos.empty()) {
    aviao->setPosition(tracos.front()->position());
    aviao->setActive(true);
    const float trecho = kVoo / float(tracos.size());
    for (auto& t : tracos) {
      if (!t || !Aviao) break;
      const eng::Vec3 alvo = t->position();
      const eng::Vec3 daqui = Aviao->position();
      const float angulo = std::atan2(alvo.y - daqui.y, alvo.x - daqui.x) * 57.29578f;
      Aviao->setLocalEuler({0, 0, angulo});
      co_await eng::until(tweens(e)->moveWorld(Aviao.get(), alvo, trecho));
    }
    if (auto* a = Aviao.get()) a->setActive(false);
  }
  if (!dono) co_return;
  if (auto* c = cidade.get()) {
    c->setActive(true);
    pop(e, *c, kSelo);
    tocaSolto(e, eng::ClipRef{{"ta-ding3"}});
  }
  // The medal drops into the bar.
  if (auto* m = medalha.get()) {
    if (size_t(medalhasAgora) + 1 < dono->Meldalhas.size())
      m->sprite = dono->Meldalhas[size_t(medalhasAgora) + 1];
    eng::GameObject& o = m->object();
    const eng::Vec3 lugar = o.localPosition;
    o.localPosition = lugar + eng::Vec3{0, 60, 0};
    tweens(e)->moveLocal(&o, lugar, kMedalha)->setEase(eng::tween::Ease::OutBounce);
  }
}

void ConquistasNoMapa::avisa(const std::string& texto) {
  TxtAviso->setText(texto);
  Aviso->setActive(true);
  pop(engine(), *Aviso, 0.3f);
  Festa->setActive(false);
  Festa->setActive(true);  // shown again: the confetti plays
  const eng::Handle<eng::GameObject> aviso = Aviso;
  tweens(engine())->value(Aviso.get(), 0, 1, kAviso, [](float) {})->onComplete([aviso] {
    if (auto* a = aviso.get()) a->setActive(false);
  });
}

}  // namespace lumira
