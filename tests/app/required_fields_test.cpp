// The controllers' required fields: each one left out of (or emptied in) the real scene or
// template file that sets it is reported with the file, the object and the field, and the
// file no longer passes scene-lint.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <vector>

#include "app.h"
#include "core/component.h"
#include "core/registry.h"
#include "data/file_factory.h"
#include "support/app_harness.h"
#include "support/temp_assets.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Each controller with the fields its scene must fill.
const std::map<std::string, std::set<std::string>> kRequired = {
    {"Login",
     {"proximaCena", "Usuario", "Senha", "Esconde", "load", "TweenSaida", "Bemvindo",
      "TxtBemvindo"}},
    {"ControleMenu",
     {"Btns", "PainelNew", "Usuario", "levelEasy", "PainelLoad", "Imagens3D", "GO_Creditos",
      "templateConfig"}},
    {"Botao3D", {"Imagens", "levelObj"}},
    {"DlgTela", {"BOK", "BYes", "BNo", "DiaTXT"}},
    {"Config", {"ImagensSons", "Tela", "ObjSom"}},
    {"EscolhaGame",
     {"TxtTop", "BtnsGames", "Checks", "BtVoo", "BTuto", "CampoDescricaoCidade", "Cidade",
      "Cidades", "templateTitulo"}},
    {"Creditos", {"Tela"}},
    {"Game3",
     {"acAcerto", "acErro", "audiosBixos", "fundoEspera", "objs", "objsRef", "sons", "tocador"}},
    {"Game18",
     {"exercicios", "tocador", "acAcerto", "acErro", "fundoEspera", "crimes", "pistas", "telaFinal",
      "telaGanhou", "telaPerdeu"}},
    {"principal_game2_2",
     {"cartasTela", "costaCarta", "frenteTexto", "fundoEspera", "infoCartas", "somAcerto",
      "somErro", "tocarSom"}},
    {"Game6_2",
     {"apito", "bomba", "btStart", "defuse", "explosao", "particulaExplosao", "relogio", "sons",
      "telaBloqueio"}},
    {"Game6_2ArrastarSoltar", {"scriptPrincipal"}},
    {"CreditosImg", {"TxtCredito"}},
    {"ListaCreditos", {"Linhas", "BtnAnterior", "BtnProxima", "TxtPagina"}},
    {"Help", {"ObjetoFelp", "TelasTuto", "TxtParte1", "TxtParte2"}},
    {"AnimacaoFinal", {"CampoTxt", "Btnfinal", "Celebracao"}},
    {"MenuGame",
     {"ListaCidades", "ListaRotas", "templateEscolha", "medalha", "Meldalhas", "Nome",
      "BtnAnimFinal"}},
    {"Titulo", {"TxtTop", "Enunciado"}},
    {"ConquistasNoMapa", {"Aviao", "Aviso", "TxtAviso", "Festa"}},
    {"GameTeste", {"Pontos"}},
    {"Score",
     {"Medalha", "Pontos", "TryAgain", "Bvoo", "Parabens", "NaoGravou", "Festa", "Perfeito",
      "Encoraja", "Placar"}},
    {"Print", {"Nome", "Total", "BoxSave", "TextSave", "Data", "ContaMedalhas"}},
    {"Game12Drag", {"scriptPrincipal"}},
    {"Script",
     {"alternativas", "corretas", "Audios", "BtnTxtA", "BtnTxtB", "BtnAudio", "SonsAcertoErro"}},
    {"principal20",
     {"frases", "frasesCorretas", "alternativas", "corretas", "audios", "somErro", "btnAudio",
      "Botoes", "texto", "AreaDeDeriva", "Bloqueio"}},
    {"Apoio20", {"p"}},
    {"Game16", {"rodadas", "Audios", "acAcerto", "acErro", "tocador", "fundoEspera"}},
    {"Game16Drag", {"script"}},
    {"Jogar_Game7_1",
     {"Nuvem", "TextRespostas", "TextPergunta", "TextTempo", "Relogio", "Perguntas", "Validar"}},
    {"Validar_Game7_1", {"ScriptJogar", "Orelha", "SomAcerto", "SomErro"}},
    {"Principal_Game10_2",
     {"Palavras", "PalavrasErradas", "FundoPalavras", "EscritaPalavras", "Chao", "Orelha",
      "SomAcerto", "SomErro"}},
    {"Colisor_Game10_2", {"Script_Principal"}},
    {"AlcanceDaCaixa", {"Caixa"}},
    {"Principal_Game7_2",
     {"Perguntas", "Frases", "FundoPergunta", "TextResposta", "Check", "Progresso",
      "SetaPerguntaMais", "SetaRespostaMais", "SomAcerto", "SomErro", "Orelha"}},
    {"ScriptPrincipal_Hangman",
     {"palavras", "dicas", "letrasAlfabeto", "txtCampos_GO", "Dica", "PartesDaForca", "ContaErros",
      "PlayerSom", "acAcerto", "acErro"}},
    {"Game8", {"exercicios", "tocador", "acAcerto", "acErro", "fundoEspera"}},
    {"Game1", {"exercicios", "tocador", "acErro", "fundoEspera"}},
    {"Game2", {"exercicios", "tocador", "acAcerto", "acErro", "fundoEspera"}},
    {"Game4", {"exercicios", "tocador", "acAcerto", "acErro", "fundoEspera"}},
    {"Game6", {"exercicios", "tocador", "acAcerto", "acErro", "fundoEspera"}},
    {"Game9",
     {"exercicios", "tocador", "acAcerto", "acErro", "fundoEspera", "Audios", "Sentencas"}},
    {"Game11", {"exercicios", "tocador", "acAcerto", "acErro", "fundoEspera", "AudiosRodada"}},
    {"Game12", {"exercicios", "tocador", "acAcerto", "acErro", "fundoEspera"}},
    {"Game3_1_Principal",
     {"GuardaBotao", "BtnRepete", "SomAcerto", "SomErro", "PreencheLista", "ImagemResp"}},
    {"Game8_1_Principal", {"GuardaBotao", "BtnRepete", "SomAcerto", "SomErro", "PreencheLista"}},
    {"Game9_2_Principal",
     {"GuardaBotao", "SomAcerto", "SomErro", "PreencheLista", "Imagem", "Titulo"}},
    {"Game9_1_Principal",
     {"BtnRepeteAudio", "SomAcerto", "SomErro", "PreencheLista", "PecaArrasta", "ColisorPeca"}},
    {"Game9Lum1", {"exercicios", "tocador", "acAcerto", "acErro", "fundoEspera", "ex1", "acPerg"}},
    {"Game1Lum1", {"exercicios", "tocador", "acAcerto", "acErro", "fundoEspera"}},
    {"tocarSom_game6_1", {"botoesAudio", "fundoEspera", "itensLiga", "audios", "tocarSom"}},
    {"Game13", {"telaBloqueio", "sons", "bts", "imagem", "questoes"}},
    {"Game14", {"telaBloqueio", "sons", "frases", "Audios", "texto", "bts", "certas"}},
    {"Game17", {"telaBloqueio", "sons", "questoes", "bts"}},
    {"Game15", {"telaBloqueio", "sons", "bts", "palavra", "content", "contentOculto", "questoes"}},
    {"Game19", {"telaBloqueio", "sons", "questoes", "relogio"}},
    {"BarraFixa", {"TituloPrefab"}},
    {"SalaDePratica", {"Entradas"}},
    {"Game5", {"exercicios", "tocador", "acAcerto", "acErro", "fundoEspera", "Audios"}},
    {"Game7", {"exercicios", "tocador", "acAcerto", "acErro", "fundoEspera"}},
    {"Game10", {"exercicios", "tocador", "acAcerto", "acErro", "fundoEspera"}},
    {"Game5Drag", {"scriptPrincipal"}},
    {"Game7Drag", {"scriptPrincipal", "tocador"}},
    {"Game10Drag", {"scriptPrincipal", "tocador", "acJogo"}},
    {"GuardaTexto", {"textoComp"}},
    {"GameDrag", {"exercicios", "arrastados", "somAcerto", "somErro", "tocaAudio", "fundo"}},
    {"GameDrag_Drag", {"textos", "scriptPrincipal"}},
    {"Game10_1", {"exercicio", "alternativas", "frase", "ImagemRodada", "telaBloqueio", "sons"}},
    {"Game10_1ArrastarSoltar", {"scriptPrincipal"}},
    {"GameDragTipo2", {"frases", "sorteiaGOS", "acAcerto", "acErro", "tocador", "fundoEspera"}},
    {"Game10p2",
     {"frases", "sorteiaGOS", "acAcerto", "acErro", "tocador", "fundoEspera", "scriptControle"}},
    {"Game10p2_ControlaRodada", {"exercicios", "Orelha", "SonsAcertoErro"}},
    {"GameDragTipo2_Drag", {"scriptPrincipal"}},
    {"Game10p2_Drag", {"scriptPrincipal"}},
    {"Ligar", {"ItensLigar", "BtnOK", "Orelha", "SonsAcertoErro", "Linhas"}},
    {"ItemLigar", {"jogo"}},
    {"MarcaDeResposta", {"Certo", "Errado"}},
    {"EscolhaAviao", {"Botoes", "BoxAviao", "InfoTransform", "NomeEdescricao", "TXTAviaoes"}},
    {"MoveAviao",
     {"TextoAltimetro", "TextoVelocidade", "txtAtitude", "TxtTempo", "PonteiroAltimetro",
      "MarcadorHorizontal"}},
    {"principal_Lumira2",
     {"TextoAltimetro", "TextoVelocidade", "txtAtitude", "TxtTempo", "PonteiroAltimetro",
      "MarcadorHorizontal", "skyboxes", "avioes", "Tempo", "aeronave", "entrada"}},
    {"ComandoQuatroEixos", {"aeronave"}},
    {"InfoTouches", {"leftController", "rightController"}},
    {"ControleDesafio", {"TxtTempo", "AeroportoDestino", "SetaBaixo", "SetaCima", "Pousado"}},
    {"SistemaRaios", {"audiosource", "raiosPrefabs", "Tempo"}},
    {"Tuto",
     {"aviao", "ObjsTutos", "TutoObj", "TxtPri", "TxtParte1", "TxtParte2", "TxtParte3", "TxtParte4",
      "TxtParte5", "BoxDesk", "BoxMobile", "Seta1", "Seta2", "Argolas"}},
    {"TutoSeta1", {"tuto"}},
};

