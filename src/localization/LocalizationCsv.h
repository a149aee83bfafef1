#pragma once
// The localization tables' CSV: a state machine over the bytes, never a
// pattern match. Cells are separated by commas and rows by line ends (LF,
// CRLF or CR); a cell that starts with a double quote (after blanks) runs to
// the next lone double quote and may hold commas and line breaks, a doubled
// double quote inside it standing for one. Unquoted cells are trimmed of
// blanks; blank lines are no rows. The table markers "[Newline]" (a line
// break), "[comma]" and "[quotes]" are read as what they name.
//
// Every problem names the row (the line it starts on, from 1): an unclosed
// quote (its row is dropped), text after a closing quote or a quote inside
// an unquoted cell (kept as text), bytes that are not UTF-8 (read as U+FFFD).
#include <string>
#include <string_view>
#include <vector>

namespace mk {

class LocalizationCsv {
 public:
  struct Row {
    int line = 0;  // where the row starts, from 1
    std::vector<std::string> cells;
  };
  struct Problem {
    int line = 0;
    std::string message;
  };
  struct Result {
    std::vector<Row> rows;
    std::vector<Problem> problems;
  };

  static Result Parse(std::string_view text);
};

}  // namespace mk
