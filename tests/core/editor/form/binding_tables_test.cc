// The binding tables against the field catalogue: every row's field exists and fits its
// adapter, every field of the bound pages is bound once or left out on purpose.

#include "core/editor/form/binding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "core/editor/access_view.h"
#include "core/editor/editor_layout.h"
#include "core/editor/form/adapters.h"
#include "core/image/field_catalogue.h"
#include "core/strings/edition.h"

namespace vyn {
namespace {

bool IsList(Adapter adapter) { return adapter == Adapter::kList; }

TEST(BindingTablesTest, EveryRowsFieldExistsAndFitsItsAdapter) {
  for (const PageBinding& page : EditorPages()) {
    for (const ControlBinding& row : page.rows) {
      EXPECT_EQ(row.page, page.name) << row.name;
      if (!AdapterHasField(row.adapter)) {
        EXPECT_TRUE(row.field.empty()) << row.name;
        continue;
      }
      const FieldInfo* field = FindField(row.field);
      ASSERT_NE(field, nullptr) << row.name << ": " << row.field;
      // Another reading of a byte is bound only by a box that converts it while it is shown.
      EXPECT_TRUE(!field->alternate || row.store_when_visible == row.name) << row.name;
      if (IsList(row.adapter)) {
        EXPECT_EQ(field->encoding, FieldEncoding::kList) << row.name;
        EXPECT_EQ(ListSectionOf(row), field->list_section) << row.name;
        EXPECT_EQ(ListReported(row), field->list_reported) << row.name;
        EXPECT_EQ(row.kind, ControlKind::kComboBox) << row.name;
      } else if (row.adapter != Adapter::kListOnOff && row.adapter != Adapter::kTimeZone) {
        EXPECT_TRUE(ListSectionOf(row).empty()) << row.name;
      }
      using E = FieldEncoding;
      const std::map<Adapter, std::set<FieldEncoding>> encodings = {
          {Adapter::kTransmitterCode, {E::kTransmitterCode}},
          {Adapter::kAlarmCodeDigits, {E::kAlarmCode}},
          {Adapter::kTelephoneNumber, {E::kTelephoneSlot}},
          {Adapter::kActiveBit7, {E::kAlarmDefinition}},
          {Adapter::kBit, {E::kBits}},
          {Adapter::kDecimalByte, {E::kByte, E::kTimer}},
          {Adapter::kWord16, {E::kWord16}},
          {Adapter::kWord24, {E::kWord24}},
          {Adapter::kWord32, {E::kWord32}},
          {Adapter::kSigned32, {E::kWord32, E::kSigned32, E::kSerial32Le}},
          {Adapter::kSigned8, {E::kSigned8}},
          {Adapter::kYear2000, {E::kYear2000}},
          {Adapter::kTensOfSeconds, {E::kTensOfSeconds}},
          {Adapter::kText, {E::kText}},
          {Adapter::kMaskedText, {E::kText}},
          {Adapter::kMaskedPin, {E::kPin}},
          {Adapter::kIpPart, {E::kIpv4}},
          {Adapter::kMacPart, {E::kMac}},
          {Adapter::kFlag, {E::kFlag}},
          {Adapter::kVersionText, {E::kVersion}},
      };
      if (encodings.contains(row.adapter)) {
        EXPECT_TRUE(encodings.at(row.adapter).contains(field->encoding)) << row.name;
      }
    }
  }
}

// What shows a field only, besides the control that stores it (the clear boxes behind the
// masked ones, the serial number's last digits).
bool ShowsOnly(Adapter adapter) {
  return adapter == Adapter::kLoadOnlyText || adapter == Adapter::kSerialFilter ||
         adapter == Adapter::kVersionText;
}

// Rows that store one part of a field each (address parts, bits, radio buttons) count once.
bool StoresAPart(Adapter adapter) {
  return adapter == Adapter::kIpPart || adapter == Adapter::kMacPart || adapter == Adapter::kBit ||
         adapter == Adapter::kRadioValue;
}

TEST(BindingTablesTest, EveryFieldIsStoredByOneControlOrLeftOutOnPurpose) {
  std::map<std::string, int> stored;
  std::set<std::string> shown;
  std::set<std::pair<std::string, Adapter>> parts;
  for (const PageBinding& page : EditorPages()) {
    for (const ControlBinding& row : page.rows) {
      if (row.field.empty()) continue;
      shown.insert(row.field);
      if (ShowsOnly(row.adapter)) continue;
      if (StoresAPart(row.adapter) && !parts.insert({row.field, row.adapter}).second) continue;
      ++stored[row.field];
    }
  }
  for (const FieldInfo* field : AdvancedRows()) ++stored[field->name];
  std::set<std::string> unbound;
  for (const UnboundField& field : DeliberatelyUnboundFields()) {
    unbound.insert(std::string(field.field));
    EXPECT_NE(FindField(field.field), nullptr) << field.field;
    EXPECT_FALSE(stored.contains(std::string(field.field))) << field.field;
  }
  for (const FieldInfo& field : FieldCatalogue()) {
    if (field.alternate || unbound.contains(field.name)) continue;
    const int count = stored.contains(field.name) ? stored[field.name] : 0;
    if (field.never_written) {
      EXPECT_TRUE(shown.contains(field.name)) << field.name;
      EXPECT_EQ(count, 0) << field.name;
    } else {
      EXPECT_EQ(count, 1) << field.name;
    }
  }
}

TEST(BindingTablesTest, PendingControlsAreNamedByTheRulesAndNotYetInTheTables) {
  std::set<std::string> named;
  for (const char* edition : {"KEMB GmbH", "KEMB UK", "Velkstrom", "Other"}) {
    for (int level = 0; level <= 6; ++level) {
      for (const ItemState& state : AccessView(level, edition)) named.insert(state.name);
    }
    for (const ItemState& state :
         EditorLayoutRules(StringTable::Builtin().WithText(kEditionNameStringId, edition)))
      named.insert(state.name);
  }
  std::set<std::string_view> pages;
  for (const PageBinding& page : EditorPages()) pages.insert(page.name);
  for (const PendingControl& pending : PendingControls()) {
    EXPECT_TRUE(named.contains(std::string(pending.name))) << pending.name;
    EXPECT_EQ(FindBinding(pending.name), nullptr) << pending.name << " is bound now";
    EXPECT_TRUE(pages.contains(pending.page)) << pending.name;
  }
}

// The pages are laid out from their rows alone: every tab position is taken once, every
// group box on a page stands in a column the page has, and a grid layout is asked only of a
// group box.
TEST(BindingTablesTest, EveryPageCanBeLaidOutFromItsRows) {
  const std::vector<const PageBinding*> tabs = PagesInTabOrder();
  ASSERT_EQ(tabs.size(), EditorPages().size());
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    SCOPED_TRACE(tabs[i]->name);
    EXPECT_EQ(tabs[i]->tab_position, static_cast<int>(i));
    const std::vector<const ControlBinding*> groups = GroupsOnPage(*tabs[i]);
    ASSERT_FALSE(groups.empty());
    int columns = 0;
    for (const ControlBinding* group : groups) {
      EXPECT_GE(group->page_column, 0) << group->name;
      columns = std::max(columns, group->page_column + 1);
    }
    // Each column holds a group box: no empty column stands between them.
    for (int c = 0; c < columns; ++c) {
      EXPECT_TRUE(std::any_of(groups.begin(), groups.end(),
                              [c](const ControlBinding* g) { return g->page_column == c; }))
          << "column " << c;
    }
    if (!tabs[i]->column_widths.empty()) {
      EXPECT_EQ(static_cast<int>(tabs[i]->column_widths.size()), columns);
    }
    for (const ControlBinding& row : tabs[i]->rows) {
      if (row.layout != GroupLayout::kLines || row.page_column != 0) {
        EXPECT_EQ(row.kind, ControlKind::kGroup) << row.name;
      }
    }
  }
}

}  // namespace
}  // namespace vyn