// Controllers built ahead of the scene that will use them: their table row is checked, but
// no file sets their fields yet (tocarSom_game6_1 goes beside lesson 3's matching board).
const std::set<std::string> kNoSceneYet = {"tocarSom_game6_1"};

// The names a component passes to required(), whatever they hold.
class RequiredNames : public eng::Reflector {
 public:
  // A set, so a field declared twice counts once and the result compares directly with a row of
  // kRequired, whatever order the component declares its fields in.
  std::set<std::string> names;
  void visit(const char*, int&) override {}
  void visit(const char*, float&) override {}
  void visit(const char*, bool&) override {}
  void visit(const char*, std::string&) override {}
  void visit(const char*, eng::Vec2&) override {}
  void visit(const char*, eng::Vec3&) override {}
  void visit(const char*, eng::Vec4&) override {}
  void visit(const char*, eng::Color&) override {}
  void visitObject(const char*, std::function<void(eng::GameObject*)>) override {}
  void visitComponent(const char*, const std::type_info&,
                      std::function<bool(eng::GameObject*)>) override {}
  void visitAsset(const char*, eng::AssetRef&, eng::AssetKind) override {}
  void visitEvent(const char*, eng::Event&) override {}
  // Handing back the size it was given asks for no resizing, so a component's lists keep their
  // length while it is being inspected.
  size_t beginList(const char*, size_t n) override { return n; }
  void endList() override {}
  bool beginRecord(const char*) override { return false; }
  void endRecord() override {}
  // The bool is ignored: a freshly created component has most of its fields unset, and what
  // matters here is that the field is declared as required, not whether it is filled.
  void require(const char* n, bool) override { names.insert(n); }
};

