/*
 * Brings the app up on an engine: components and static state first, then services and settings,
 * then the systems that use them, and last the scene list and first scene. Later steps in boot
 * fetch what earlier ones provided, so their order is part of the contract. Platform services and
 * a renderer that the caller has already provided are kept. The remaining functions supply the
 * default paths and the scene order that boot or its caller needs.
 */
#include "app.h"

#include <cstdlib>

#include "assets/catalog.h"
#include "assets/clip.h"
#include "audio/audio_source.h"
#include "audio/audio_system.h"
#include "core/log.h"
#include "core/registry.h"
#include "data/file_factory.h"
#include "net/http_client.h"
#include "physics2d/physics2d.h"
#include "physics3d/physics3d.h"
#include "platform/app_services.h"
#include "render/null_renderer.h"
#include "render/render_system.h"
#include "render/world_system.h"
#include "ui/register.h"
#include "ui/ui_system.h"
#include "shell/clique.h"
#include "shell/aviso_gravacao.h"
#include "shell/configuracoes.h"
#include "shell/dialogo.h"
#include "shell/estaticos.h"
#include "course/register.h"
#include "exercises/register.h"
#include "flight/register.h"
#include "players/register.h"
#include "shell/register.h"
#include "shell/start.h"
#include "shell/transicao.h"
#include "store/settings_store.h"
#include "tween/tween_system.h"

namespace lumira {

namespace fs = std::filesystem;

namespace {
// Moves web requests along once a frame.
class NetPump : public eng::System {
 public:
  void beginFrame(eng::Engine& e) override {
    if (auto* http = e.service<eng::HttpClient>()) http->poll();
  }
  // While requests are running this asks for a wake-up after 0 seconds, so that beginFrame keeps
  // polling them; with no client or nothing running it asks for none.
  std::optional<double> nextWakeUp(const eng::Engine& e) const override {
    auto* http = e.service<eng::HttpClient>();
    return http && http->busy() ? std::optional<double>(0.0) : std::nullopt;
  }
};
}  // namespace

const std::vector<std::string>& buildList() {
  static const std::vector<std::string> list = [] {
    // Positions follow from the order of these pushes: Game1 is at 4 and Game20 at 23, GameTeste
    // at 24, EscolhaNave at 25, Game_0 at 26 and Jogo_Forca at 40. Inserting a scene shifts the
    // number of those after it, and the logout in Config loads scene 0 by number.
    std::vector<std::string> l = {"Splash", "Inicio", "Menu", "Principal"};
    for (int n = 1; n <= 20; ++n) l.push_back("Game" + std::to_string(n));
    l.push_back("GameTeste");
    l.push_back("EscolhaNave");
    for (int n = 0; n <= 10; ++n) l.push_back("Game_" + std::to_string(n));
    for (const char* s : {"Tutorial", "Print", "CenaFinal", "Jogo_Forca"}) l.push_back(s);
    return l;
  }();
  return list;
}

void registerComponents() {
  eng::ui::registerComponents();
  eng::physics2d::registerComponents();
  eng::physics3d::registerComponents();
  eng::render::registerComponents3D();
  eng::audio::registerAudioComponents();
  auto& r = eng::ComponentRegistry::instance();
  r.add<start>("start");
  registerShellComponents();
  registerAnimationComponents();
  registerLoginComponents();
  registerRosterComponents();
  registerCourseComponents();
  registerMapComponents();
  registerProgressComponents();
  registerExerciseComponents();
  registerFlightComponents();
}

// Static members outlive an Engine, so a second boot in the same process would otherwise start
// with the state left by the first.
void resetStatics() {
  Estaticos::reset();
  Configuracoes::reset();
  Dialogo::reset();
  resetLoginStatics();
  resetCourseStatics();
  resetFlightStatics();
}

fs::path defaultDataDir() {
  // A variable that is set but empty counts as unset. Without a usable HOME either, the path
  // becomes relative to the working directory: ./.local/share/lumira2.
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return fs::path(x) / "lumira2";
  const char* home = std::getenv("HOME");
  return fs::path(home && *home ? home : ".") / ".local/share/lumira2";
}

fs::path defaultConfigFile() {
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x)
    return fs::path(x) / "lumira2/settings.json";
  const char* home = std::getenv("HOME");
  return fs::path(home && *home ? home : ".") / ".config/lumira2/settings.json";
}

