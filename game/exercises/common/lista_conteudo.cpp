/*
 * Runs a quiz over a shuffled list of records, one per turn, on a fixed set of buttons. onStart
 * shuffles the order and ProximaRodada fills the buttons and plays the question, which unlocks
 * input when it ends. VerificaAcerto judges a press, locks input and plays the feedback, after
 * which aposFeedback of the deriving class decides whether to call the next turn or AcabaJogo.
 * travado_ is the lock shared by presses, replays and scripted play. The verifica methods check
 * the scene's data and bindings without playing.
 */
#include "exercises/common/lista_conteudo.h"

#include <algorithm>
#include <numeric>
#include <set>

#include "core/object.h"
#include "exercises/common/verificacao.h"
#include "shell/randomizar.h"
#include "ui/button.h"
#include "ui/layout.h"
#include "ui/query.h"
#include "ui/text.h"

namespace lumira {

namespace {
eng::ui::Text* rotuloDe(eng::GameObject& botao) { return botao.getInChildren<eng::ui::Text>(true); }
}  // namespace

void ListaDeConteudo::reflect(eng::Reflector& r) {
  field(r, "SorteiaRodada", SorteiaRodada);
  // The row decides which fields the scene must fill: a game without answer buttons or a replay
  // button is not asked for them.
  if (linha_.botoes > 0) required(r, "GuardaBotao", GuardaBotao);
  if (linha_.botaoRepete) required(r, linha_.botaoRepete, botaoRepete);
  if (linha_.vezesRepete) field(r, linha_.vezesRepete, vezesRepete);
  required(r, "SomAcerto", SomAcerto);
  required(r, "SomErro", SomErro);
  field(r, linha_.rodada, rodada);
  field(r, linha_.acerto, acerto);
  field(r, linha_.erro, erro);
  field(r, linha_.pontos, pontos);
}

void ListaDeConteudo::onStart() {
  SorteiaRodada.resize(size_t(linha_.turnos));
  std::iota(SorteiaRodada.begin(), SorteiaRodada.end(), 0);
  Randomizar::randomizaNumero(SorteiaRodada);
  comeca();
}

void ListaDeConteudo::comeca() {
  if (fimDosRegistros()) {  // a scene with no record to show ends cleanly
    AcabaJogo(0);
    return;
  }
  ProximaRodada();
}

bool ListaDeConteudo::fimDosRegistros() const {
  return rodada >= linha_.turnos || registroAtual() < 0;
}

int ListaDeConteudo::registroAtual() const {
  if (rodada < 0 || size_t(rodada) >= SorteiaRodada.size()) return -1;
  const int r = SorteiaRodada[size_t(rodada)];
  // An entry can name a record the scene lacks: with 6 records and 8 turns, entry 7 gives -1.
  // Callers must test for that before using the result as an index.
  return r >= 0 && size_t(r) < registros() ? r : -1;
}

void ListaDeConteudo::ProximaRodada() {
  const int r = registroAtual();
  // Reset before the question plays, because the unlock after it reads this count to decide
  // whether the replay button works.
  vezesRepete = 0;
  std::vector<int> p(GuardaBotao.size());
  std::iota(p.begin(), p.end(), 0);
  // p[i] is the answer shown on button i: with p = {2, 0, 1}, button 0 shows answer 2. A button
  // whose answer does not exist is left blank.
  Randomizar::randomizaNumero(p);
  const std::vector<std::string> textos = respostasDe(r);
  for (size_t i = 0; i < GuardaBotao.size(); ++i) {
    if (auto* t = rotuloDe(*GuardaBotao[i]))
      t->text = size_t(p[i]) < textos.size() ? textos[size_t(p[i])] : "";
    marca(*GuardaBotao[i], false, false);
  }
  mostraRegistro(r);
  SomeBotao(true);
  const eng::ClipRef pergunta = perguntaDe(r);
  if (pergunta.empty())
    BloqueiaBotao(false);
  else
    startRoutine(TocarSom(pergunta, false));
}

void ListaDeConteudo::SomeBotao(bool aparece) {
  for (auto& b : GuardaBotao) b->setActive(aparece);
}

void ListaDeConteudo::BloqueiaBotao(bool bloqueia) {
  travado_ = bloqueia;
  for (auto& b : GuardaBotao)
    if (auto* botao = b->get<eng::ui::Button>()) botao->setEnabled(!bloqueia);
  // The count is already raised when a replay's clip ends: after the first it is 1 and the button
  // comes back, after the second it is 2 and the button stays off.
  if (auto* repete = botaoRepete.get())
    if (auto* botao = repete->get<eng::ui::Button>())
      botao->interactable = !bloqueia && vezesRepete <= 1;
}

void ListaDeConteudo::marca(eng::GameObject& botao, bool mostra, bool certo) {
  if (auto* m = botao.child(kMarcaAcerto)) m->setActive(mostra && certo);
  if (auto* m = botao.child(kMarcaErro)) m->setActive(mostra && !certo);
}

eng::audio::AudioSource* ListaDeConteudo::fonte() const {
  return object().get<eng::audio::AudioSource>();
}

// A question releases the lock itself. Feedback leaves it on and hands over to aposFeedback, so no
// press gets in between an answer and the next turn. An empty clip goes straight on to that step.
eng::Routine ListaDeConteudo::TocarSom(eng::ClipRef clip, bool ehFeedback) {
  BloqueiaBotao(true);
  co_await tocaEEspera(fonte(), clip);
  if (!ehFeedback) {
    BloqueiaBotao(false);
    co_return;
  }
  co_await aposFeedback();
}

void ListaDeConteudo::VerificaAcerto(int id) {
  if (encerrado() || travado_ || id < 0 || size_t(id) >= GuardaBotao.size()) return;
  // Compares label text, not the id, because the shuffle puts the right answer on a different
  // button from turn to turn.
  const bool certo = rotulo(size_t(id)) == corretaDe(registroAtual());
  if (certo)
    ++acerto;
  else
    ++erro;
  contaJulgamento(certo);
  marca(*GuardaBotao[size_t(id)], true, certo);
  BloqueiaBotao(true);  // at once: a second press in this frame is not judged again
  startRoutine(TocarSom(certo ? SomAcerto : SomErro, true));
}

void ListaDeConteudo::RepeteSom() {
  if (encerrado() || travado_ || vezesRepete > 1) return;
  ++vezesRepete;
  startRoutine(TocarSom(perguntaDe(registroAtual()), false));
}

void ListaDeConteudo::AcabaJogo(int pontosFinais) {
  // Returns before pontos is written, so a second call can't change the field after the report.
  if (encerrado()) return;
  pontos = pontosFinais;
  BloqueiaBotao(true);
  encerra(pontos);
}

std::string ListaDeConteudo::rotulo(size_t i) const {
  if (i >= GuardaBotao.size()) return "";
  auto* t = rotuloDe(*GuardaBotao[i]);
  return t ? t->text : "";
}

// Replaces the base's blocker test with this layer's own lock, and also waits until the buttons
// are within the window, where a click can reach them.
bool ListaDeConteudo::aceitaResposta() const {
  return !encerrado() && !travado_ && registroAtual() >= 0 && botoesEmVista();
}

bool ListaDeConteudo::botoesEmVista() const {
  const eng::Vec2 janela = eng::ui::currentWindowSize();
  for (const auto& b : GuardaBotao) {
    if (!b->activeInHierarchy()) continue;
    const auto r = eng::ui::rectOnScreen(*b);
    // An active button with no screen rectangle counts as out of view, so the turn takes no answer
    // yet.
    if (!r) return false;
    const eng::Vec2 c = r->center();
    if (c.x < 0 || c.y < 0 || c.x > janela.x || c.y > janela.y) return false;
  }
  return true;
}

std::vector<Resposta> ListaDeConteudo::respostas() const {
  std::vector<Resposta> out;
  const int r = registroAtual();
  // Must come before corretaDe, which expects a valid record index.
  if (r < 0) return out;
  const std::string certa = corretaDe(r);
  for (size_t i = 0; i < GuardaBotao.size(); ++i)
    if (eng::ui::isVisible(*GuardaBotao[i]))
      out.push_back({GuardaBotao[i].get(), rotulo(i) == certa, nullptr});
  return out;
}

std::string ListaDeConteudo::turno() const {
  const int r = registroAtual();
  std::string s = "turn " + std::to_string(rodada + 1);
  if (r >= 0)
    s += " (record " + std::to_string(r) + (nomeDe(r).empty() ? "" : ": " + nomeDe(r)) + ")";
  return s;
}

void ListaDeConteudo::verifica(VerificacaoDeCena& v) const {
  v.exigeTurnos(*this, registros(), linha_.turnos, "records");
  // A game that answers without buttons skips the record checks, since its records need not list
  // answers.
  if (linha_.botoes > 0) {
    for (int r = 0; r < int(registros()); ++r) verificaRegistro(v, r);
    if (GuardaBotao.size() != size_t(linha_.botoes))
      v.problema(*this, "GuardaBotao holds " + std::to_string(GuardaBotao.size()) +
                            " buttons; the game shows " + std::to_string(linha_.botoes));
  }
  for (size_t i = 0; i < GuardaBotao.size(); ++i) verificaBotao(v, i);
  if (linha_.botaoRepete) v.exigeBotaoQueChama(*this, "RepeteSom");
  if (!object().get<eng::audio::AudioSource>())
    v.problema(*this, "its object has no sound source; every clip of the game plays on it");
}

void ListaDeConteudo::verificaRegistro(VerificacaoDeCena& v, int r) const {
  const std::string nome = "record " + std::to_string(r) + " (" + nomeDe(r) + ")";
  const std::vector<std::string> textos = respostasDe(r);
  const std::string certa = corretaDe(r);
  if (textos.size() < size_t(linha_.botoes))
    v.problema(*this, nome + " has " + std::to_string(textos.size()) + " answers; the game shows " +
                          std::to_string(linha_.botoes));
  const auto vezes = std::count(textos.begin(), textos.end(), certa);
  if (vezes != 1)
    v.problema(*this, nome + " lists its right answer '" + certa + "' " + std::to_string(vezes) +
                          " times among its answers; exactly once");
  // A set drops repeats, so {a, b, a} gives 2 against 3 and is reported. Labels are judged by
  // text, so equal ones could not be told apart.
  if (std::set<std::string>(textos.begin(), textos.end()).size() != textos.size())
    v.problema(*this, nome + " lists an answer twice");
}

void ListaDeConteudo::verificaBotao(VerificacaoDeCena& v, size_t i) const {
  const eng::GameObject* b = GuardaBotao[i].get();
  if (!b) return;
  bool chama = false;
  // One matching binding is enough, whatever else the click calls. Its argument must be the
  // button's own index, as VerificaAcerto uses it to find the label: button 2 has to pass 2.
  if (auto* botao = b->get<eng::ui::Button>())
    for (const auto& l : botao->onClick.bindings)
      chama = chama || (l.target.lock().get() == objectPtr() && l.method == "VerificaAcerto" &&
                        l.arg.i == int(i));
  if (!chama)
    v.problema(*this, "answer button " + b->path() + " does not call VerificaAcerto(" +
                          std::to_string(i) + ")");
  if (!b->getInChildren<eng::ui::Text>(true))
    v.problema(*this, "answer button " + b->path() + " has no text label");
}

}  // namespace lumira
