/*
 * One pass over the bytes feeds a four-state machine: Run picks the step by state, EndsCell
 * recognizes separators, and EndCell and EndRow move the finished cell and row into the result.
 * Working on bytes is sound for UTF-8, where no byte of a multi-byte character equals a comma,
 * quote or line end.
 */
#include "localization/LocalizationCsv.h"

#include "engine/Utf8.h"

namespace mk {

namespace {

bool Blank(char c) { return c == ' ' || c == '\t'; }

void TrimBlanks(std::string& s) {
  size_t end = s.size();
  while (end > 0 && Blank(s[end - 1])) --end;
  s.resize(end);
}

void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
  // The search resumes after the inserted text, so a replacement is never scanned again.
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
}

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {
    // A byte-order mark is no part of the first key.
    if (text_.substr(0, 3) == "\xEF\xBB\xBF") text_.remove_prefix(3);
  }

  LocalizationCsv::Result Run() {
    for (size_t i = 0; i < text_.size(); ++i) {
      const char c = text_[i];
      const bool lineEnd = c == '\n' || c == '\r';
      // CRLF is one line end.
      if (c == '\r' && i + 1 < text_.size() && text_[i + 1] == '\n') ++i;
      switch (state_) {
        case State::CellStart:
          if (c == '"') {
            state_ = State::Quoted;
            // Remembered until EndCell, which then keeps the blanks inside the quotes.
            quoted_ = true;
          } else if (!EndsCell(c, lineEnd) && !Blank(c)) {
            cell_ += c;
            state_ = State::Unquoted;
          }
          break;
        case State::Unquoted:
          // EndsCell does the closing as well as the test: when it returns true, the cell is
          // stored and state_ is CellStart again.
          if (EndsCell(c, lineEnd)) break;
          if (c == '"' && !warnedQuote_) {
            Problem("a double quote inside a cell that does not start with one is read as text");
            warnedQuote_ = true;
          }
          cell_ += c;
          break;
        case State::Quoted:
          if (c == '"') {
            state_ = State::AfterQuote;
          } else if (lineEnd) {
            cell_ += '\n';
            ++line_;
          } else {
            cell_ += c;
          }
          break;
        case State::AfterQuote:
          if (c == '"') {
            cell_ += '"';  // a doubled quote inside quotes
            state_ = State::Quoted;
          } else if (!EndsCell(c, lineEnd) && !Blank(c)) {
            Problem("text after a closing double quote is kept in the cell");
            cell_ += c;
            state_ = State::Unquoted;
          }
          break;
      }
      if (lineEnd && state_ == State::CellStart) rowLine_ = line_;
    }
    if (state_ == State::Quoted) {
      Problem("a double quote opened here is never closed; the row is left out");
    } else if (state_ != State::CellStart || !row_.empty()) {
      // The last row may lack a line end. Text ending in "a," gets here in CellStart with one cell
      // stored, and EndCell adds the empty second one.
      EndCell();
      EndRow();
    }
    return std::move(result_);
  }

 private:
  enum class State { CellStart, Unquoted, Quoted, AfterQuote };

  void Problem(std::string message) { result_.problems.push_back({rowLine_, std::move(message)}); }

  void EndCell() {
    if (!quoted_) TrimBlanks(cell_);
    // Markers are replaced after the split, so "[comma]" cannot start a new cell.
    ReplaceAll(cell_, "[Newline]", "\n");
    ReplaceAll(cell_, "[newline]", "\n");
    ReplaceAll(cell_, "[comma]", ",");
    ReplaceAll(cell_, "[quotes]", "\"");
    std::string repaired = RepairUtf8(cell_);
    if (repaired != cell_) Problem("bytes that are not UTF-8 are shown as U+FFFD");
    row_.push_back(std::move(repaired));
    cell_.clear();
    quoted_ = false;
    state_ = State::CellStart;
  }

  // Outside quotes a comma closes the cell and a line end the cell and its row; false for any other character.
  bool EndsCell(char c, bool lineEnd) {
    if (c == ',') {
      EndCell();
    } else if (lineEnd) {
      EndCell();
      EndRow();
    } else {
      return false;
    }
    return true;
  }

  void EndRow() {
    bool empty = true;
    for (const std::string& c : row_) empty = empty && c.empty();
    if (!empty) result_.rows.push_back({rowLine_, std::move(row_)});
    row_.clear();
    warnedQuote_ = false;
    // A dropped blank row still counts as a line, which keeps later line numbers right.
    ++line_;
  }

  std::string_view text_;
  State state_ = State::CellStart;
  std::string cell_;
  bool quoted_ = false;
  bool warnedQuote_ = false;
  std::vector<std::string> row_;
  int line_ = 1;
  int rowLine_ = 1;
  LocalizationCsv::Result result_;
};

}  // namespace

LocalizationCsv::Result LocalizationCsv::Parse(std::string_view text) { return Reader(text).Run(); }

}  // namespace mk
