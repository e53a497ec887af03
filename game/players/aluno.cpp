/*
 * Turns the stored '*'-separated record into static fields. Salva writes the text to the settings
 * and then goes through Carrega, so a fresh sign-in and a later launch are parsed by the same
 * code. Carrega splits, checks and only then assigns.
 */
#include "players/aluno.h"

#include <charconv>
#include <optional>
#include <string_view>
#include <vector>

#include "shell/configuracoes.h"
#include "shell/nomes_player_prefs.h"
#include "shell/servicos.h"
#include "store/settings_store.h"
#include "ui/utf8.h"

namespace lumira {

namespace {

// The views point into registro's text, so the caller must keep that string alive; Carrega holds
// it in a local for this.
std::vector<std::string_view> campos(std::string_view registro) {
  std::vector<std::string_view> out;
  size_t inicio = 0;
  while (true) {
    const size_t estrela = registro.find('*', inicio);
    // On the last field estrela is npos, and substr cuts the oversized length at the end of the
    // text.
    out.push_back(registro.substr(inicio, estrela - inicio));
    if (estrela == std::string_view::npos) return out;
    inicio = estrela + 1;
  }
}

// The whole field must be the number: "12a", " 12", "" and values past int are refused.
std::optional<int> inteiro(std::string_view s) {
  int v = 0;
  const auto [fim, erro] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || erro != std::errc() || fim != s.data() + s.size()) return std::nullopt;
  return v;
}

}  // namespace

bool Aluno::Salva(const std::string& valor) {
  prefs().setString(NomesPlayerPrefs::DADOS_ALUNO, valor);
  Configuracoes::SOM_ATIVO = false;
  Configuracoes::NOT_ATIVO = false;
  Configuracoes::ATIVA_SOM();
  return Carrega();
}

bool Aluno::Carrega() {
  const std::string registro = prefs().getString(NomesPlayerPrefs::DADOS_ALUNO);
  const auto f = campos(registro);
  if (f.size() < 9) return false;
  const auto id = inteiro(f[0]);
  const auto unidade = inteiro(f[3]);
  if (!id || !unidade || eng::ui::utf8::count(f[2]) < 3) return false;
  Id = *id;
  prof = f[1].find('S') != std::string_view::npos;
  Nome = std::string(f[2]);
  Unidade = *unidade;
  Email = std::string(f[8]);
  Iniciais = eng::ui::utf8::slice(Nome, 0, 3);
  return true;
}

void Aluno::reset() {
  Id = 0;
  prof = false;
  Nome.clear();
  Unidade = 0;
  Email.clear();
  Iniciais.clear();
}

}  // namespace lumira
