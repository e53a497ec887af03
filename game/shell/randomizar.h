#pragma once
// Shuffles of exercise items, answers and screen positions, all drawn from the
// engine's shared generator (seeded in tests).
//
// Forward shuffle: every order equally likely; an element may stay in place.
// Cyclic shuffle: the result is one cycle through all elements, so with two or more
// none keeps its place ([A, B] always becomes [B, A]).
#include <string>
#include <utility>
#include <vector>

#include "core/engine.h"
#include "core/object.h"

namespace lumira {

class Randomizar {
 public:
  static void randomizaNumero(std::vector<int>& array) { embaralha(array); }
  static void randomizaTexto(std::vector<std::string>& array) { embaralha(array); }

  template <class T>
  static void randomizaQualquerArray(std::vector<T>& arr) {
    eng::Random& r = eng::Engine::current().random();
    for (int k = int(arr.size()) - 1; k >= 1; --k) {
      const int j = r.range(0, k);  // below k, never k itself
      std::swap(arr[size_t(k)], arr[size_t(j)]);
    }
  }

  // The objects exchange world positions; rotation, scale, parents and the order of
  // the list stay as they were.
  static void randomizaGO(std::vector<eng::Handle<eng::GameObject>>& array) {
    trocaPosicoes(array, false);
  }
  static void randomizaList(std::vector<eng::Handle<eng::GameObject>>& array) {
    trocaPosicoes(array, false);
  }
  // The same with positions relative to each object's parent.
  static void randomizaListLocal(std::vector<eng::Handle<eng::GameObject>>& array) {
    trocaPosicoes(array, true);
  }

  template <class T>
  static void embaralha(std::vector<T>& arr) {
    eng::Random& r = eng::Engine::current().random();
    const int n = int(arr.size());
    for (int i = 0; i < n; ++i) {
      const int j = r.range(i, n);
      std::swap(arr[size_t(i)], arr[size_t(j)]);
    }
  }

 private:
  static void trocaPosicoes(std::vector<eng::Handle<eng::GameObject>>& objetos, bool local);
};

class RandomizaArray {
 public:
  // The cyclic shuffle.
  template <class T>
  static void RANDOMIZARARRAY(std::vector<T>& arr) {
    Randomizar::randomizaQualquerArray(arr);
  }
};

}  // namespace lumira
