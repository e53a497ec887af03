#include "players/nome_jogador.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "shell/nomes_player_prefs.h"

namespace lumira {

namespace {

bool comecaCom(std::string_view s, std::string_view prefixo) {
  return s.size() >= prefixo.size() && s.substr(0, prefixo.size()) == prefixo;
}

// s ends with marca followed by one or more digits.
bool terminaComMarcaENumero(std::string_view s, std::string_view marca) {
  size_t fim = s.size();
  while (fim > 0 && std::isdigit(static_cast<unsigned char>(s[fim - 1]))) --fim;
  if (fim == s.size()) return false;
  return fim >= marca.size() && s.substr(fim - marca.size(), marca.size()) == marca;
}

}  // namespace

bool nomeColideComChaves(const std::string& nome) {
  using N = NomesPlayerPrefs;
  const std::string_view fixas[] = {
      N::LOGADO,    N::USUARIO,   N::CONTADOR,  N::GAME_ESCOLHIDO, N::DIDATICOS_PONTOS,
      N::SCORE,     N::GAME,      N::JOGOS_ADD, N::DADOS_ALUNO,    N::POSICAO,
      N::SOM_ATIVO, N::NOT_ATIVO, N::ERRO,      N::IDIOMA,         N::DADOS_USUARIOS,
      N::VOO,       N::PRI_ACESSO};
  if (std::find(std::begin(fixas), std::end(fixas), nome) != std::end(fixas)) return true;
  if (comecaCom(nome, N::LEVEL) || comecaCom(nome, N::JA_MOSTROU_FINAL)) return true;
  return terminaComMarcaENumero(nome, N::DIDATICOS_PONTOS + "_") ||
         terminaComMarcaENumero(nome, N::VOO + "_") || terminaComMarcaENumero(nome, N::LIBEROU_AV);
}

}  // namespace lumira
