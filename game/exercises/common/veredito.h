#pragma once
// A verdict shown on the control that was answered: its panel turns green (right) or red
// (wrong) while the feedback plays, and gets its own colours back afterwards.
//
//   const auto antes = mostraVeredito(botao, certo);   // the colours it had
//   co_await tocaEEspera(...);
//   restauraCores(botaoHandle.get(), antes);           // read the handle after the wait
#include <optional>

#include "core/math.h"
#include "core/object.h"

namespace lumira {

struct CoresDoPainel {
  eng::Color fundo, borda;
  float largura = 0;
};

// Paints o's panel for the verdict; the colours it had (nothing when o has no panel).
std::optional<CoresDoPainel> mostraVeredito(eng::GameObject* o, bool certo);
// Gives o's panel back the colours mostraVeredito returned (nothing for none or no o).
void restauraCores(eng::GameObject* o, const std::optional<CoresDoPainel>& antes);

}  // namespace lumira
