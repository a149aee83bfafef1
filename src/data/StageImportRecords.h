#pragma once
// Shapes of the spreadsheet import the content authors run to fill the stage
// catalogue (rows applied with StagesAsset::UpdateData and AddLevel). Plain
// records; the game never reads them at run time.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/content/Fields.h"

namespace mk {

// A spreadsheet's value-range answer.
struct GSUpdateData {
  std::string range;
  std::string majorDimension;
  std::vector<std::vector<std::string>> values;  // rows of cells
  static void Describe(Fields<GSUpdateData>& f);
};

// One stage row: the stage's index, its content address and its background.
struct StageUpdateRow {
  int32_t index = 0;
  std::string level;
  std::string background;
  static void Describe(Fields<StageUpdateRow>& f);
};

// The sheet read by columns.
struct Columns {
  std::vector<int32_t> index;
  std::vector<std::string> level;
  std::vector<float> percentpass;
  static void Describe(Fields<Columns>& f);
};

}  // namespace mk
