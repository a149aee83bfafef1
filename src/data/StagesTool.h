#pragma once
// `makeover stages FILE OP [ARGS]`: runs one authoring operation of the stage
// catalogue on a catalogue file and writes the file back.
#include <string>
#include <vector>

namespace mk {

// OP is one of UpdateIdByName, UpdateIndex, OderByIndex, UpdateCost,
// UnlockAll, ResetData, "AddLevel N", "UpdateData ID LEVEL BACKGROUND".
// FILE is a path, or a path under content/. Prints what it did. Returns 0 on
// success, 1 when the file cannot be read, parsed or written, 2 on bad usage
// (unknown OP, missing or extra or malformed arguments).
int RunStagesTool(const std::string& file, const std::string& op, const std::vector<std::string>& args);

}  // namespace mk
