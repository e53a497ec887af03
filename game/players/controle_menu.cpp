/*
 * Runs the roster screen on top of the settings store, which holds the players, and Estaticos,
 * which carries the chosen one into the "Principal" scene. Opening the load panel rebuilds the
 * slots and nomesVagas_ from the stored string; picking a slot copies its name and flight mode to
 * Estaticos, and the OK and delete handlers then act on that choice. Creating and deleting change
 * several keys inside one atomic block, so the roster and the players' keys stay in step. Panel
 * objects are found by name, and most missing ones are skipped.
 */
#include "players/controle_menu.h"

#include <memory>

#include "audio/audio_source.h"
#include "core/engine.h"
#include "players/botao3d.h"
#include "players/nome_jogador.h"
#include "shell/aviso_gravacao.h"
#include "shell/configuracoes.h"
#include "shell/dialogo.h"
#include "shell/estaticos.h"
#include "shell/nomes_player_prefs.h"
#include "shell/servicos.h"
#include "shell/uteis.h"
#include "store/settings_store.h"
#include "ui/button.h"
#include "ui/graphic.h"
#include "ui/image.h"
#include "ui/text.h"
#include "ui/utf8.h"

namespace lumira {

namespace {

// Split on ',' keeping empty parts, so "Ana,Bruno," gives "Ana", "Bruno", "".
std::vector<std::string> separa(const std::string& s) {
  // Starting with one part means an empty string gives one empty part, never an empty list.
  std::vector<std::string> partes(1);
  for (char c : s) {
    if (c == ',')
      partes.emplace_back();
    else
      partes.back() += c;
  }
  return partes;
}

// One left-to-right pass of ",," -> ",".
std::string juntaVirgulas(const std::string& s) {
  // A pair becomes one comma and the scan moves past it, so ",,," comes out as ",,".
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == ',' && i + 1 < s.size() && s[i + 1] == ',') ++i;
    out += s[i];
  }
  return out;
}

// Depth first, and raiz itself is not compared. A destroyed child is skipped together with
// everything below it.
eng::GameObject* buscaAbaixo(eng::GameObject* raiz, const std::string& nome) {
  if (!raiz) return nullptr;
  for (auto& filho : raiz->children()) {
    if (filho->destroyed()) continue;
    if (filho->name() == nome) return filho.get();
    if (auto* achou = buscaAbaixo(filho.get(), nome)) return achou;
  }
  return nullptr;
}

// A slot's or header's label: its child "Label" when it has one (a slot also shows
// its number), else the first text on or below it.
eng::ui::Text* rotulo(eng::GameObject* o) {
  if (!o) return nullptr;
  if (eng::GameObject* label = o->child("Label"))
    if (auto* t = label->get<eng::ui::Text>()) return t;
  return o->getInChildren<eng::ui::Text>(true);
}

void interagivel(eng::GameObject* o, bool sim) {
  if (auto* b = o ? o->get<eng::ui::Button>() : nullptr) b->setInteractable(sim);
}

std::string chave3D(const std::string& nome) { return nome + Estaticos::GUARDA_S3D; }

}  // namespace

void ControleMenu::reflect(eng::Reflector& r) {
  required(r, "Btns", Btns);
  required(r, "PainelNew", PainelNew);
  required(r, "Usuario", Usuario);
  required(r, "levelEasy", levelEasy);
  required(r, "PainelLoad", PainelLoad);
  required(r, "Imagens3D", Imagens3D);
  required(r, "GO_Creditos", GO_Creditos);
  required(r, "templateConfig", templateConfig);
  field(r, "esperaBotoes", esperaBotoes);
}

void ControleMenu::onStart() {
  Configuracoes::CarregaConf();
  Btns->setActive(false);
  startRoutine(mostraBotoes());
}

eng::Routine ControleMenu::mostraBotoes() {
  co_await eng::WaitSeconds{esperaBotoes};
  // The handle is asked again after the wait, as the object may be gone by then.
  if (auto* botoes = Btns.get()) botoes->setActive(true);
}

void ControleMenu::ClicouPlayNew(bool Novo) {
  PainelNew->setActive(Novo);
  // Each opening starts from an empty name: what was typed before a cancel is gone.
  if (Usuario && Novo) Usuario->setText("");
  if (Botao3D* modo = Novo ? botao3D() : nullptr) modo->aplica();
  tocaSom("ta-ding3");
}

