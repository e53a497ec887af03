/*
 * Tests the account store through a real database file: adding, replacing, removing, listing and
 * checking passwords, and what a new data directory starts with. The store tests open the file
 * directly, while the demo account tests go through OpenAccounts. Inner scopes close a store
 * before its file is opened again or read as bytes. The last test covers the choice of the default
 * directory from the environment.
 */
#include "account_store.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <iterator>

#include "data_dir.h"
#include "temp_dir.h"

namespace school {
namespace {

// Gives each test its own directory, so no account carries over from one test to the next.
class AccountStoreTest : public ::testing::Test {
 protected:
  std::filesystem::path File() const { return dir_.path() / "accounts.db"; }
  testing::TempDir dir_;
};

TEST_F(AccountStoreTest, AddReplaceRemove) {
  AccountStore store(File());
  store.Put("alice", "first", "1*alice");
  EXPECT_EQ(store.Check("alice", "first"), "1*alice");
  EXPECT_EQ(store.Check("alice", "second"), std::nullopt);
  // Names are matched with regard to case.
  EXPECT_EQ(store.Check("Alice", "first"), std::nullopt);
  EXPECT_EQ(store.Check("bob", "first"), std::nullopt);

  // A second Put under the same name replaces the password and the record, and the list still
  // holds one account.
  store.Put("alice", "second", "2*alice");
  EXPECT_EQ(store.Check("alice", "first"), std::nullopt);
  EXPECT_EQ(store.Check("alice", "second"), "2*alice");
  ASSERT_EQ(store.List().size(), 1u);

  EXPECT_TRUE(store.Remove("alice"));
  EXPECT_FALSE(store.Remove("alice"));
  EXPECT_EQ(store.Check("alice", "second"), std::nullopt);
  EXPECT_TRUE(store.List().empty());
}

TEST_F(AccountStoreTest, ListsByNameAndKeepsAccountsAcrossOpens) {
  {
    AccountStore store(File());
    store.Put("zoë", "pw", "3*zoë");
    // Quotes and SQL text in a name must be stored as plain data; pasted into a statement they
    // would end the string early.
    store.Put("o'brien\"; DROP TABLE accounts;--", "pw", "2*quote");
    store.Put("amy", "pw", "1*amy");
  }
  AccountStore reopened(File());
  std::vector<Account> accounts = reopened.List();
  ASSERT_EQ(accounts.size(), 3u);
  EXPECT_EQ(accounts[0].name, "amy");
  EXPECT_EQ(accounts[1].name, "o'brien\"; DROP TABLE accounts;--");
  EXPECT_EQ(accounts[1].record, "2*quote");
  EXPECT_EQ(accounts[2].name, "zoë");
  EXPECT_EQ(reopened.Check("zoë", "pw"), "3*zoë");
}

TEST_F(AccountStoreTest, PasswordsAreNeverStoredInTheClear) {
  {
    AccountStore store(File());
    store.Put("carol", "Unmistakable-Passw0rd", "1*carol");
    // The refusal must come before anything is written: "dave" is searched for in the file below.
    EXPECT_THROW(store.Put("dave", "", "2*dave"), std::invalid_argument);
    EXPECT_EQ(store.Check("carol", ""), std::nullopt);
  }
  std::ifstream in(File(), std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Finding the name shows that text in the file can be read this way, which gives the failed
  // search for the password its meaning.
  EXPECT_NE(bytes.find("carol"), std::string::npos);
  EXPECT_EQ(bytes.find("Unmistakable-Passw0rd"), std::string::npos);
  EXPECT_EQ(bytes.find("dave"), std::string::npos);
}

TEST_F(AccountStoreTest, NewDataDirStartsWithTheDemoAccountOnlyOnce) {
  unsetenv(kDemoPasswordVariable);
  {
    auto store = OpenAccounts(dir_.path());
    EXPECT_EQ(store->Check("demo", "lumira2"), kDemoRecord);
    EXPECT_TRUE(store->Remove("demo"));
  }
  // A removed demo account stays removed.
  EXPECT_EQ(OpenAccounts(dir_.path())->Check("demo", "lumira2"), std::nullopt);
}

TEST_F(AccountStoreTest, DemoPasswordComesFromTheEnvironmentWhenSet) {
  setenv(kDemoPasswordVariable, "from-env", 1);
  auto store = OpenAccounts(dir_.path());
  // Cleared before the checks, which shows that the password was fixed when the store was opened.
  unsetenv(kDemoPasswordVariable);
  EXPECT_EQ(store->Check("demo", "from-env"), kDemoRecord);
  EXPECT_EQ(store->Check("demo", "lumira2"), std::nullopt);
}

TEST(DataDir, DefaultFollowsXdgDataHome) {
  const char* old_home = getenv("HOME");
  // Copied because setenv may invalidate the pointer that getenv returned.
  std::string saved_home = old_home ? old_home : "";
  setenv("XDG_DATA_HOME", "/srv/data", 1);
  EXPECT_EQ(DefaultDataDir(), "/srv/data/lumira2/school-service");
  // A relative XDG_DATA_HOME is ignored and the path under HOME is used, just as when the variable
  // is unset.
  setenv("XDG_DATA_HOME", "relative/ignored", 1);
  setenv("HOME", "/home/someone", 1);
  EXPECT_EQ(DefaultDataDir(), "/home/someone/.local/share/lumira2/school-service");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(DefaultDataDir(), "/home/someone/.local/share/lumira2/school-service");
  setenv("HOME", saved_home.c_str(), 1);
}

}  // namespace
}  // namespace school