// Where a component's field is set in the assets: the file, the JSON holding the field
// and the name of the object it belongs to.
struct Place {
  fs::path file;  // relative to the assets folder
  // Slash-separated path of names from the file's top object down, as findIn builds it; a top
  // object is just its own name, such as "Inicio".
  std::string object;
};

// Looks through an object node (or a scene file's root list) whose parent is at path.
bool findIn(Json& node, const std::string& type, const std::string& key, const std::string& path,
            Json** fields, std::string* object) {
  // Depth first and in file order: the first match ends the whole search, so a field set in
  // several places yields the earliest one.
  if (node.is_array()) {
    for (auto& e : node)
      if (findIn(e, type, key, path, fields, object)) return true;
    return false;
  }
  if (!node.is_object()) return false;
  // The wrapper of a scene file is not an object of the scene, so the path starts again from empty
  // and the wrapper adds no name to it.
  if (node.contains("objects")) return findIn(node["objects"], type, key, "", fields, object);
  // An object without a name contributes an empty string instead of throwing, as value() falls
  // back to its default for a missing key.
  const std::string name = node.value("name", "");
  const std::string here = path.empty() ? name : path + "/" + name;
  // In a component entry the fields sit beside "type" in the same JSON object, so that object
  // itself is what the caller gets to edit.
  if (node.contains("components") && node["components"].is_array())
    for (auto& c : node["components"])
      if (c.is_object() && c.value("type", "") == type && c.contains(key)) {
        *fields = &c;
        *object = here;
        return true;
      }
  // An object may also set a component's fields through overrides. There the values lie one level
  // deeper, under "fields", and the component is named by "component" instead of "type".
  if (node.contains("overrides"))
    for (auto& o : node["overrides"])
      if (o.value("component", "") == type && o.contains("fields") && o["fields"].contains(key)) {
        *fields = &o["fields"];
        // The override's path is relative to this object. Empty or "." means the object itself;
        // otherwise it is appended, so an override for "Cartao" on "Canvas/Painel" is reported as
        // "Canvas/Painel/Cartao".
        const std::string sub = o.value("path", "");
        *object = sub.empty() || sub == "." ? here : here + "/" + sub;
        return true;
      }
  // Children come last, after the object's own components and overrides, and receive this object's
  // path as their parent path.
  return node.contains("children") && findIn(node["children"], type, key, here, fields, object);
}

