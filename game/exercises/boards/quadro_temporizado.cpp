/*
 * Plays three boards on the shared question course: two slide their buttons in for each question,
 * the third lets the player listen before choosing. A press enters through ChamaCheck, which drops
 * it unless aceitaResposta() holds, records the verdict at once and starts check. That routine
 * raises the blocker, awaits julgaResposta, stops if the game has ended, and otherwise raises
 * `rodadas` before calling novaRodada. The sliding boards share this path and supply only the
 * content, the right button and the positions. Their verifica methods test the wiring and list
 * sizes that the play code relies on.
 */
#include "exercises/boards/quadro_temporizado.h"

#include "core/registry.h"
#include "exercises/common/verificacao.h"
#include "shell/kro_tween.h"
#include "ui/image.h"
#include "ui/query.h"

namespace lumira {

namespace {
constexpr double kPausa = 1.0;    // seconds a question shows before its buttons come
constexpr float kDeslize = 1.0f;  // seconds of a slide-in
constexpr float kForaX = -1200;   // Game13's buttons wait off screen to the left
constexpr float kForaY = -500;    // Game14's below the screen
constexpr float kDentroY = 200;   // and come up to here

// Slides every button to its place; the routine ends as the last slide does.
eng::Routine entram(const std::vector<eng::Handle<eng::GameObject>>& bts,
                    const std::vector<eng::Vec2>& para) {
  // All slides start together and last kDeslize, so waiting for the last one started covers the
  // others. If no button yields a tween, the routine ends at once.
  std::shared_ptr<eng::tween::Tween> ultimo;
  for (size_t i = 0; i < bts.size() && i < para.size(); ++i)
    if (auto t = QuadroDePerguntas::desliza(*bts[i], para[i], kDeslize)) ultimo = t;
  if (ultimo) co_await eng::until(ultimo);
}
}  // namespace

// --- Game13 and Game14: the buttons slide in with each question. ---

void QuadroDeslizante::reflectDeslizante(eng::Reflector& r) {
  reflectQuadro(r);
  required(r, "bts", bts);
}

void QuadroDeslizante::preparaInicio() {
  // The places must be saved before tiraBts moves the buttons: Game14's tiraBts indexes lugares_
  // by button, and its destinos returns one target per saved place.
  for (const auto& b : bts) lugares_.push_back(lugar(*b));
  tiraBts();
}

eng::Routine QuadroDeslizante::novaRodada() {
  // When check awaits this routine both hold a guard, so the count stands at 2 here and answers
  // are refused until both have ended, even though the blocker comes down a little earlier.
  auto p = pendente();
  bloqueia(true);
  mostraPergunta();
  co_await eng::WaitSeconds{kPausa};
  // destinos() has to be read after mostraPergunta, because Game13 exchanges the buttons' places
  // there and derives the targets from where they now stand.
  co_await entram(bts, destinos());
  bloqueia(false);
}

void QuadroDeslizante::ChamaCheck(int id) {
  if (!aceitaResposta()) return;
  contaJulgamento(certa(id));
  startRoutine(check(id));
}

eng::Routine QuadroDeslizante::check(int qual) {
  auto p = pendente();
  bloqueia(true);
  // The wrong chime whichever button was pressed (the press's own number would give
  // button 0 the right chime where button 1 is right).
  const eng::ClipRef daPergunta = somDaCerta(), nenhum;
  co_await julgaResposta(certa(qual), daPergunta, nenhum);
  // Once the points are reported no further question may be laid out, and rodadas stays on the
  // last one judged.
  if (encerrado()) co_return;
  tiraBts();
  // Raised before novaRodada, since mostraPergunta and certa() look up the question through
  // questaoAtual().
  rodadas += 1;
  co_await novaRodada();
}

void QuadroDeslizante::verifica(VerificacaoDeCena& v) const {
  QuadroDePerguntas::verifica(v);
  for (size_t i = 0; i < bts.size(); ++i) exigeClique(v, bts[i].get(), "ChamaCheck", int(i));
}

std::vector<Resposta> QuadroDeslizante::respostas() const {
  // A button's verdict comes from the number its click passes, not from its position in bts.
  return respostasDe(bts, "ChamaCheck", [this](int id) { return certa(id); });
}

// --- Game13: a picture, two written answers sliding in from the left. ---

void Game13::Questao::reflect(eng::Reflector& r) {
  required(r, "respostas", respostas);
  required(r, "imagem", imagem);
  required(r, "som", som);
}

void Game13::reflect(eng::Reflector& r) {
  reflectDeslizante(r);
  required(r, "imagem", imagem);
  required(r, "questoes", questoes);
}

void Game13::tiraBts() {
  // Only x changes. With all buttons at the same x, the later trocaLugares effectively swaps
  // heights: buttons waiting at (-1200, 40) and (-1200, -60) may trade 40 and -60, then slide to x
  // 0 at their new height.
  for (const auto& b : bts) poeEm(*b, {kForaX, lugar(*b).y});
}

void Game13::mostraPergunta() {
  const Questao& q = questoes[size_t(questaoAtual())];
  trocaLugares(bts);  // the right answer's place changes from question to question
  imagem->setActive(false);
  if (auto* img = imagem->get<eng::ui::Image>()) img->sprite = q.imagem;
  imagem->setActive(true);
  // Button i takes answer i wherever it now stands, so button 0 stays the right one. The loop
  // stops at the shorter list, which would leave a surplus button with its former text; verifica
  // reports such a mismatch.
  for (size_t i = 0; i < bts.size() && i < q.respostas.size(); ++i)
    if (auto* t = bts[i]->getInChildren<eng::ui::Text>(true)) t->text = q.respostas[i];
}

std::vector<eng::Vec2> Game13::destinos() const {
  std::vector<eng::Vec2> para;
  for (const auto& b : bts) para.push_back({0, lugar(*b).y});
  return para;
}

void Game13::verifica(VerificacaoDeCena& v) const {
  QuadroDeslizante::verifica(v);
  for (size_t k = 0; k < questoes.size(); ++k)
    if (questoes[k].respostas.size() != bts.size())
      v.problema(*this, "question " + std::to_string(k + 1) + " has " +
                            std::to_string(questoes[k].respostas.size()) + " answers for " +
                            std::to_string(bts.size()) + " buttons");
}

// --- Game14: a typed phrase, True and False coming up from below. ---

void Game14::reflect(eng::Reflector& r) {
  reflectDeslizante(r);
  required(r, "frases", frases);
  required(r, "Audios", Audios);
  required(r, "texto", texto);
  required(r, "certas", certas);
}

void Game14::tiraBts() {
  // Each button keeps its scene x and drops to y -500; destinos later brings it up 700 units to y
  // 200 at the same x.
  for (size_t i = 0; i < bts.size(); ++i) poeEm(*bts[i], {lugares_[i].x, kForaY});
  texto->text.clear();
}

// The index fits both frases and Audios, because perguntasNaCena() is the smaller of the two
// sizes: 10 phrases with 9 clips give 9 questions.
void Game14::mostraPergunta() { kro::typeText(texto.get(), frases[size_t(questaoAtual())], 1); }

std::vector<eng::Vec2> Game14::destinos() const {
  std::vector<eng::Vec2> para;
  for (const auto& l : lugares_) para.push_back({l.x, kDentroY});
  return para;
}

bool Game14::certa(int id) const {
  const size_t k = size_t(questaoAtual());
  // A phrase beyond the end of certas has no right button, so every press on it counts as wrong.
  // With the default list, phrase 1 wants button 1 and phrase 2 wants button 0.
  return k < certas.size() && id == certas[k];
}

void Game14::verifica(VerificacaoDeCena& v) const {
  QuadroDeslizante::verifica(v);
  if (frases.size() != Audios.size())
    v.problema(*this, std::to_string(frases.size()) + " phrases but " +
                          std::to_string(Audios.size()) + " clips in Audios");
  if (certas.size() < frases.size())
    v.problema(*this, "certas gives the right button of " + std::to_string(certas.size()) +
                          " phrases; the scene has " + std::to_string(frases.size()));
  for (int c : certas)
    if (c < 0 || size_t(c) >= bts.size())
      v.problema(*this, "certas names button " + std::to_string(c) + ", which is not there");
}

// --- Game17: a spoken question and spoken answers; answer 1 is right. ---

void Game17::Questao::reflect(eng::Reflector& r) { required(r, "audios", audios); }

void Game17::reflect(eng::Reflector& r) {
  reflectQuadro(r);
  required(r, "questoes", questoes);
  required(r, "bts", bts);
  field(r, "interrogacao", interrogacao);
}

// Keeps presses out during the first second; novaRodada takes the blocker down.
void Game17::preparaInicio() { bloqueia(true); }

eng::Routine Game17::novaRodada() {
  trocaLugares(bts);  // the right answer's place changes from question to question
  bloqueia(false);
  // Nothing is awaited here, so this co_return is what makes the function a coroutine.
  co_return;
}

void Game17::ChamaTocaSom(int id) {
  if (!aceitaResposta()) return;
  startRoutine(ouve(id));
}

eng::Routine Game17::ouve(int id) {
  // ChamaCheck is refused while this guard lives, so rodadas cannot advance under the clip being
  // heard.
  auto p = pendente();
  const auto& audios = questoes[size_t(questaoAtual())].audios;
  bloqueia(true);
  // A number without a clip plays nothing, and the blocker simply comes down again.
  if (id >= 0 && size_t(id) < audios.size()) co_await toca(audios[size_t(id)]);
  bloqueia(false);
}

void Game17::ChamaCheck(int id) {
  if (!aceitaResposta()) return;
  contaJulgamento(id == 1);
  startRoutine(check(id == 1));
}

eng::Routine Game17::check(bool certo) {
  auto p = pendente();
  bloqueia(true);
  co_await julgaResposta(certo);
  if (encerrado()) co_return;
  rodadas += 1;
  co_await novaRodada();
}

void Game17::verifica(VerificacaoDeCena& v) const {
  QuadroDePerguntas::verifica(v);
  exigeClique(v, interrogacao.get(), "ChamaTocaSom", 0);
  // interrogacao is optional and exigeClique passes over a null control, so without it some other
  // button has to offer ChamaTocaSom.
  if (!interrogacao) v.exigeBotaoQueChama(*this, "ChamaTocaSom");
  bool temCerta = false;
  for (const auto& b : bts) {
    const eng::GameObject* escolhe = b->child("Escolhe");
    const eng::GameObject* ouve = b->child("Ouve");
    const auto n = escolhe ? numeroDoClique(*escolhe, "ChamaCheck") : std::nullopt;
    if (!n || !ouve) {
      v.problema(*this, b->path() +
                            " needs an \"Ouve\" control and an \"Escolhe\" calling "
                            "ChamaCheck");
      continue;
    }
    temCerta = temCerta || *n == 1;
    exigeClique(v, ouve, "ChamaTocaSom", *n);
    // Clip 0 is the question, so answers 1 and 2 need three clips. A negative number turns into a
    // huge size_t and is reported here too.
    for (size_t k = 0; k < questoes.size(); ++k)
      if (size_t(*n) >= questoes[k].audios.size())
        v.problema(*this, "question " + std::to_string(k + 1) + " has no clip for answer " +
                              std::to_string(*n));
  }
  if (!temCerta) v.problema(*this, "no answer's \"Escolhe\" calls ChamaCheck(1), the right one");
}

std::vector<Resposta> Game17::respostas() const {
  // The entries of bts are parents that move as a whole; the click that answers sits on their
  // "Escolhe" child, so those are gathered first.
  std::vector<eng::Handle<eng::GameObject>> escolhas;
  for (const auto& b : bts)
    if (eng::GameObject* e = b->child("Escolhe")) escolhas.push_back(e);
  return respostasDe(escolhas, "ChamaCheck", [](int id) { return id == 1; });
}

void registerTimedBoards() {
  auto& r = eng::ComponentRegistry::instance();
  r.add<Game13>("Game13").method("ChamaCheck", &Game13::ChamaCheck);
  r.add<Game14>("Game14").method("ChamaCheck", &Game14::ChamaCheck);
  r.add<Game17>("Game17")
      .method("ChamaCheck", &Game17::ChamaCheck)
      .method("ChamaTocaSom", &Game17::ChamaTocaSom);
}

}  // namespace lumira
