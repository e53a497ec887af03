/*
 * Shows the chosen task's instruction in the current language and opens the exercise, or the
 * tester screen for the tester. The lesson, task and language are shared through Estaticos, while
 * the instruction texts are loaded once per panel and picked by task number. Starting and
 * switching language both go through ColocaEnunciado, so the labels are filled in one place.
 */
#include "course/titulo.h"

#include "core/engine.h"
#include "course/regras.h"
#include "course/score.h"
#include "shell/configuracoes.h"
#include "shell/estaticos.h"

namespace lumira {

namespace {

// Piece i of a "pt|en|es" text; "" when there is no such piece.
std::string pedaco(const std::string& s, int i) {
  size_t inicio = 0;
  for (int k = 0; k < i; ++k) {
    inicio = s.find('|', inicio);
    if (inicio == std::string::npos) return "";
    ++inicio;
  }
  // For the last piece find gives npos, and substr cuts the huge count to the end of the text.
  // Piece 1 of "a|b|c" starts at 2, the next bar is at 3, so one character, "b", is taken.
  return s.substr(inicio, s.find('|', inicio) - inicio);
}

}  // namespace

std::string maiusculas(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// With no tester code set nobody matches, not even a player with an empty name.
bool Titulo::EhTestador(const std::string& nome) {
  return !Configuracoes::codigoTestador.empty() &&
         maiusculas(nome) == maiusculas(Configuracoes::codigoTestador);
}

void Titulo::reflect(eng::Reflector& r) {
  required(r, "TxtTop", TxtTop);
  required(r, "Enunciado", Enunciado);
  field(r, "Idiomas", Idiomas);
}

// Comparing with the first piece is enough: if none differs from it, none differ from each other.
// A text without a bar has one piece and gives false.
bool Titulo::TemTraducoes(const std::string& texto) {
  const std::string primeiro = pedaco(texto, 0);
  size_t barra = texto.find('|');
  for (int i = 1; barra != std::string::npos; ++i, barra = texto.find('|', barra + 1))
    if (pedaco(texto, i) != primeiro) return true;
  return false;
}

void Titulo::onStart() {
  // Loaded first, because ColocaEnunciado checks the task number against the size of this list.
  Titulos = Estaticos::CarregaTitulos();
  ColocaEnunciado();
}

void Titulo::ColocaEnunciado() {
  const int L = Estaticos::LESSON_ESCOLHIDA;
  const int t = Estaticos::GAME_ATUAL;
  TxtTop->setText(maiusculas("Lesson") + " " + std::to_string(L) + " " + maiusculas("Task") + " " +
                  std::to_string(t));
  const int n = regras::numeroDaTarefa(L, t);
  // Lesson 0 (the tutorial flight) has no tasks: nothing to show rather than the placeholder.
  const bool existe = n >= 1 && static_cast<size_t>(n) < Titulos.size();
  // The test of existe comes first so that Titulos is not indexed out of range.
  if (auto* idiomas = Idiomas.get()) idiomas->setActive(existe && TemTraducoes(Titulos[size_t(n)]));
  Enunciado->setText(existe ? maiusculas(pedaco(Titulos[size_t(n)], Estaticos::IDIOMA)) : "");
}

void Titulo::ClicouVai() {
  if (EhTestador(Estaticos::USUARIOEMJOGO)) {
    startRoutine(Estaticos::CARREGA_CENA("GameTeste"));
    return;
  }
  const int n = regras::numeroDaTarefa(Estaticos::LESSON_ESCOLHIDA, Estaticos::GAME_ATUAL);
  startRoutine(Resultado::abre(regras::cenaDaTarefa(n), Resultado::Destino::Curso));
}

void Titulo::ClicouCancela(eng::GameObject* TiraEste) {
  if (TiraEste) engine().destroy(TiraEste);
}

void Titulo::TrocaIdioma(int qual) {
  Estaticos::IDIOMA = qual;
  ColocaEnunciado();
}

}  // namespace lumira
