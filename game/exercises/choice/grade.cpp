#include "exercises/choice/grade.h"

#include <algorithm>

#include "shell/randomizar.h"

namespace lumira {

void embaralhaNaGrade(const std::vector<eng::Handle<eng::GameObject>>& objetos) {
  std::vector<eng::GameObject*> vivos;
  for (const auto& h : objetos)
    if (auto* o = h.get()) vivos.push_back(o);
  if (vivos.size() < 2) return;
  eng::GameObject* pai = vivos[0]->parent();
  int primeiro = vivos[0]->siblingIndex(), ultimo = primeiro;
  for (auto* o : vivos) {
    if (o->parent() != pai) return;
    primeiro = std::min(primeiro, o->siblingIndex());
    ultimo = std::max(ultimo, o->siblingIndex());
  }
  if (ultimo - primeiro + 1 != int(vivos.size())) return;  // not one block of places
  Randomizar::embaralha(vivos);
  // Each move only shifts places not yet given out, so the k-th object ends in place k.
  for (size_t k = 0; k < vivos.size(); ++k) vivos[k]->setSiblingIndex(primeiro + int(k));
}

}  // namespace lumira
