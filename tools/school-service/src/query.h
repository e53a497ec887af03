// Query strings the way web forms send them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace school {

// Decoded key/value pairs in the order they came.
using QueryParams = std::vector<std::pair<std::string, std::string>>;

// Undoes percent-encoding; a raw '+' is a space, a literal plus arrives as %2B.
// A '%' not followed by two hex digits stays as it is.
std::string PercentDecode(std::string_view text);

// Splits "a=1&b=2" (without the leading '?') and decodes both sides of each pair.
// A pair without '=' has an empty value; empty pairs are skipped.
QueryParams ParseQuery(std::string_view query);

// The value of the first `key`, matching names without regard to ASCII case as
// the school's server does; nullopt when absent.
std::optional<std::string> FindParam(const QueryParams& params, std::string_view key);

}  // namespace school
