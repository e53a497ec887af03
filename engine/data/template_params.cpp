/*
 * Checks and fills parameterised JSON templates, and turns a repeat into one instance node per
 * row. The constructor reads the declarations and walks the body once, collecting faults; fill
 * later picks a value for each parameter, checks it and writes it into a copy of the body. Both
 * find braces through forEachString and forEachPlaceholder, so they agree on what counts as a
 * placeholder. expandRepeat only builds nodes with "template" and "with"; it doesn't check the
 * values against the template's types. Faults are gathered as messages rather than stopping at the
 * first one.
 */
#include "data/template_params.h"

#include <functional>
#include <optional>
#include <map>
#include <set>
#include <string_view>

namespace eng::data {

namespace {

// One row per parameter type. asset is set only for types whose values name an asset, which makes
// fill look the name up as well as check its JSON type.
struct TypeInfo {
  const char* name;
  const char* expected;  // for messages: "expected an integer"
  bool spliceable;       // may stand inside a longer text
  std::optional<AssetKind> asset;
};

// Built on the first call and never changed, so the pointers typeNamed hands out stay good. The
// names must match the strings tested in fits: a type added here without a branch there accepts
// strings only.
const std::vector<TypeInfo>& types() {
  static const std::vector<TypeInfo> all = {
      {"text", "a text", true, {}},
      {"int", "an integer", true, {}},
      {"number", "a number", true, {}},
      {"bool", "true or false", false, {}},
      {"vec2", "[x, y]", false, {}},
      {"vec3", "[x, y, z]", false, {}},
      {"vec4", "[x, y, z, w]", false, {}},
      {"color", "a colour (\"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a])", false, {}},
      {"path", "an object path", true, {}},
      {"sprite", "a picture name", true, AssetKind::Sprite},
      {"texture", "a texture name", true, AssetKind::Texture},
      {"clip", "a sound name", true, AssetKind::Audio},
      {"font", "a font name", true, AssetKind::Font},
      {"mesh", "a mesh name", true, AssetKind::Mesh},
      {"material", "a material name", true, AssetKind::Material},
      {"list", "a list", false, {}},
      {"record", "an object of fields", false, {}},
  };
  return all;
}

// Null for an unknown type. The constructor reports that once, and later callers just skip their
// type checks.
const TypeInfo* typeNamed(const std::string& name) {
  for (auto& t : types())
    if (name == t.name) return &t;
  return nullptr;
}

std::string typeList() {
  std::string s;
  for (auto& t : types()) s += (s.empty() ? "" : ", ") + std::string(t.name);
  return s;
}

bool isVec(const Json& v, size_t n) {
  if (!v.is_array() || v.size() != n) return false;
  for (auto& e : v)
    if (!e.is_number()) return false;
  return true;
}

// A float passes when it has no fraction: 3.0 becomes 3 and compares equal, 3.5 becomes 3 and
// doesn't.
bool isInteger(const Json& v) {
  return v.is_number_integer() || v.is_number_unsigned() ||
         (v.is_number_float() && v.get<double>() == double(int(v.get<double>())));
}

// Whether v is a value of type t, leaving asset names aside.
bool fits(const TypeInfo& t, const Json& v) {
  // A std::string, so that the comparisons below are by content and not by pointer.
  const std::string n = t.name;
  if (n == "int") return isInteger(v);
  if (n == "number") return v.is_number();
  if (n == "bool") return v.is_boolean();
  if (n == "vec2") return isVec(v, 2);
  if (n == "vec3") return isVec(v, 3);
  if (n == "vec4") return isVec(v, 4);
  if (n == "color") {
    // Only the verdict matters here; the parsed colour is dropped and the value stays as it was
    // written.
    Color c;
    return parseColor(v, c);
  }
  if (n == "list") return v.is_array();
  if (n == "record") return v.is_object();
  // A path is the one type that also takes null.
  if (n == "path") return v.is_string() || v.is_null();
  return v.is_string();  // text and asset names
}

// Shortens a value for a message: a dump over 40 bytes keeps its first 37 and gets "...", so 40 at
// most.
std::string shown(const Json& v) {
  std::string s = v.dump();
  return s.size() > 40 ? s.substr(0, 37) + "..." : s;
}

// A digit is refused in first place, so "n2" is a name and "2n" isn't. The casts matter because
// isalpha and isdigit are undefined for negative char values.
bool nameChar(char c, bool first) {
  return c == '_' || std::isalpha(static_cast<unsigned char>(c)) ||
         (!first && std::isdigit(static_cast<unsigned char>(c)));
}

constexpr std::string_view kAsText = ":text";

// Calls f(name, begin, end) for each "{name}" or "{name:text}" in s; [begin, end) spans
// the braces.
void forEachPlaceholder(const std::string& s,
                        const std::function<void(const std::string&, size_t, size_t)>& f) {
  // The search resumes one past the last '{', not past the placeholder, so a brace that opens
  // nothing can't hide one after it: in "{{n}}" the first is passed over and f gets "n" with the
  // span [1, 4).
  for (size_t open = s.find('{'); open != std::string::npos; open = s.find('{', open + 1)) {
    size_t k = open + 1;
    while (k < s.size() && nameChar(s[k], k == open + 1)) ++k;
    const size_t nameEnd = k;
    // For "{n:text}" nameEnd is 2, k moves from 2 to 7 and finds the '}' there, so the span is [0,
    // 8) while the name is still "n".
    if (s.compare(k, kAsText.size(), kAsText) == 0) k += kAsText.size();
    // Anything else in braces, such as "{}" or "{a b}", is plain text and isn't reported.
    if (nameEnd > open + 1 && k < s.size() && s[k] == '}')
      f(s.substr(open + 1, nameEnd - open - 1), open, k + 1);
  }
}

// "{name}" alone: the name (the value keeps its type), else "" ("{name:text}" alone is text).
std::string wholePlaceholder(const std::string& s) {
  std::string whole;
  forEachPlaceholder(s, [&](const std::string& name, size_t b, size_t e) {
    // The last test tells the two forms apart: "{n}" ends at 3, which is 1 + 2, but "{n:text}"
    // ends at 8 and so doesn't count as whole.
    if (b == 0 && e == s.size() && e == name.size() + 2) whole = name;
  });
  return whole;
}

// Visits every string value below v (keys are left alone), skipping the root's "params".
template <class J, class F>
void forEachString(J& v, const F& f, bool root = false) {
  // f may replace v with a value of another type. Returning at once means a list or record put in
  // here isn't walked, so braces inside a supplied value are never expanded.
  if (v.is_string()) return f(v);
  if (v.is_array())
    for (auto& e : v) forEachString(e, f);
  // The recursive calls leave root false, so a "params" key deeper in the body is visited like any
  // other.
  if (v.is_object())
    for (auto& [key, e] : v.items())
      if (!(root && key == "params")) forEachString(e, f);
}

// A string goes in without its JSON quotes; other values go in as their JSON text, so 3 gives "3".
std::string asText(const Json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }

}  // namespace

// Without "params" the constructor stops early and the body isn't checked: braces in such a
// template are ordinary text.
TemplateParams::TemplateParams(const Json& tmpl) {
  if (!tmpl.is_object()) return;
  auto it = tmpl.find("params");
  if (it == tmpl.end()) return;
  if (!it->is_object()) {
    problems_.push_back("'params' must be an object of parameter: type");
    return;
  }
  for (auto& [name, decl] : it->items()) {
    Param p{name, "", nullptr};
    if (decl.is_string()) {
      p.type = decl.get<std::string>();
    } else if (decl.is_object() && decl.contains("type") && decl["type"].is_string()) {
      p.type = decl["type"].get<std::string>();
      // The default is kept as a pointer into tmpl, not a copy, so tmpl must outlive this object
      // and stay unchanged.
      for (auto& [key, v] : decl.items())
        if (key == "default")
          p.fallback = &v;
        else if (key != "type")
          problems_.push_back("parameter '" + name + "': unknown key '" + key + "'");
    } else {
      problems_.push_back("parameter '" + name + "': expected a type or { \"type\", \"default\" }");
      // This parameter isn't added, so each placeholder that uses it is reported as well.
      continue;
    }
    bool validName = !name.empty();
    for (size_t k = 0; k < name.size(); ++k) validName = validName && nameChar(name[k], k == 0);
    const TypeInfo* t = typeNamed(p.type);
    // One message at most per parameter from this chain. The type must be known before the default
    // can be checked against it.
    if (!validName)
      problems_.push_back("parameter '" + name + "': a name is letters, digits and '_'");
    else if (!t)
      problems_.push_back("parameter '" + name + "': unknown type '" + p.type +
                          "' (types: " + typeList() + ")");
    else if (p.fallback && !fits(*t, *p.fallback))
      problems_.push_back("parameter '" + name + "': the default " + shown(*p.fallback) +
                          " is not " + t->expected);
    // Added even when its type or default is faulty, so that its placeholders aren't also reported
    // as naming no parameter.
    params_.push_back(p);
  }
  // Every placeholder must name a parameter that can stand where it is, and every
  // parameter must be used somewhere.
  std::set<std::string> used;
  forEachString(
      tmpl,
      [&](const Json& s) {
        const std::string text = s.get<std::string>();
        const std::string whole = wholePlaceholder(text);
        forEachPlaceholder(text, [&](const std::string& name, size_t, size_t) {
          const Param* p = find(name);
          if (!p) {
            problems_.push_back("'{" + name + "}' in \"" + text + "\" names no parameter");
            return;
          }
          used.insert(name);
          const TypeInfo* t = typeNamed(p->type);
          // whole is empty for "{name:text}" too, so a type that can't be spliced, such as bool,
          // is refused there even when the braces are the entire string.
          if (t && whole.empty() && !t->spliceable)
            problems_.push_back("'{" + name + "}' in \"" + text + "\": a " + p->type +
                                " can't be part of a text");
        });
      },
      true);
  for (auto& p : params_)
    if (!used.count(p.name)) problems_.push_back("parameter '" + p.name + "' is never used");
}

const TemplateParams::Param* TemplateParams::find(const std::string& name) const {
  for (auto& p : params_)
    if (p.name == name) return &p;
  return nullptr;
}

// Also true when there are no parameters at all.
bool TemplateParams::allDefaulted() const {
  for (auto& p : params_)
    if (!p.fallback) return false;
  return true;
}

bool TemplateParams::fill(const Json& tmpl, const Json* with, const AssetCheck& assets, Json& out,
                          std::vector<std::string>& problems) const {
  // The caller's list may already hold messages; only ones added from here on make the call fail.
  const size_t before = problems.size();
  std::string names;
  for (auto& p : params_) names += (names.empty() ? "" : ", ") + p.name;
  if (with && !with->is_object()) {
    problems.push_back("'with' must be an object of parameter values");
    return false;
  }
  // Even an empty "with" object is refused here.
  if (params_.empty() && with) {
    problems.push_back("the template takes no parameters");
    return false;
  }
  if (with)
    for (auto& [name, v] : with->items())
      if (!find(name))
        problems.push_back("unknown parameter '" + name + "' (parameters: " + names + ")");
  // Holds pointers into with and the defaults, which are read while out is being rewritten, so out
  // must not be the same object as either source.
  std::map<std::string, const Json*> values;
  for (auto& p : params_) {
    const Json* v = p.fallback;
    // A key that is present wins over the default even when its value is null; fits then decides
    // whether null is allowed.
    if (with)
      if (auto it = with->find(p.name); it != with->end()) v = &*it;
    if (!v) {
      problems.push_back("missing parameter '" + p.name + "' (" + p.type + ")");
      continue;
    }
    const TypeInfo* t = typeNamed(p.type);
    if (!t) continue;  // reported with the template
    if (!fits(*t, *v)) {
      problems.push_back("parameter '" + p.name + "': expected " + t->expected + ", got " +
                         shown(*v));
      continue;
    }
    // The lookup is skipped when no checker was passed or the name is empty, so an empty asset
    // name is accepted.
    if (t->asset && assets && v->is_string() && !v->get<std::string>().empty() &&
        !assets(*t->asset, v->get<std::string>()))
      problems.push_back("parameter '" + p.name + "': unknown " + assetKindName(*t->asset) + " '" +
                         v->get<std::string>() + "'");
    values[p.name] = v;
  }
  // All or nothing: out is untouched unless every value passed.
  if (problems.size() != before) return false;
  out = tmpl;
  if (out.is_object()) out.erase("params");
  forEachString(out, [&](Json& s) {
    const std::string text = s.get<std::string>();
    // The value goes in with its own type, so "{n}" with n = 3 becomes the number 3. The count
    // test leaves undeclared names as they stand.
    if (const std::string whole = wholePlaceholder(text); !whole.empty() && values.count(whole)) {
      s = *values[whole];
      return;
    }
    std::string result;
    // from marks the end of the text already copied. For "Vaga{n}" with n = 3 the span is [4, 7):
    // result becomes "Vaga3" and from 7. It stays 0 when nothing was replaced, and the string is
    // then left alone.
    size_t from = 0;
    forEachPlaceholder(text, [&](const std::string& name, size_t b, size_t e) {
      if (!values.count(name)) return;
      result += text.substr(from, b - from) + asText(*values[name]);
      from = e;
    });
    if (from > 0) s = result + text.substr(from);
  });
  return true;
}

bool isRepeat(const Json& node) { return node.is_object() && node.contains("repeat"); }

// node must satisfy isRepeat, since "repeat" is read below without a check that it exists.
std::vector<RepeatRow> expandRepeat(const Json& node, std::vector<std::string>& problems) {
  std::vector<RepeatRow> out;
  for (auto& [key, v] : node.items())
    if (key != "repeat" && key != "rows" && key != "columns" && key != "with")
      problems.push_back("unknown key '" + key + "' (a repeat has repeat, columns, rows, with)");
  const Json& name = node["repeat"];
  // The const operator[] needs an existing key, hence contains before each optional one.
  const Json* rows = node.contains("rows") ? &node["rows"] : nullptr;
  const Json* columns = node.contains("columns") ? &node["columns"] : nullptr;
  const Json* shared = node.contains("with") ? &node["with"] : nullptr;
  if (!name.is_string() || name.get<std::string>().empty())
    problems.push_back("'repeat' must name a template");
  if (!rows || !rows->is_array()) problems.push_back("a repeat needs a list of 'rows'");
  if (columns && !columns->is_array()) problems.push_back("'columns' must be a list of names");
  if (columns && columns->is_array())
    for (auto& c : *columns)
      if (!c.is_string()) problems.push_back("'columns' must be a list of names");
  if (shared && !shared->is_object())
    problems.push_back("'with' must be an object of parameter values");
  // Past this point rows is a non-null array and each column is a string, which the loop relies
  // on. problems must be empty on entry, as earlier messages also end the call here.
  if (!problems.empty()) return out;

  for (size_t i = 0; i < rows->size(); ++i) {
    const Json& row = (*rows)[i];
    const std::string at = "row " + std::to_string(i + 1) + ": ";
    // Each row starts from its own copy of the shared values, so nothing carries over from row to
    // row.
    Json values = shared ? *shared : Json::object();
    auto put = [&](const std::string& key, const Json& v) {
      // A clash is reported but the row is still built, with the later value. A name listed twice
      // in 'columns' lands here too.
      if (values.contains(key))
        problems.push_back(at + "'" + key + "' is given twice (in the row and for every row)");
      values[key] = v;
    };
    // Cells pair with columns by position: ["n", "nome"] and [1, "Ana"] give n = 1 and nome =
    // "Ana", so the lengths must be equal.
    if (columns) {
      if (!row.is_array() || row.size() != columns->size()) {
        problems.push_back(at + "expected a list of " + std::to_string(columns->size()) +
                           " values (" + columns->dump() + "), got " + shown(row));
        continue;
      }
      for (size_t c = 0; c < row.size(); ++c) put((*columns)[c].get<std::string>(), row[c]);
    } else {
      if (!row.is_object()) {
        problems.push_back(at + "expected an object of parameter values, got " + shown(row));
        continue;
      }
      for (auto& [key, v] : row.items()) put(key, v);
    }
    // The number is the row's place in the source, not in out: if row 2 is faulty, the result
    // holds numbers 1 and 3. A braced list of pairs that each start with a string becomes a JSON
    // object.
    out.push_back({i + 1, Json{{"template", name}, {"with", std::move(values)}}});
  }
  return out;
}

}  // namespace eng::data
