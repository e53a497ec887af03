#include "players/limpa_dados.h"

#include <string_view>
#include <utility>

namespace lumira {

// Searching for the marker directly, rather than replacing it with a separator and
// splitting, keeps a '^' elsewhere in the page (before the marker, or inside the
// record) from moving or cutting the payload.
namespace {
// The page's text is HTML: "&amp;" in a name is an '&'. Only the entities a server
// writes when escaping text are decoded; anything else stays as sent.
std::string decodeEntities(std::string_view s) {
  static constexpr std::pair<std::string_view, char> kEntities[] = {
      {"&amp;", '&'},  {"&lt;", '<'},    {"&gt;", '>'},   {"&quot;", '"'},
      {"&#39;", '\''}, {"&#039;", '\''}, {"&apos;", '\''}};
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    bool hit = false;
    if (s[i] == '&')
      for (auto [name, ch] : kEntities)
        if (s.substr(i, name.size()) == name) {
          out += ch;
          i += name.size();
          hit = true;
          break;
        }
    if (!hit) out += s[i++];
  }
  return out;
}
}  // namespace

std::string LimpaDados(const std::string& cmd) {
  static constexpr std::string_view kMarker = "\"Label1\">";
  const size_t at = cmd.find(kMarker);
  if (at == std::string::npos) return "";
  const size_t from = at + kMarker.size();
  const size_t to = cmd.find('<', from);
  return decodeEntities(
      std::string_view(cmd).substr(from, to == std::string::npos ? std::string::npos : to - from));
}

}  // namespace lumira