Botao3D* ControleMenu::botao3D() const { return PainelNew->getInChildren<Botao3D>(true); }

// The refill also runs when the panel is being hidden, and clicouSm calls this to redraw the slots
// after a deletion.
void ControleMenu::ClicouPlayLoad(bool Novo) {
  PainelLoad->setActive(Novo);
  if (auto* t = rotulo(noPainelLoad("Select"))) t->setText(Dialogo::SELECT);

  // Left in place, the leading ',' of ",Carla," would make an empty first part and push Carla to
  // slot 2.
  std::string roster = prefs().getString(NomesPlayerPrefs::DADOS_USUARIOS);
  if (!roster.empty() && roster.front() == ',') roster.erase(0, 1);
  const std::vector<std::string> partes = separa(roster);

  const eng::SpriteRef com3D = Imagens3D.size() > 0 ? Imagens3D[0] : eng::SpriteRef{};
  const eng::SpriteRef sem3D = Imagens3D.size() > 1 ? Imagens3D[1] : eng::SpriteRef{};
  for (int k = 1; k <= VAGAS; ++k) {
    eng::GameObject* vaga = noPainelLoad("Usu" + std::to_string(k));
    eng::GameObject* icone = noPainelLoad("3D" + std::to_string(k));
    auto* fundo = vaga ? vaga->get<eng::ui::Graphic>() : nullptr;
    auto* figura = icone ? icone->get<eng::ui::Image>() : nullptr;
    // Cleared before the roster is looked at, so a slot past its end doesn't keep the name from an
    // earlier refill.
    std::string& nome = nomesVagas_[size_t(k - 1)];
    nome.clear();
    marcaVaga(k, false);
    if (auto* t = rotulo(vaga)) t->setText(Dialogo::EMPTY);
    if (fundo) fundo->color = eng::Color{1, 1, 1, 0.5f};
    if (figura) {
      figura->sprite = sem3D;
      figura->color = eng::Color{1, 1, 1, 0.35f};  // an empty slot's icon stays faint
    }
    const size_t parte = size_t(k - 1);
    // The text after the last ',' is not a player, hence the strict bound: "Bruno,Carla," splits
    // into three parts, k = 1 and 2 pass, and k = 3 stays empty. A stored name under
    // MIN_CARACTERES also leaves its slot empty.
    if (size_t(k) < partes.size() &&
        eng::ui::utf8::count(partes[parte]) >= size_t(MIN_CARACTERES)) {
      nome = partes[parte];
      if (fundo) fundo->color = eng::Color{1, 1, 1, 1};
      if (auto* t = rotulo(vaga)) t->setText(nome);
      if (figura) {
        figura->color = eng::Color{1, 1, 1, 1};
        // The picture is more than decoration: ClicouEmUmUsuarioParaLoad reads the player's mode
        // back from it. A stored value other than 1 keeps the picture without 3D.
        if (prefs().getInt(chave3D(nome)) == 1) figura->sprite = com3D;
      }
    }
  }
  // A refill drops the selection, so both buttons wait until a filled slot is clicked.
  interagivel(noPainelLoad("BdeleteL"), false);
  interagivel(noPainelLoad("BoKL"), false);
  tocaSom("ta-ding3");
}

