/*
 * Turns the parameters of a sign-in request into the HTML answer, leaving the password check to a
 * callback so that nothing here depends on the account store.
 */
#include "login_page.h"

namespace school {

std::string HtmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // Escaping in a single pass keeps the ampersands it adds from being escaped again: "<&" becomes
  // "&lt;&amp;".
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string LoginPage(std::string_view label) {
  // Shaped like the school's own page so the app's reader meets what it meets there.
  std::string page =
      "<!DOCTYPE html>\r\n"
      "<html>\r\n"
      "<head><title></title></head>\r\n"
      "<body>\r\n"
      "    <form method=\"post\" action=\"./executa.aspx\" id=\"form1\">\r\n"
      "    <div>\r\n"
      "        <span id=\"Label1\">";
  page += HtmlEscape(label);
  page +=
      "</span>\r\n"
      "    </div>\r\n"
      "    </form>\r\n"
      "</body>\r\n"
      "</html>\r\n";
  return page;
}

LoginAnswer Answer(const QueryParams& params, const AccountCheck& check) {
  LoginAnswer answer;
  answer.account = FindParam(params, "usuario").value_or("");
  std::optional<std::string> command = FindParam(params, "comando");
  std::optional<std::string> password = FindParam(params, "senha");
  std::optional<std::string> record;
  // A missing parameter is nullopt, which compares unequal to "login", so it is refused like a
  // wrong command.
  if (command == "login" && !answer.account.empty() && password && !password->empty()) {
    record = check(answer.account, *password);
  }
  answer.accepted = record.has_value();
  // Every refusal gives the same "0", so the page does not tell an unknown name from a wrong
  // password.
  answer.html = LoginPage(record ? *record : "0");
  return answer;
}

}  // namespace school
