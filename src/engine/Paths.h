#pragma once
// Where files live at run time: the data folder (save file, preferences,
// logs) and the content folder (everything authored).
#include <string>
#include <string_view>

namespace mk::Paths {

// $XDG_DATA_HOME/makeover, else ~/.local/share/makeover, unless overridden.
std::string DataDir();
void SetDataDir(std::string dir);
// The content folder: $MAKEOVER_CONTENT_DIR, else the one the build was made from.
std::string ContentDir();
void SetContentDir(std::string dir);
// Joins a path under content/ ("sprites/face.png").
std::string Content(std::string_view relative);
std::string Data(std::string_view name);

}  // namespace mk::Paths
