/*
 * Words the notice that something can't be saved and decides when it appears. Two paths meet in
 * mostra, which opens the box and remembers the fault episode it stands for: avisa answers a
 * failed action at once, while beginFrame asks the settings store every frame. beginFrame first
 * settles how the last box ended, then looks for a fault the student has not answered.
 */
#include "shell/aviso_gravacao.h"

#include <utility>

#include "shell/dialogo.h"
#include "shell/dlg_tela.h"
#include "shell/servicos.h"

namespace lumira {

namespace {

std::string oQue(AvisoGravacao::Oque o) {
  switch (o) {
    case AvisoGravacao::Oque::NovoJogador: return "The new player can't be saved";
    case AvisoGravacao::Oque::ApagaJogador: return "The player can't be deleted";
    case AvisoGravacao::Oque::ApagaTudo: return "The data on this device can't be erased";
    default: return "Your progress can't be saved";
  }
}

bool outraCaixaAberta(eng::Engine& e) {
  // A box already marked destroyed doesn't count, so a closing box doesn't hold the notice back.
  for (DlgTela* caixa : e.scene().findAll<DlgTela>())
    if (!caixa->object().destroyed()) return true;
  return false;
}

}  // namespace

std::string AvisoGravacao::texto(eng::StoreFault fault, Oque oque) {
  // Only the progress notice can promise another save; a failed action has to be repeated by the
  // student.
  const bool acao = oque != Oque::Progresso;
  std::string porque, fazer;
  switch (fault) {
    case eng::StoreFault::Full:
      porque = "this device's storage is full";
      fazer =
          acao ? "Free some space and try again." : "Free some space and Lumira 2 will save again.";
      break;
    case eng::StoreFault::ReadOnly:
      porque = "Lumira 2 isn't allowed to write its files";
      fazer = "Ask your teacher to fix this.";
      break;
    case eng::StoreFault::Newer:
      porque = "the saved data comes from a newer version of Lumira 2";
      fazer = "Update Lumira 2 to go on saving.";
      break;
    default:
      porque = "the device reported an error";
      fazer = "Restart Lumira 2; if this goes on, ask your teacher.";
      break;
  }
  return oQue(oque) + ": " + porque + ". Everything saved before is safe. " + fazer;
}

void AvisoGravacao::install(eng::Engine& e) { e.addSystem(std::make_shared<AvisoGravacao>()); }

void AvisoGravacao::avisa(Oque oque) {
  eng::Engine& e = eng::Engine::current();
  const eng::SettingsStore& store = prefs();
  const std::string txt = texto(store.fault(), oque);
  if (auto* aviso = e.system<AvisoGravacao>()) {
    aviso->mostra(txt, store.faultEpisode());
  } else {
    // Without the system the box still opens, but no episode is remembered as shown.
    Dialogo::MENSAGEM(txt);
  }
}

void AvisoGravacao::mostra(const std::string& txt, int episodio) {
  eng::GameObject* caixa = Dialogo::MENSAGEM(txt);
  caixa_ = caixa ? caixa->weak() : std::weak_ptr<eng::GameObject>();
  // When no box could be made this stays 0, so beginFrame doesn't take the episode for answered.
  mostrando_ = caixa ? episodio : 0;
}

void AvisoGravacao::beginFrame(eng::Engine& e) {
  // Read and cleared every frame, even while the box is up, so an old scene change isn't taken for
  // the reason a later box closed.
  const bool trocou = std::exchange(cenaTrocada_, false);
  if (mostrando_) {
    if (auto caixa = caixa_.lock(); caixa && !caixa->destroyed()) return;
    // Gone with its screen: shown again on the next one. Else the student pressed OK.
    if (!trocou) avisado_ = mostrando_;
    mostrando_ = 0;
  }
  const auto* store = e.service<eng::SettingsStore>();
  if (!store || store->fault() == eng::StoreFault::None) return;
  // For example, OK on the box of episode 2 sets avisado_ to 2, and this line stays silent until
  // the store reports another episode.
  if (store->faultEpisode() == avisado_) return;
  if (e.scene().buildIndex() == 0 || outraCaixaAberta(e)) return;
  mostra(texto(store->fault()), store->faultEpisode());
}

}  // namespace lumira
