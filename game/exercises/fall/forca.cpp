/*
 * Plays the turns of a word-guessing game as a loop of coroutines. chamaRodada lays out the phrase
 * at rodadaAtual and opens play; clicks and keys both go through tomaLetra to testarAcerto, which
 * reveals fields or counts an error. A decided turn locks input and starts LiberaAcao, which
 * updates the totals and hands over to ChamaFim to deal the next turn or end. podeJogar is the
 * gate: it is true only between chamaRodada and travaLetras.
 */
#include "exercises/fall/forca.h"

#include <algorithm>
#include <cctype>

#include "core/engine.h"
#include "exercises/common/verificacao.h"
#include "platform/input.h"
#include "shell/estaticos.h"
#include "tween/tween_system.h"

namespace lumira {

namespace {
// The cast to unsigned char matters: toupper is undefined for negative values, which a plain char
// may hold for non-ASCII bytes.
std::string maiusculas(std::string s) {
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Each search starts again from the front, so frase must not contain "***" itself or the loop
// would not end. verifica reports an asterisk in a phrase as a character no button offers.
std::string comFrase(std::string dica, const std::string& frase) {
  for (size_t at; (at = dica.find("***")) != std::string::npos;) dica.replace(at, 3, frase);
  return dica;
}
}  // namespace

// The order is a contract: an index here is also the button's index and the number clicouLetra
// receives. "-" must stay last, at 26, because update skips the last entry.
ScriptPrincipal_Hangman::ScriptPrincipal_Hangman() {
  for (char c = 'A'; c <= 'Z'; ++c) alfabeto.emplace_back(1, c);
  alfabeto.emplace_back("-");
}

void ScriptPrincipal_Hangman::reflect(eng::Reflector& r) {
  required(r, "palavras", palavras);
  required(r, "dicas", dicas);
  required(r, "letrasAlfabeto", letrasAlfabeto);
  required(r, "txtCampos_GO", txtCampos_GO);
  required(r, "Dica", Dica);
  required(r, "PartesDaForca", PartesDaForca);
  required(r, "ContaErros", ContaErros);
  required(r, "PlayerSom", PlayerSom);
  required(r, "acAcerto", acAcerto);
  required(r, "acErro", acErro);
  field(r, "QtdeTodadas", QtdeTodadas);
  field(r, "rodadaAtual", rodadaAtual);
  field(r, "acertos", acertos);
  field(r, "erros", erros);
}

// With "GET UP" the space is at 3, so U (j = 4) goes to 4 + 12 - 3 = 13 and P to 14. The space
// itself would map to field 12, so chamaRodada skips it before asking.
int ScriptPrincipal_Hangman::campoDe(const std::string& frase, size_t j) {
  if (j >= size_t(kCampos)) return -1;
  const size_t espaco = frase.find(' ');
  if (espaco == std::string::npos || j < espaco) return int(j);
  const int campo = int(j) + 12 - int(espaco);  // the second word starts at field 13
  return campo < kCampos ? campo : -1;
}

// Labels are written from alfabeto, so what a button shows is the letter tomaLetra will test for
// its index.
void ScriptPrincipal_Hangman::onStart() {
  for (size_t i = 0; i < letrasAlfabeto.size() && i < alfabeto.size(); ++i)
    if (auto* t = letrasAlfabeto[i]->object().getInChildren<eng::ui::Text>(true))
      t->setText(alfabeto[i]);
  chamaRodada();
}

void ScriptPrincipal_Hangman::chamaRodada() {
  // Checked before the phrase and its hint are indexed by rodadaAtual.
  if (size_t(rodadaAtual) >= std::min(palavras.size(), dicas.size())) {  // too few phrases
    encerra(acertos);
    return;
  }
  saiu.clear();
  palavraAtual = palavras[size_t(rodadaAtual)];
  espacosPalavra = acertosRodada = errosRodada = 0;
  for (auto& b : letrasAlfabeto) {
    b->object().setActive(true);
    b->setInteractable(true);
  }
  // Fields left on from a longer phrase would still match letters by name in testarAcerto, so all
  // go off before this phrase turns on its own.
  for (auto& c : txtCampos_GO) c->object().setActive(false);
  podeJogar = true;
  for (size_t j = 0; j < palavraAtual.size(); ++j) {
    if (palavraAtual[j] == ' ') {
      ++espacosPalavra;
      continue;
    }
    const int campo = campoDe(palavraAtual, j);
    // The win test in testarAcerto counts characters, not fields, so a phrase can only be
    // completed if each of its letters gets a field here.
    if (campo < 0 || size_t(campo) >= txtCampos_GO.size()) continue;
    eng::ui::Text& t = *txtCampos_GO[size_t(campo)];
    t.setText("_");
    // The object's name carries the hidden letter; testarAcerto compares against it while the text
    // shows only "_".
    t.object().setName(std::string(1, palavraAtual[j]));
    t.object().localScale = {1, 1, 1};
    t.object().setActive(true);
  }
  Dica->setText(maiusculas(dicas[size_t(rodadaAtual)]));
  mostraErros();
}

void ScriptPrincipal_Hangman::update(float) {
  if (!podeJogar) return;
  auto* input = engine().service<eng::Input>();
  if (!input) return;
  for (size_t i = 0; i + 1 < alfabeto.size(); ++i) {  // A to Z: "-" only by its button
    const std::string tecla(1, char(std::tolower(static_cast<unsigned char>(alfabeto[i][0]))));
    // A key reported over several frames of a turn counts once, because tomaLetra looks in saiu.
    // If one key decides the turn, tomaLetra refuses the others in this same loop.
    if (input->key(tecla)) tomaLetra(int(i));
  }
}

void ScriptPrincipal_Hangman::clicouLetra(int numLetraClicada) { tomaLetra(numLetraClicada); }

void ScriptPrincipal_Hangman::tomaLetra(int i) {
  if (!podeJogar || i < 0 || size_t(i) >= alfabeto.size()) return;
  // Hiding the button stops only clicks; this check also stops the same letter coming from the
  // keyboard.
  if (std::find(saiu.begin(), saiu.end(), i) != saiu.end()) return;  // once per turn
  saiu.push_back(i);
  if (size_t(i) < letrasAlfabeto.size()) letrasAlfabeto[size_t(i)]->object().setActive(false);
  contaPasso();
  testarAcerto(alfabeto[size_t(i)]);
}

// Walks the active fields and reveals each one whose name matches, ignoring case on both sides.
// One letter can therefore add several to acertosRodada, while a letter with no match adds exactly
// one to errosRodada.
void ScriptPrincipal_Hangman::testarAcerto(const std::string& letraAluno) {
  acertoTemp = 0;
  const std::string letra = maiusculas(letraAluno);
  auto* tweens = eng::tween::TweenSystem::of(engine());
  for (auto& campo : txtCampos_GO) {
    eng::GameObject& o = campo->object();
    if (!o.activeSelf() || maiusculas(o.name()) != letra) continue;
    ++acertosRodada;
    ++acertoTemp;
    campo->setText(letra);
    o.localScale = {0, 0, 1};
    if (tweens) tweens->scaleLocal(&o, {1, 1, 1}, 0.2f)->setEase(eng::tween::Ease::OutQuint);
  }
  if (acertoTemp == 0) {
    ++errosRodada;
    mostraErros();
    PlayerSom->playOneShot(acErro);
    if (errosRodada >= kErrosPorRodada) {
      // Locked before the routine starts, so no letter can decide the turn a second time during
      // its waits.
      travaLetras();
      startRoutine(LiberaAcao(false));
    }
    return;
  }
  // Counts occurrences, not distinct letters: "LOOK FOR" needs 8 - 1 = 7, of which O alone gives
  // 3.
  if (acertosRodada == int(palavraAtual.size()) - espacosPalavra) {
    Dica->setText(maiusculas(comFrase(dicas[size_t(rodadaAtual)], palavraAtual)));
    PlayerSom->playOneShot(acAcerto);
    travaLetras();
    startRoutine(LiberaAcao(true));
  }
}

// With 2 wrong letters parts 0 and 1 show; with 0 none do, which is how chamaRodada clears the
// figure.
void ScriptPrincipal_Hangman::mostraErros() {
  for (size_t k = 0; k < PartesDaForca.size(); ++k)
    PartesDaForca[k]->setActive(int(k) < errosRodada);
  ContaErros->setText(std::to_string(errosRodada) + " of " + std::to_string(kErrosPorRodada) +
                      " wrong letters");
}

// Both locks are needed: podeJogar holds back the keyboard, the interactable flag the buttons.
// chamaRodada lifts both.
void ScriptPrincipal_Hangman::travaLetras() {
  podeJogar = false;
  for (auto& b : letrasAlfabeto) b->setInteractable(false);
}

eng::Routine ScriptPrincipal_Hangman::LiberaAcao(bool ganhou) {
  contaJulgamento(ganhou);  // the word is decided: its mark shows with its sound
  if (ganhou) {
    co_await tocaEEspera(PlayerSom, acAcerto);
    ++acertos;
  } else {
    co_await tocaEEspera(PlayerSom, acErro);
    co_await eng::WaitSeconds{1};
    ++erros;
  }
  // Moved on only after the sound, so turno() still names the decided turn while it plays.
  // ChamaFim relies on this and the totals being up to date.
  ++rodadaAtual;
  co_await ChamaFim();
}

eng::Routine ScriptPrincipal_Hangman::ChamaFim() {
  co_await eng::WaitSeconds{0.3};
  // The loss test comes first: a third loss on the eighth turn ends with the 5 turns won, not 10 -
  // 3 = 7. Past it, at most 2 turns were lost, so the full eight turns give 8 to 10.
  if (erros >= kRodadasPerdidas)
    encerra(acertos);
  else if (rodadaAtual <= QtdeTodadas - 1)
    chamaRodada();
  else
    encerra(10 - erros);
}

void ScriptPrincipal_Hangman::clicouVoltar() {
  startRoutine(Estaticos::CARREGA_CENA("PracticeRoom"));
}

void ScriptPrincipal_Hangman::Restart() { startRoutine(Estaticos::CARREGA_CENA("Jogo_Forca")); }

std::vector<Resposta> ScriptPrincipal_Hangman::respostas() const {
  std::vector<Resposta> out;
  const std::string frase = maiusculas(palavraAtual);
  for (size_t i = 0; i < letrasAlfabeto.size() && i < alfabeto.size(); ++i) {
    const eng::ui::Button* b = letrasAlfabeto[i].get();
    // Letters already taken have their button switched off by tomaLetra, so they are no longer
    // offered.
    if (!b || !b->object().activeSelf()) continue;
    out.push_back({&b->object(), frase.find(alfabeto[i]) != std::string::npos, {}});
  }
  return out;
}

void ScriptPrincipal_Hangman::verifica(VerificacaoDeCena& v) const {
  v.exigeTurnos(*this, std::min(palavras.size(), dicas.size()), QtdeTodadas,
                "phrases with their hints");
  if (letrasAlfabeto.size() != alfabeto.size())
    v.problema(*this, "letrasAlfabeto holds " + std::to_string(letrasAlfabeto.size()) +
                          " buttons; the alphabet has 27");
  if (txtCampos_GO.size() != size_t(kCampos))
    v.problema(*this, "txtCampos_GO holds " + std::to_string(txtCampos_GO.size()) +
                          " fields; a phrase is laid out on 24");
  for (size_t k = 0; k < palavras.size(); ++k) {
    const std::string& p = palavras[k];
    const std::string at = "phrase " + std::to_string(k + 1) + " \"" + p + "\"";
    const size_t espacos = size_t(std::count(p.begin(), p.end(), ' '));
    // Length of the first word; without a space, find returns npos and min turns it into the whole
    // length.
    const size_t primeira = std::min(p.find(' '), p.size());
    if (espacos > 1) v.problema(*this, at + " has more than one space");
    if (espacos == 1 && primeira > 12)
      v.problema(*this, at + ": its first word is over 12 letters");
    // The second word starts at field 13, so 11 letters end at 13 + 10 = 23, the last field.
    if (espacos == 1 && p.size() - primeira - 1 > 11)
      v.problema(*this, at + ": its second word ends beyond field 23");
    if (espacos == 0 && p.size() > size_t(kCampos)) v.problema(*this, at + " is over 24 letters");
    for (char c : maiusculas(p))
      if (c != ' ' &&
          std::find(alfabeto.begin(), alfabeto.end(), std::string(1, c)) == alfabeto.end())
        v.problema(*this, at + " holds '" + std::string(1, c) + "', which no button offers");
    // Without the mark comFrase returns the hint unchanged, and a won turn would not show the
    // phrase in it.
    if (k < dicas.size() && dicas[k].find("***") == std::string::npos)
      v.problema(*this, "hint " + std::to_string(k + 1) + " has no \"***\" for the phrase");
  }
  v.exigeBotaoQueChama(*this, "clicouLetra");
}

}  // namespace lumira
