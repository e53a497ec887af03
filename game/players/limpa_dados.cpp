#include "players/limpa_dados.h"

#include <string_view>

namespace lumira {

// Searching for the marker directly, rather than replacing it with a separator and
// splitting, keeps a '^' elsewhere in the page (before the marker, or inside the
// record) from moving or cutting the payload.
std::string LimpaDados(const std::string& cmd) {
  static constexpr std::string_view kMarker = "\"Label1\">";
  const size_t at = cmd.find(kMarker);
  if (at == std::string::npos) return "";
  const size_t from = at + kMarker.size();
  const size_t to = cmd.find('<', from);
  return cmd.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

}  // namespace lumira
