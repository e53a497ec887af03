// The student record the service hands back on a good sign-in: fields joined
// with '*'. Field layout of the default record (see README.md):
//   0 student id, 1 full name, 2 e-mail, 3 course, 4 level, 5 class code,
//   6 school unit, 7 start date (YYYY-MM-DD), 8 status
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

// A plausible record for an account added without fields. `date` is YYYY-MM-DD.
std::string DefaultRecord(std::string_view name, int student_id, std::string_view date);

// The student id a new default record gets: one past the largest numeric first
// field among `records`, and never below 1001.
int NextStudentId(const std::vector<std::string>& records);

// Today's date in UTC as YYYY-MM-DD.
std::string TodayUtc();

}  // namespace school
