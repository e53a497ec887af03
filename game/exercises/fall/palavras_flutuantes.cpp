#include "exercises/fall/palavras_flutuantes.h"

#include <algorithm>
#include <numeric>

#include "audio/audio_source.h"
#include "core/engine.h"
#include "shell/randomizar.h"
#include "tween/tween_system.h"
#include "ui/rect_transform.h"

namespace lumira {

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
  sortRodada.resize(kTurnos);
  std::iota(sortRodada.begin(), sortRodada.end(), 0);
  Randomizar::randomizaNumero(sortRodada);
  iniciaRodada();
}

void principal20::iniciaRodada() {
  // A scene with less content than turns (or too few words to deal) ends cleanly;
  // scene-lint keeps it from shipping.
  if (certo() >= itens() || itens() < 6 || Botoes.size() < 5) {
    fimJogo();
    return;
  }
  bloqueia(false);
  texto->setText(frases[size_t(certo())]);
  sorteiaNum();
  JogaNoTexto();
}

void principal20::sorteiaNum() {
  // Each slot takes a value that neither the right word nor any slot holds at that moment
  // (slots not yet drawn this turn still hold the last turn's values, zeros at first).
  auto& rng = engine().random();
  for (size_t k = 0; k < sortaeados.size(); ++k) {
    int v;
    do {
      v = rng.range(0, itens() - 1);  // 0 to entries − 2: the last word is never wrong
    } while (v == certo() ||
             std::find(sortaeados.begin(), sortaeados.end(), v) != sortaeados.end());
    sortaeados[k] = v;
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
  contaJulgamento();
  bloqueia(true);
  const bool acerto = botao.palavra() == corretas[size_t(certo())];
  startRoutine(qualSom(acerto, &botao));
}

eng::Routine principal20::qualSom(bool acerto, eng::Handle<Apoio20> btn) {
  if (acerto) {
    ++acertos;
    texto->setText(frasesCorretas[size_t(certo())]);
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

bool principal20::aceitaResposta() const {
  return Exercicio::aceitaResposta() && !julgando_ && podArrastar;
}

std::vector<Resposta> principal20::respostas() const {
  std::vector<Resposta> out;
  const std::vector<eng::GameObject*> alvos = engine().findWithTag("espaco");
  if (alvos.empty() || certo() >= itens()) return out;
  for (const auto& b : Botoes)
    if (auto* botao = b.get())
      out.push_back(
          {&botao->object(), botao->palavra() == corretas[size_t(certo())], alvos.front()});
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
  while (cadeia == cadeia_ && podAnima) {
    eng::Vec2 de{200, 300}, ate{1080, 680};  // the drift area of the reference layout
    if (auto* area = p->AreaDeDeriva.get())
      if (auto* rt = area->get<eng::ui::RectTransform>()) {
        const eng::Vec3 c = area->position();
        de = eng::Vec2{c.x, c.y} + rt->rect().min;
        ate = eng::Vec2{c.x, c.y} + rt->rect().max();
      }
    const float x = rng.range(de.x, ate.x), y = rng.range(de.y, ate.y);
    const float duracao = rng.range(4.f, 6.f);
    if (tweens) tweens->moveWorld(objectPtr(), {x, y, object().position().z}, duracao);
    co_await eng::WaitSeconds{duracao};
  }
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
