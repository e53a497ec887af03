#include "login_page.h"

#include <gtest/gtest.h>

#include <map>

namespace school {
namespace {

constexpr const char* kDemo =
    "1001*Demo*demo@example.com*English*Lumira 2*L2-A*Main*2026-01-01*active";
constexpr const char* kJose =
    "2002*José*jose@example.com*English*Lumira 2*L2-B*Main*2026-01-01*active";

// Accounts as the page sees them, with every question it asked.
struct FakeAccounts {
  std::map<std::pair<std::string, std::string>, std::string> records{
      {{"demo", "lumira2"}, kDemo},
      {{"José", "a&b=c#d+e f"}, kJose},
      {{"odd", "x"}, "3*<b>Tom & \"Jerry\"</b>*'q'*4*5*6*7*8*9"},
  };
  std::vector<std::pair<std::string, std::string>> asked;

  AccountCheck Check() {
    return [this](const std::string& name, const std::string& password) {
      asked.emplace_back(name, password);
      auto it = records.find({name, password});
      return it == records.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
  }
};

// The text inside <span id="Label1">, as a browser would show it.
std::string Label(const std::string& html) {
  const std::string open = "<span id=\"Label1\">";
  size_t start = html.find(open);
  if (start == std::string::npos) return "<no Label1>";
  start += open.size();
  size_t end = html.find("</span>", start);
  if (end == std::string::npos) return "<unclosed Label1>";
  return html.substr(start, end - start);
}

TEST(LoginPage, AnswersEachRequest) {
  struct Case {
    const char* query;
    std::string label;
  };
  const Case cases[] = {
      {"comando=login&usuario=demo&senha=lumira2", kDemo},
      {"comando=login&usuario=demo&senha=lumira", "0"},
      {"comando=login&usuario=demo", "0"},
      {"comando=login&senha=lumira2", "0"},
      {"usuario=demo&senha=lumira2", "0"},
      {"comando=logout&usuario=demo&senha=lumira2", "0"},
      {"comando=login&usuario=nobody&senha=lumira2", "0"},
      {"", "0"},
      // Parameter names are matched like the school's server does, in any case and order.
      {"SENHA=lumira2&Usuario=demo&COMANDO=login", kDemo},
      // Every character the app encodes comes through as the account typed it.
      {"comando=login&usuario=Jos%C3%A9&senha=a%26b%3Dc%23d%2Be+f", kJose},
      {"comando=login&usuario=Jos%c3%a9&senha=a%26b%3dc%23d%2be%20f", kJose},
      // A raw '+' is a space, so this is "d e f", not "d+e f".
      {"comando=login&usuario=Jos%C3%A9&senha=a%26b%3Dc%23d+e+f", "0"},
      // Unencoded '&' and '#' split the password: no match.
      {"comando=login&usuario=Jos%C3%A9&senha=a&b=c%23d%2Be+f", "0"},
  };
  for (const Case& c : cases) {
    FakeAccounts accounts;
    LoginAnswer answer = Answer(ParseQuery(c.query), accounts.Check());
    EXPECT_EQ(Label(answer.html), c.label) << c.query;
    EXPECT_EQ(answer.accepted, c.label != "0") << c.query;
  }
}

TEST(LoginPage, EmptyPasswordOrNameIsRefusedWithoutAsking) {
  for (const char* query : {"comando=login&usuario=demo&senha=", "comando=login&usuario=demo&senha",
                            "comando=login&usuario=&senha=lumira2"}) {
    FakeAccounts accounts;
    accounts.records[{"demo", ""}] = kDemo;
    accounts.records[{"", "lumira2"}] = kDemo;
    LoginAnswer answer = Answer(ParseQuery(query), accounts.Check());
    EXPECT_EQ(Label(answer.html), "0") << query;
    EXPECT_TRUE(accounts.asked.empty()) << query;
  }
}

TEST(LoginPage, RecordIsEscapedInAPlainPage) {
  FakeAccounts accounts;
  LoginAnswer answer = Answer(ParseQuery("comando=login&usuario=odd&senha=x"), accounts.Check());
  EXPECT_EQ(answer.account, "odd");
  EXPECT_EQ(Label(answer.html),
            "3*&lt;b&gt;Tom &amp; &quot;Jerry&quot;&lt;/b&gt;*&#39;q&#39;*4*5*6*7*8*9");
  EXPECT_EQ(answer.html.find("<b>"), std::string::npos);
  EXPECT_EQ(answer.html.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_NE(answer.html.find("<form"), std::string::npos);
  EXPECT_NE(answer.html.find("</html>"), std::string::npos);
  // The password never travels back, not even in the form's action.
  EXPECT_EQ(answer.html.find("senha"), std::string::npos);
}

TEST(Query, DecodesLikeAForm) {
  EXPECT_EQ(PercentDecode("a+b%20c%2B%2b"), "a b c++");
  EXPECT_EQ(PercentDecode("%41%e2%82%ac"), "A\xe2\x82\xac");
  // Broken escapes are taken literally rather than dropped.
  EXPECT_EQ(PercentDecode("100%"), "100%");
  EXPECT_EQ(PercentDecode("%4"), "%4");
  EXPECT_EQ(PercentDecode("%zz%%41"), "%zz%A");

  QueryParams params = ParseQuery("a=1&&b&c=x=y&=v&a=2");
  QueryParams expected = {{"a", "1"}, {"b", ""}, {"c", "x=y"}, {"", "v"}, {"a", "2"}};
  EXPECT_EQ(params, expected);
  EXPECT_EQ(FindParam(params, "A"), "1");
  EXPECT_EQ(FindParam(params, "missing"), std::nullopt);
}

}  // namespace
}  // namespace school
