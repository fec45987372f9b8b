// The location code tables from the settings file, and which of the small editors' menu items
// the editor offers.

#include "core/editor/small_editors/location_code_table.h"

#include <gtest/gtest.h>

#include "core/editor/small_editors/menu_availability.h"
#include "support/temp_folder.h"

namespace vyn::testing {
namespace {

using Rows = std::vector<std::array<std::string, 2>>;

// The file defines keys 0 to 257, but only codes up to 256 are expected as rows, so key 257 must
// be dropped.
TEST(LocationCodeTableTest, RowsFromTheSection) {
  std::string all_codes = "[LocationCodesBS8521]\n";
  Rows all_rows;
  for (int code = 0; code <= 257; ++code) {
    all_codes += std::to_string(code) + "=Code " + std::to_string(code) + "\n";
    if (code <= 256) all_rows.push_back({std::to_string(code), "Code " + std::to_string(code)});
  }
  const struct {
    const char* what;
    std::string values;
    Rows rows;
  } cases[] = {
      {"gaps",
       "[LocationCodesBS8521]\n256=Last\n5=Bathroom\n0=Pendant\n",
       {{"0", "Pendant"}, {"5", "Bathroom"}, {"256", "Last"}}},
      {"<END> and empty values are skipped, the codes after them listed",
       "[LocationCodesBS8521]\n1=Pendant\n2=<END>\n3=\n4=Hall\n",
       {{"1", "Pendant"}, {"4", "Hall"}}},
      {"codes 0 to 256 of 258 keys", all_codes, all_rows},
      {"leading zeros are not the key", "[LocationCodesBS8521]\n07=Kitchen\n", {}},
      {"missing section", "[LocationCodesTT92]\n1=Trigger\n", {}},
      {"no file", "", {}},
  };
  const StringTable& strings = StringTable::Builtin();
  for (const auto& c : cases) {
    TempFolder folder;
    // An empty case stands for a missing file: the path points at a name never written in the
    // temporary folder.
    const std::string path = c.values.empty() ? folder.Path().string() + "/missing.ini"
                                              : folder.Write("Values.ini", c.values);
    // Source 0 is the BS8521 table. Title and headings come from the built-in strings, so they
    // stay the same even when the file or the section is missing.
    const LocationCodeTable table =
        FillLocationCodeTable(VynIni(path), kLocationCodeSources[0], strings);
    EXPECT_EQ(table.rows, c.rows) << c.what;
    EXPECT_EQ(table.title, "Location codes BS 8521") << c.what;
    EXPECT_EQ(table.headings, (std::array<std::string, 2>{"Location code", "Default meaning"}));
  }
}

// Filling one table after the other shows only the second one's rows.
TEST(LocationCodeTableTest, EachTableFromItsOwnSection) {
  TempFolder folder;
  const VynIni ini(folder.Write("Values.ini",
                                "[LocationCodesBS8521]\n1=Pendant\n2=Pull cord\n"
                                "[LocationCodesTT92]\n9=Trigger\n"));
  const StringTable& strings = StringTable::Builtin();
  // Both sections share one file; each source reads only its own section, so TT92 gets just code
  // 9.
  EXPECT_EQ(FillLocationCodeTable(ini, kLocationCodeSources[0], strings).rows.size(), 2u);
  const LocationCodeTable tt92 = FillLocationCodeTable(ini, kLocationCodeSources[1], strings);
  EXPECT_EQ(tt92.title, "Location codes TT92");
  EXPECT_EQ(tt92.rows, (Rows{{"9", "Trigger"}}));
}

// Edition and level decide each small editor's menu item. Alarm types need level 3 for "KEMB GmbH"
// but more for the other editions. The day button appears for every level listed except under
// "Velkstrom", and the location code tables only for "KEMB UK".
TEST(MenuAvailabilityTest, SmallEditorsByLevelAndEdition) {
  const struct {
    const char* edition;
    int level;
    bool alarm_types, day_button, location_codes;
  } cases[] = {
      {"KEMB GmbH", 2, false, true, false}, {"KEMB GmbH", 3, true, true, false},
      {"KEMB GmbH", 4, true, true, false},  {"KEMB UK", 3, false, true, true},
      {"KEMB UK", 6, true, true, true},     {"Velkstrom", 3, false, false, false},
      {"Velkstrom", 5, true, false, false},
  };
  for (const auto& c : cases) {
    // The edition is read from text 15555, so each case swaps that text in a copy of the built-in
    // table.
    const StringTable strings = StringTable::Builtin().WithText(15555, c.edition);
    const std::string where = std::string(c.edition) + " " + std::to_string(c.level);
    EXPECT_EQ(EditorMenuItemShown(strings, c.level, "mnuToolsConfigureAlarmTypes"), c.alarm_types)
        << where;
    EXPECT_EQ(EditorMenuItemShown(strings, c.level, "mnuToolsConfigureHomeAway"), c.day_button)
        << where;
    // Every location code source's menu item must follow the same rule.
    for (const LocationCodeSource& source : kLocationCodeSources)
      EXPECT_EQ(EditorMenuItemShown(strings, c.level, source.menu_item), c.location_codes) << where;
  }
}

}  // namespace
}  // namespace vyn::testing
