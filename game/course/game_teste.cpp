/*
 * Turns the typed text into a whole number and passes it to ChamaScore; text that doesn't parse
 * stops there.
 */
#include "course/game_teste.h"

#include <charconv>

#include "course/score.h"
#include "shell/estaticos.h"

namespace lumira {

void GameTeste::reflect(eng::Reflector& r) { required(r, "Pontos", Pontos); }

std::optional<int> GameTeste::inteiro(const std::string& texto) {
  const char* inicio = texto.data();
  const char* fim = inicio + texto.size();
  // from_chars takes a '-' but not a '+'.
  if (inicio != fim && *inicio == '+') {
    ++inicio;
    // Without this check "+-5" would pass as -5 once the plus is skipped.
    if (inicio != fim && *inicio == '-') return {};
  }
  int valor = 0;
  const auto [p, erro] = std::from_chars(inicio, fim, valor);
  // Empty or overflowing text sets erro; leftovers, as in "7.5", leave p short of fim.
  if (erro != std::errc() || p != fim) return {};
  return valor;
}

void GameTeste::Volta() { startRoutine(Estaticos::CARREGA_CENA("Principal")); }

void GameTeste::Clicou() {
  if (const auto pontos = inteiro(Pontos->text)) ChamaScore(*pontos);
}

}  // namespace lumira
