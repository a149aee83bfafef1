/*
 * Pairs each field name of the three import records with its member pointer, so that code working
 * through a Fields table reaches the members by name; a member left out here is absent from that
 * table.
 */
#include "data/StageImportRecords.h"

#include "engine/content/Describe.h"

namespace mk {

void GSUpdateData::Describe(Fields<GSUpdateData>& f) {
  f.Field("range", &GSUpdateData::range)
      .Field("majorDimension", &GSUpdateData::majorDimension)
      .Field("values", &GSUpdateData::values);
}

void StageUpdateRow::Describe(Fields<StageUpdateRow>& f) {
  f.Field("index", &StageUpdateRow::index)
      .Field("level", &StageUpdateRow::level)
      .Field("background", &StageUpdateRow::background);
}

void Columns::Describe(Fields<Columns>& f) {
  f.Field("index", &Columns::index).Field("level", &Columns::level).Field("percentpass", &Columns::percentpass);
}

}  // namespace mk
