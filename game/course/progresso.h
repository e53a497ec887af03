#pragma once
// What the current player has done, read from the store: the map, the task chooser
// and the closing check all ask these, so they always agree.
//
// Lesson 5 offers task 1 only (its task 2 is practised elsewhere and never stored as
// course points): it is complete with task 1 passed and its flight done, its flight is
// offered once task 1 is passed, and its task 2 key is asked for nowhere.
// The rules themselves (pass mark, task numbers) are in course/regras.h.
#include <string>

#include "course/regras.h"

namespace lumira::progresso {

using regras::temTarefa2;

// Best points of task n (1..20) of a player: the one place the stored best is read.
int melhor(const std::string& jogador, int n);
bool passou(const std::string& jogador, int n);
bool vooFeito(const std::string& jogador, int licao);
// The last task the lesson's flight waits for: task 2, or task 1 in lesson 5.
bool liberaVoo(const std::string& jogador, int licao);
// Both tasks (task 1 alone in lesson 5) passed and the flight done.
bool completa(const std::string& jogador, int licao);
// The lesson's medal, the one rule the map, the result panel and the certificate count
// by: the lesson complete; without 3D there is no flight to wait for.
bool medalha(const std::string& jogador, int licao, bool sem3d);
// The next lesson to play: the first of 1..10 without its medal; 0 when all have one.
int proximaLicao(const std::string& jogador, bool sem3d);
// Everything the closing animation waits for: every task of lessons 1..10 passed
// without 3D, all ten flights done with 3D.
bool tudoFeito(const std::string& jogador, bool sem3d);

}  // namespace lumira::progresso
