#pragma once

// The location code tables (TfrmLocationCodes): what the codes 0 to 256 of the BS 8521 and
// TT92 receivers mean, read from their sections of the settings file, as a read-only table
// with a heading row. The editor's Help menu shows them in the KEMB UK edition.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings/vyn_ini.h"
#include "core/strings/string_table.h"

namespace vyn {

// One table: the menu item that shows it, its section and its title.
struct LocationCodeSource {
  std::string_view menu_item;
  std::string_view section;
  int title_id;
};
inline constexpr std::array<LocationCodeSource, 2> kLocationCodeSources = {{
    {"mnuHelpBS8521LocationCodes", kLocationCodesBS8521Section, 15106},
    {"mnuHelpTT92LocationCodes", kLocationCodesTT92Section, 15107},
}};
// The headings of the two columns, "Location code" and "Default meaning".
inline constexpr int kLocationCodeHeading = 15104;
inline constexpr int kLocationMeaningHeading = 15105;

struct LocationCodeTable {
  std::string title;
  std::array<std::string, 2> headings;
  // One row per code with a meaning, in code order: the code in decimal and its meaning.
  std::vector<std::array<std::string, 2>> rows;
};

// The table of `source`: codes whose value is missing, empty or "<END>" give no row, and the
// codes after an "<END>" are still listed. A missing section gives no rows.
LocationCodeTable FillLocationCodeTable(const VynIni& settings, const LocationCodeSource& source,
                                        const StringTable& strings);

}  // namespace vyn
