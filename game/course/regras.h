#pragma once
// The course's rules, in one place: the map, the task chooser, the instruction panel,
// the result panel, the certificate and the exercises all ask here.
//
// - Points of an attempt go from 0 to 10; a task is passed with a best of 7 or more.
// - Task n (1..20) of lesson L is n = L for task 1 and n = L + 10 for task 2; it names the
//   exercise scene ("Game" + n), the instruction and the stored best points.
// - Lesson 5 has no task 2 in the course.
#include <string>

namespace lumira::regras {

inline constexpr int PONTOS_MAXIMOS = 10;
inline constexpr int PONTOS_PARA_PASSAR = 7;
inline constexpr int LICAO_SO_TAREFA1 = 5;

inline bool passou(int melhor) { return melhor >= PONTOS_PARA_PASSAR; }

// Whether the lesson's course has a task 2.
inline bool temTarefa2(int licao) { return licao != LICAO_SO_TAREFA1; }

// Task number n of a lesson's task 1 or 2.
inline int numeroDaTarefa(int licao, int tarefa) { return tarefa == 2 ? licao + 10 : licao; }

// The exercise scene of task n.
inline std::string cenaDaTarefa(int n) { return "Game" + std::to_string(n); }

}  // namespace lumira::regras