// Checks run from the roster limit to the name itself, and a refusal returns before anything is
// stored or Estaticos changes.
void ControleMenu::ClicouNew() {
  // "  Ana " is Ana: the spaces around a name are no part of it.
  const std::string nome = nomeAparado(Usuario->text);
  const std::vector<std::string> partes =
      separa(prefs().getString(NomesPlayerPrefs::DADOS_USUARIOS));

  // Empty parts are not players: nine names split into ten parts because of the closing ',', and
  // counting them all would refuse the tenth player.
  int jogadores = 0;
  for (const std::string& p : partes)
    if (!p.empty()) ++jogadores;
  if (jogadores >= MAX_JOGADORES) {
    Dialogo::MENSAGEM(USUARIO_DMAIS_DEZ);
    return;
  }
  if (eng::ui::utf8::count(nome) < size_t(MIN_CARACTERES)) {
    Dialogo::MENSAGEM(Dialogo::USUARIO_PEQUENO);
    return;
  }
  // A comma would split the name into two roster entries.
  if (nome.find(',') != std::string::npos) {
    Dialogo::MENSAGEM(NOME_COM_VIRGULA);
    return;
  }
  if (!nomeDesenhavel(nome)) {
    Dialogo::MENSAGEM(NOME_COM_SIMBOLOS);
    return;
  }
  if (nomeColideComChaves(nome)) {
    Dialogo::MENSAGEM(NOME_RESERVADO);
    return;
  }
  // A flag instead of a return inside the loop, because the sound plays for a taken name too.
  bool existe = false;
  for (const std::string& p : partes) {
    if (p == nome) {
      Dialogo::MENSAGEM(Dialogo::USUARIO_EXISTE);
      existe = true;
      break;
    }
  }
  tocaSom("ta-ding3");
  if (existe) return;

  // The mode the switch shows, whatever a selection on the load panel left behind.
  if (Botao3D* modo = botao3D()) modo->aplica();
  // The player's keys are stored together or not at all: a player that could not be stored
  // is not created.
  eng::SettingsStore& store = prefs();
  const bool gravou = store.atomically([&] {
    // The stored flag is the reverse of SEM3D: 1 means with flights. aplica has just set SEM3D to
    // the mode on the switch.
    store.setInt(chave3D(nome), Estaticos::SEM3D ? 0 : 1);
    // Appending keeps the order of creation and the closing ',': "Bruno," plus Carla gives
    // "Bruno,Carla,".
    store.setString(NomesPlayerPrefs::DADOS_USUARIOS,
                    store.getString(NomesPlayerPrefs::DADOS_USUARIOS) + nome + ",");
    store.setInt(NomesPlayerPrefs::level(nome), levelEasy->isOn ? 0 : 1);
  });
  if (!gravou) {
    AvisoGravacao::avisa(AvisoGravacao::Oque::NovoJogador);
    return;
  }
  // Set only after the store has succeeded, so a failed creation leaves the previous choice in
  // Estaticos.
  Estaticos::USUARIO = nome;
  Estaticos::USUARIOEMJOGO = nome;
  paraMusica();
  startRoutine(Estaticos::CARREGA_CENA("Principal"));
}

void ControleMenu::ClicouEmUmUsuarioParaLoad(int Quem) {
  if (Quem < 1 || Quem > VAGAS) return;
  // The slot's own record, not its label: a player may well be called "Empty".
  const std::string& nome = nomesVagas_[size_t(Quem - 1)];
  if (nome.empty()) return;
  interagivel(noPainelLoad("BoKL"), true);
  interagivel(noPainelLoad("BdeleteL"), true);
  Estaticos::USUARIOEMJOGO = nome;
  eng::GameObject* icone = noPainelLoad("3D" + std::to_string(Quem));
  auto* figura = icone ? icone->get<eng::ui::Image>() : nullptr;
  // The mode comes from the icon ClicouPlayLoad drew. Without an icon, or with fewer than two
  // pictures, this gives false, which means flights are on.
  Estaticos::SEM3D = figura && Imagens3D.size() > 1 && figura->sprite == Imagens3D[1];
  if (auto* t = rotulo(noPainelLoad("Select"))) t->setText(Dialogo::SELECTED + nome);
  for (int k = 1; k <= VAGAS; ++k) marcaVaga(k, k == Quem);
  tocaSom("click");
}

// Takes no name itself: the slot click has already put the player and the mode in Estaticos, and
// "BoKL" stays disabled until then.
void ControleMenu::ClicouOKLoad() {
  PainelLoad->setActive(false);
  paraMusica();
  startRoutine(Estaticos::CARREGA_CENA("Principal"));
  tocaSom("click");
}

// Nothing is deleted here; clicouSm does it as the question's first handler and reads
// USUARIOEMJOGO again at that moment.
void ControleMenu::BDeleteLoad() {
  Dialogo::PERGUNTA(perguntaApagar(Estaticos::USUARIOEMJOGO), *this, &ControleMenu::clicouSm,
                    &ControleMenu::ClicouNao);
  tocaSom("click");
}

