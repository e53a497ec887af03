// The answer to a sign-in request: an HTML page whose element with id "Label1"
// holds "0" for refused, or the student record for accepted.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "query.h"

namespace school {

// The record for a right name and password, else nullopt.
using AccountCheck =
    std::function<std::optional<std::string>(const std::string& name, const std::string& password)>;

struct LoginAnswer {
  std::string html;
  std::string account;  // the "usuario" sent, for the log; empty when missing
  bool accepted = false;
};

// Answers a request to the sign-in page with parameters `params`. Anything but
// comando=login with a non-empty usuario and senha is refused without asking `check`.
LoginAnswer Answer(const QueryParams& params, const AccountCheck& check);

// The page around a Label1 text (escaped here).
std::string LoginPage(std::string_view label);

std::string HtmlEscape(std::string_view text);

}  // namespace school
