// makeover stages FILE OP [ARGS]: one authoring operation of the stage
// catalogue on a catalogue file, which is written back.

#include <cstdio>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>

#include "Run.h"
#include "data/StagesAsset.h"
#include "engine/AtomicFile.h"
#include "engine/FileIo.h"
#include "engine/Paths.h"

namespace mk::app {

namespace {

// Accepts a string only when the whole of it reads as a decimal that fits an int. "12x" fails
// because stoll uses 2 of its 3 characters; "3000000000" fits a long long but is over the int
// limit. A sign or leading blanks pass, as stoll takes them.
std::optional<int> ParseInt(const std::string& s) {
  if (s.empty()) return std::nullopt;
  size_t used = 0;
  long long v = 0;
  try {
    // Throws both when there are no digits and when the number overflows long long; either way the
    // caller gets nullopt.
    v = std::stoll(s, &used, 10);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  if (used != s.size() || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
    return std::nullopt;
  return static_cast<int>(v);
}

// Returns 2 for a bad command line, which sets it apart from the 1 StagesTool returns when
// reading, parsing or writing fails.
int Usage(const std::string& message) {
  std::fprintf(stderr,
               "makeover stages: %s\n"
               "usage: makeover stages FILE OP [ARGS]\n"
               "  OP: UpdateIdByName | UpdateIndex | OderByIndex | UpdateCost | UnlockAll | ResetData\n"
               "      | AddLevel N | UpdateData ID LEVEL BACKGROUND\n",
               message.c_str());
  return 2;
}

// One row of the operation table. leadingInts must not exceed argCount, because StagesTool checks
// the count and then indexes that many arguments.
struct Operation {
  const char* name;
  size_t argCount;
  size_t leadingInts;  // how many of the arguments, from the first, are integers
  // Runs on the catalogue with arguments already checked.
  std::function<void(StagesAsset&, const std::vector<std::string>&)> run;
};

const std::vector<Operation>& Operations() {
  // Static, so the pointer StagesTool keeps to a row stays valid after the call.
  static const std::vector<Operation> ops = {
      {"UpdateIdByName", 0, 0, [](StagesAsset& a, auto&) { a.UpdateIdByName(); }},
      {"UpdateIndex", 0, 0, [](StagesAsset& a, auto&) { a.UpdateIndex(); }},
      {"OderByIndex", 0, 0, [](StagesAsset& a, auto&) { a.OderByIndex(); }},
      {"UpdateCost", 0, 0, [](StagesAsset& a, auto&) { a.UpdateCost(); }},
      {"UnlockAll", 0, 0, [](StagesAsset& a, auto&) { a.UnlockAll(); }},
      {"ResetData", 0, 0, [](StagesAsset& a, auto&) { a.ResetData(); }},
      {"AddLevel", 1, 1,
       [](StagesAsset& a, const std::vector<std::string>& args) {
         // Dereferenced unchecked: the row's leadingInts of 1 means StagesTool has already parsed
         // this argument.
         a.AddLevel(*ParseInt(args[0]));
       }},
      {"UpdateData", 3, 1,
       [](StagesAsset& a, const std::vector<std::string>& args) {
         a.UpdateData(*ParseInt(args[0]), args[1], args[2]);
       }},
  };
  return ops;
}

std::string Summary(const StagesAsset& a) {
  int unlocked = 0;
  for (auto& s : a.list) unlocked += s->isUnlocked;
  return std::to_string(a.list.size()) + " stage(s), " + std::to_string(unlocked) + " unlocked";
}

}  // namespace

// Checks the operation, argument count and integers before touching a file, then changes the
// catalogue in memory and writes it last, so an earlier failure leaves the file as it was.
int StagesTool(const std::string& file, const std::string& op, const std::vector<std::string>& args) {
  const Operation* found = nullptr;
  for (const Operation& o : Operations())
    if (op == o.name) found = &o;
  if (!found) return Usage("unknown operation \"" + op + "\"");
  if (args.size() != found->argCount)
    return Usage(op + " takes " + std::to_string(found->argCount) + " argument(s), got " + std::to_string(args.size()));
  for (size_t i = 0; i < found->leadingInts; ++i)
    if (!ParseInt(args[i])) return Usage(op + ": expected an integer, got \"" + args[i] + "\"");

  // A path as given, else one under content/ ("data/Stages.json").
  std::string path = file;
  auto text = ReadTextFile(path);
  // Only a missing file leads to the second lookup; one that exists but can't be read is reported
  // as given.
  if (!text && text.error().problem == FileProblem::Missing) {
    auto underContent = ReadTextFile(Paths::Content(file));
    // When both are missing, the first error stands. Otherwise path changes along with text, so
    // the result is written back to the file it was read from.
    if (underContent || underContent.error().problem != FileProblem::Missing) {
      path = Paths::Content(file);
      text = std::move(underContent);
    }
  }
  if (!text) {
    std::fprintf(stderr, "makeover stages: %s\n", text.error().Message().c_str());
    return 1;
  }
  std::vector<std::string> problems;
  auto asset = StagesAsset::FromJsonText(*text, file, problems);
  if (!asset) {
    for (auto& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
    return 1;
  }
  // Taken before the operation runs, since that changes the asset in place.
  const std::string beforeSummary = Summary(*asset);
  found->run(*asset, args);
  if (auto err = WriteFileAtomic(path, asset->ToJsonText())) {
    std::fprintf(stderr, "makeover stages: %s\n", err->c_str());
    return 1;
  }
  std::printf("stages: %s on %s: %s before, %s after; written\n", op.c_str(), path.c_str(), beforeSummary.c_str(),
              Summary(*asset).c_str());
  return 0;
}

}  // namespace mk::app