std::string ControleMenu::perguntaApagar(const std::string& nome) {
  return "Delete " + nome + " and all of " + nome + "'s progress?";
}

// Rebuilds the roster from the parts that stay. Deleting Bruno from "Bruno,Carla," leaves "Carla"
// and the empty last part, which make "Carla,,", and juntaVirgulas brings that back to "Carla,".
// Deleting the only player leaves ",", which is where a leading ',' comes from once the next name
// is appended.
void ControleMenu::clicouSm() {
  const std::string& alvo = Estaticos::USUARIOEMJOGO;
  // All of the player goes, or nothing: a deletion that could not be stored leaves the player.
  const bool gravou = prefs().atomically([&] {
    std::string resultado;
    for (const std::string& parte : separa(prefs().getString(NomesPlayerPrefs::DADOS_USUARIOS))) {
      // Without the empty test, an empty alvo would match the part after the last ',' and delete
      // keys built from an empty name.
      if (!alvo.empty() && parte == alvo) {
        prefs().deleteKey(chave3D(parte));
        limpa(parte);
      } else {
        resultado += parte + ",";
      }
    }
    prefs().setString(NomesPlayerPrefs::DADOS_USUARIOS, juntaVirgulas(resultado));
  });
  if (!gravou) AvisoGravacao::avisa(AvisoGravacao::Oque::ApagaJogador);
  // Redraws from the store whether or not the deletion was kept, so the slots show what is really
  // there.
  ClicouPlayLoad(true);
  tocaSom("click");
}

void ControleMenu::ClicouNao() { tocaSom("click"); }

// Called inside clicouSm's atomic block, so these deletions stand or fall with the roster change.
// The index runs from 0 to 50 inclusive.
void ControleMenu::limpa(const std::string& name) {
  eng::SettingsStore& store = prefs();
  for (int n = 0; n <= 50; ++n) {
    store.deleteKey(NomesPlayerPrefs::pontos(name, n));
    store.deleteKey(NomesPlayerPrefs::voo(name, n));
  }
  store.deleteKey(NomesPlayerPrefs::jaMostrouFinal(name));
  store.deleteKey(NomesPlayerPrefs::mapaVisto(name));
}

void ControleMenu::ClicouLogout() {
  // Asked first, saying what stays: the settings panel's logout is the one that erases.
  Dialogo::PERGUNTA(SAIR_MANTEM_JOGADORES, *this, &ControleMenu::saiDaConta,
                    &ControleMenu::ClicouNao);
  tocaSom("click");
}

// Blanks only the stored account; the roster and the players' keys are untouched, as the question
// promised.
void ControleMenu::saiDaConta() {
  prefs().setString(NomesPlayerPrefs::USUARIO, "");
  tocaSom("click");
  engine().scenes().load("Inicio");
}

void ControleMenu::ChamaCreditos() {
  GO_Creditos->setActive(true);
  tocaSom("ta-ding3");
}

void ControleMenu::fechaCreditos() {
  GO_Creditos->setActive(false);
  tocaSom("click");
}

void ControleMenu::ChamaConfig() {
  engine().instantiate(templateConfig, {0, 0, 0});
  tocaSom("click");
}

// The main loop tests the engine's quit request before it begins a frame, so the current frame
// still runs to its end.
void ControleMenu::Quit() {
  app().quit();
  engine().requestQuit();
}

// Ignores whether objects are active, so the slots can be refilled while the panel is hidden.
// Gives null when the panel or the name is missing, which callers must allow for.
eng::GameObject* ControleMenu::noPainelLoad(const std::string& name) const {
  return buscaAbaixo(PainelLoad.get(), name);
}

void ControleMenu::marcaVaga(int k, bool marcada) {
  if (eng::GameObject* marca = noPainelLoad("Marca" + std::to_string(k))) marca->setActive(marcada);
}

// The music is the AudioSource on "Main Camera"; without that object or source, nothing happens.
void ControleMenu::paraMusica() {
  eng::GameObject* camera = engine().scene().findAny("Main Camera");
  if (auto* musica = camera ? camera->get<eng::audio::AudioSource>() : nullptr) musica->stop();
}

void ControleMenu::tocaSom(const std::string& clip) {
  startRoutine(Uteis::TocaSom(eng::ClipRef{{clip}}));
}

}  // namespace lumira
