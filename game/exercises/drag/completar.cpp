/*
 * Runs sentence exercises in which word tiles are dropped into blanks and judged together when
 * Check is pressed. A tile's solta hands the drop to its controller's colidiu, which has the
 * shared board record it and offers Check once the count of placed tiles reaches the number of
 * blanks. testarAcerto then has the board compare each recorded id with its blank's index and send
 * wrong tiles back. GameDragTipo2 ends its own game from these verdicts, while a Game10p2 panel
 * passes them to Game10p2_ControlaRodada, which plays feedback and shows the next panel. comeca
 * must run before the first drop, because it creates the slots coloca writes to.
 */
#include "exercises/drag/completar.h"

#include <cctype>

#include "core/engine.h"
#include "core/registry.h"
#include "shell/randomizar.h"
#include "exercises/common/verificacao.h"
#include "physics2d/shape.h"
#include "ui/button.h"
#include "ui/drop_target.h"
#include "ui/graphic.h"
#include "ui/text.h"

namespace lumira {

namespace {
// Fills the slot of a blank with no answer. confere compares slots with blank indexes, so an
// unfilled blank counts as wrong as long as a board has fewer than 1000 blanks.
constexpr int kNada = 999;

// "colisor" + decimal digits → the index; -1 otherwise.
int indiceDaLacuna(const std::string& nome) {
  const std::string p = "colisor";
  // At least one and at most four digits may follow the prefix, so v stays at or below 9999 and
  // cannot overflow: "colisor12" gives 12, plain "colisor" gives -1.
  if (nome.compare(0, p.size(), p) != 0 || nome.size() == p.size() || nome.size() > p.size() + 4)
    return -1;
  int v = 0;
  for (size_t i = p.size(); i < nome.size(); ++i) {
    // isdigit is undefined for negative values, which a plain char can hold for accented letters;
    // hence the cast.
    if (!std::isdigit(static_cast<unsigned char>(nome[i]))) return -1;
    v = v * 10 + (nome[i] - '0');
  }
  return v;
}

// Depth-first search that tests the root itself before its children; the first match wins, and
// null means no match. The const_cast lets const callers such as proximasRespostas hand out
// objects that can be changed.
eng::GameObject* achaAbaixo(const eng::GameObject& raiz, std::string_view nome) {
  if (raiz.name() == nome) return const_cast<eng::GameObject*>(&raiz);
  for (const auto& c : raiz.children())
    if (auto* o = achaAbaixo(*c, nome)) return o;
  return nullptr;
}

PecaDeLacuna* pecaDe(const eng::Handle<eng::GameObject>& o) {
  return o ? o->get<PecaDeLacuna>() : nullptr;
}
}  // namespace

// --- The board ---

void QuadroDeLacunas::Lacuna::reflect(eng::Reflector& r) {
  field(r, "tag", tag);
  field(r, "frase", frase);
  field(r, "fraseCompleta", fraseCompleta);
  field(r, "bloqueia", bloqueia);
}

// btCheck is not bound here: comeca finds it by name when the board starts.
void QuadroDeLacunas::reflect(eng::Reflector& r) {
  required(r, "frases", frases);
  field(r, "qtdeRodadas", qtdeRodadas);
  required(r, "sorteiaGOS", sorteiaGOS);
  field(r, "nunsRespAluno", nunsRespAluno);
  field(r, "guardaObjsArrastados", guardaObjsArrastados);
  field(r, "numColisor", numColisor);
  field(r, "nomeColisor", nomeColisor);
  field(r, "encaixados", encaixados);
  field(r, "acertosFrases", acertosFrases);
  field(r, "acertos", acertos);
  field(r, "erros", erros);
  field(r, "rodadaAtual", rodadaAtual);
  field(r, "pontos", pontos);
  required(r, "acAcerto", acAcerto);
  required(r, "acErro", acErro);
  required(r, "tocador", tocador);
  required(r, "fundoEspera", fundoEspera);
  field(r, "podeJogar", podeJogar);
}

// Slots are appended, not reset, so this expects to run once with both lists empty. With blanks =
// 3, each list then has indexes 0 to 2, and coloca refuses anything beyond them.
void QuadroDeLacunas::comeca(const eng::GameObject& dono, int blanks) {
  // The board's own Check (a panel's), else the scene's.
  eng::GameObject* b = achaAbaixo(dono, "btCheck");
  btCheck = b ? b : eng::Engine::current().scene().findAny("btCheck");
  ofereceCheck(false);
  for (int i = 0; i < blanks; ++i) {
    nunsRespAluno.push_back(kNada);
    guardaObjsArrastados.emplace_back();
  }
  // devolve and verifica rely on sorteiaGOS[k] being the tile with itemID k, so this exchange must
  // concern the tiles' places, not their order in the list.
  trocaLugares(sorteiaGOS);
}

// Does nothing when the button was not found or has no Button component. It changes only whether
// the button reacts, not whether it is shown.
void QuadroDeLacunas::ofereceCheck(bool sim) {
  if (auto* b = btCheck ? btCheck->get<eng::ui::Button>() : nullptr) b->interactable = sim;
}

bool QuadroDeLacunas::coloca(int id, eng::GameObject& peca, eng::GameObject& lacuna) {
  const int k = indiceDaLacuna(lacuna.name());
  // Set before the drop is accepted, so these two describe the last attempt, even a refused one.
  numColisor = k;
  nomeColisor = lacuna.name();
  auto* tile = peca.get<PecaDeLacuna>();
  // The negative test comes first so that the casts to size_t see only valid indexes. Both sizes
  // are tested because frases comes from the scene while nunsRespAluno is sized by comeca.
  if (k < 0 || size_t(k) >= frases.size() || size_t(k) >= nunsRespAluno.size() ||
      frases[size_t(k)].bloqueia) {
    if (tile) {
      // solta switched dragging off before calling the controller; without this a refused tile
      // would be stuck.
      tile->podeArrastar = true;
      tile->volta();
    }
    return false;
  }
  guardaObjsArrastados[size_t(k)] = &peca;
  frases[size_t(k)].bloqueia = true;
  // Stores which tile lies here, not whether it is right: tile 2 dropped on colisor0 gives
  // nunsRespAluno[0] = 2, which confere later finds different from 0.
  nunsRespAluno[size_t(k)] = id;
  peca.setPosition(lacuna.position());
  if (tile) {
    tile->mostraFundo(false);
    tile->rotuloBranco();
  }
  // Counts accepted drops only; the controllers compare it with their number of blanks to decide
  // when to offer Check.
  ++encaixados;
  return true;
}

// The one index k stands for both tile k and blank k: it sends that tile home and frees that
// blank, whether or not the tile was lying there. The two bounds are tested apart, so a missing
// tile still lets the blank be freed.
void QuadroDeLacunas::devolve(size_t k, bool branco) {
  if (auto* t = k < sorteiaGOS.size() ? pecaDe(sorteiaGOS[k]) : nullptr) {
    t->volta();
    t->podeArrastar = true;
    t->mostraFundo(true);
    if (branco) t->rotuloBranco();
  }
  if (k < frases.size()) frases[k].bloqueia = false;
}

// A wrong blank k sends back tile k, not the tile lying in it. This works because with every blank
// filled the wrong blanks and the misplaced tiles have the same indexes: slots 1, 0, 2 make blanks
// 0 and 1 wrong, so tiles 0 and 1 go home and tile 2 stays. The result is then 1 right out of 3,
// false. If qtdeRodadas exceeds the number of slots, the result can never be true.
bool QuadroDeLacunas::confere() {
  acertosFrases = 0;
  for (int k = 0; k < qtdeRodadas && size_t(k) < nunsRespAluno.size(); ++k) {
    if (nunsRespAluno[size_t(k)] == k)
      ++acertosFrases;
    else
      devolve(size_t(k), true);
  }
  return acertosFrases == qtdeRodadas;
}

std::vector<Resposta> QuadroDeLacunas::proximasRespostas(int blanks) const {
  std::vector<Resposta> out;
  // The free blanks in order; with none left, the Check.
  std::vector<int> livres;
  for (int k = 0; k < blanks && size_t(k) < frases.size(); ++k)
    if (!frases[size_t(k)].bloqueia) livres.push_back(k);
  auto* b = btCheck ? btCheck->get<eng::ui::Button>() : nullptr;
  if (livres.empty() && b && b->interactable && eng::ui::isVisible(*btCheck)) {
    // Repeats the comparison of confere without calling it, since that would move tiles and change
    // acertosFrases.
    bool todas = true;
    for (int k = 0; k < qtdeRodadas && size_t(k) < nunsRespAluno.size(); ++k)
      todas = todas && nunsRespAluno[size_t(k)] == k;
    out.push_back({btCheck.get(), todas, nullptr});
    return out;
  }
  if (livres.empty()) return out;
  const int k = livres[0];
  // The blanks lie beside the tiles, in the board's own part of the scene.
  eng::GameObject* lacuna = nullptr;
  // Searches only under the parent of tile 0, because each Game10p2 panel has its own colisor0 to
  // colisor2 and a search of the whole scene could find another panel's blank.
  if (auto* lugar = sorteiaGOS.empty() || !sorteiaGOS[0] ? nullptr : sorteiaGOS[0]->parent())
    lacuna = achaAbaixo(*lugar, "colisor" + std::to_string(k));
  if (!lacuna) return out;
  // A tile counts as free only while it can be dragged and is visible; a placed tile fails the
  // first test because solta cleared podeArrastar.
  auto livre = [&](int j) {
    auto* t = size_t(j) < sorteiaGOS.size() ? pecaDe(sorteiaGOS[size_t(j)]) : nullptr;
    return t && t->podeArrastar && eng::ui::isVisible(t->object()) ? t : nullptr;
  };
  if (auto* t = livre(k)) out.push_back({&t->object(), true, lacuna});
  // A wrong tile: the next free blank's own, so the wrong tiles can fill every blank.
  for (size_t i = 1; i <= livres.size(); ++i) {
    const int j = i < livres.size() ? livres[i] : -1;
    if (j >= 0) {
      if (auto* t = livre(j)) {
        out.push_back({&t->object(), false, lacuna});
        break;
      }
    }
  }
  // With one blank left the loop above finds no wrong tile, so the first other tile that can still
  // be dragged is taken.
  if (out.size() < 2)
    for (int j = 0; j < int(sorteiaGOS.size()); ++j)
      if (j != k)
        if (auto* t = livre(j)) {
          out.push_back({&t->object(), false, lacuna});
          break;
        }
  return out;
}

// Reports problems and carries on, so one pass can list several faults of a scene.
void QuadroDeLacunas::verifica(VerificacaoDeCena& v, const eng::Component& c,
                               const eng::GameObject& raiz, int blanks) const {
  if (frases.size() < size_t(blanks) || sorteiaGOS.size() < size_t(blanks))
    v.problema(c, "the board judges " + std::to_string(blanks) + " blanks; the scene gives " +
                      std::to_string(frases.size()) + " records and " +
                      std::to_string(sorteiaGOS.size()) + " tiles");
  if (VerificacaoDeCena::comNome(raiz, "btCheck").empty())
    v.problema(c, "no Check button \"btCheck\" under " + raiz.path());
  for (int k = 0; k < blanks && size_t(k) < sorteiaGOS.size(); ++k) {
    const eng::GameObject* tile = sorteiaGOS[size_t(k)].get();
    if (!tile) continue;
    auto* p = tile->get<PecaDeLacuna>();
    if (!p || p->itemID != k)
      v.problema(c, "tile " + tile->path() + " is sorteiaGOS[" + std::to_string(k) +
                        "] but not a tile with itemID " + std::to_string(k));
    if (!tile->get<eng::physics2d::BoxShape2D>())
      v.problema(c, "tile " + tile->path() + " has no trigger area");
    const eng::GameObject* lacuna =
        tile->parent() ? achaAbaixo(*tile->parent(), "colisor" + std::to_string(k)) : nullptr;
    if (!lacuna) {
      v.problema(c, "no blank colisor" + std::to_string(k) + " beside " + tile->path());
      continue;
    }
    // The tag is what ehAlvo tests to accept a target, while the name gives the index, so a blank
    // needs both.
    if (lacuna->tag() != "completaTexto" || !lacuna->get<eng::physics2d::BoxShape2D>() ||
        !lacuna->get<eng::ui::DropTarget>())
      v.problema(c, "blank " + lacuna->path() +
                        " needs the tag \"completaTexto\", a trigger area and a DropTarget");
  }
}

// --- Tiles ---

void PecaDeLacuna::reflect(eng::Reflector& r) {
  PecaEsquemaB::reflect(r);
  field(r, "itemID", itemID);
}

void PecaDeLacuna::onEndDrag(const eng::ui::PointerEvent& e) {
  // A placed tile ignores the release; otherwise, with no remembered target, it would be pulled
  // out of its blank.
  if (!podeArrastar) return;
  if (alvoLembrado())
    PecaEsquemaB::onEndDrag(e);
  else
    voltaAoInicio();
}

// The name only has to contain "colisor" here. A name such as "colisorA" passes, but
// indiceDaLacuna then gives -1 and coloca sends the tile back.
void PecaDeLacuna::solta(eng::GameObject& alvo) {
  if (alvo.name().find("colisor") == std::string::npos) {
    voltaAoInicio();
    return;
  }
  // Must come before colidiu: coloca sets it to true again when it refuses the drop, and the
  // reverse order would undo that.
  podeArrastar = false;
  colidiu(itemID, object(), alvo);
}

void PecaDeLacuna::mostraFundo(bool sim) {
  if (auto* g = object().get<eng::ui::Graphic>()) g->setShown(sim ? 1.f : 0.f);
}

void PecaDeLacuna::rotuloBranco() {
  if (auto* t = object().getInChildren<eng::ui::Text>(true)) t->color = {1, 1, 1, 1};
}

void GameDragTipo2_Drag::reflect(eng::Reflector& r) {
  PecaDeLacuna::reflect(r);
  required(r, "scriptPrincipal", scriptPrincipal);
}

void Game10p2_Drag::reflect(eng::Reflector& r) {
  PecaDeLacuna::reflect(r);
  required(r, "scriptPrincipal", scriptPrincipal);
}

// Leaves podeArrastar as it is; ClicouClear switches dragging back on itself.
void Game10p2_Drag::posIni() {
  volta();
  mostraFundo(true);
}

void Game10p2_Drag::LimpaEu() {
  if (auto* t = object().getInChildren<eng::ui::Text>(true)) t->text.clear();
}

// --- GameDragTipo2 ---

void GameDragTipo2::reflect(eng::Reflector& r) { q.reflect(r); }

// The Check button is looked for under the root of the first tile, since this component may sit
// elsewhere; with no first tile its own object is used.
void GameDragTipo2::verifica(VerificacaoDeCena& v) const {
  // The board's part of the scene: where its tiles are.
  eng::GameObject* tile = q.sorteiaGOS.empty() ? nullptr : q.sorteiaGOS[0].get();
  q.verifica(v, *this, tile ? *tile->root() : object(), q.qtdeRodadas);
}

void GameDragTipo2::onStart() {
  q.comeca(object(), q.qtdeRodadas);
  LiberaAcao("tocaAudioPergunta");
}

// coloca runs before the count, so a refused drop is neither counted as a step nor able to offer
// Check.
void GameDragTipo2::colidiu(int id, eng::GameObject* peca, eng::GameObject* lacuna) {
  if (encerrado() || !peca || !lacuna) return;
  if (!q.coloca(id, *peca, *lacuna)) return;
  contaJulgamento();  // a tile placed is no verdict (scripted play's step); Check judges
  if (q.encaixados == q.qtdeRodadas) q.ofereceCheck(true);
}

void GameDragTipo2::testarAcerto() {
  if (encerrado()) return;
  const bool certo = q.confere();
  contaJulgamento(certo);
  LiberaAcao(certo ? "acerto" : "erro");
}

// encaixados has to return to 0: with two of five tiles placed and no reset, Check would be
// offered after three new drops, with blanks still empty. The recorded ids can stay, because every
// blank must be filled again, and so overwritten, before Check returns.
void GameDragTipo2::clicouClear() {
  if (encerrado()) return;
  for (int k = 0; k < q.qtdeRodadas; ++k) q.devolve(size_t(k), true);
  q.encaixados = 0;
  q.ofereceCheck(false);
}

void GameDragTipo2::tocarSom() { LiberaAcao("tocaAudioPergunta"); }

void GameDragTipo2::LiberaAcao(const std::string& qualAcao) {
  if (qualAcao == "acerto") {
    startRoutine(fecha());
  } else if (qualAcao == "erro") {
    ++q.erros;
    toca(q.tocador, q.acErro);
    // Below three errors the board stays in play; confere has already sent the wrong tiles home.
    if (q.erros >= 3) fimJogo();
  }
  // Any other word (the question recording) has nothing to play.
}

// The end of the game is declared only on the last line, so until then encerrado does not hold
// further input back; the blocker raised first does.
eng::Routine GameDragTipo2::fecha() {
  q.fundoEspera->setActive(true);
  ++q.acertos;
  eng::Handle<eng::audio::AudioSource> fonte = q.tocador;
  ++q.rodadaAtual;
  co_await tocaVeredito(true, fonte, q.acAcerto, 1);
  if (auto* f = fonte.get()) f->stop();
  co_await eng::WaitSeconds{3};
  fimJogo();
}

// Uses the count left by the last confere, in whole numbers: 6 blanks right give 60 / 8 = 7.
void GameDragTipo2::fimJogo() {
  q.pontos = q.acertosFrases * 10 / 8;  // eight blanks make a full board, whatever qtdeRodadas
  encerra(q.pontos);
}

// --- Game10p2 ---

void Game10p2::reflect(eng::Reflector& r) {
  q.reflect(r);
  required(r, "scriptControle", scriptControle);
}

void Game10p2::onStart() {
  q.comeca(object(), 3);
  LiberaAcao("tocaAudioPergunta");
}

// A panel is a plain component and no Exercicio, so it asks the round controller to count the
// step, and only for a tile that was accepted.
void Game10p2::colidiu(int id, eng::GameObject* peca, eng::GameObject* lacuna) {
  if (!peca || !lacuna || !q.coloca(id, *peca, *lacuna)) return;
  scriptControle->jogada();
  if (q.encaixados == 3) q.ofereceCheck(true);
}

void Game10p2::testarAcerto() {
  // Taken away before judging, because a second press would start another somsom and advance the
  // rounds twice.
  q.ofereceCheck(false);
  const bool certo = q.confere();
  scriptControle->julgada(certo);
  LiberaAcao(certo ? "acerto" : "erro");
}

// Works in separate passes: posIni moves the tiles and shows their backgrounds, the next loop
// frees the blanks, and the last one makes the tiles draggable again, which posIni does not do.
void Game10p2::ClicouClear() {
  for (const char* nome : {"quadro0", "quadro1", "quadro2"})
    if (auto* o = achaAbaixo(object(), nome))
      if (auto* t = o->get<Game10p2_Drag>()) t->posIni();
  for (size_t k = 0; k < 3 && k < q.frases.size(); ++k) q.frases[k].bloqueia = false;
  q.ofereceCheck(false);
  q.acertosFrases = 0;
  q.encaixados = 0;
  for (size_t k = 0; k < 3 && k < q.sorteiaGOS.size(); ++k)
    if (auto* t = pecaDe(q.sorteiaGOS[k])) t->podeArrastar = true;
}

// Passes the verdict on as 1 for right and 2 for wrong, the codes somsom expects. q.erros counts
// this panel's errors only; the limit of three is kept by the controller.
void Game10p2::LiberaAcao(const std::string& qualAcao) {
  if (qualAcao == "acerto") {
    scriptControle->controleAcertos(1);
  } else if (qualAcao == "erro") {
    ++q.erros;
    toca(q.tocador, q.acErro);
    scriptControle->controleAcertos(2);
  }
}

// --- Game10p2_ControlaRodada ---

void Game10p2_ControlaRodada::reflect(eng::Reflector& r) {
  required(r, "exercicios", exercicios);
  field(r, "rodadaAt", rodadaAt);
  field(r, "exeAtual", exeAtual);
  field(r, "acertos", acertos);
  field(r, "erros", erros);
  field(r, "pontos", pontos);
  required(r, "Orelha", Orelha);
  required(r, "SonsAcertoErro", SonsAcertoErro);
  field(r, "SonsGame15", SonsGame15);
}

// The shuffle comes before the activation, so the panel shown first is the new exercicios[0]. An
// empty list ends the game at once, and the return keeps exercicios[0] from being read below.
void Game10p2_ControlaRodada::onStart() {
  RandomizaArray::RANDOMIZARARRAY(exercicios);
  for (size_t i = 0; i < exercicios.size(); ++i) exercicios[i]->setActive(i == 0);
  if (exercicios.empty()) {
    acabaJogo();
    return;
  }
  exeAtual = exercicios[0]->name();
}

void Game10p2_ControlaRodada::verifica(VerificacaoDeCena& v) const {
  v.exigeTurnos(*this, exercicios.size(), kPaineis, "panels");
  for (const auto& p : exercicios) {
    const Game10p2* b = p ? p->get<Game10p2>() : nullptr;
    if (!b) {
      if (p) v.problema(*this, "panel " + p->path() + " has no Game10p2 board");
      continue;
    }
    // The panel itself is passed as the root, so a Check button in another panel does not satisfy
    // the check.
    b->q.verifica(v, *b, *p, 3);
  }
}

// Null once the game has ended or the index has run past the last panel; bloqueador and respostas
// then return null and an empty list.
Game10p2* Game10p2_ControlaRodada::quadroVisivel() const {
  if (encerrado() || size_t(rodadaAt) >= exercicios.size()) return nullptr;
  return exercicios[size_t(rodadaAt)]->getInChildren<Game10p2>();
}

eng::GameObject* Game10p2_ControlaRodada::bloqueador() const {
  Game10p2* b = quadroVisivel();
  return b ? b->q.fundoEspera.get() : nullptr;
}

std::vector<Resposta> Game10p2_ControlaRodada::respostas() const {
  Game10p2* b = quadroVisivel();
  return b ? b->q.proximasRespostas(3) : std::vector<Resposta>{};
}

// Index into SonsGame15: "quadro-5" gives 5. "quadro-0" gives 0, and so does every name that does
// not fit the pattern.
int Game10p2_ControlaRodada::pegaId() const {
  const std::string p = "quadro-";
  if (exeAtual.size() == p.size() + 1 && exeAtual.compare(0, p.size(), p) == 0) {
    const char c = exeAtual.back();
    if (c >= '1' && c <= '7') return c - '0';
  }
  return 0;
}

void Game10p2_ControlaRodada::controleAcertos(int acertoErro) {
  if (encerrado()) return;
  startRoutine(somsom(acertoErro));
}

// Counts the verdict, plays its clips behind the blocker, then moves on. A right panel first plays
// its own recording if SonsGame15 has one, then the general right clip.
eng::Routine Game10p2_ControlaRodada::somsom(int acertoErro) {
  bloqueia(true);
  if (acertoErro == 1) {
    ++acertos;
    if (!SonsGame15.empty() && size_t(pegaId()) < SonsGame15.size())
      co_await tocaEEspera(Orelha.get(), SonsGame15[size_t(pegaId())]);
    co_await tocaVeredito(true, Orelha, SonsAcertoErro[0], 2, false);
  } else {
    ++erros;
    // With no second clip in the list an empty reference is passed instead of reading past the
    // end.
    const eng::ClipRef clip = SonsAcertoErro.size() > 1 ? SonsAcertoErro[1] : eng::ClipRef{};
    co_await tocaVeredito(false, Orelha, clip, 1, false);
    // The third wrong panel ends the game here, without lowering the blocker or showing another
    // panel.
    if (erros >= kLimiteErros) {
      acabaJogo();
      co_return;
    }
  }
  // bloqueador looks up the panel at rodadaAt, so the blocker is lowered before avancaRodada moves
  // that index on.
  bloqueia(false);
  avancaRodada();
}

void Game10p2_ControlaRodada::avancaRodada() {
  if (encerrado()) return;
  ++rodadaAt;
  // The game ends at eight panels or at the end of the list, whichever comes first.
  if (rodadaAt >= kPaineis || size_t(rodadaAt) >= exercicios.size()) {
    acabaJogo();
    return;
  }
  exercicios[size_t(rodadaAt)]->setActive(true);
  exercicios[size_t(rodadaAt - 1)]->setActive(false);
  // Must follow the index, since pegaId picks the recording from this name and turno reports it.
  exeAtual = exercicios[size_t(rodadaAt)]->name();
}

void Game10p2_ControlaRodada::acabaJogo() {
  // The divisor stays 8 even when fewer panels were played: 4 right panels give 5 points.
  pontos = pontosProporcionais(acertos, kPaineis);
  encerra(pontos);
}

// Pairs each class and method with the name it is registered under. colidiu needs no entry,
// because the tiles call it directly through scriptPrincipal.
void registerCompleteGames() {
  auto& r = eng::ComponentRegistry::instance();
  r.add<GameDragTipo2>("GameDragTipo2")
      .method("testarAcerto", &GameDragTipo2::testarAcerto)
      .method("clicouClear", &GameDragTipo2::clicouClear)
      .method("tocarSom", &GameDragTipo2::tocarSom)
      .method("fimJogo", &GameDragTipo2::fimJogo);
  r.add<Game10p2>("Game10p2")
      .method("testarAcerto", &Game10p2::testarAcerto)
      .method("ClicouClear", &Game10p2::ClicouClear)
      .method("tocarSom", &Game10p2::tocarSom);
  r.add<Game10p2_ControlaRodada>("Game10p2_ControlaRodada")
      .method("avancaRodada", &Game10p2_ControlaRodada::avancaRodada)
      .method("acabaJogo", &Game10p2_ControlaRodada::acabaJogo);
  r.add<GameDragTipo2_Drag>("GameDragTipo2_Drag");
  r.add<Game10p2_Drag>("Game10p2_Drag")
      .method("posIni", &Game10p2_Drag::posIni)
      .method("LimpaEu", &Game10p2_Drag::LimpaEu);
}

}  // namespace lumira
