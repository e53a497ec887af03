/*
 * The airplane chooser: it shows one turning model at a time with its name and description, and
 * enables the fly button only for airplanes open to the chosen lesson. idexAviao is the shared
 * index; after it changes, the model, the texts and the lock must be refreshed together, as the
 * start and each switch do. A switch is a routine that hides the buttons, slides the old model out
 * and the new one in, then shows the buttons again. Flying stores the choice in Estaticos, where
 * the flight scene reads it.
 */
#include "flight/escolha_aviao.h"

#include "core/engine.h"
#include "core/object.h"
#include "flight/rotating_script.h"
#include "shell/estaticos.h"
#include "shell/nomes_player_prefs.h"
#include "shell/servicos.h"
#include "shell/uteis.h"
#include "tween/tween_system.h"
#include "ui/button.h"

namespace lumira {

namespace {
constexpr float DESLIZA = 0.6f;  // seconds a model slides
// Must stay longer than DESLIZA, so a slide has finished before its model is destroyed or the
// buttons return.
constexpr float ESPERA = 0.7f;   // seconds waited for each slide
}  // namespace

void EscolhaAviao::reflect(eng::Reflector& r) {
  required(r, "TXTAviaoes", TXTAviaoes);
  required(r, "Botoes", Botoes);
  required(r, "BoxAviao", BoxAviao);
  required(r, "NomeEdescricao", NomeEdescricao);
  required(r, "InfoTransform", InfoTransform);
  field(r, "TrocaNaveAudio", TrocaNaveAudio);
  field(r, "Aviso", Aviso);
  field(r, "giro", giro);
  field(r, "idexAviao", idexAviao);
  field(r, "parAnima", parAnima);
}

bool EscolhaAviao::podeVoar(int licao, int aviao, int jaVoou) {
  // Lesson 3 opens airplane 2. The tutorial, lesson 0, has no airplane by this rule and gets
  // airplane 0 from the next line. Others need the stored mark of an earlier flight.
  if (aviao == licao - 1) return true;
  if (aviao == 0 && licao == 0) return true;
  return jaVoou == 1;
}

std::string EscolhaAviao::porQueFechado(int aviao) {
  const std::string licao = "lesson " + std::to_string(aviao + 1);
  return aviao == 0 ? "You fly this airplane in the tutorial and in " + licao
                    : "You fly this airplane in " + licao;
}

void EscolhaAviao::onStart() {
  idexAviao = 0;
  instanciaAviao(idexAviao);
  preencheTextos();
  LiberadoParaVoar();
}

void EscolhaAviao::instanciaAviao(int num) {
  eng::GameObject* m =
      engine().instantiate(modelo(num), {0, 0, 0}, eng::Quat(1, 0, 0, 0), BoxAviao.get());
  if (!m) return;
  // Each model number needs a live entry in InfoTransform, since the handle is used here without a
  // test.
  const eng::GameObject& marca = *InfoTransform.at(size_t(num));
  m->localPosition = marca.localPosition;
  m->localRotation = marca.localRotation;
  m->localScale = marca.localScale;
  auto* gira = m->add<RotatingScript>();
  gira->yRotation = 1;
  gira->SpeedRotation = giro;
  AviaoAtual = m;
}

void EscolhaAviao::preencheTextos() {
  const std::string& t = TXTAviaoes.at(size_t(idexAviao));
  // "Name:one|two:rest" gives the title "Name" and the description "one" and "two" on separate
  // lines; a second colon and what follows are dropped. Without a colon the whole text is the
  // title and the description is empty.
  const size_t dois = t.find(':');
  std::string descricao = dois == std::string::npos ? "" : t.substr(dois + 1);
  if (size_t tres = descricao.find(':'); tres != std::string::npos) descricao.resize(tres);
  for (char& c : descricao)
    if (c == '|') c = '\n';
  NomeEdescricao.at(0)->text = t.substr(0, dois);
  NomeEdescricao.at(1)->text = descricao;
}

void EscolhaAviao::LiberadoParaVoar() {
  const int jaVoou =
      prefs().getInt(NomesPlayerPrefs::liberouAviao(Estaticos::USUARIOEMJOGO, idexAviao));
  const bool pode = podeVoar(Estaticos::LESSON_ESCOLHIDA, idexAviao, jaVoou);
  // Button 0 is the one that starts the flight, so the others stay usable on a locked airplane.
  if (auto* b = Botoes.at(0)->get<eng::ui::Button>()) b->setInteractable(pode);
  if (auto* aviso = Aviso.get()) aviso->text = pode ? "" : porQueFechado(idexAviao);
}

void EscolhaAviao::Bloqueia(bool v) {
  for (auto& b : Botoes)
    if (auto* o = b.get()) o->setActive(!v);
  // Showing the buttons does not tell whether this airplane may fly, so the lock is worked out
  // again for the current index.
  if (!v) LiberadoParaVoar();
}

void EscolhaAviao::troca(bool mais) {
  startRoutine(Uteis::TocaSom(TrocaNaveAudio));
  startRoutine(FazTroca(mais ? 1 : -1));
}

// One switch: the shown model slides out on the side it moves to, the next one comes in
// from the other. Going back, the incoming model ends at local height 0.
eng::Routine EscolhaAviao::FazTroca(int passo) {
  auto& tweens = *eng::tween::TweenSystem::of(engine());
  // With the buttons hidden, they cannot start a second switch while this one is moving models and
  // the index.
  Bloqueia(true);
  if (auto* a = AviaoAtual.get()) {
    // Forward (passo 1) sends the old model to -parAnima and brings the next from +parAnima; going
    // back mirrors both.
    tweens.moveLocal(a, {-passo * parAnima, a->localPosition.y, 0}, DESLIZA)
        ->setEase(eng::tween::Ease::OutQuad);
  }
  co_await eng::WaitSeconds{ESPERA};
  // Looked up again after the wait, as the model may have gone in the meantime.
  if (auto* a = AviaoAtual.get()) engine().destroy(a);
  // MODELOS is added because % keeps the sign of a negative number: from 0 going back, -1 becomes
  // the last model.
  idexAviao = (idexAviao + passo + MODELOS) % MODELOS;
  instanciaAviao(idexAviao);
  preencheTextos();
  if (auto* a = AviaoAtual.get()) {
    const float altura = passo > 0 ? a->localPosition.y : 0.f;
    a->setPosition({passo * parAnima, altura, 0});
    tweens.moveLocal(a, {0, altura, 0}, DESLIZA)->setEase(eng::tween::Ease::OutQuad);
  }
  co_await eng::WaitSeconds{ESPERA};
  Bloqueia(false);
}

void EscolhaAviao::VaiGame() {
  const int i = idexAviao;
  Estaticos::Aviao_Escolido = i;
  // This mark is what podeVoar later receives as jaVoou, so an airplane once flown stays open to
  // this player in every lesson.
  prefs().setInt(NomesPlayerPrefs::liberouAviao(Estaticos::USUARIOEMJOGO, i), 1);
  // Has to be set before the scene loads: ControleDesafio takes the cruise altitude from its
  // ALTITUDE_MAXIMA.
  Estaticos::aviao = Aviao::doModelo(i);
  // The flight scene builds its terrain meshes afresh; the chooser's go with it.
  startRoutine(Estaticos::CARREGA_CENA("Game_" + std::to_string(Estaticos::LESSON_ESCOLHIDA)));
}

void EscolhaAviao::Volta() { startRoutine(Estaticos::CARREGA_CENA("Principal")); }

}  // namespace lumira
