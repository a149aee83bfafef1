/*
 * Takes the name from the path text alone, without opening the file.
 */
#include "data/PictureRef.h"

#include <filesystem>

namespace mk {

PictureRef PictureRef::FromFile(const std::string& file) {
  return PictureRef{std::filesystem::path(file).stem().string(), file};
}

}  // namespace mk
