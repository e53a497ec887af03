#pragma once
// The certificate screen ("Print"): the current player's name, the best points of
// every task of lessons 1 to 10 and their total, and a button that saves a picture of
// the screen as a PNG in Configuracoes::CAMINHO_SAVE.
//
// Lesson 5 has no task 2: its label shows "-", and lesson 5 adds nothing to the total.
#include <string>
#include <vector>

#include "core/component.h"
#include "core/routine.h"
#include "platform/app_services.h"
#include "ui/text.h"

namespace lumira {

class Print : public eng::Component {
 public:
  std::vector<eng::Handle<eng::ui::Text>>
      Pontos;  // [L] task 1 of lesson L, [L + 10] task 2; [0] unused
  eng::Handle<eng::ui::Text> Nome;
  eng::Handle<eng::ui::Text> Total;
  eng::Handle<eng::GameObject> BoxSave;  // shown once the picture is written
  eng::Handle<eng::ui::Text> TextSave;   // the saved file's path
  // The certificate's extras: the date, a medal beside each lesson that earned one
  // ([L], [0] unused) and how many there are.
  eng::Handle<eng::ui::Text> Data;
  std::vector<eng::Handle<eng::GameObject>> Medalhas;
  eng::Handle<eng::ui::Text> ContaMedalhas;

  void reflect(eng::Reflector& r) override;

  void Salve();
  void voltaSave();
  void Volta();

  // Where a player's certificate of a day goes: CAMINHO_SAVE + "/" + name + "_" + day
  // + "-" + month + "-" + year + ".png", the name made safe for a file name.
  static std::string CaminhoArquivo(const std::string& jogador, eng::LocalDate dia);
  // A player name as a file name: path separators, characters file systems refuse,
  // control characters and runs of dots become '_'; everything else is kept.
  static std::string NomeSeguro(const std::string& nome);

 protected:
  void onStart() override;

 private:
  eng::Routine salva(std::string caminho);

  int total = 0;
};

// "23 December 2026".
std::string dataPorExtenso(eng::LocalDate d);

}  // namespace lumira
