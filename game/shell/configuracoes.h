#pragma once
// App settings: the sound and notification switches (mirrored in the store) and
// the deployment settings (service address, CA file, store pages, certificate
// folder, tester code), read from the settings file with built-in defaults.
#include <filesystem>
#include <string>

namespace lumira {

struct DeploymentSettings {
  std::string urlServidor;
  std::string caFile;
  std::string urlAvaliarAndroid;
  std::string urlAvaliarIOS;
  std::string caminhoSave;
  std::string codigoTestador;
};

class Configuracoes {
 public:
  static inline std::string urlServidor;
  static inline std::string urlAvaliarAndroid;
  static inline std::string urlAvaliarIOS;
  static inline std::string CAMINHO_SAVE;
  static inline bool SOM_ATIVO = false;
  static inline bool NOT_ATIVO = false;
  // CA file trusted for the sign-in service ("" = the system's CAs).
  static inline std::string caFile;
  // Account name of the tester player, who gets the tester screen instead of exercises.
  static inline std::string codigoTestador;

  // Loads the sound and notification flags from the store, writing the first-launch
  // defaults first, and applies the sound flag.
  static void CarregaConf();
  // Flips the sound flag, stores it, applies it; returns the new value.
  static bool ATIVA_SOM();
  // Applies the sound flag to the audio sources of the loaded scene.
  static void SomAtivo();

  // Defaults for a platform and data folder, then the settings file on top.
  static DeploymentSettings defaults(const std::string& platform,
                                     const std::filesystem::path& dataDir,
                                     const std::string& picturesFolder);
  // Reads a settings file (JSON object); missing keys keep their values. Returns
  // false (and logs why) when the file exists but can't be used.
  static bool readFile(const std::filesystem::path& file, DeploymentSettings& into);
  static void apply(const DeploymentSettings& s);
  static void reset();
};

}  // namespace lumira
