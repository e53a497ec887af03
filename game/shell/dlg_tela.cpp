#include "shell/dlg_tela.h"

#include <memory>

#include "core/engine.h"
#include "platform/input.h"
#include "shell/dialogo.h"
#include "ui/ui_system.h"

namespace lumira {

void DlgTela::awake() {
  BYes->setActive(Dialogo::EVENTO_SIM != nullptr);
  BNo->setActive(Dialogo::EVENTO_NAO != nullptr);
  BOK->setActive(Dialogo::EVENTO_SIM == nullptr);
  DiaTXT->setText(Dialogo::DLG());
  // Someone on the keyboard finds the focus on the default answer, not on Yes.
  auto* ui = engine().service<eng::ui::UiSystem>();
  eng::GameObject* padrao = respostaPadrao() == 3 ? BNo.get() : BOK.get();
  if (ui) ui->focusInto(padrao);
}

void DlgTela::clicou(int onde) {
  // An answered box is on its way out; a second press in the same frame is not a
  // second answer.
  if (respondida_ || object().destroyed()) return;
  respondida_ = true;
  std::shared_ptr<eng::Event> resposta;
  if (onde == 3) resposta = Dialogo::EVENTO_NAO;
  if (onde == 2) resposta = Dialogo::EVENTO_SIM;
  if (onde == 1) resposta = Dialogo::EVENTO_OK;
  // Emptied before the handler runs, so a handler that asks the next question keeps
  // the slots it sets.
  Dialogo::EVENTO_SIM.reset();
  Dialogo::EVENTO_NAO.reset();
  Dialogo::EVENTO_OK.reset();
  if (resposta) resposta->invoke();
  engine().destroy(objectPtr());
}

int DlgTela::respostaPadrao() const { return BNo->activeSelf() ? 3 : 1; }

void DlgTela::update(float) {
  auto* input = engine().service<eng::Input>();
  auto* ui = engine().service<eng::ui::UiSystem>();
  // A key the UI used (Enter on the focused button) was that button's answer.
  auto pressed = [&](const char* k) { return input->keyPressed(k) && !(ui && ui->tookKey(k)); };
  if (!input || !(pressed("return") || pressed("escape"))) return;
  // Only the box opened last answers: a key is one answer.
  DlgTela* topo = nullptr;
  for (auto& raiz : engine().scene().roots())
    if (auto* d = raiz->get<DlgTela>(); d && !raiz->destroyed() && !d->respondida_) topo = d;
  if (topo == this) clicou(respostaPadrao());
}

void DlgTela::onDestroy() {
  if (respondida_) return;
  Dialogo::EVENTO_SIM.reset();
  Dialogo::EVENTO_NAO.reset();
  Dialogo::EVENTO_OK.reset();
}

}  // namespace lumira