// A file that cannot be opened or holds malformed JSON makes parse throw, which gtest reports as a
// failure of the running test.
Json readJson(const fs::path& p) {
  std::ifstream in(p);
  return Json::parse(in);
}

// The first scene or template file that sets type.key, with the field removed (or emptied,
// when the component's own default would fill it).
std::optional<Place> withoutField(const fs::path& assets, const std::string& type,
                                  const std::string& key, bool empty) {
  // Every file read once: the tests put each spoiled file back as it was, so the app's own
  // files stand for the copy's.
  static std::vector<std::pair<fs::path, Json>> docs;  // relative path, content; sorted
  // Filled on the first call and kept for the rest of the process, so later keys and later tests
  // cost a search in memory and not another read of every file.
  if (docs.empty()) {
    const fs::path from = lumira::test::assetsDir();
    // JSON files lying directly in the assets folder are passed over; the search covers those in
    // its subfolders, at any depth.
    for (auto& e : fs::recursive_directory_iterator(from))
      if (e.path().extension() == ".json" && e.path().parent_path() != from)
        docs.emplace_back(fs::relative(e.path(), from), readJson(e.path()));
    // Directory iteration has no defined order. Sorting by relative path makes the first file
    // found, and so the file that gets spoiled, the same on every run.
    std::sort(docs.begin(), docs.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
  }
  for (auto& [rel, original] : docs) {
    Json* fields = nullptr;
    std::string object;
    // The cached document is searched first, so the full JSON copy below is made for the matching
    // file alone.
    if (!findIn(original, type, key, "", &fields, &object)) continue;
    // The edit goes into a copy, because docs must keep the intact content for the next key. The
    // search is then repeated on the copy: the pointer from the first one leads into the cached
    // document, and erasing through it would remove the field for the rest of the process.
    Json doc = original;
    findIn(doc, type, key, "", &fields, &object);
    // Erasing is not enough for a field with a default, since the component would keep that
    // default and nothing would be reported. Such a field is overwritten with an empty value of a
    // fitting kind: a list becomes [], anything else becomes "".
    if (!empty)
      fields->erase(key);
    else
      (*fields)[key] = (*fields)[key].is_array() ? Json::array() : Json("");
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before the caller has it read.
    std::ofstream(assets / rel) << doc.dump(1);
    return Place{rel, object};
  }
  // Reached when no searched file sets the field. The callers assert on the result, so a required
  // field that no scene or template fills fails its test.
  return std::nullopt;
}

// Common ground for the tests: the component types registered, and a private copy of the assets
// that can be damaged without touching the real ones.
class RequiredFields : public ::testing::Test {
 protected:
  // Registration must come before a test body runs, as the tests look component types up by name
  // and use the result at once.
  void SetUp() override { lumira::registerComponents(); }
  // A fresh copy of the app's scenes and templates.
  fs::path copyAssets() {
    // Clearing the target first matters because fs::copy, given no overwrite option, reports an
    // error for a file that already exists.
    const fs::path to = tmp.assets();
    fs::remove_all(to);
    fs::copy(lumira::test::assetsDir(), to, fs::copy_options::recursive);
    return to;
  }
  // gtest builds a new fixture object for each test, so every case of EachRequiredField starts
  // with its own TempAssets.
  test::TempAssets tmp;
};

// Compares in both directions: a field the component requires but its row lacks fails, and so does
// a row entry the component no longer requires. A registered component without a row must require
// nothing.
TEST_F(RequiredFields, EveryControllerDeclaresTheFieldsOfTheTable) {
  auto& registry = eng::ComponentRegistry::instance();
  for (const std::string& name : registry.names()) {
    RequiredNames seen;
    // reflect runs on a bare component outside any scene. The visitor changes none of its fields;
    // it just gathers the names handed to require.
    registry.find(name)->create()->reflect(seen);
    auto it = kRequired.find(name);
    EXPECT_EQ(seen.names, it == kRequired.end() ? std::set<std::string>{} : it->second) << name;
  }
}

// One case per component, so each runs on its own (the whole table takes minutes under
// the sanitizers on a busy machine).
class EachRequiredField : public RequiredFields,
                          public ::testing::WithParamInterface<std::string> {};

// The names come out in the map's alphabetical order. Each one becomes a separate test case, so a
// new row in kRequired gets its case without further edits here.
std::vector<std::string> typesWithScenes() {
  std::vector<std::string> types;
  for (const auto& [type, keys] : kRequired)
    if (!kNoSceneYet.count(type)) types.push_back(type);
  return types;
}

TEST_P(EachRequiredField, LeftOutIsReportedWithTheFileAndTheObject) {
  auto& registry = eng::ComponentRegistry::instance();
  // One copy serves all the keys of the component, which works because every spoiled file is
  // restored at the end of its turn.
  const fs::path assets = copyAssets();
  const std::string& type = GetParam();
  const std::set<std::string>& keys = kRequired.at(type);
  // What a newly created component already reports as missing. A required key absent from this
  // list has a default of its own, and that decides between erasing and emptying below.
  const auto blank = eng::missingRequired(*registry.find(type)->create());
  for (const std::string& key : keys) {
    SCOPED_TRACE(type + "." + key);
    // A field with a default of its own is still empty once the file says "".
    const bool hasDefault = std::find(blank.begin(), blank.end(), key) == blank.end();
    // Without a place there is no file to check, so the assertion leaves the test and the
    // remaining keys of this component are not tried.
    const auto place = withoutField(assets, type, key, hasDefault);
    ASSERT_TRUE(place) << "no scene or template sets it";
    // Built after the file is spoiled, and anew for each key, so it cannot hold content read
    // before the change or during an earlier key.
    eng::data::FileObjectFactory factory(assets);
    const std::string problem =
        "component " + type + ": required field '" + key + "' is missing or empty";
    // The spoiled file decides how to check: a top-level "params" marks a template that cannot be
    // checked by itself, so all the files are checked instead of this one.
    if (readJson(assets / place->file).contains("params")) {
      // A template with parameters is built, and checked, where a file uses it: the
      // message names that file and the instance's path.
      const auto errors = factory.checkAll();
      // The file and path of the instance are not known here, so the match is loose: the message
      // must begin with "assets/" and carry the problem text after a colon.
      EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [&](const std::string& e) {
        return e.rfind("assets/", 0) == 0 && e.find(": " + problem) != std::string::npos;
      })) << problem;
    } else {
      // Here the whole message is known and must match exactly, for example
      // "assets/scenes/Inicio.json: Inicio: component Login: required field 'Usuario' is missing
      // or empty".
      const auto errors = factory.checkFile(assets / place->file);
      const std::string want =
          (fs::path("assets") / place->file).string() + ": " + place->object + ": " + problem;
      EXPECT_NE(std::find(errors.begin(), errors.end(), want), errors.end())
          << "wants: " << want << "\n got: " << (errors.empty() ? "nothing" : errors[0]);
    }
    // Puts the real file back before the next key. Otherwise the damage would pile up, and a later
    // checkAll would also report fields removed in earlier turns.
    fs::copy_file(lumira::test::assetsDir() / place->file, assets / place->file,
                  fs::copy_options::overwrite_existing);
  }
}

