/*
 * Binds DataManager and FileExtend to the type names by which content refers to them.
 */
#include "data/DataTypes.h"

#include "data/AssetCodecs.h"
#include "data/DataManager.h"
#include "data/FileExtend.h"

namespace mk {

void RegisterDataTypes() {
  RegisterComponent<DataManager>("DataManager");
  RegisterComponent<FileExtend>("FileExtend");
}

}  // namespace mk
