/*
 * Checks the text rules for accounts: how a default record is built, how the next student id is
 * chosen, and which fields and names are refused.
 */
#include "record.h"

#include <gtest/gtest.h>

namespace school {
namespace {

std::vector<std::string> Split(const std::string& record) {
  std::vector<std::string> fields;
  size_t start = 0;
  while (true) {
    size_t star = record.find('*', start);
    // On the last field `star` is npos and the count runs past the end, so substr takes the rest.
    // "a**c" splits into "a", "" and "c".
    fields.push_back(record.substr(start, star - start));
    if (star == std::string::npos) return fields;
    start = star + 1;
  }
}

TEST(Record, DefaultRecordHasTheDocumentedLayout) {
  EXPECT_EQ(DefaultRecord("ana", 1002, "2026-03-04"),
            "1002*N*ana*1*English*Lumira 2*L2-A*2026-03-04*ana@example.com");
  // Names that are no e-mail local part still give a usable address.
  EXPECT_EQ(Split(DefaultRecord("José Silva", 1003, "2026-03-04"))[8], "jos.silva@example.com");
  EXPECT_EQ(Split(DefaultRecord("Zoë", 1004, "2026-03-04"))[8], "zo@example.com");
  EXPECT_EQ(Split(DefaultRecord("日本", 1005, "2026-03-04"))[8], "student1005@example.com");
  EXPECT_EQ(Split(DefaultRecord("日本", 1005, "2026-03-04")).size(), kMinRecordFields);
}

TEST(Record, NextStudentIdCountsOnFromNumericIds) {
  EXPECT_EQ(NextStudentId({}), 1001);
  EXPECT_EQ(NextStudentId({"1001*a", "1007*b", "1003*c"}), 1008);
  // 1005 is the highest id that counts here, even without a star after it. The small number does
  // not lower the result, and the text and the largest 32-bit int are passed over.
  EXPECT_EQ(NextStudentId({"42*small", "x9*not a number", "1005", "", "2147483647*huge"}), 1006);
}

TEST(Record, FieldsNeedNineWithoutStars) {
  std::vector<std::string> nine(9, "f");
  EXPECT_EQ(FieldsProblem(nine), std::nullopt);
  // An empty field is allowed; only its place must be kept.
  nine[4] = "";
  EXPECT_EQ(FieldsProblem(nine), std::nullopt);
  std::vector<std::string> eight(8, "f");
  EXPECT_NE(FieldsProblem(eight), std::nullopt);
  std::vector<std::string> starred(10, "f");
  starred[9] = "a*b";
  EXPECT_NE(FieldsProblem(starred), std::nullopt);
  EXPECT_EQ(JoinRecord({"a", "", "c"}), "a**c");
}

TEST(Record, AccountNames) {
  EXPECT_EQ(NameProblem("José"), std::nullopt);
  EXPECT_EQ(NameProblem("o'brien; drop"), std::nullopt);
  // A star would split a record, and a tab or newline would break the list output, which prints
  // one name, a tab and a record per line.
  for (const char* bad : {"", "a*b", "line\nbreak", "tab\t"}) {
    EXPECT_NE(NameProblem(bad), std::nullopt) << bad;
  }
}

}  // namespace
}  // namespace school
