/*
 * Gives three answer boards their own behaviour on top of QuadroDeConteudo: what a record shows,
 * how the buttons leave and how the points are worked out. After the feedback, aposFeedback()
 * advances rodada first and then either ends the game with AcabaJogo() or moves on with
 * ProximaRodada(). The end test and the score therefore both count the turn just answered.
 * Game3_1_Principal alone puts an animation between two turns, and it needs matching objects in
 * the scene, which its verifica() checks.
 */
#include "exercises/choice/quadros_de_resposta.h"

#include "core/engine.h"
#include "core/registry.h"
#include "exercises/common/verificacao.h"
#include "shell/animacoes.h"
#include "shell/kro_tween.h"
#include "ui/rect_transform.h"
#include "ui/text.h"

namespace lumira {

void GameInfo8_1::reflect(eng::Reflector& r) {
  field(r, "NomeRodada", NomeRodada);
  // Optional here, since no board using this record displays it; GameInfo9_2 requires its Pergunta
  // because mostraRegistro() writes it into Titulo.
  field(r, "Pergunta", Pergunta);
  required(r, "Resposta", Resposta);
  required(r, "RespCorreta", RespCorreta);
  required(r, "AudioPergunta", AudioPergunta);
}

void GameInfo3_1::reflect(eng::Reflector& r) {
  GameInfo8_1::reflect(r);
  required(r, "Imagem", Imagem);
}

void GameInfo9_2::reflect(eng::Reflector& r) {
  field(r, "NomeRodada", NomeRodada);
  required(r, "Pergunta", Pergunta);
  required(r, "Respostas", Respostas);
  required(r, "RespostaCorreta", RespostaCorreta);
  required(r, "Imagem", Imagem);
}

// Game3_1_Principal.
void Game3_1_Principal::reflect(eng::Reflector& r) {
  QuadroDeConteudo::reflect(r);
  required(r, "ImagemResp", ImagemResp);
}

void Game3_1_Principal::mostraRegistro(int r) {
  // The texture goes first because setNativeSize() takes the size from it.
  ImagemResp->texture = registro(r).Imagem;
  ImagemResp->setNativeSize();
}

void Game3_1_Principal::verifica(VerificacaoDeCena& v) const {
  QuadroDeConteudo::verifica(v);
  bool gc = false;
  for (const auto& r : v.raizes())
    for (eng::GameObject* o : VerificacaoDeCena::comNome(*r, "GC")) gc = gc || o->get<Animacoes>();
  if (!gc) v.problema(*this, "no object \"GC\" with Animacoes slides the answer buttons out");
  for (const auto& b : GuardaBotao) {
    const KroTween* entrada = b ? b->get<KroTween>() : nullptr;
    // A slide that begins at the current state would begin at x = -2000, where animacao() left the
    // button, so a fixed start is demanded.
    if (!entrada || !entrada->posicao.ativo || entrada->posicao.doEstadoAtual)
      v.problema(*this, "answer button " + (b ? b->path() : std::string("?")) +
                            " has no entrance (a KroTween slide from a set start when it is "
                            "shown); the buttons leave to x = -2000 and would never come back");
  }
}

eng::Routine Game3_1_Principal::aposFeedback() {
  ++rodada;
  if (fimDosRegistros() || erro > 2) {
    AcabaJogo(pontosProporcionais(acerto, linha().turnos));
    co_return;
  }
  co_await animacao(true);
}

// Buttons leave one at a time, so three of them take about 0.9 s before ProximaRodada() runs. With
// ativa false the turn changes at once.
eng::Routine Game3_1_Principal::animacao(bool ativa) {
  if (ativa) {
    eng::GameObject* gc = engine().find("GC");
    eng::Handle<Animacoes> anima = gc ? gc->get<Animacoes>() : nullptr;
    for (const eng::Handle<eng::GameObject>& botao : GuardaBotao) {
      auto* rect = botao.get() ? botao->get<eng::ui::RectTransform>() : nullptr;
      // Without "GC" or a RectTransform the slide is skipped, but the button is still deactivated
      // after the wait.
      if (auto* a = anima.get(); a && rect)
        a->MudaJogo(botao.get(), 0.1f, 0.2f, -2000, rect->anchoredPosition.y);
      // Covers the 0.1 s delay plus the 0.2 s slide; a shorter wait would deactivate the button in
      // mid-slide. The handle is resolved again afterwards because the object may have gone
      // meanwhile.
      co_await eng::WaitSeconds{0.3};
      if (auto* b = botao.get()) b->setActive(false);
    }
  }
  ProximaRodada();
}

// Game8_1_Principal.
int Game8_1_Principal::pontosDe(int rodadas, int erros, int turnos) {
  return rodadas >= turnos ? 10 - erros : rodadas;
}

eng::Routine Game8_1_Principal::aposFeedback() {
  ++rodada;
  SomeBotao(false);
  if (fimDosRegistros() || erro > 2)
    AcabaJogo(pontosDe(rodada, erro, linha().turnos));
  else
    ProximaRodada();
  // Nothing is awaited here; the co_return is what makes the body a coroutine, as the eng::Routine
  // result needs.
  co_return;
}

// Game9_2_Principal.
void Game9_2_Principal::reflect(eng::Reflector& r) {
  QuadroDeConteudo::reflect(r);
  required(r, "Imagem", Imagem);
  required(r, "Titulo", Titulo);
}

void Game9_2_Principal::mostraRegistro(int r) {
  // Set for every record, not just the odd one, or the 0.23 of record 7 would carry over to the
  // next picture. A picture 1000 units wide appears 300 wide, or 230 for record 7.
  const float escala = r == 7 ? 0.23f : 0.3f;
  Imagem->object().localScale = {escala, escala, escala};
  Imagem->texture = registro(r).Imagem;
  Imagem->setNativeSize();
  if (auto* t = Titulo->getInChildren<eng::ui::Text>(true)) t->text = registro(r).Pergunta;
}

eng::Routine Game9_2_Principal::aposFeedback() {
  ++rodada;
  SomeBotao(false);
  if (fimDosRegistros() || erro >= 3)
    AcabaJogo(pontosProporcionais(acerto, linha().turnos));
  else
    ProximaRodada();
  co_return;
}

namespace {
// Registers the two calls the boards share and returns the builder, so a board can chain further
// methods of its own.
template <class T>
eng::ComponentRegistry::Builder<T> registraQuadro(const std::string& nome) {
  return eng::ComponentRegistry::instance()
      .add<T>(nome)
      .method("VerificaAcerto", &T::VerificaAcerto)
      .method("RepeteSom", &T::RepeteSom);
}
}  // namespace

void registerAnswerBoards() {
  registraQuadro<Game3_1_Principal>("Game3_1_Principal");
  registraQuadro<Game8_1_Principal>("Game8_1_Principal");
  registraQuadro<Game9_2_Principal>("Game9_2_Principal");
}

}  // namespace lumira
