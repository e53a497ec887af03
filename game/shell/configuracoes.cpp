/*
 * Keeps the app's settings in static members filled from two sources. The sound and notification
 * switches come from the settings store, and a change of sound is written back and applied at
 * once. The deployment values travel in a DeploymentSettings: defaults builds it, readFile
 * overwrites the keys it finds, and apply copies the result into the statics.
 */
#include "shell/configuracoes.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/engine.h"
#include "core/log.h"
#include "shell/nomes_player_prefs.h"
#include "shell/servicos.h"
#include "store/settings_store.h"

namespace lumira {

void Configuracoes::CarregaConf() {
  eng::SettingsStore& store = prefs();
  // PRI_ACESSO marks the first launch: while it reads 0 both switches are stored as on, and later
  // launches keep the student's choices.
  if (store.getInt(NomesPlayerPrefs::PRI_ACESSO) == 0) {
    store.setInt(NomesPlayerPrefs::PRI_ACESSO, 1);
    store.setInt(NomesPlayerPrefs::SOM_ATIVO, 1);
    store.setInt(NomesPlayerPrefs::NOT_ATIVO, 1);
  }
  // Only a stored 1 means on; any other number reads as off.
  SOM_ATIVO = store.getInt(NomesPlayerPrefs::SOM_ATIVO) == 1;
  NOT_ATIVO = store.getInt(NomesPlayerPrefs::NOT_ATIVO) == 1;
  SomAtivo();
}

bool Configuracoes::ATIVA_SOM() {
  SOM_ATIVO = !SOM_ATIVO;
  prefs().setInt(NomesPlayerPrefs::SOM_ATIVO, SOM_ATIVO ? 1 : 0);
  SomAtivo();
  return SOM_ATIVO;
}

void Configuracoes::SomAtivo() { aplicaSom(SOM_ATIVO); }

DeploymentSettings Configuracoes::defaults(const std::string& platform,
                                           const std::filesystem::path& dataDir,
                                           const std::string& picturesFolder) {
  DeploymentSettings s;
  // The school's service stand-in that scripts/run starts on this machine.
  s.urlServidor = "https://127.0.0.1:8443/orvalisnew/ws/executa.aspx";
  s.caFile = (dataDir / "school-service" / "cert.pem").string();
  s.urlAvaliarAndroid = "https://play.google.com/store/apps/details?id=com.lumira.lumira2";
  s.urlAvaliarIOS = "https://apps.apple.com/app/lumira-2/id6450000000";
  // Windows gets a fixed folder, and picturesFolder is ignored there.
  s.caminhoSave = platform == "Windows" ? "C:/Lumira 2/" : picturesFolder + "/Lumira 2/";
  s.codigoTestador = "QZ58";
  return s;
}

bool Configuracoes::readFile(const std::filesystem::path& file, DeploymentSettings& into) {
  std::error_code ec;
  // A missing file is no error: the caller's values stand.
  if (!std::filesystem::exists(file, ec)) return true;
  std::ifstream in(file);
  std::stringstream ss;
  ss << in.rdbuf();
  // With exceptions off, bad JSON comes back as a discarded value. An empty or unreadable file
  // ends up there too.
  nlohmann::json j = nlohmann::json::parse(ss.str(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    eng::log::error("settings file " + file.string() + " is not a JSON object; using defaults");
    return false;
  }
  bool ok = true;
  // Copies one key if present. A value of the wrong type is logged and makes the result false, but
  // the other keys are still taken, so into may be partly updated on false.
  auto take = [&](const char* key, std::string& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (it->is_string())
      out = it->get<std::string>();
    else {
      eng::log::error(std::string("settings file: '") + key + "' must be a string");
      ok = false;
    }
  };
  take("service_url", into.urlServidor);
  take("ca_file", into.caFile);
  take("store_page_android", into.urlAvaliarAndroid);
  take("store_page_ios", into.urlAvaliarIOS);
  take("certificate_folder", into.caminhoSave);
  take("tester_code", into.codigoTestador);
  return ok;
}

void Configuracoes::apply(const DeploymentSettings& s) {
  urlServidor = s.urlServidor;
  caFile = s.caFile;
  urlAvaliarAndroid = s.urlAvaliarAndroid;
  urlAvaliarIOS = s.urlAvaliarIOS;
  CAMINHO_SAVE = s.caminhoSave;
  // Code that appends a file name needs the closing slash: "D:/x" becomes "D:/x/". An empty folder
  // stays empty, since a lone slash would mean the root.
  if (!CAMINHO_SAVE.empty() && CAMINHO_SAVE.back() != '/') CAMINHO_SAVE += '/';
  codigoTestador = s.codigoTestador;
}

// Clears the statics only; the stored switches stay, and CarregaConf reads them back.
void Configuracoes::reset() {
  urlServidor.clear();
  urlAvaliarAndroid.clear();
  urlAvaliarIOS.clear();
  CAMINHO_SAVE.clear();
  caFile.clear();
  codigoTestador.clear();
  SOM_ATIVO = NOT_ATIVO = false;
}

}  // namespace lumira
