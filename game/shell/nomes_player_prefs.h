#pragma once
// The names under which values are kept in the settings store. These names and
// the values' formats are stored data: they must never change between versions.
#include <string>

namespace lumira {

struct NomesPlayerPrefs {
  static inline const std::string LOGADO = "logdo";
  static inline const std::string USUARIO = "usuario";
  static inline const std::string CONTADOR = USUARIO + "contador";
  static inline const std::string GAME_ESCOLHIDO = USUARIO + "game_escolhido";
  static inline const std::string DIDATICOS_PONTOS = USUARIO + "pontos_didaticos";
  static inline const std::string SCORE = USUARIO + "score_";
  static inline const std::string GAME = USUARIO + "Game_";
  static inline const std::string JOGOS_ADD = USUARIO + "add_games";
  static inline const std::string DADOS_ALUNO = "dados_aluno";
  static inline const std::string POSICAO = USUARIO + "posicao";
  static inline const std::string SOM_ATIVO = USUARIO + "som_ativo";
  static inline const std::string NOT_ATIVO = USUARIO + "not_ativo";
  static inline const std::string ERRO = USUARIO + "erros_";
  static inline const std::string IDIOMA = USUARIO + "idiomaSel";
  static inline const std::string DADOS_USUARIOS = USUARIO + "_usuarios";
  static inline const std::string VOO = "voo";

  // Other keys the app keeps.
  static inline const std::string PRI_ACESSO = "priAcesso";
  static inline const std::string JA_MOSTROU_FINAL = "jaMostrouFinal";
  static inline const std::string LEVEL = "Level";
  static inline const std::string LIBEROU_AV = "_LiberouAv_";
  // What the map has shown a player (medals, flights, opened second tasks), so the next
  // visit shows what is new with motion: "mapaVisto" + player.
  static inline const std::string MAPA_VISTO = "mapaVisto";

  // Best points of task n (1..20) of a player: "Ana" + "usuariopontos_didaticos" + "_" + n.
  static std::string pontos(const std::string& player, int n) {
    return player + DIDATICOS_PONTOS + "_" + std::to_string(n);
  }
  // Flight flag of a lesson: "Ana" + "voo" + "_" + lesson.
  static std::string voo(const std::string& player, int lesson) {
    return player + VOO + "_" + std::to_string(lesson);
  }
  static std::string jaMostrouFinal(const std::string& player) { return JA_MOSTROU_FINAL + player; }
  static std::string level(const std::string& player) { return LEVEL + player; }
  static std::string mapaVisto(const std::string& player) { return MAPA_VISTO + player; }
  static std::string liberouAviao(const std::string& player, int airplane) {
    return player + LIBEROU_AV + std::to_string(airplane);
  }
};

}  // namespace lumira
