#pragma once
// The rules a level file must satisfy for the level controller to run it,
// beyond the content format's own checks: steps, target areas, scratch
// layers, thresholds, zooms, choice and main/sub groups, the special step,
// skeleton names and sound names. Used by `makeover validate` and by tests.
#include <functional>
#include <string>
#include <vector>

namespace mk {

class GameObject;

class LevelValidator {
 public:
  // Whether a sound of this name can be loaded; the default looks for a
  // file under content/Resources/Sounds/GamePlay and content/Resources/Sounds.
  using SoundExists = std::function<bool(const std::string& name)>;

  // One "FILE: OBJECT PATH: FIELD: problem" line per broken rule of the
  // level whose loaded root is `root`; empty when it can be played.
  static std::vector<std::string> Check(const GameObject& root, const std::string& file,
                                        const SoundExists& soundExists = DefaultSoundExists);
  static bool DefaultSoundExists(const std::string& name);
};

}  // namespace mk
