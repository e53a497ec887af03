#pragma once
// The credits list: every third-party source of the app's pictures, sounds and fonts
// with its author and licence, as the asset builder recorded them in credits.json
// beside the built assets. Shown a page at a time in a fixed set of labels.
#include <filesystem>
#include <string>
#include <vector>

#include "core/component.h"
#include "ui/text.h"

namespace lumira {

// One source as a two-line entry, as people credit a work: its title, then who made it,
// the licence by name and what the app takes from it ("Andika typeface" / "by SIL
// International · SIL Open Font License 1.1 · 2 fonts").
struct LinhaCredito {
  std::string titulo;
  std::string detalhe;
  std::string texto() const { return titulo + "\n" + detalhe; }
};

// A source's title by its package ("fonts-sil-andika" is the "Andika typeface"); the
// package name for one not in the table.
std::string tituloDaObra(const std::string& pacote);
// A licence by the name people read ("OFL-1.1" is the "SIL Open Font License 1.1").
std::string nomeDaLicenca(const std::string& licenca);
// What a credited asset is called in a credits.json text: its own title ("Airplane"),
// else its source's; "" for an asset it doesn't list.
std::string tituloDoAsset(const std::string& json, const std::string& asset);
// The text of a credits.json ("" when it can't be read).
std::string leCreditos(const std::filesystem::path& arquivo);

// The entries of a credits.json text; empty when it isn't one.
std::vector<LinhaCredito> lerCreditos(const std::string& json);
std::vector<LinhaCredito> lerCreditosDe(const std::filesystem::path& arquivo);

class ListaCreditos : public eng::Component {
 public:
  std::vector<eng::Handle<eng::ui::Text>> Linhas;  // the labels of one page, top to bottom
  // Optional second label of each line for the details; without them a line's label
  // holds both rows of the entry.
  std::vector<eng::Handle<eng::ui::Text>> Detalhes;
  eng::Handle<eng::GameObject> BtnAnterior;
  eng::Handle<eng::GameObject> BtnProxima;
  eng::Handle<eng::ui::Text> TxtPagina;  // "1 / 2"

  void reflect(eng::Reflector& r) override {
    required(r, "Linhas", Linhas);
    field(r, "Detalhes", Detalhes);
    required(r, "BtnAnterior", BtnAnterior);
    required(r, "BtnProxima", BtnProxima);
    required(r, "TxtPagina", TxtPagina);
  }

  void Proxima();
  void Anterior();

  int pagina() const { return pagina_; }
  int paginas() const;
  const std::vector<LinhaCredito>& creditos() const { return creditos_; }

 protected:
  void awake() override;

 private:
  void mostra(int pagina);

  std::vector<LinhaCredito> creditos_;
  int pagina_ = 0;
};

}  // namespace lumira
