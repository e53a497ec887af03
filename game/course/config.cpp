#include "course/config.h"

#include <memory>

#include "core/engine.h"
#include "course/som_solto.h"
#include "shell/aviso_gravacao.h"
#include "shell/configuracoes.h"
#include "shell/dialogo.h"
#include "shell/servicos.h"
#include "shell/uteis.h"
#include "ui/image.h"

namespace lumira {

void Config::onStart() { mostraSom(); }

void Config::mostraSom() {
  const size_t i = Configuracoes::SOM_ATIVO ? 0 : 1;
  if (i < ImagensSons.size()) ObjSom->sprite = ImagensSons[i];
  if (auto* t = TxtSom.get()) t->setText(Configuracoes::SOM_ATIVO ? "On" : "Off");
}

void Config::clique() { startRoutine(Uteis::TocaSom(SomClique)); }

void Config::Fecha() {
  engine().destroy(Tela.get());
  // The panel goes at the end of this frame, and a sound started here would go with it.
  tocaSolto(engine(), SomClique);
}

void Config::ClicouAvaliar() {
  const std::string url = app().platformName() == "Android" ? Configuracoes::urlAvaliarAndroid
                                                            : Configuracoes::urlAvaliarIOS;
  clique();
  if (!app().openUrl(url)) {
    Dialogo::MENSAGEM(SEM_NAVEGADOR + url);
    return;
  }
  startRoutine(confereNavegador(url));
}

eng::Routine Config::confereNavegador(std::string url) {
  // A helper that finds a browser hands the page over within moments; one still
  // running after that is showing it.
  for (int i = 0; i < 30; ++i) {
    switch (app().lastUrlOpening()) {
      case eng::AppServices::UrlOpening::Opened: co_return;
      case eng::AppServices::UrlOpening::Failed: Dialogo::MENSAGEM(SEM_NAVEGADOR + url); co_return;
      case eng::AppServices::UrlOpening::Pending: break;
    }
    co_await eng::WaitRealSeconds{0.1f};
  }
}

void Config::ClicouSom() {
  Configuracoes::ATIVA_SOM();
  mostraSom();
  clique();
}

void Config::ClicouLogout() {
  Dialogo::PERGUNTA(SAIR_APAGA_TUDO, *this, &Config::clicouSm, &Config::ClicouNao);
  clique();
}

void Config::clicouSm() {
  // Erased completely or not at all; the student stays here when it could not be stored.
  if (!prefs().atomically([] { prefs().deleteAll(); })) {
    AvisoGravacao::avisa(AvisoGravacao::Oque::ApagaTudo);
    return;
  }
  engine().scenes().load(0);
}

void Config::ClicouNao() { clique(); }

}  // namespace lumira
