/*
 * Runs a matching exercise on two rings that share one shuffled order, so a pair matches exactly
 * when both positions are equal. The arrow methods and the timed jump in TocaSom move the rings
 * through passo, and mostra then redraws the screen from the current state. ValidaResposta clears
 * PodeApertar, judges the pair and starts TocaSom, which sets it again after the wait. The shown
 * items can be read only once onStart has filled Ordem, which is what comecou_ guards.
 */
#include "exercises/fall/pares_de_figuras.h"

#include <algorithm>
#include <numeric>

#include "audio/audio_source.h"
#include "core/engine.h"
#include "exercises/common/verificacao.h"
#include "shell/randomizar.h"

namespace lumira {

void Principal_Game7_2::reflect(eng::Reflector& r) {
  required(r, "Perguntas", Perguntas);
  required(r, "Frases", Frases);
  required(r, "FundoPergunta", FundoPergunta);
  required(r, "TextResposta", TextResposta);
  required(r, "Check", Check);
  required(r, "Progresso", Progresso);
  required(r, "SetaPerguntaMais", SetaPerguntaMais);
  required(r, "SetaRespostaMais", SetaRespostaMais);
  required(r, "SomAcerto", SomAcerto);
  required(r, "SomErro", SomErro);
  required(r, "Orelha", Orelha);
  field(r, "Corretas", Corretas);
  field(r, "Erros", Erros);
  field(r, "Pontos", Pontos);
}

void Principal_Game7_2::onStart() {
  if (Perguntas.size() < size_t(kItens) || Frases.size() < size_t(kItens)) {
    FinalizaJogo();  // scene-lint keeps such a scene from shipping
    return;
  }
  comecou_ = true;
  Ordem.resize(kItens);
  std::iota(Ordem.begin(), Ordem.end(), 0);
  Randomizar::randomizaNumero(Ordem);
  // Two different entries of a permutation are never equal, so the exercise does not open on a
  // matching pair.
  PosicaoPerguntas = Ordem[3];
  PosicaoRespostas = Ordem[1];
  mostra();
}

void Principal_Game7_2::passo(int& posicao, const std::string& acao) {
  if (acao == "mais") posicao = (posicao + 1) % kItens;
  // Adding kItens - 1 steps back without a negative remainder: 0 becomes 7, and 3 becomes 10 % 8 =
  // 2.
  if (acao == "menos") posicao = (posicao + kItens - 1) % kItens;
}

void Principal_Game7_2::MudaPerguntas(const std::string& acao) {
  if (!comecou_ || encerrado()) return;
  passo(PosicaoPerguntas, acao);
  contaPasso();
  mostra();
}

void Principal_Game7_2::MudaRespostas(const std::string& acao) {
  if (!comecou_ || encerrado()) return;
  passo(PosicaoRespostas, acao);
  contaPasso();
  mostra();
}

bool Principal_Game7_2::casada(int figura) const {
  return std::find(Acertos.begin(), Acertos.end(), figura) != Acertos.end();
}

void Principal_Game7_2::mostra() {
  if (!comecou_) return;
  TextResposta->setText(Frases[size_t(fraseMostrada())]);
  FundoPergunta->sprite = Perguntas[size_t(figuraMostrada())];
  Progresso->setText(std::to_string(Corretas) + " of " + std::to_string(kItens) + " matched");
  // During a feedback the opacity stays as it was; the mostra() that ends TocaSom sets it for the
  // new picture.
  if (!PodeApertar) {
    Check->setInteractable(false);
    return;
  }
  const bool jaCasada = casada(figuraMostrada());
  Check->setInteractable(!jaCasada && !encerrado());
  FundoPergunta->color = {1, 1, 1, jaCasada ? 0.5f : 1.f};
}

void Principal_Game7_2::ValidaResposta() {
  // Refusing a matched picture keeps Acertos free of duplicates, so eight right answers mean eight
  // different pictures.
  if (!aceitaResposta() || casada(figuraMostrada())) return;
  PodeApertar = false;
  const bool certo = figuraMostrada() == fraseMostrada();
  if (certo) {
    ++Corretas;
    Acertos.push_back(figuraMostrada());
  } else {
    ++Erros;
  }
  contaJulgamento(certo);
  startRoutine(TocaSom(certo));
  if (Corretas >= kItens) FinalizaJogo();
  mostra();
}

int Principal_Game7_2::pontosDe(int erros) {
  // Two errors give 8, three give 6, four also give 6, and from ten on the result is 0.
  if (erros == 3) return 6;
  return std::max(0, 10 - erros);
}

void Principal_Game7_2::FinalizaJogo() {
  Pontos = pontosDe(Erros);
  encerra(Pontos);
}

eng::Routine Principal_Game7_2::TocaSom(bool acerto) {
  Orelha->playOneShot(acerto ? SomAcerto : SomErro);
  co_await eng::WaitSeconds{kFeedback};
  auto& rng = engine().random();
  // Calling passo directly leaves contaPasso out, so the jump is not counted as steps. It starts
  // from wherever the arrows have moved the rings during the wait, and a jump of eight comes back
  // to the same place.
  const int frases = rng.range(1, 10) + 1;
  for (int i = 0; i < frases; ++i) passo(PosicaoRespostas, "mais");
  const int figuras = rng.range(1, 10) + 1;
  for (int i = 0; i < figuras; ++i) passo(PosicaoPerguntas, "mais");
  PodeApertar = true;
  mostra();
}

std::vector<Resposta> Principal_Game7_2::respostas() const {
  // Ordem is still empty at this point, so reading the shown pair would index past its end.
  if (!comecou_) return {};
  const bool par = figuraMostrada() == fraseMostrada();
  const bool livre = !casada(figuraMostrada());
  // Right: Check on a matching pair; else step the pictures past a matched one, then the
  // sentences to the picture's. Wrong: Check on a pair that does not match, else a step.
  Resposta certa{livre && par ? Check->objectPtr() : nullptr, true, {}};
  if (!certa.controle) certa.controle = livre ? SetaRespostaMais : SetaPerguntaMais;
  Resposta errada{livre && !par ? Check->objectPtr() : nullptr, false, {}};
  if (!errada.controle) errada.controle = livre ? SetaRespostaMais : SetaPerguntaMais;
  return {certa, errada};
}

void Principal_Game7_2::verifica(VerificacaoDeCena& v) const {
  v.exigeTurnos(*this, std::min(Perguntas.size(), Frases.size()), kItens,
                "pictures with their sentences");
  if (Perguntas.size() != Frases.size())
    v.problema(*this, std::to_string(Perguntas.size()) + " pictures and " +
                          std::to_string(Frases.size()) + " sentences; sentence k is picture k's");
  // Two equal sentences would look equally right beside a picture, but only the one with the
  // picture's index is judged right.
  for (size_t i = 0; i < Frases.size(); ++i)
    for (size_t j = i + 1; j < Frases.size(); ++j)
      if (Frases[i] == Frases[j])
        v.problema(*this, "sentence " + std::to_string(j + 1) + " repeats sentence " +
                              std::to_string(i + 1));
  // These strings have to match the method names given in registerFallGames.
  v.exigeBotaoQueChama(*this, "ValidaResposta");
  v.exigeBotaoQueChama(*this, "MudaPerguntas");
  v.exigeBotaoQueChama(*this, "MudaRespostas");
}

}  // namespace lumira
