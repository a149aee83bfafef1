#pragma once
#include <string>
#include <vector>

#include "Options.h"

namespace mk::app {

// Exit codes: 0 success, 1 failure of the job, 2 bad usage.
int RunGame(const Options& options);
int SaveDump(const std::string& file);
int SaveWrite(const std::string& json, const std::string& gd);
int StagesTool(const std::string& file, const std::string& op, const std::vector<std::string>& args);
int Validate(const std::vector<std::string>& files);
// Registers every component type the content format knows.
void RegisterAllTypes();

}  // namespace mk::app
