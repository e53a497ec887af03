#include "exercises/fall/palavras_caindo.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "audio/audio_source.h"
#include "core/engine.h"
#include "exercises/common/verificacao.h"
#include "physics2d/body.h"
#include "physics2d/physics2d.h"
#include "physics2d/shape.h"
#include "platform/input.h"
#include "shell/randomizar.h"
#include "ui/canvas.h"
#include "ui/query.h"
#include "ui/rect_transform.h"
#include "ui/ui_system.h"

namespace lumira {

namespace {
// How far above the catching box a falling box is within reach: a turn for scripted play.
constexpr float kAlcance = 380;
// A box released near another still at the top starts at least this far from it across,
// so that one can be caught and the other let fall.
constexpr float kAfastamento = 480;
constexpr float kTopo = 300;  // "still at the top": this close to the start height

eng::ui::RectTransform* rectDe(const eng::GameObject* o) {
  return o ? o->get<eng::ui::RectTransform>() : nullptr;
}
}  // namespace

void Principal_Game10_2::reflect(eng::Reflector& r) {
  required(r, "Palavras", Palavras);
  required(r, "PalavrasErradas", PalavrasErradas);
  required(r, "FundoPalavras", FundoPalavras);
  required(r, "EscritaPalavras", EscritaPalavras);
  required(r, "Chao", Chao);
  required(r, "Orelha", Orelha);
  required(r, "SomAcerto", SomAcerto);
  required(r, "SomErro", SomErro);
  field(r, "numPalavras", numPalavras);
  field(r, "PodeDescer", PodeDescer);
  field(r, "Nivel", Nivel);
  field(r, "Erros", Erros);
}

void Principal_Game10_2::onEnable() {
  Exercicio::onEnable();
  // Left and right move the catching box here, not the keyboard focus.
  if (auto* ui = engine().system<eng::ui::UiSystem>()) ui->arrowsMoveFocus = false;
}

void Principal_Game10_2::onDisable() {
  if (auto* ui = engine().system<eng::ui::UiSystem>()) ui->arrowsMoveFocus = true;
}

void Principal_Game10_2::onStart() {
  comecou_ = true;
  caindo_.assign(FundoPalavras.size(), false);
  Randomizar::randomizaTexto(Palavras);
  if (Palavras.size() < size_t(kContatos) || FundoPalavras.size() < size_t(kCaixas) ||
      EscritaPalavras.size() < FundoPalavras.size()) {
    finaliza();  // scene-lint keeps such a scene from shipping
    return;
  }
  startRoutine(EscrevePalavraFirst());
}

eng::Routine Principal_Game10_2::EscrevePalavraFirst() {
  for (int a = 0; a < kCaixas; ++a) {
    CaiPalavras(a);
    EscritaPalavras[size_t(a)]->setText(Palavras[size_t(a)]);
    co_await eng::WaitSeconds{kIntervaloInicial};
    if (encerrado()) co_return;
    solta(a);
  }
}

void Principal_Game10_2::CaiPalavras(int numPalavra) {
  // Armed whatever a feedback is doing: a box left without gravity would never fall and
  // the exercise would never reach its last contact.
  eng::GameObject& caixa = *FundoPalavras[size_t(numPalavra)];
  if (auto* b = caixa.get<eng::physics2d::Body2D>()) b->setGravityScale(kEscalaDaGravidade);
  caixa.setActive(true);
}

void Principal_Game10_2::solta(int numItem) {
  eng::GameObject& caixa = *FundoPalavras[size_t(numItem)];
  PosicaoY = sorteiaInicio(numItem);
  caixa.localPosition = {PosicaoY, kAlturaInicial, 0};
  if (auto* b = caixa.get<eng::physics2d::Body2D>()) {
    b->setVelocity({0, 0});
    b->setSimulated(true);
  }
  caindo_[size_t(numItem)] = true;
}

float Principal_Game10_2::sorteiaInicio(int numItem) {
  // A few draws for a start clear of every box still near the top; crowded, the draw
  // farthest from them.
  auto& rng = engine().random();
  float melhor = 0, folga = -1;
  for (int tentativa = 0; tentativa < 12 && folga < kAfastamento; ++tentativa) {
    const float x = float(rng.range(kInicioMin, kInicioMax + 1));
    float perto = std::numeric_limits<float>::max();
    for (size_t i = 0; i < FundoPalavras.size(); ++i) {
      const eng::GameObject* o = FundoPalavras[i].get();
      if (int(i) == numItem || !caindo_[i] || !o || !o->activeInHierarchy()) continue;
      if (o->localPosition.y > kAlturaInicial - kTopo)
        perto = std::min(perto, std::abs(o->localPosition.x - x));
    }
    if (perto > folga) {
      folga = perto;
      melhor = x;
    }
  }
  return melhor;
}

void Principal_Game10_2::EscrevePalavra(int numItem) {
  if (encerrado()) return;
  ++numPalavras;
  eng::GameObject& caixa = *FundoPalavras[size_t(numItem)];
  if (numPalavras >= int(Palavras.size())) {
    caixa.setActive(false);  // the words are used up
    return;
  }
  EscritaPalavras[size_t(numItem)]->setText(Palavras[size_t(numPalavras)]);
  caixa.setActive(true);
  solta(numItem);
}

bool Principal_Game10_2::vaiComAChave(const std::string& palavra) const {
  return std::find(PalavrasErradas.begin(), PalavrasErradas.end(), palavra) ==
         PalavrasErradas.end();
}

void Principal_Game10_2::contato(Colisor_Game10_2& caixa, eng::GameObject& other) {
  const int n = caixa.numero();
  if (encerrado() || n < 0 || size_t(n) >= caindo_.size() || !caindo_[size_t(n)]) return;
  // Another word box is neither the catching box nor the floor: boxes pass each other.
  if (other.get<Colisor_Game10_2>()) return;
  caindo_[size_t(n)] = false;
  ++Nivel;
  if (Nivel >= kContatos) {
    FundoPalavras[size_t(n)]->setActive(false);
    contaJulgamento();  // the last contact is taken, not judged
    caixa.FinalizaJogo();
    return;
  }
  // Touching the catching box and the floor in one step (at the box's side, down low) is
  // a catch, whichever contact comes first.
  bool pegou = &other == objectPtr();
  if (auto* fisica = eng::physics2d::Physics2D::of(engine()); fisica && !pegou) {
    const auto junto = fisica->overlapping(caixa.object());
    pegou = std::find(junto.begin(), junto.end(), objectPtr()) != junto.end();
  }
  ValidaPalavras(pegou ? "Caixa" : "Chao", EscritaPalavras[size_t(n)]->text, n);
}

void Principal_Game10_2::ValidaPalavras(const std::string& colisor, const std::string& palavra,
                                        int numItem) {
  FundoPalavras[size_t(numItem)]->setActive(false);
  const bool pegou = colisor == "Caixa";
  const bool certo = pegou == vaiComAChave(palavra);
  if (!certo) ++Erros;
  contaJulgamento(certo);
  startRoutine(TocaSom(certo, numItem));
}

eng::Routine Principal_Game10_2::TocaSom(bool acerto, int numItem) {
  PodeDescer = false;
  ++feedbacks_;
  Orelha->playOneShot(acerto ? SomAcerto : SomErro);
  co_await eng::WaitSeconds{kFeedback};
  PodeDescer = --feedbacks_ == 0;  // an overlapping feedback still runs
  EscrevePalavra(numItem);
}

void Principal_Game10_2::finaliza() {
  // Nothing more is judged: the colliders go off and every box still falling goes.
  if (auto* s = object().get<eng::physics2d::Shape2D>()) s->setEnabled(false);
  if (auto* chao = Chao.get())
    if (auto* s = chao->get<eng::physics2d::Shape2D>()) s->setEnabled(false);
  PodeDescer = false;
  for (auto& c : FundoPalavras)
    if (auto* o = c.get()) o->setActive(false);
  destino_.reset();
  encerra(pontosDe(Erros));
}

// --- Moving the catching box ---

float Principal_Game10_2::posicaoDaCaixa() const {
  const auto* rt = rectDe(objectPtr());
  return rt ? rt->anchoredPosition.x : object().localPosition.x;
}

namespace {
// How wide the field the box moves in is: a canvas (the box's parent in the scene) is as
// wide as the window shows it, any other parent its own rectangle.
float larguraDoCampo(const eng::GameObject& campo, const eng::ui::UiSystem* ui) {
  if (const auto* c = campo.get<eng::ui::Canvas>())
    return ui ? c->rectFor(ui->windowSize()).size.x : c->referenceSize.x;
  const auto* r = rectDe(&campo);
  return r ? r->rect().size.x : 0;
}
}  // namespace

float Principal_Game10_2::alcanceNoCampo() const {
  // Half the field's width less half the box's and the margin: as far as the box may go
  // from the middle (it is anchored to the middle of its parent's foot).
  const auto* rt = rectDe(objectPtr());
  const eng::GameObject* campo = object().parent();
  const float largura = campo ? larguraDoCampo(*campo, engine().system<eng::ui::UiSystem>()) : 0;
  if (!rt || largura <= 0) return std::numeric_limits<float>::max();
  return (largura - rt->rect().size.x) / 2 - kMargem;
}

float Principal_Game10_2::limiteEsquerdo() const {
  return std::max(kLimiteEsquerdo, -alcanceNoCampo());
}

float Principal_Game10_2::limiteDireito() const {
  return std::max(limiteEsquerdo(), std::min(kLimiteDireito, alcanceNoCampo()));
}

void Principal_Game10_2::poeNaCaixa(float x) {
  auto* rt = rectDe(objectPtr());
  if (!rt) return;
  const float antes = rt->anchoredPosition.x;
  rt->anchoredPosition.x = std::clamp(x, limiteEsquerdo(), limiteDireito());
  // The physics sees the move at its next step, before the next layout.
  object().localPosition.x += rt->anchoredPosition.x - antes;
}

void Principal_Game10_2::ArrastaCaixa(eng::Vec2 ponteiro) {
  if (encerrado()) return;
  destino_.reset();
  if (auto p = eng::ui::screenToLocal(object(), ponteiro)) poeNaCaixa(posicaoDaCaixa() + p->x);
}

void Principal_Game10_2::levaCaixaAte(eng::Vec2 ponteiro) {
  if (encerrado()) return;
  if (auto p = eng::ui::screenToLocal(object(), ponteiro))
    destino_ = std::clamp(posicaoDaCaixa() + p->x, limiteEsquerdo(), limiteDireito());
}

void Principal_Game10_2::onBeginDrag(const eng::ui::PointerEvent& e) { ArrastaCaixa(e.position); }
void Principal_Game10_2::onDrag(const eng::ui::PointerEvent& e) { ArrastaCaixa(e.position); }

void Principal_Game10_2::fixedUpdate(float dt) {
  if (!comecou_ || encerrado()) return;
  float teclas = 0;
  if (auto* in = engine().service<eng::Input>()) {
    teclas = in->axis("Horizontal");
    if (in->key("a")) teclas -= 1;
    if (in->key("d")) teclas += 1;
  }
  if (teclas != 0) {
    destino_.reset();
    poeNaCaixa(posicaoDaCaixa() + std::clamp(teclas, -1.f, 1.f) * kTeclas * dt);
    return;
  }
  if (!destino_) return;
  const float falta = *destino_ - posicaoDaCaixa();
  const float passo = kDeslize * dt;
  if (std::abs(falta) <= passo) {
    poeNaCaixa(*destino_);
    destino_.reset();
  } else {
    poeNaCaixa(posicaoDaCaixa() + std::copysign(passo, falta));
  }
}

// --- Scripted play ---

eng::GameObject* Principal_Game10_2::caixaDaVez() const {
  const auto* rt = rectDe(objectPtr());
  if (!rt) return nullptr;
  const float topoDaCaixa = object().position().y + rt->rect().max().y;
  eng::GameObject* vez = nullptr;
  for (size_t i = 0; i < FundoPalavras.size() && i < caindo_.size(); ++i) {
    eng::GameObject* o = FundoPalavras[i].get();
    const auto* r = rectDe(o);
    if (!caindo_[i] || !o || !r || !o->activeInHierarchy()) continue;
    const float base = o->position().y + r->rect().min.y;
    if (base - topoDaCaixa > kAlcance) continue;
    if (!vez || o->position().y < vez->position().y) vez = o;
  }
  return vez;
}

bool Principal_Game10_2::aceitaResposta() const {
  return comecou_ && !encerrado() && caixaDaVez() != nullptr;
}

eng::Vec2 Principal_Game10_2::pontoDaJanela(float x, float acimaDaCaixa) const {
  const eng::Vec2 centro = eng::ui::screenCenter(object());
  const auto tela = eng::ui::rectOnScreen(object());
  const auto* rt = rectDe(objectPtr());
  const float escala =
      tela && rt && rt->rect().size.x > 0 ? (tela->max.x - tela->min.x) / rt->rect().size.x : 1.f;
  return centro + eng::Vec2{(x - posicaoDaCaixa()) * escala, -acimaDaCaixa * escala};
}

float Principal_Game10_2::xLivre(const eng::GameObject& evitar) const {
  // The place along the bottom farthest from every falling box, and well clear of evitar.
  const auto* rt = rectDe(objectPtr());
  const auto* re = rectDe(&evitar);
  const float largura = (rt ? rt->rect().size.x : 260) + (re ? re->rect().size.x : 220);
  auto xDe = [&](const eng::GameObject& o) {
    return posicaoDaCaixa() + (o.position().x - object().position().x);
  };
  const float esquerda = limiteEsquerdo(), direita = limiteDireito();
  float melhor = esquerda, folga = -1;
  for (float x = esquerda; x <= direita; x += 15) {
    if (std::abs(x - xDe(evitar)) < largura / 2 + 40) continue;
    float perto = std::numeric_limits<float>::max();
    for (size_t i = 0; i < FundoPalavras.size() && i < caindo_.size(); ++i)
      if (const eng::GameObject* o = FundoPalavras[i].get();
          o && caindo_[i] && o->activeInHierarchy())
        perto = std::min(perto, std::abs(x - xDe(*o)));
    if (perto > folga) {
      folga = perto;
      melhor = x;
    }
  }
  return melhor;
}

std::vector<Resposta> Principal_Game10_2::respostas() const {
  eng::GameObject* vez = caixaDaVez();
  if (!vez) return {};
  const float xVez = posicaoDaCaixa() + (vez->position().x - object().position().x);
  const float sob = std::clamp(xVez, limiteEsquerdo(), limiteDireito());
  // A drag shorter than the drag threshold would be a click (picking the box up): a place
  // that near is taken 30 further, towards the falling box to catch it, away to miss it.
  auto longe = [&](float x, bool para) {
    const float aqui = posicaoDaCaixa();
    if (std::abs(x - aqui) >= 30) return x;
    float passo = (xVez >= aqui) == para ? 30.f : -30.f;
    if (aqui + passo > limiteDireito() || aqui + passo < limiteEsquerdo()) passo = -passo;
    return aqui + passo;
  };
  const float pega = longe(sob, true), deixa = longe(xLivre(*vez), false);
  const auto* t = vez->getInChildren<eng::ui::Text>(true);
  const bool vai = t && vaiComAChave(t->text);
  std::vector<Resposta> out;
  for (const float x : {pega, deixa}) {
    // The field above the box: a drag there carries the box across, a click sends it.
    Resposta r{objectPtr(), (x == pega) == vai, {}};
    r.de = eng::ui::screenCenter(object());
    r.para = pontoDaJanela(x, 0);
    r.clique = pontoDaJanela(x, 170);
    out.push_back(r);
  }
  return out;
}

void Principal_Game10_2::verifica(VerificacaoDeCena& v) const {
  v.exigeTurnos(*this, Palavras.size(), kContatos, "words");
  for (const auto& w : PalavrasErradas)
    if (std::find(Palavras.begin(), Palavras.end(), w) == Palavras.end())
      v.problema(*this, "\"" + w + "\" in PalavrasErradas is none of the words");
  if (FundoPalavras.size() != size_t(kCaixas) || EscritaPalavras.size() != FundoPalavras.size())
    v.problema(*this, "the game drops five word boxes, each with its label");
  for (size_t i = 0; i < FundoPalavras.size(); ++i) {
    const eng::GameObject* o = FundoPalavras[i].get();
    if (!o) continue;
    const auto* c = o->get<Colisor_Game10_2>();
    const auto* s = o->get<eng::physics2d::Shape2D>();
    if (!c || c->numero() != int(i))
      v.problema(*this, "word box " + o->path() +
                            " needs its Colisor_Game10_2 and the name Palavras" +
                            std::to_string(i));
    if (!o->get<eng::physics2d::Body2D>() || !s || !s->trigger)
      v.problema(*this, "word box " + o->path() + " needs a body and a trigger area to fall with");
  }
  if (!object().get<eng::physics2d::Shape2D>() || object().name() != "Caixa")
    v.problema(*this, "the controller sits on the catching box \"Caixa\", which needs a shape");
  if (const eng::GameObject* chao = Chao.get(); chao && !chao->get<eng::physics2d::Shape2D>())
    v.problema(*this, "the floor " + chao->path() + " needs a shape");
}

// --- Colisor_Game10_2 ---

void Colisor_Game10_2::reflect(eng::Reflector& r) {
  required(r, "Script_Principal", Script_Principal);
  field(r, "Pontos", Pontos);
}

int Colisor_Game10_2::numero() const {
  const std::string& nome = object().name();
  const std::string prefixo = "Palavras";
  if (nome.rfind(prefixo, 0) != 0 || nome.size() == prefixo.size()) return -1;
  int n = 0;
  for (size_t i = prefixo.size(); i < nome.size(); ++i) {
    if (nome[i] < '0' || nome[i] > '9' || n > 1000) return -1;
    n = n * 10 + (nome[i] - '0');
  }
  return n;
}

void Colisor_Game10_2::onTriggerEnter(const eng::physics2d::TriggerEvent& e) {
  if (auto* p = Script_Principal.get(); p && e.other) p->contato(*this, *e.other);
}

void Colisor_Game10_2::FinalizaJogo() {
  Pontos = Principal_Game10_2::pontosDe(Script_Principal->Erros);
  Script_Principal->finaliza();
}

// --- AlcanceDaCaixa ---

void AlcanceDaCaixa::reflect(eng::Reflector& r) { required(r, "Caixa", Caixa); }

void AlcanceDaCaixa::onPointerClick(const eng::ui::PointerEvent& e) {
  Caixa->levaCaixaAte(e.position);
}

}  // namespace lumira
