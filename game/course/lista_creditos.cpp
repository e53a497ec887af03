/*
 * Reads credits.json into title and detail entries and shows them page by page. Parsing is
 * tolerant: bad JSON or a missing list gives an empty result, and malformed entries are skipped,
 * so no caller has to catch anything for them. ListaCreditos loads the entries once in awake, and
 * from then on mostra does all the drawing from creditos_ and pagina_. tituloDoAsset works apart
 * from the list and looks up a single asset in the same JSON text.
 */
#include "course/lista_creditos.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "assets/catalog.h"
#include "core/engine.h"
#include "core/log.h"

namespace lumira {

namespace {
// A missing key and a value that isn't a string both read as "", so callers test only for empty.
std::string texto(const nlohmann::json& j, const char* chave) {
  auto it = j.find(chave);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::string plural(int n, const std::string& um, const std::string& varios) {
  return std::to_string(n) + " " + (n == 1 ? um : varios);
}

// "5 pictures, 2 sounds" from the source's asset list.
std::string oQueUsa(const nlohmann::json& fonte) {
  // Counts by kind; looking up a kind that is absent gives 0, which leaves it out of the sentence.
  // Kinds other than the three below are counted but not named.
  std::map<std::string, int> porTipo;
  if (auto a = fonte.find("assets"); a != fonte.end() && a->is_array())
    for (const auto& item : *a)
      if (item.is_object()) ++porTipo[texto(item, "kind")];
  std::string s;
  auto junta = [&s](const std::string& parte) { s += (s.empty() ? "" : ", ") + parte; };
  if (int n = porTipo["sprite"]) junta(plural(n, "picture", "pictures"));
  if (int n = porTipo["audio"]) junta(plural(n, "sound", "sounds"));
  if (int n = porTipo["font"]) junta(plural(n, "font", "fonts"));
  return s;
}

}  // namespace

std::string tituloDaObra(const std::string& pacote) {
  static const std::map<std::string, std::string> titulos = {
      {"flite", "Flite speech synthesizer, voice slt"},
      {"fonts-dejavu-core", "DejaVu Sans typeface"},
      {"fonts-sil-andika", "Andika typeface"},
      {"@twemoji/svg", "Twemoji pictures"},
      {"world-atlas", "Natural Earth map of the world"},
      {"tuxpaint-stamps-default", "Tux Paint animal stamps and sounds"},
      {"sound-theme-freedesktop", "Freedesktop sound theme"},
      {"openclipart-png", "Openclipart pictures"},
  };
  // An unlisted package is shown under its own name, so a new source still gets a credit before it
  // has a title here.
  auto it = titulos.find(pacote);
  return it == titulos.end() ? pacote : it->second;
}

std::string nomeDaLicenca(const std::string& licenca) {
  static const std::map<std::string, std::string> nomes = {
      {"OFL-1.1", "SIL Open Font License 1.1"},
      {"CC-BY-4.0", "Creative Commons Attribution 4.0"},
      {"CC-BY-3.0", "Creative Commons Attribution 3.0"},
      {"CC-BY-SA-3.0", "Creative Commons Attribution-ShareAlike 3.0"},
      {"CC0-1.0", "public domain (CC0 1.0)"},
      {"GPL-2.0", "GNU General Public License 2"},
      {"GPL-2", "GNU General Public License 2"},
      {"GPL-2.0-or-later", "GNU General Public License 2 or later"},
      {"MIT", "MIT License"},
      {"ISC", "ISC License"},
  };
  auto it = nomes.find(licenca);
  return it == nomes.end() ? licenca : it->second;
}

std::vector<LinhaCredito> lerCreditos(const std::string& json) {
  std::vector<LinhaCredito> linhas;
  // With exceptions turned off, invalid text gives a discarded value, which is not an object and
  // so ends at the next check.
  const auto j = nlohmann::json::parse(json, nullptr, false);
  if (!j.is_object()) return linhas;
  auto fontes = j.find("sources");
  if (fontes == j.end() || !fontes->is_array()) return linhas;
  for (const auto& f : *fontes) {
    if (!f.is_object()) continue;
    // As people credit a work: its title, then who made it and under which licence.
    const std::string pacote = texto(f, "package");
    const std::string autor = texto(f, "author");
    std::string detalhe = autor.empty() ? "" : "by " + autor;
    // Skips empty parts and puts the dot only between two parts, so an entry without an author
    // starts directly with its licence.
    auto junta = [&detalhe](const std::string& parte) {
      if (!parte.empty()) detalhe += (detalhe.empty() ? "" : " \u00b7 ") + parte;
    };
    junta(nomeDaLicenca(texto(f, "licence")));
    junta(oQueUsa(f));
    linhas.push_back({tituloDaObra(pacote), detalhe});
  }
  return linhas;
}

std::string tituloDoAsset(const std::string& json, const std::string& asset) {
  const auto j = nlohmann::json::parse(json, nullptr, false);
  // The sources are looked up only in an object; the next line repeats that test first, so
  // anything else returns "" early.
  auto fontes = j.is_object() ? j.find("sources") : j.end();
  if (!j.is_object() || fontes == j.end() || !fontes->is_array()) return "";
  for (const auto& f : *fontes) {
    auto a = f.is_object() ? f.find("assets") : f.end();
    if (!f.is_object() || a == f.end() || !a->is_array()) continue;
    for (const auto& item : *a)
      if (item.is_object() && texto(item, "name") == asset) {
        // The first asset with this name decides, even if a later source lists the same name.
        const std::string proprio = texto(item, "title");
        return proprio.empty() ? tituloDaObra(texto(f, "package")) : proprio;
      }
  }
  return "";
}

// Reads the whole file as it is; a file that can't be opened gives "", which the parsers above
// treat as no credits.
std::string leCreditos(const std::filesystem::path& arquivo) {
  std::ifstream in(arquivo);
  if (!in) return {};
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::vector<LinhaCredito> lerCreditosDe(const std::filesystem::path& arquivo) {
  return lerCreditos(leCreditos(arquivo));
}

void ListaCreditos::awake() {
  if (auto* catalogo = engine().service<eng::assets::Catalog>())
    creditos_ = lerCreditosDe(catalogo->folder() / "credits.json");
  // No catalog, an unreadable file and a file without usable sources all end here; the panel still
  // draws, with a single blank page.
  if (creditos_.empty()) eng::log::error("credits.json is missing or empty beside the assets");
  mostra(0);
}

int ListaCreditos::paginas() const {
  // At least 1, so a list without labels doesn't divide by zero.
  const int porPagina = std::max<int>(1, int(Linhas.size()));
  // Rounds up: 9 entries on 4 labels give (9 + 3) / 4 = 3 pages. No entries still count as one
  // page, which keeps the clamp in mostra valid.
  return std::max(1, (int(creditos_.size()) + porPagina - 1) / porPagina);
}

void ListaCreditos::mostra(int pagina) {
  // The clamp lets Proxima and Anterior pass any neighbour: past either end the same page is drawn
  // again.
  pagina_ = std::clamp(pagina, 0, paginas() - 1);
  // With 4 labels and 5 entries, page 1 starts at entry 4: the first label shows it and the other
  // three are hidden and emptied.
  const size_t inicio = size_t(pagina_) * Linhas.size();
  for (size_t k = 0; k < Linhas.size(); ++k) {
    const size_t i = inicio + k;
    const bool tem = i < creditos_.size();
    // Detalhes may be shorter than Linhas; a line without its own detail label shows title and
    // details together.
    eng::ui::Text* detalhe = k < Detalhes.size() ? Detalhes[k].get() : nullptr;
    Linhas[k]->object().setActive(tem);
    if (detalhe) {
      detalhe->object().setActive(tem);
      detalhe->setText(tem ? creditos_[i].detalhe : "");
      Linhas[k]->setText(tem ? creditos_[i].titulo : "");
    } else {
      Linhas[k]->setText(tem ? creditos_[i].texto() : "");
    }
  }
  BtnAnterior->setActive(pagina_ > 0);
  BtnProxima->setActive(pagina_ < paginas() - 1);
  TxtPagina->object().setActive(paginas() > 1);
  TxtPagina->setText(std::to_string(pagina_ + 1) + " / " + std::to_string(paginas()));
}

void ListaCreditos::Proxima() { mostra(pagina_ + 1); }
void ListaCreditos::Anterior() { mostra(pagina_ - 1); }

}  // namespace lumira
