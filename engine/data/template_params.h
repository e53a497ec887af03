#pragma once
// Parameters of stored templates, and repeats of a template over a table of rows.
//
// A template lists what it takes under "params" at its root, each parameter with a
// type and, optionally, a default:
//
//   { "params": { "n": "int", "nome": "text", "cor": { "type": "color", "default": "#FFFFFF" } },
//     "name": "Vaga{n}", ...  "text": "{nome}" ...  "color": "{cor}" ... }
//
// In the template's body a string that is exactly "{n}" becomes the value itself (a
// number, a list, true...), and "{n}" inside a longer string becomes the value's text
// ("Vaga{n}" with n = 3 is "Vaga3"); "{n:text}" is the value's text even alone (a
// number on a label). Only declared names may appear in braces, and every declared
// parameter must be used.
//
// An instance gives the values under "with":
//
//   { "template": "Menu/Vaga", "with": { "n": 3, "nome": "Ana" } }
//
// A repeat stands where one object would (in "children" or a scene's "objects") and
// builds one instance per row, in the order of the rows; "with" there gives values
// shared by every row:
//
//   { "repeat": "Menu/Vaga", "columns": ["n", "nome"], "rows": [[1, "Ana"], [2, "Bruno"]] }
//   { "repeat": "Menu/Vaga", "rows": [{ "n": 1, "nome": "Ana" }, { "n": 2, "nome": "Bruno" }] }
//
// An unknown parameter, a missing one (without a default) or a value of the wrong type
// is an error, named by the reader with the file and the object path.
//
// A reference in a template's body that names no object of the template is looked up
// in the file that uses it (a slot's button can call the scene's controller).
#include <string>
#include <vector>

#include "data/object_reader.h"

namespace eng::data {

// Parameter types, as written in "params": text, int, number, bool, vec2, vec3, vec4,
// color, path (an object or component reference), sprite, texture, clip, font, mesh,
// material, list, record.
class TemplateParams {
 public:
  // Reads tmpl's "params"; faults of the declaration or its placeholders go to problems().
  explicit TemplateParams(const Json& tmpl);

  bool empty() const { return params_.empty(); }
  // True when an instance without values can be built (every parameter has a default).
  bool allDefaulted() const;
  // Faults of the template itself (bad declaration, unknown or unused placeholder).
  const std::vector<std::string>& problems() const { return problems_; }

  // The template's body with with's values (with may be null) and the defaults filled in,
  // "params" removed. False, with the reasons in problems, when the values don't fit.
  bool fill(const Json& tmpl, const Json* with, const AssetCheck& assets, Json& out,
            std::vector<std::string>& problems) const;

 private:
  struct Param {
    std::string name;
    std::string type;
    const Json* fallback = nullptr;
  };
  const Param* find(const std::string& name) const;

  std::vector<Param> params_;
  std::vector<std::string> problems_;
};

// True when node is a repeat ({ "repeat": ... }).
bool isRepeat(const Json& node);
// One row of a repeat: its instance node ({ "template", "with" }) and its number from 1.
struct RepeatRow {
  size_t number;
  Json node;
};
// The instances a repeat stands for, in the order of its rows; faults of the repeat go to
// problems (a faulty row is left out and named).
std::vector<RepeatRow> expandRepeat(const Json& node, std::vector<std::string>& problems);

}  // namespace eng::data
