/*
 * Checks account names and record fields, joins fields into a record and fills in a default one.
 * JoinRecord does no escaping or checking, so callers must run NameProblem or FieldsProblem first;
 * a stray '*' would shift every later field.
 */
#include "record.h"

#include <algorithm>
#include <charconv>
#include <ctime>

namespace school {

std::optional<std::string> NameProblem(std::string_view name) {
  if (name.empty()) return "the account name is empty";
  // Read as unsigned so that bytes of UTF-8 letters, 0x80 and up, do not count as control
  // characters.
  for (unsigned char c : name) {
    if (c == kFieldSeparator) return "the account name contains '*'";
    if (c < 0x20 || c == 0x7f) return "the account name contains a control character";
  }
  return std::nullopt;
}

std::optional<std::string> FieldsProblem(const std::vector<std::string>& fields) {
  if (fields.size() < kMinRecordFields) {
    return "a record needs at least " + std::to_string(kMinRecordFields) + " fields, got " +
           std::to_string(fields.size());
  }
  for (size_t i = 0; i < fields.size(); ++i) {
    if (fields[i].find(kFieldSeparator) != std::string::npos) {
      // Positions are reported from 1, while the record layout counts from 0.
      return "field " + std::to_string(i + 1) + " contains '*'";
    }
  }
  return std::nullopt;
}

std::string JoinRecord(const std::vector<std::string>& fields) {
  std::string out;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += kFieldSeparator;
    out += fields[i];
  }
  return out;
}

std::string DefaultRecord(std::string_view name, int student_id, std::string_view date) {
  // The e-mail local part keeps only characters every mail system takes.
  std::string local;
  // Letters become lower case, and each run of other characters becomes one dot, never a leading
  // one: "Ana  Maria" gives "ana.maria".
  for (unsigned char c : name) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '.' || c == '-' || c == '_';
    if (plain) {
      local += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    } else if (!local.empty() && local.back() != '.') {
      local += '.';
    }
  }
  while (!local.empty() && local.back() == '.') local.pop_back();
  // A name with no usable character, such as one wholly in a non-Latin script, falls back to the
  // id.
  if (local.empty()) local = "student" + std::to_string(student_id);

  return JoinRecord({std::to_string(student_id), "N", std::string(name), "1", "English", "Lumira 2",
                     "L2-A", std::string(date), local + "@example.com"});
}

int NextStudentId(const std::vector<std::string>& records) {
  // Starting here makes 1001 the first id when no record has a larger one.
  int largest = 1000;
  for (const std::string& record : records) {
    std::string_view first(record);
    first = first.substr(0, first.find(kFieldSeparator));
    int id = 0;
    // The first field counts only if it is a number to its end, so "12a" is passed over.
    auto [end, error] = std::from_chars(first.data(), first.data() + first.size(), id);
    // Ids past a billion are someone's own numbering; counting on from them could overflow.
    if (error == std::errc() && end == first.data() + first.size() && id < 1'000'000'000) {
      largest = std::max(largest, id);
    }
  }
  return largest + 1;
}

std::string TodayUtc() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  // The date takes 10 characters plus the terminator.
  char buffer[16];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%d", &utc);
  return buffer;
}

}  // namespace school
