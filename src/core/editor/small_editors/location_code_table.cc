/*
 * Builds one location code table: the title and both headings from the string table, then one row
 * of decimal code and meaning per entry of the source's settings section.
 */
#include "core/editor/small_editors/location_code_table.h"

namespace vyn {

LocationCodeTable FillLocationCodeTable(const VynIni& settings, const LocationCodeSource& source,
                                        const StringTable& strings) {
  LocationCodeTable table;
  table.title = strings.Text(source.title_id);
  table.headings = {strings.Text(kLocationCodeHeading), strings.Text(kLocationMeaningHeading)};
  // Each entry's meaning is moved into its row.
  for (LocationCodeEntry& entry : settings.LocationCodes(source.section))
    table.rows.push_back({std::to_string(entry.code), std::move(entry.meaning)});
  return table;
}

}  // namespace vyn
