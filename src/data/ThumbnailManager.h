#pragma once
// The authored catalogue of pictures that belong to levels but not to a
// level asset: level-list thumbnails, win backgrounds and the in-game
// background, "before" pictures and item thumbnails. Pictures are found by
// sprite name; a missing one falls back to the first picture of its list so
// that the game never shows a hole.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/PictureRef.h"

namespace mk {

class ThumbnailManager {
 public:
  std::vector<PictureRef> thumbnailsLevel;  // named after the stage's name
  std::vector<PictureRef> backgroundLevel;  // a stage's background + "_bg"; "bg_ingame"
  std::vector<PictureRef> beforeLevel;      // named after the stage's name
  std::vector<PictureRef> thumbnailItem;    // name, "_" + step kind, "_" + item position

  // Each returns a picture of its list, or null when that list is empty.
  // The pointer stays valid while the catalogue and its lists are unchanged.
  const PictureRef* GetSpriteByLevel(const std::string& level) const;
  const PictureRef* GetBgByLevel(const std::string& level) const;
  const PictureRef* GetGamePlayBg() const;
  const PictureRef* GetBeforeByLevel(const std::string& level) const;
  // An empty `step` or `index` leaves its part out of the name.
  const PictureRef* GetSpriteItem(const std::string& level, const std::string& step, const std::string& index) const;

  // Reads a catalogue file: {"thumbnailsLevel": [file, ...], ...}, each entry
  // a picture file under content/. Null and `errors` filled on a bad file.
  static std::shared_ptr<ThumbnailManager> FromJsonText(const std::string& text, const std::string& file,
                                                        std::vector<std::string>& errors);

 private:
  static const PictureRef* Find(const std::vector<PictureRef>& list, const std::string& name);
};

}  // namespace mk
