/*
 * Trims a player name and tests it, code point by code point for drawable characters and as a
 * whole against the app's stored keys. The functions don't call each other and neither test trims,
 * so a caller that wants the trimmed name judged must pass in nomeAparado's result.
 */
#include "players/nome_jogador.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "render/text_layout.h"
#include "shell/nomes_player_prefs.h"

namespace lumira {

namespace {

bool comecaCom(std::string_view s, std::string_view prefixo) {
  return s.size() >= prefixo.size() && s.substr(0, prefixo.size()) == prefixo;
}

// s ends with marca followed by one or more digits.
bool terminaComMarcaENumero(std::string_view s, std::string_view marca) {
  // With marca "voo_", "Anavoo_3" stops at fim = 7 and the four characters before it match;
  // "Anavoo_" has no digit and fails.
  size_t fim = s.size();
  while (fim > 0 && std::isdigit(static_cast<unsigned char>(s[fim - 1]))) --fim;
  if (fim == s.size()) return false;
  return fim >= marca.size() && s.substr(fim - marca.size(), marca.size()) == marca;
}

}  // namespace

std::string nomeAparado(const std::string& nome) {
  const char* brancos = " \t\r\n\v\f";
  const size_t inicio = nome.find_first_not_of(brancos);
  if (inicio == std::string::npos) return "";
  // For " Ana " the first kept index is 1 and the last 3, so the length is 3 - 1 + 1 = 3.
  return nome.substr(inicio, nome.find_last_not_of(brancos) - inicio + 1);
}

// An empty name passes, as there is no character to reject.
bool nomeDesenhavel(const std::string& nome) {
  size_t i = 0;
  while (i < nome.size()) {
    // The loop has no increment of its own: it relies on decodeUtf8 moving i past the character
    // read.
    const char32_t c = eng::render::decodeUtf8(nome, i);
    const bool ascii = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == ' ' || c == '-' || c == '\'' || c == '.' || c == '_';
    // Latin-1 letters (not × and ÷), Latin Extended A and B, Greek and Cyrillic.
    const bool letra = (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) ||
                       (c >= 0x370 && c <= 0x3FF) || (c >= 0x400 && c <= 0x4FF);
    if (!ascii && !letra) return false;
  }
  return true;
}

bool nomeColideComChaves(const std::string& nome) {
  using N = NomesPlayerPrefs;
  const std::string_view fixas[] = {
      N::LOGADO,    N::USUARIO,   N::CONTADOR,  N::GAME_ESCOLHIDO, N::DIDATICOS_PONTOS,
      N::SCORE,     N::GAME,      N::JOGOS_ADD, N::DADOS_ALUNO,    N::POSICAO,
      N::SOM_ATIVO, N::NOT_ATIVO, N::ERRO,      N::IDIOMA,         N::DADOS_USUARIOS,
      N::VOO,       N::PRI_ACESSO};
  if (std::find(std::begin(fixas), std::end(fixas), nome) != std::end(fixas)) return true;
  if (comecaCom(nome, N::LEVEL) || comecaCom(nome, N::JA_MOSTROU_FINAL) ||
      comecaCom(nome, N::MAPA_VISTO))
    return true;
  return terminaComMarcaENumero(nome, N::DIDATICOS_PONTOS + "_") ||
         terminaComMarcaENumero(nome, N::VOO + "_") || terminaComMarcaENumero(nome, N::LIBEROU_AV);
}

}  // namespace lumira
