// The student record the service hands back on a good sign-in: fields joined
// with '*'. Field layout, the one the app reads (see README.md):
//   0 student id (number), 1 teacher flag ("S" teacher, "N" student), 2 full name,
//   3 school unit (number), 4 course, 5 level, 6 class code, 7 start date (YYYY-MM-DD),
//   8 e-mail
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace school {

inline constexpr char kFieldSeparator = '*';
inline constexpr size_t kMinRecordFields = 9;

// Why `name` cannot be an account name, or nullopt when it can. Names are
// non-empty and hold neither '*' nor control characters.
std::optional<std::string> NameProblem(std::string_view name);

// Why `fields` cannot form a record, or nullopt when they can: at least
// kMinRecordFields fields, none containing '*'.
std::optional<std::string> FieldsProblem(const std::vector<std::string>& fields);

std::string JoinRecord(const std::vector<std::string>& fields);

// A plausible student's record for an account added without fields, in school unit 1.
// `date` is YYYY-MM-DD.
std::string DefaultRecord(std::string_view name, int student_id, std::string_view date);

// The student id a new default record gets: one past the largest numeric first
// field among `records`, and never below 1001.
int NextStudentId(const std::vector<std::string>& records);

// Today's date in UTC as YYYY-MM-DD.
std::string TodayUtc();

}  // namespace school
