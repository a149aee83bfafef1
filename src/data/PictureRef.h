#pragma once
// A picture named by its sprite name, with the file it comes from under
// content/. The thumbnail catalogue hands these out; whoever draws one loads
// the file (the catalogue never decodes pictures, so it stays cheap to load).
#include <string>

namespace mk {

struct PictureRef {
  std::string name;  // the sprite name the look-ups match: the file's stem ("Level_1")
  std::string file;  // path under content/ ("sprites/thumbnails/Level_1.png")

  // A picture for a file: its name is the file name without folder and extension.
  static PictureRef FromFile(const std::string& file);
};

}  // namespace mk
