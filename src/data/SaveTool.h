#pragma once
// The save-file commands of the makeover binary: dump a save as JSON, write
// one from JSON. Exit codes 0 success, 1 failure (message on stderr).
#include <string>

namespace mk {

int RunSaveDump(const std::string& file);
int RunSaveWrite(const std::string& jsonFile, const std::string& gdFile);

}  // namespace mk
