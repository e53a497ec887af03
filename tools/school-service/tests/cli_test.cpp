/*
 * Runs the built executable with real arguments and checks its exit codes, output and effect on
 * the data directory. Each RunTool call is a separate process, so accounts pass from one command
 * to the next only through the files in that directory. Exit code 2 stands for bad usage and 1 for
 * removing an account that is not there.
 */
#include <gtest/gtest.h>

#include "account_store.h"
#include "data_dir.h"
#include "process.h"
#include "record.h"
#include "temp_dir.h"

namespace school {
namespace {

using testing::RunTool;

// The nine fields of a record in order; only the id varies. Index 6 is "L2-C", the one the usage
// test spoils with a star.
std::vector<std::string> Nine(const std::string& first) {
  return {first,  "N",          "Ana Lima",       "2", "English", "Lumira 2",
          "L2-C", "2026-02-01", "ana@example.com"};
}

std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(Cli, BadUsageExitsWithTwoAndChangesNothing) {
  testing::TempDir dir;
  std::string data = (dir.path() / "data").string();
  std::vector<std::string> starred = Nine("1");
  starred[6] = "L2*C";
  // Among these are eight record fields where nine are needed, a star in a name or a field, a port
  // above 65535, a number with trailing text, an option without its value and an option given to
  // the wrong command.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"frobnicate"},
      {"list", "--bogus"},
      {"list", "extra"},
      {"add", "ana"},
      {"add", "ana", ""},
      {"add", "a*b", "pw"},
      Concat({"add", "ana", "pw"}, {"1", "2", "3", "4", "5", "6", "7", "8"}),
      Concat({"add", "ana", "pw"}, starred),
      {"remove"},
      {"serve", "--port", "70000"},
      {"serve", "--port", "12x"},
      {"serve", "--data-dir"},
      {"list", "--port", "1"},
  };
  for (const auto& args : cases) {
    std::vector<std::string> with_dir = Concat({"--data-dir", data}, args);
    testing::RunResult result = RunTool(with_dir);
    std::string shown;
    for (const auto& a : args) shown += a + ' ';
    EXPECT_EQ(result.exit_code, 2) << shown << result.err;
    EXPECT_NE(result.err.find("--help"), std::string::npos) << shown;
  }
  // The test never makes this directory, so finding it would mean that a command touched the disk
  // before its arguments were checked.
  EXPECT_FALSE(std::filesystem::exists(data));
}

TEST(Cli, AddListRemove) {
  testing::TempDir dir;
  std::vector<std::string> data = {"--data-dir", dir.path().string()};

  // The option stands between the password and the record fields, so it must be accepted among the
  // other arguments.
  EXPECT_EQ(RunTool(Concat(Concat({"add", "ana", "pw one"}, data), Nine("2001"))).exit_code, 0);
  // "-" keeps the password out of the process list.
  EXPECT_EQ(RunTool(Concat({"add", "José"}, Concat({"-"}, data)), "s3cret\n").exit_code, 0);

  testing::RunResult list = RunTool(Concat({"list"}, data));
  ASSERT_EQ(list.exit_code, 0) << list.err;
  // Names and records only, by name; the default record counts on from the largest id.
  EXPECT_EQ(list.out, "José\t2002*N*José*1*English*Lumira 2*L2-A*" + TodayUtc() +
                          "*jos@example.com\n"
                          "ana\t2001*N*Ana Lima*2*English*Lumira 2*L2-C*2026-02-01*"
                          "ana@example.com\n"
                          "demo\t" +
                          std::string(kDemoRecord) + "\n");

  {
    // Checking "s3cret" also proves that the newline sent on stdin did not become part of the
    // password.
    AccountStore store(dir.path() / "accounts.db");
    EXPECT_TRUE(store.Check("José", "s3cret").has_value());
    EXPECT_TRUE(store.Check("ana", "pw one").has_value());
  }

  EXPECT_EQ(RunTool(Concat({"remove", "ana"}, data)).exit_code, 0);
  EXPECT_EQ(RunTool(Concat({"remove", "ana"}, data)).exit_code, 1);
  list = RunTool(Concat({"list"}, data));
  // The tab ties the search to the name column.
  EXPECT_EQ(list.out.find("ana\t"), std::string::npos);
  EXPECT_NE(list.out.find("José\t"), std::string::npos);
}

}  // namespace
}  // namespace school
