#pragma once
// Where files live at run time: the data folder (save file, preferences,
// logs) and the content roots (everything authored, plus what the build
// generates, such as the fonts).
#include <string>
#include <string_view>
#include <vector>

namespace mk::Paths {

// $XDG_DATA_HOME/makeover, else ~/.local/share/makeover, unless overridden.
std::string DataDir();
void SetDataDir(std::string dir);

// The content roots, searched in order for every content file:
// $MAKEOVER_CONTENT_DIR (one folder or several separated by ':'), else the
// roots found from the executable: an installed share/makeover/content next
// to its bin/ folder, then every folder named content/ holding a content-root.txt
// on the way up from the executable (in a build tree: the build folder's
// generated content, then the source tree's). Found once per process.
std::vector<std::string> ContentRoots();
// Replaces the roots for this process (tests); an empty list or "" goes back to the search.
void SetContentRoots(std::vector<std::string> roots);
void SetContentDir(std::string dir);
// The first content root.
std::string ContentDir();
// A file under the first root that has it, else under the first root.
// For paths the code itself names; references read from content files go
// through ResolveContent.
std::string Content(std::string_view relative);
std::string Data(std::string_view name);

// A reference read from a content file, turned into a file to open.
struct ContentFile {
  std::string path;   // the file, when the reference may be read (it may not exist)
  std::string error;  // why not: "must not be absolute", "must not contain \"..\"", ...
  explicit operator bool() const { return error.empty(); }
};
// The one gate for every path a content file names ("sprites/face.png"):
// relative to the content roots, without "..", and its real path (symlinks
// followed) inside the root it was found in.
ContentFile ResolveContent(std::string_view reference);

}  // namespace mk::Paths
