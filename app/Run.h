#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Options.h"

namespace mk::app {

// Exit codes: 0 success, 1 failure of the job, 2 bad usage.
int RunGame(const Options& options);
// `save dump FILE`: the save file as JSON on stdout.
int SaveDump(const std::string& file);
// `save write FILE.json FILE.gd`: a save file from its JSON form.
int SaveWrite(const std::string& json, const std::string& gd);
// `stages FILE OP [ARGS]`: OP is one of UpdateIdByName, UpdateIndex,
// OderByIndex, UpdateCost, UnlockAll, ResetData, "AddLevel N",
// "UpdateData ID LEVEL BACKGROUND". FILE is a path, or a path under content/.
int StagesTool(const std::string& file, const std::string& op, const std::vector<std::string>& args);
int Validate(const std::vector<std::string>& files);
// `preview STAGE [--step K] --screenshot FILE`: the level with its first K
// play steps done (all when K is absent or larger), through the resume path.
int Preview(const std::string& stage, std::optional<int32_t> step, const std::string& screenshot);
// `thumbnails`: every stage's finished look and before picture, and each
// choice item's look, half size, into sprites/thumbnails, sprites/before and
// sprites/items of the catalogue's content root.
int Thumbnails();
// Registers every component type the content format knows (once per process).
void RegisterAllTypes();
// Registers every UI action content may name, in the current engine (once
// per engine, before content is loaded).
void RegisterAllActions();

}  // namespace mk::app
