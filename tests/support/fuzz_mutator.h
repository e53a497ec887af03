#pragma once
// Seeded mutations of the files the app reads: a cut at any byte, flipped bytes, one
// value anywhere in a JSON text replaced by a value of every other kind, and input
// that is huge or deeply nested. The same seed gives the same mutations.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

namespace lumira::test {

class Mutador {
 public:
  explicit Mutador(uint64_t seed) : rng_(seed) {}

  // One mutation of texto, of a kind drawn at random.
  std::string muta(const std::string& texto) {
    switch (sorteia(6)) {
      case 0: return corta(texto);
      case 1: return trocaBytes(texto);
      case 2:
      case 3: return trocaValor(texto);
      case 4: return enorme(texto);
      default: return fundo();
    }
  }

  std::string corta(const std::string& t) { return t.substr(0, sorteia(t.size() + 1)); }

  std::string trocaBytes(std::string t) {
    if (t.empty()) return t;
    for (size_t n = 1 + sorteia(8); n > 0; --n) t[sorteia(t.size())] = char(sorteia(256));
    return t;
  }

  // A value at a random place of the document, of another kind.
  std::string trocaValor(const std::string& t) {
    nlohmann::json doc = nlohmann::json::parse(t, nullptr, false);
    if (doc.is_discarded()) return trocaBytes(t);
    std::vector<nlohmann::json*> nos;
    junta(doc, nos);
    *nos[sorteia(nos.size())] = valorQualquer();
    return doc.dump();
  }

  // The text with one string made very long, or a very long list appended to a list.
  std::string enorme(const std::string& t) {
    nlohmann::json doc = nlohmann::json::parse(t, nullptr, false);
    if (doc.is_discarded()) return t + std::string(1 << 18, 'x');
    std::vector<nlohmann::json*> nos;
    junta(doc, nos);
    nlohmann::json& alvo = *nos[sorteia(nos.size())];
    if (alvo.is_array()) {
      const nlohmann::json copia = alvo.empty() ? nlohmann::json(1) : alvo[0];
      for (int i = 0; i < 500; ++i) alvo.push_back(copia);
    } else {
      alvo = std::string(1 << 16, 'W');
    }
    return doc.dump();
  }

  // Lists or objects nested far deeper than any file of the app.
  std::string fundo() {
    const size_t n = 150 + sorteia(5000);
    if (sorteia(2) == 0) return std::string(n, '[') + std::string(n, ']');
    std::string s;
    for (size_t i = 0; i < n; ++i) s += "{\"children\":[";
    for (size_t i = 0; i < n; ++i) s += "]}";
    return "{\"name\":\"X\",\"objects\":[" + s + "]}";
  }

  nlohmann::json valorQualquer() {
    switch (sorteia(9)) {
      case 0: return nlohmann::json::object({{"name", "x"}});
      case 1: return nlohmann::json::array({1, "a", nullptr});
      case 2: return -2147483649LL;
      case 3: return 1e308;
      case 4: return true;
      case 5: return nullptr;
      case 6: return "";
      case 7: return std::string("\xF0\x9F\x98\x80/../\\:*?");
      default: return 0.5;
    }
  }

  size_t sorteia(size_t n) {
    return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(rng_);
  }

 private:
  static void junta(nlohmann::json& j, std::vector<nlohmann::json*>& nos) {
    nos.push_back(&j);
    if (j.is_object() || j.is_array())
      for (auto& filho : j) junta(filho, nos);
  }

  std::mt19937_64 rng_;
};

}  // namespace lumira::test