fs::path storeFile(const fs::path& dataDir) { return dataDir / "prefs.sqlite"; }

void boot(eng::Engine& engine, const AppOptions& o) {
  registerComponents();
  // Must come before Configuracoes::apply below, since resetting afterwards would discard the
  // settings just read.
  resetStatics();
  registerFlightMeshes(engine);

  // The settings defaults below dereference this service without a check, so one has to exist from
  // here on.
  if (!engine.service<eng::AppServices>())
    engine.provide<eng::AppServices>(o.headless ? std::make_shared<eng::RecordingAppServices>()
                                                : std::make_shared<eng::AppServices>());
  engine.provide(
      std::shared_ptr<eng::SettingsStore>(eng::SettingsStore::open(storeFile(o.dataDir))));
  // The student hears about a store that can't save from the first screen on.
  AvisoGravacao::install(engine);

  // Settings are layered and the later layer wins: platform defaults, then the configuration file,
  // then the command-line overrides. An empty override leaves the value beneath it alone, so an
  // override can't be used to blank a setting.
  DeploymentSettings s =
      Configuracoes::defaults(engine.service<eng::AppServices>()->platformName(), o.dataDir,
                              engine.service<eng::AppServices>()->picturesFolder());
  Configuracoes::readFile(o.configFile, s);
  if (!o.serverOverride.empty()) s.urlServidor = o.serverOverride;
  if (!o.caFileOverride.empty()) s.caFile = o.caFileOverride;
  if (!o.certificatesOverride.empty()) s.caminhoSave = o.certificatesOverride;
  Configuracoes::apply(s);

  eng::HttpSettings http;
  std::error_code ec;
  // With the error code, exists reports a path it can't examine as false instead of throwing; the
  // client then keeps its default caFile. The path is read from Configuracoes, so apply has to run
  // first.
  if (!Configuracoes::caFile.empty() && fs::exists(Configuracoes::caFile, ec))
    http.caFile = Configuracoes::caFile;
  engine.provide(std::make_shared<eng::HttpClient>(http));
  engine.addSystem(std::make_shared<NetPump>());

  // Pictures, sounds and fonts made by the asset builder.
  auto catalog = eng::assets::Catalog::open(o.builtAssetsDir);
  // One catalog object is registered under two types, so code asking for the AssetLocator
  // interface and code asking for the Catalog share it, as does the clip library.
  engine.provide<eng::AssetLocator>(catalog);
  engine.provide<eng::assets::Catalog>(catalog);
  auto clips = std::make_shared<eng::assets::ClipLibrary>(catalog);
  engine.provide(clips);
  engine.addSystem(std::make_shared<eng::audio::AudioSystem>(
      clips, o.headless ? eng::audio::BackendChoice::Null : eng::audio::BackendChoice::Auto));

  // The screen: a window's renderer when the caller made one, else the null one.
  if (!engine.service<eng::render::Renderer>())
    engine.provide<eng::render::Renderer>(std::make_shared<eng::render::NullRenderer>());
  eng::ui::UiSystem::install(engine);
  SomDoClique::instala(engine);
  eng::tween::TweenSystem::install(engine);
  engine.addSystem(std::make_shared<transicao::Saida>());  // after the tweens: see its header
  eng::physics2d::Physics2D::install(engine);
  eng::physics3d::Physics3D::install(engine);
  eng::render::WorldSystem::install(engine);  // gathers the 3D world before it is drawn
  engine.addSystem(
      std::make_shared<eng::render::RenderSystem>(*engine.service<eng::render::Renderer>()));

  // The factory and the build list are in place before the first scene loads, since loading needs
  // both the objects' source and the scene names.
  engine.setFactory(std::make_shared<eng::data::FileObjectFactory>(o.assetsDir));
  engine.scenes().setBuildList(buildList());
  // With loadFirstScene off, boot ends with everything set up and leaves the choice of scene to
  // the caller.
  if (o.loadFirstScene) engine.scenes().loadNow(buildList().front());
}

}  // namespace lumira
