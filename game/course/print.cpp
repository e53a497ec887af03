/*
 * Fills a certificate with the current player's points, medals and date, and saves a picture of
 * it. The figures are read when the component starts, and the labels keep them from then on. A
 * save makes the folder, then runs a routine that hides the active buttons, waits for the end of
 * the frame, captures the picture and puts the buttons back, so the order of its steps decides
 * what the picture shows. The confirmation box appears only after a capture that worked.
 */
#include "course/print.h"

#include <array>
#include <filesystem>
#include <system_error>
#include <vector>

#include "core/engine.h"
#include "core/handle.h"
#include "course/progresso.h"
#include "course/regras.h"
#include "course/score.h"
#include "render/renderer.h"
#include "shell/configuracoes.h"
#include "shell/estaticos.h"
#include "shell/servicos.h"
#include "ui/button.h"

namespace lumira {

namespace {

// A label of a list with unused places.
void escreve(eng::ui::Text* rotulo, const std::string& texto) {
  if (rotulo) rotulo->setText(texto);
}

}  // namespace

std::string dataPorExtenso(eng::LocalDate d) {
  static constexpr std::array<const char*, 12> meses = {
      "January", "February", "March",     "April",   "May",      "June",
      "July",    "August",   "September", "October", "November", "December"};
  // Months count from 1 and the array from 0, so month 3 reads meses[2], March; a month outside 1
  // to 12 gives an empty name instead of reading past the array.
  const char* mes = d.month >= 1 && d.month <= 12 ? meses[size_t(d.month - 1)] : "";
  return std::to_string(d.day) + " " + mes + " " + std::to_string(d.year);
}

void Print::reflect(eng::Reflector& r) {
  field(r, "Pontos", Pontos);  // [0] left empty
  required(r, "Nome", Nome);
  required(r, "Total", Total);
  required(r, "BoxSave", BoxSave);
  required(r, "TextSave", TextSave);
  required(r, "Data", Data);
  field(r, "Medalhas", Medalhas);  // [0] left empty
  required(r, "ContaMedalhas", ContaMedalhas);
}

void Print::onStart() {
  total = 0;
  Nome->setText(Estaticos::USUARIOEMJOGO);
  // Gives null for an index past the end of Pontos, which escreve skips, so a shorter list loses
  // labels but leaves the total as it is.
  auto rotulo = [&](int i) {
    return size_t(i) < Pontos.size() ? Pontos[size_t(i)].get() : nullptr;
  };
  int medalhas = 0;
  for (int L = 1; L <= 10; ++L) {
    const int n2 = regras::numeroDaTarefa(L, 2);
    const int t1 = progresso::melhor(Estaticos::USUARIOEMJOGO, L);
    const int t2 = progresso::melhor(Estaticos::USUARIOEMJOGO, n2);
    escreve(rotulo(L), std::to_string(t1));
    if (!regras::temTarefa2(L)) {
      escreve(rotulo(n2), "-");
    } else {
      escreve(rotulo(n2), std::to_string(t2));
      // In lesson 3 with bests 8 and 9, label 3 shows 8, label 13 shows 9 and the total grows by
      // 17.
      total += t1 + t2;
    }
    const bool ganhou = progresso::medalha(Estaticos::USUARIOEMJOGO, L, Estaticos::SEM3D);
    medalhas += ganhou;
    if (size_t(L) < Medalhas.size())
      if (auto* m = Medalhas[size_t(L)].get()) m->setActive(ganhou);
  }
  Total->setText(std::to_string(total));
  ContaMedalhas->setText(std::to_string(medalhas));
  Data->setText(dataPorExtenso(app().localDate()));
  BoxSave->setActive(false);
}

std::string Print::NomeSeguro(const std::string& nome) {
  std::string seguro;
  for (size_t i = 0; i < nome.size(); ++i) {
    // Unsigned, because in a signed char the UTF-8 bytes from 0x80 up would be negative, count as
    // under 0x20 and turn into '_'.
    const unsigned char c = static_cast<unsigned char>(nome[i]);
    const bool recusado = c < 0x20 || c == 0x7F ||
                          std::string_view("/\\:*?\"<>|").find(char(c)) != std::string_view::npos;
    if (c == '.') {
      // A run of dots ("..", "...") could climb out of the folder; one dot is harmless,
      // except first, where it would hide the file.
      size_t fim = i;
      while (fim < nome.size() && nome[fim] == '.') ++fim;
      seguro += fim - i > 1 || seguro.empty() ? '_' : '.';
      // Stays on the last dot of the run, since the loop's ++i then moves to the character after
      // it: "a..b" becomes "a_b".
      i = fim - 1;
    } else {
      seguro += recusado ? '_' : char(c);
    }
  }
  return seguro;
}

std::string Print::CaminhoArquivo(const std::string& jogador, eng::LocalDate dia) {
  const std::string arquivo = NomeSeguro(jogador) + "_" + std::to_string(dia.day) + "-" +
                              std::to_string(dia.month) + "-" + std::to_string(dia.year) + ".png";
  // One separator between folder and file, whether the folder setting ends with one or not.
  return (std::filesystem::path(Configuracoes::CAMINHO_SAVE) / arquivo).string();
}

void Print::Salve() {
  std::error_code ec;
  std::filesystem::create_directories(Configuracoes::CAMINHO_SAVE, ec);
  if (ec) return;  // no folder: the save ends silently
  startRoutine(salva(CaminhoArquivo(Estaticos::USUARIOEMJOGO, app().localDate())));
}

// The path comes by value because the routine outlives the call in Salve that built the string.
eng::Routine Print::salva(std::string caminho) {
  // The certificate as it is drawn this frame, without the screen's buttons (back,
  // save) and before the confirmation box covers it.
  std::vector<eng::Handle<eng::GameObject>> botoes;
  for (auto& raiz : engine().scene().roots()) {
    std::vector<eng::ui::Button*> todos;
    raiz->collectInChildren(todos);
    for (auto* b : todos)
      if (b->object().activeSelf() && b->object().activeInHierarchy()) {
        b->object().setActive(false);
        // Only buttons hidden here are remembered, so those hidden before stay hidden; a handle,
        // unlike the raw pointer, can be tested again after the wait.
        botoes.emplace_back(&b->object());
      }
  }
  co_await eng::EndOfFrame{};
  auto* tela = engine().service<eng::render::Renderer>();
  const bool salvou = tela && tela->capture(caminho);
  // Done before the result is looked at, so a failed capture brings the buttons back too.
  for (auto& b : botoes)
    if (eng::GameObject* o = b.get()) o->setActive(true);
  if (!salvou) co_return;
  if (auto* caixa = BoxSave.get()) caixa->setActive(true);
  if (auto* texto = TextSave.get()) texto->setText(caminho);
}

void Print::voltaSave() { BoxSave->setActive(false); }

void Print::Volta() { startRoutine(Estaticos::CARREGA_CENA("Principal")); }

}  // namespace lumira
