/*
 * Feeds CSV texts to LocalizationCsv::Parse and compares the cells, the line on which each row
 * starts and the line of each reported problem. Bad input still gives rows: a problem is noted
 * beside the result and does not stop the parse.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "localization/LocalizationCsv.h"

namespace mk::test {
namespace {

using Rows = std::vector<std::vector<std::string>>;

struct Case {
  const char* name;
  std::string text;
  Rows rows;
  // Lines count from 1 in the raw text, blank ones included. In "\n\na,b\n\n  \n,\nc,d" the rows
  // start at 3 and 7, as the lines with only spaces or a lone comma give no row.
  std::vector<int> rowLines;      // where each row starts (empty: not checked)
  std::vector<int> problemLines;  // the row of each problem reported
};

TEST(LocalizationCsv, ReadsCellsAsAStateMachine) {
  const Case cases[] = {
      {"plain rows, blanks trimmed", "Key, English ,Spanish\nHello,Hi , Hola\n", {{"Key", "English", "Spanish"}, {"Hello", "Hi", "Hola"}}, {1, 2}, {}},
      {"a quoted comma", "k,\"Hello, world\",x\n", {{"k", "Hello, world", "x"}}, {}, {}},
      {"doubled quotes stand for one", "k,\"say \"\"hi\"\"\",\"\"\"\"\n", {{"k", "say \"hi\"", "\""}}, {}, {}},
      {"an empty quoted cell", "k,\"\",b\n", {{"k", "", "b"}}, {}, {}},
      {"a quoted cell over two lines", "k,\"one\ntwo\",x\nnext,y\n", {{"k", "one\ntwo", "x"}, {"next", "y"}}, {1, 3}, {}},
      {"blank lines are no rows", "\n\na,b\n\n  \n,\nc,d", {{"a", "b"}, {"c", "d"}}, {3, 7}, {}},
      {"CRLF and CR line ends", "a,b\r\nc,d\re,f\r\n", {{"a", "b"}, {"c", "d"}, {"e", "f"}}, {1, 2, 3}, {}},
      {"missing cells are simply absent", "a,b,c\nk\nj,x\n", {{"a", "b", "c"}, {"k"}, {"j", "x"}}, {}, {}},
      {"a trailing comma is an empty cell", "k,a,\n", {{"k", "a", ""}}, {}, {}},
      {"spaces inside quotes stay", "k, \" padded \" ,x\n", {{"k", " padded ", "x"}}, {}, {}},
      {"a byte-order mark is dropped", "\xEF\xBB\xBFKey,English\n", {{"Key", "English"}}, {}, {}},
      {"table markers", "k,\"a[Newline]b\",c[comma]d,[quotes]q[quotes]\n", {{"k", "a\nb", "c,d", "\"q\""}}, {}, {}},
      {"an unclosed quote drops its row only", "a,b\nk,\"never closed\nmore,text\n", {{"a", "b"}}, {}, {2}},
      {"text after a closing quote is kept", "a,b\nk,\"x\"y,z\n", {{"a", "b"}, {"k", "xy", "z"}}, {}, {2}},
      {"a quote inside an unquoted cell is text", "k,it\"s,b\n", {{"k", "it\"s", "b"}}, {}, {1}},
      {"broken UTF-8 becomes U+FFFD", "a,b\n\nk,\xC3\n", {{"a", "b"}, {"k", "\xEF\xBF\xBD"}}, {}, {3}},
      {"nothing at all", "", {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LocalizationCsv::Result r = LocalizationCsv::Parse(c.text);
    Rows cells;
    std::vector<int> lines;
    for (auto& row : r.rows) {
      cells.push_back(row.cells);
      lines.push_back(row.line);
    }
    EXPECT_EQ(cells, c.rows);
    // An empty list skips this check, whereas problemLines is compared for each case, so an empty
    // one there means that no problem may be reported.
    if (!c.rowLines.empty()) {
      EXPECT_EQ(lines, c.rowLines);
    }
    std::vector<int> problems;
    for (auto& p : r.problems) problems.push_back(p.line);
    EXPECT_EQ(problems, c.problemLines);
  }
}

}  // namespace
}  // namespace mk::test
