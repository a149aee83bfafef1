#pragma once
// Checks for `makeover validate`: every key of the tables has a text in all
// ten languages, and every localized label (and language button) holds its
// text in every language inside its box. Problems name the file and the
// row or the object path.
#include <string>
#include <string_view>
#include <vector>

namespace mk {

class GameObject;

class LocalizationCheck {
 public:
  // `text` is one table named `file`.
  static std::vector<std::string> TableProblems(std::string_view text, const std::string& file);
  // The labels under `root` (a loaded prefab or scene from `file`) against
  // the tables read into the store, each box measured on the 1080 x 1920
  // reference canvas.
  static std::vector<std::string> LabelProblems(GameObject& root, const std::string& file);
};

}  // namespace mk
