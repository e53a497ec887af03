#include "exercises/fall/palavras_flutuantes.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "audio/audio_source.h"
#include "core/engine.h"
#include "exercises/common/verificacao.h"
#include "physics2d/shape.h"
#include "shell/randomizar.h"
#include "tween/tween_system.h"
#include "ui/query.h"
#include "ui/rect_transform.h"

namespace lumira {

namespace {
// The completed sentence is shown in the green of every right answer of the app.
const eng::Color kVerdeDeAcerto = eng::Color::rgba8(0x23, 0x86, 0x4E);
}  // namespace

void principal20::reflect(eng::Reflector& r) {
  required(r, "frases", frases);
  required(r, "frasesCorretas", frasesCorretas);
  required(r, "alternativas", alternativas);
  required(r, "corretas", corretas);
  required(r, "audios", audios);
  required(r, "somErro", somErro);
  required(r, "btnAudio", btnAudio);
  required(r, "Botoes", Botoes);
  required(r, "texto", texto);
  required(r, "AreaDeDeriva", AreaDeDeriva);
  required(r, "Bloqueio", Bloqueio);
  field(r, "index", index);
  field(r, "acertos", acertos);
  field(r, "erros", erros);
  field(r, "podArrastar", podArrastar);
  field(r, "NumJogo", NumJogo);
}

int principal20::itens() const {
  const size_t n = std::min(
      {frases.size(), frasesCorretas.size(), alternativas.size(), corretas.size(), audios.size()});
  return int(n);
}

void principal20::onStart() {
  comecou_ = true;
  sortRodada.resize(kTurnos);
  std::iota(sortRodada.begin(), sortRodada.end(), 0);
  Randomizar::randomizaNumero(sortRodada);
  iniciaRodada();
}

void principal20::iniciaRodada() {
  // A scene with less content than turns (or too few words to deal) ends cleanly;
  // scene-lint keeps it from shipping.
  if (certo() >= itens() || itens() < 6 || Botoes.size() < 1 + sortaeados.size()) {
    fimJogo();
    return;
  }
  bloqueia(false);
  if (!corDaFrase_) corDaFrase_ = texto->color;
  texto->color = *corDaFrase_;
  texto->setText(frases[size_t(certo())]);
  sorteiaNum();
  JogaNoTexto();
}

void principal20::sorteiaNum() {
  // Each slot takes a value that neither the right word nor any slot holds at that moment
  // (slots not yet drawn this turn still hold the last turn's values, zeros at first),
  // drawn evenly among the values left, so a draw always ends. Where stale values leave
  // none (a scene with few words), only this turn's values are kept out.
  auto& rng = engine().random();
  for (size_t k = 0; k < sortaeados.size(); ++k) {
    std::vector<int> livres, semRepetir;
    for (int v = 0; v < itens() - 1; ++v) {  // 0 to entries − 2: the last word is never wrong
      if (v == certo()) continue;
      if (std::find(sortaeados.begin(), sortaeados.begin() + long(k), v) ==
          sortaeados.begin() + long(k))
        semRepetir.push_back(v);
      if (std::find(sortaeados.begin(), sortaeados.end(), v) == sortaeados.end())
        livres.push_back(v);
    }
    const std::vector<int>& de = livres.empty() ? semRepetir : livres;
    if (de.empty()) return;  // fewer words than buttons: iniciaRodada does not get here
    sortaeados[k] = de[size_t(rng.range(0, int(de.size())))];
  }
}

void principal20::JogaNoTexto() {
  Botoes[0]->definePalavra(alternativas[size_t(certo())]);
  for (size_t k = 0; k < sortaeados.size(); ++k)
    Botoes[k + 1]->definePalavra(alternativas[size_t(sortaeados[k])]);
}

void principal20::Checa(Apoio20& botao) {
  if (!aceitaResposta()) return;
  julgando_ = true;
  const bool acerto = botao.palavra() == corretas[size_t(certo())];
  contaJulgamento(acerto);
  bloqueia(true);
  startRoutine(qualSom(acerto, &botao));
}

eng::Routine principal20::qualSom(bool acerto, eng::Handle<Apoio20> btn) {
  if (acerto) {
    ++acertos;
    texto->setText(frasesCorretas[size_t(certo())]);
    texto->color = kVerdeDeAcerto;
    co_await tocaEEspera(btnAudio.get(), audios[size_t(certo())]);
  } else {
    ++erros;
    if (auto* f = btnAudio.get()) {
      f->clip = somErro;
      f->volume = 1;
      f->play();
    }
    co_await eng::WaitSeconds{0.5};
  }
  ++index;
  podArrastar = true;
  julgando_ = false;
  if (auto* b = btn.get()) b->voltaADerivar();
  checaPonto();
}

void principal20::checaPonto() {
  if (index >= kTurnos || erros >= kLimiteErros) {
    fimJogo();
    return;
  }
  iniciaRodada();
}

void principal20::fimJogo() {
  podArrastar = false;
  encerra(acertos);  // acertos × 10 ÷ 10
}

namespace {
const std::string kLacuna(14, '_');  // the blank as the sentence shows it

bool temAreaDeGatilho(const eng::GameObject& o) {
  const auto* s = o.get<eng::physics2d::Shape2D>();
  return s && s->trigger;
}
}  // namespace

void principal20::verifica(VerificacaoDeCena& v) const {
  v.exigeTurnos(*this, size_t(itens()), kTurnos, "sentences with their words and recordings");
  for (size_t i = 0; i < size_t(itens()); ++i) {
    const std::string n = "sentence " + std::to_string(i + 1);
    const size_t em = frases[i].find(kLacuna);
    if (em == std::string::npos || frases[i].find(kLacuna, em + 1) != std::string::npos)
      v.problema(*this, n + " needs exactly one blank of 14 underscores");
    else if (std::string(frases[i]).replace(em, kLacuna.size(), corretas[i]) != frasesCorretas[i])
      v.problema(*this,
                 n + " completed with \"" + corretas[i] + "\" is not its completed sentence");
    if (alternativas[i] != corretas[i])
      v.problema(*this, n + ": its word in alternativas is not its right word");
    if (std::count(alternativas.begin(), alternativas.end(), alternativas[i]) > 1)
      v.problema(*this, "the word \"" + alternativas[i] + "\" is offered by two sentences");
  }
  if (Botoes.size() != 5)
    v.problema(*this,
               "Botoes holds " + std::to_string(Botoes.size()) + " word buttons; the game deals 5");
  for (const auto& b : Botoes)
    if (const Apoio20* a = b.get(); a && !temAreaDeGatilho(a->object()))
      v.problema(*this,
                 "word button " + a->object().path() + " has no trigger area to drop it with");
  const auto lacunas = v.naCenaComTag("espaco");
  if (lacunas.size() != 1 || !temAreaDeGatilho(*lacunas.front()))
    v.problema(*this, "the scene needs one blank tagged \"espaco\" with a trigger area (it has " +
                          std::to_string(lacunas.size()) + ")");
}

bool principal20::aceitaResposta() const {
  return comecou_ && Exercicio::aceitaResposta() && !julgando_ && podArrastar;
}

namespace {
// A window point of the word button i that no button drawn over it covers (words drift
// across each other), or its centre when none is free.
eng::Vec2 pontoDescoberto(const std::vector<eng::Handle<Apoio20>>& botoes, size_t i) {
  const eng::GameObject& eu = botoes[i]->object();
  const auto r = eng::ui::rectOnScreen(eu);
  if (!r) return eng::ui::screenCenter(eu);
  std::vector<eng::ui::ScreenRect> acima;
  for (const auto& b : botoes)
    if (b.get() && &b->object() != &eu && b->object().siblingIndex() > eu.siblingIndex())
      if (auto o = eng::ui::rectOnScreen(b->object())) acima.push_back(*o);
  for (float fy : {0.5f, 0.3f, 0.7f, 0.12f, 0.88f})
    for (float fx : {0.5f, 0.3f, 0.7f, 0.15f, 0.85f, 0.05f, 0.95f}) {
      const eng::Vec2 p = r->min + (r->max - r->min) * eng::Vec2{fx, fy};
      const bool coberto = std::any_of(acima.begin(), acima.end(), [&](const auto& o) {
        return p.x >= o.min.x && p.x <= o.max.x && p.y >= o.min.y && p.y <= o.max.y;
      });
      if (!coberto) return p;
    }
  return r->center();
}
}  // namespace

std::vector<Resposta> principal20::respostas() const {
  std::vector<Resposta> out;
  const std::vector<eng::GameObject*> alvos = engine().findWithTag("espaco");
  if (alvos.empty() || certo() >= itens()) return out;
  for (size_t i = 0; i < Botoes.size(); ++i)
    if (auto* botao = Botoes[i].get()) {
      Resposta r{&botao->object(), botao->palavra() == corretas[size_t(certo())], alvos.front()};
      r.de = pontoDescoberto(Botoes, i);
      out.push_back(r);
    }
  return out;
}

// --- Apoio20 ---

void Apoio20::reflect(eng::Reflector& r) {
  PecaEsquemaB::reflect(r);
  required(r, "p", p);
  field(r, "posIncial", posIncial);
  field(r, "podAnima", podAnima);
}

std::string Apoio20::palavra() const {
  const auto* t = object().getInChildren<eng::ui::Text>(true);
  return t ? t->text : "";
}

void Apoio20::definePalavra(const std::string& palavra) {
  if (auto* t = object().getInChildren<eng::ui::Text>(true)) t->setText(palavra);
}

void Apoio20::onStart() {
  // The place is taken once the layout has put the button where the scene has it.
  startRoutine([](eng::Handle<Apoio20> self) -> eng::Routine {
    co_await eng::NextFrame{};
    if (auto* a = self.get()) {
      a->lembraInicio();
      if (a->podAnima) a->funcaoanima();
    }
  }(this));
}

void Apoio20::lembraInicio() {
  if (temInicio_) return;
  temInicio_ = true;
  posIncial = posicaoInicial = object().position();
}

void Apoio20::funcaoanima() { startRoutine(deriva(++cadeia_)); }

eng::Routine Apoio20::deriva(int cadeia) {
  auto* tweens = eng::tween::TweenSystem::of(engine());
  auto& rng = engine().random();
  destino_ = {object().position().x, object().position().y};
  while (cadeia == cadeia_ && podAnima) {
    eng::Vec2 de{200, 300}, ate{1080, 680};  // the drift area of the reference layout
    if (auto* area = p->AreaDeDeriva.get())
      if (auto* rt = area->get<eng::ui::RectTransform>()) {
        const eng::Vec3 c = area->position();
        de = eng::Vec2{c.x, c.y} + rt->rect().min;
        ate = eng::Vec2{c.x, c.y} + rt->rect().max();
      }
    destino_ = pontoLivre(de, ate);
    const float duracao = rng.range(4.f, 6.f);
    if (tweens)
      tweens->moveWorld(objectPtr(), {destino_.x, destino_.y, object().position().z}, duracao);
    co_await eng::WaitSeconds{duracao};
  }
}

eng::Vec2 Apoio20::pontoLivre(eng::Vec2 de, eng::Vec2 ate) const {
  // A few draws for a point whose button would not cover where another button is heading,
  // so the words rest apart and stay readable; crowded, the last draw does.
  auto& rng = engine().random();
  const auto* rt = object().get<eng::ui::RectTransform>();
  const eng::Vec2 tamanho = rt ? rt->rect().size : eng::Vec2{260, 72};
  eng::Vec2 ponto{0, 0};
  for (int tentativa = 0; tentativa < 12; ++tentativa) {
    ponto = {rng.range(de.x, ate.x), rng.range(de.y, ate.y)};
    const bool livre = std::none_of(p->Botoes.begin(), p->Botoes.end(), [&](const auto& b) {
      const Apoio20* outro = b.get();
      return outro && outro != this && std::abs(outro->destino_.x - ponto.x) < tamanho.x &&
             std::abs(outro->destino_.y - ponto.y) < tamanho.y;
    });
    if (livre) break;
  }
  return ponto;
}

void Apoio20::paraDeDerivar() {
  podAnima = false;
  ++cadeia_;
  if (auto* tweens = eng::tween::TweenSystem::of(engine())) tweens->killTweensOf(objectPtr());
}

void Apoio20::voltaADerivar() {
  podAnima = true;
  funcaoanima();
}

void Apoio20::onBeginDrag(const eng::ui::PointerEvent& e) {
  podeArrastar = p->podArrastar && p->aceitaResposta();
  if (!podeArrastar) return;
  arrastado_ = true;
  lembraInicio();  // a drag in the very first frame comes before the start routine
  paraDeDerivar();
  PecaEsquemaB::onBeginDrag(e);
  PecaEsquemaB::onDrag(e);  // the button jumps to the pointer
}

void Apoio20::onEndDrag(const eng::ui::PointerEvent&) {
  if (!arrastado_) return;
  arrastado_ = false;
  eng::GameObject* alvo = alvoLembrado();
  object().setPosition(posIncial);
  if (alvo) {
    solta(*alvo);  // waits still until the feedback is over
    return;
  }
  voltaADerivar();
}

void Apoio20::solta(eng::GameObject&) {
  if (p->aceitaResposta())
    p->Checa(*this);
  else
    voltaADerivar();
}

void Apoio20::onTriggerEnter(const eng::physics2d::TriggerEvent& e) {
  PecaEsquemaB::onTriggerEnter(e);
  colisao = e.other;
}

void Apoio20::onTriggerExit(const eng::physics2d::TriggerEvent& e) {
  PecaEsquemaB::onTriggerExit(e);
  if (colisao.get() == e.other) colisao.reset();
}

}  // namespace lumira