// The component name becomes the last part of the test name, so one component can be run with a
// filter. gtest accepts letters, digits and underscores there, which the names in kRequired keep
// to.
INSTANTIATE_TEST_SUITE_P(EveryComponent, EachRequiredField, ::testing::ValuesIn(typesWithScenes()),
                         [](const auto& info) { return info.param; });

// scene-lint itself, on the sign-in scene without its user name field.
TEST_F(RequiredFields, SceneLintFailsNamingTheFileAndThePath) {
  const fs::path assets = copyAssets();
  const auto place = withoutField(assets, "Login", "Usuario", false);
  ASSERT_TRUE(place);
  // The single quotes keep paths with spaces whole in the shell, and 2>&1 joins the error output
  // to the standard output, the one stream popen passes on.
  const std::string cmd = std::string("'") + LUMIRA_SCENE_LINT_EXE + "' '" + assets.string() +
                          "' --built '" + LUMIRA_BINARY_DIR + "/assets-built' 2>&1";
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  // The pipe is read to its end first, so the tool is never left blocked on a full pipe. pclose
  // returns a wait status, not the exit code, hence WEXITSTATUS below.
  const int status = pclose(p);
  EXPECT_EQ(WEXITSTATUS(status), 1) << out;
  EXPECT_NE(out.find("assets/scenes/Inicio.json: Inicio: component Login: required field "
                     "'Usuario' is missing or empty"),
            std::string::npos)
      << out;
  // The summary line uses the plural for a single problem as well.
  EXPECT_NE(out.find("1 problems"), std::string::npos) << out;
}

}  // namespace
