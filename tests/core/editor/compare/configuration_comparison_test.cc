// The editor's comparison of two configurations: a row for every control that shows another
// value, the advanced grid by its rows, the fields no control shows, the number pool and the
// bytes no field names; every byte that differs belongs to a row.

#include "core/editor/compare/configuration_comparison.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "core/editor/compare/compare_texts.h"
#include "core/editor/form/advanced_grid.h"
#include "core/editor/form/binding.h"
#include "core/editor/form/editor_fixture.h"
#include "core/image/codecs.h"
#include "core/image/field_catalogue.h"
#include "core/image/field_values.h"
#include "core/image/number_pool.h"
#include "support/editor_stored.h"

namespace vyn {
namespace {

using testing::DeliveredDefault;
using testing::DeliveredValues;

const StringTable& Strings() { return StringTable::Builtin(); }

// A name the catalogue lacks fails the test but returns an empty field, so the caller goes on
// without a null reference.
const FieldInfo& Field(std::string_view name) {
  const FieldInfo* field = FindField(name);
  EXPECT_NE(field, nullptr) << name;
  static const FieldInfo kNone{};
  return field ? *field : kNone;
}

// The delivered default as the editor stores it: a configuration the editor holds unchanged.
const ParameterImage& Base() {
  // Built once and shared by every test. The delivered default is passed through the editor's
  // storing at level 6, so only changes a test makes can differ from it.
  static const ParameterImage base =
      testing_support::EditorStored(DeliveredDefault(), DeliveredValues(), 6);
  return base;
}

class ComparisonTest : public ::testing::Test {
 protected:
  ComparisonTest() : ini_(DeliveredValues()) {}

  // Side A is always the full layout. Level 6 is the default; passing a lower level hides controls
  // that only higher levels show.
  std::vector<Difference> Compare(const ParameterImage& a, const ParameterImage& b,
                                  bool b_short = false, int level = 6) {
    const ComparisonSetup setup{Strings(), ini_, level, '.'};
    return CompareConfigurations(setup, {a, false}, {b, b_short});
  }
  // Base with one field set from its text form.
  static ParameterImage With(std::string_view field, const std::string& text,
                             ParameterImage image = Base()) {
    EXPECT_EQ(ParseFieldValue(image, Field(field), text), FieldParseResult::kOk)
        << field << "=" << text;
    return image;
  }

  // Base with the six numbers A, B, C, D, N and V in the pool.
  static ParameterImage WithNumbers(const NumberTexts& numbers, ParameterImage image = Base()) {
    // Storing the six numbers must succeed. The alarm codes are then stored as Base holds them.
    EXPECT_EQ(StoreTelephoneNumbers(image, numbers), NumberStoreResult::kOk);
    StoreAlarmCodes(image, FetchAlarmCodes(Base()));
    return image;
  }

  VynIni ini_;
};

const Difference* RowOf(const std::vector<Difference>& rows, std::string_view control,
                        int grid_row = 0) {
  // A row is matched by control and grid row together. Rows outside the advanced grid have grid
  // row 0.
  const auto it = std::find_if(rows.begin(), rows.end(), [&](const Difference& row) {
    return row.control == control && row.grid_row == grid_row;
  });
  return it == rows.end() ? nullptr : &*it;
}

// Diagnostic text for failures: rows without a control appear by their caption in brackets, with
// both values.
std::string Controls(const std::vector<Difference>& rows) {
  std::string names;
  for (const Difference& row : rows)
    names += (row.control.empty() ? "[" + row.caption + "]" : row.control) + "(" + row.value_a +
             "/" + row.value_b + ") ";
  return names;
}

// Every byte that differs lies in some row's addresses.
void ExpectEveryDifferingByteInARow(const ParameterImage& a, const ParameterImage& b,
                                    const std::vector<Difference>& rows) {
  for (int address = 0; address < static_cast<int>(kImageSize); ++address) {
    if (a[address] == b[address]) continue;
    const bool in_row = std::any_of(rows.begin(), rows.end(), [address](const Difference& row) {
      // Both ends of a row's address range count as inside it.
      return row.first_address <= address && address <= row.last_address;
    });
    EXPECT_TRUE(in_row) << "address " << address;
  }
}

TEST_F(ComparisonTest, TheSameConfigurationHasNoRows) {
  // Identical images give no rows, whether held by the editor or as delivered.
  EXPECT_TRUE(Compare(Base(), Base()).empty());
  const ParameterImage delivered = DeliveredDefault();
  EXPECT_TRUE(Compare(delivered, delivered).empty());
}

TEST_F(ComparisonTest, EveryKindOfFieldByTheControlThatShowsIt) {
  const struct Case {
    const char* field;
    const char* text;  // set on side B
    const char* control;
    int grid_row;
    const char* shown_b;  // the value as the editor shows it on side B; null: not checked
  } cases[] = {
      {"TestAlarmInterval", "12", "edtTestAlarmInterval", 0, "12"},
      {"SerialNumber", "123456", "edtSerialNumber", 0, "123456"},
      {"Sip1ServerPort", "5070", "edtSipServerPort", 0, "5070"},
      {"Sip1Expire", "4000000000", "edtSipExpire", 0, "4000000000"},
      {"RadioCalibration", "-3", "edtRadioCalibration", 0, "-3"},
      {"DaylightSaving", "0", "cbDaylightSavingEnable", 0, "aus"},
      {"NtpServer", "ntp.example.org", "edtNtpServer", 0, "ntp.example.org"},
      {"StaticIp", "10.0.0.7", "edtStaticIp1", 0, "10.0.0.7"},
      {"MacAddress", "00-11-22-33-44-55", "edtMac2", 0, "00-11-22-33-44-55"},
      {"MaxConversationTime", "120", "edtMaxConversationTime", 0, "120"},
      {"AssemblyDate.Month", "7", "edtAssemblyMonth", 0, "7"},
      {"PcbProductionData.Year", "2031", "edtPcbProductionYear", 0, "2031"},
      {"PcbProductionData.Serial", "1234567", "edtPcbProductionSerial", 0, "1234567"},
      {"GsmPin", "4321", "edtGsmPinCode", 0, "4321"},
      {"AlarmCode.B", "1234", "edtAlarmCodeB", 0, "1234"},
      {"TransmitterCode.3", "1A2B", "edtRadioPos3", 0, "1A2B"},
      {"AlarmTypeDefinition.TestAlarm", "0x00", "cbTestAlarm", 0, "aus"},
      {"CallBackFlags", "0x02", "cbCallBackB", 0, "ein"},
      {"UnitConfiguration", "4", "rbConfigDe", 0, "NL"},  // the button the editor has chosen
      {"RadioFrequency", "2", "rbRadioConfig869", 0, "869.4 MHz"},
      {"DtmfToneDuration", "99", kAdvancedGrid, 1, "99"},
      {"BatteryThreshold", "6.2", kAdvancedGrid, 9, "6.2"},
      {"Protocol.C", "24", "cbbxProtocolC", 0, nullptr},
      {"TimeZoneIndex", "5", "cbbxTimezone", 0, nullptr},
  };
  // For each case only side B's field changes. The row at the expected control must show two
  // different values, name its page and caption, cover the field's whole address range, and leave
  // no differing byte outside any row.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    const ParameterImage b = With(c.field, c.text);
    const std::vector<Difference> rows = Compare(Base(), b);
    const Difference* row = RowOf(rows, c.control, c.grid_row);
    ASSERT_NE(row, nullptr) << Controls(rows);
    EXPECT_NE(row->value_a, row->value_b);
    // A null shown value skips this check: for those controls, the shown text is not checked.
    if (c.shown_b) {
      EXPECT_EQ(row->value_b, c.shown_b);
    }
    EXPECT_FALSE(row->page.empty());
    EXPECT_FALSE(row->caption.empty());
    const FieldInfo& field = Field(c.field);
    EXPECT_LE(row->first_address, field.address);
    EXPECT_GE(row->last_address, field.last());
    ExpectEveryDifferingByteInARow(Base(), b, rows);
  }
}

TEST_F(ComparisonTest, RadioButtonsAndAddressBoxesAreOneRowForTheirField) {
  // A group of radio buttons gives one row for its field, with the chosen button's text.
  const std::vector<Difference> rows = Compare(Base(), With("UnitConfiguration", "8"));
  ASSERT_EQ(rows.size(), 1u) << Controls(rows);
  EXPECT_EQ(rows[0].value_b, "UK");
  EXPECT_EQ(rows[0].first_address, Field("UnitConfiguration").address);
  const std::vector<Difference> ip =
      Compare(With("StaticIpEnable", "1", With("GatewayIp", "10.0.0.1")),
              With("StaticIpEnable", "1", With("GatewayIp", "10.0.9.1")));
  ASSERT_EQ(ip.size(), 1u) << Controls(ip);
  EXPECT_EQ(ip[0].control, "edtGatewayIp3");  // the box that differs gets the focus
  EXPECT_EQ(ip[0].value_a, "10.0.0.1");
  EXPECT_EQ(ip[0].value_b, "10.0.9.1");
}

TEST_F(ComparisonTest, ListValuesAreTheListsTextsAndAValueNoItemHasSaysSo) {
  ParameterImage b = Base();
  const FieldInfo& warning = Field("WarningFunctions");
  // Value 1 is shown as the list item's text rather than as the number.
  b[warning.address] = 1;
  std::vector<Difference> rows = Compare(Base(), b);
  const Difference* row = RowOf(rows, "cbbxWarningFunctions");
  ASSERT_NE(row, nullptr) << Controls(rows);
  EXPECT_NE(row->value_b, "1");  // the item's text
  EXPECT_FALSE(row->value_b.empty());
  // 77 has no item, so it is shown as the number with a no-selection note.
  b[warning.address] = 77;
  rows = Compare(Base(), b);
  row = RowOf(rows, "cbbxWarningFunctions");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->value_b, "77 (keine Auswahl)");
}

TEST_F(ComparisonTest, FieldsNoControlShowsAreRowsByTheirLabel) {
  const std::vector<Difference> rows =
      Compare(Base(), With("AlarmTypeDefinition.DoorAlarm", "0x81"));
  ASSERT_EQ(rows.size(), 1u) << Controls(rows);
  EXPECT_EQ(rows[0].kind, DifferenceKind::kField);
  EXPECT_TRUE(rows[0].control.empty());
  EXPECT_TRUE(rows[0].page.empty());
  EXPECT_EQ(rows[0].field, "AlarmTypeDefinition.DoorAlarm");
  EXPECT_EQ(rows[0].value_b, "0x81");
  // Addresses are written as three hexadecimal digits.
  EXPECT_EQ(DifferenceAddressText(rows[0]), "0x094");
}

TEST_F(ComparisonTest, BytesAControlShowsAlikeAreARowOfBytesAtThatControl) {
  // The illumination byte reads any non-zero value as on.
  ParameterImage a = Base();
  ParameterImage b = Base();
  const FieldInfo& led = Field("AlarmButtonIllumination");
  // Both values are non-zero, so the control shows them alike. The row then falls back to the raw
  // bytes, in hexadecimal, at that control.
  a[led.address] = 0x80;
  b[led.address] = 0x01;
  const std::vector<Difference> rows = Compare(a, b);
  ASSERT_EQ(rows.size(), 1u) << Controls(rows);
  EXPECT_EQ(rows[0].kind, DifferenceKind::kShownAlike);
  EXPECT_EQ(rows[0].control, "cbbxAlarmButtonIllumination");
  EXPECT_EQ(rows[0].value_a, "80");
  EXPECT_EQ(rows[0].value_b, "01");
  // A text that ends alike: the bytes after its end.
  ParameterImage c = With("NtpServer", "ntp");
  ParameterImage d = c;
  // Ten bytes into the field lies past the end of the three-letter text, so only a byte the box
  // never shows differs. 'x' appears as its hexadecimal code 78.
  d[Field("NtpServer").address + 10] = 'x';
  const std::vector<Difference> text = Compare(c, d);
  ASSERT_EQ(text.size(), 1u) << Controls(text);
  EXPECT_EQ(text[0].control, "edtNtpServer");
  EXPECT_EQ(text[0].value_b, "78");
  EXPECT_EQ(text[0].first_address, Field("NtpServer").address + 10);
}

TEST_F(ComparisonTest, TheNumberPoolIsARowOfItsOwn) {
  // Only number A differs. It gets a row at its box, and the pool as a whole gets a row listing
  // every number, joined by " | ".
  const ParameterImage a = WithNumbers({"0123", "0456"});
  const ParameterImage b = WithNumbers({"0789", "0456"});
  const std::vector<Difference> rows = Compare(a, b);
  const Difference* number = RowOf(rows, "edtTelephoneNoA");
  ASSERT_NE(number, nullptr) << Controls(rows);
  EXPECT_EQ(number->value_a, "0123");
  EXPECT_EQ(number->value_b, "0789");
  const auto pool = std::find_if(rows.begin(), rows.end(), [](const Difference& row) {
    return row.kind == DifferenceKind::kNumberPool;
  });
  ASSERT_NE(pool, rows.end());
  EXPECT_EQ(pool->value_a, "0123 | 0456");
  EXPECT_EQ(pool->value_b, "0789 | 0456");
  EXPECT_EQ(pool->caption, "Nummernspeicher");
  // Number B is the same on both sides, so its box gets no row.
  EXPECT_TRUE(RowOf(rows, "edtTelephoneNoB") == nullptr);

  // The same numbers in another order: the pool and the slots' indexes, no number.
  ParameterImage swapped = b;
  // Clears the number slots up to the alarm codes and zeroes the pool. Then the same numbers are
  // stored back from the last slot to the first, so each pool entry lands at another index than in
  // b.
  std::fill(swapped.begin() + kNumberSlotRange.first, swapped.begin() + kAlarmCodeRange.first,
            kEmptyDialByte);
  std::fill(swapped.begin() + kNumberPoolRange.first, swapped.begin() + kNumberPoolRange.last + 1,
            0);
  const NumberTexts numbers = FetchNumbers(b, false);
  NumberPool store;
  for (int i = 5; i >= 0; --i) {
    // Slots are 8 bytes apart, starting at the start of the slot range.
    const int slot = kNumberSlotRange.first + 8 * i;
    ASSERT_EQ(PoolStore(swapped, numbers[static_cast<std::size_t>(i)], slot, store),
              PoolStoreResult::kStored);
  }
  // The numbers read the same. Only slot A's and B's index bytes and the pool bytes differ: two
  // byte rows at their boxes, and the pool row.
  const std::vector<Difference> arranged = Compare(b, swapped);
  std::vector<DifferenceKind> kinds;
  for (const Difference& row : arranged) kinds.push_back(row.kind);
  // The slots of A and B hold other indexes: their bytes, at their boxes.
  EXPECT_EQ(kinds,
            (std::vector<DifferenceKind>{DifferenceKind::kShownAlike, DifferenceKind::kShownAlike,
                                         DifferenceKind::kNumberPool}))
      << Controls(arranged);
  ASSERT_EQ(arranged.size(), 3u);
  EXPECT_EQ(arranged[0].control, "edtTelephoneNoA");
  EXPECT_EQ(arranged[0].value_a, "00");
  EXPECT_EQ(arranged[0].value_b, "01");
  ExpectEveryDifferingByteInARow(b, swapped, arranged);

  // Bytes after the pool's numbers.
  ParameterImage tail = b;
  // The pool's last byte lies after every stored number, so it is shown as raw bytes under the
  // pool's unused caption.
  tail[kNumberPoolRange.last] = 0x55;
  const std::vector<Difference> unused = Compare(b, tail);
  ASSERT_EQ(unused.size(), 1u) << Controls(unused);
  EXPECT_EQ(unused[0].kind, DifferenceKind::kBytes);
  EXPECT_EQ(unused[0].caption, "Nummernspeicher, ungenutzt");
  EXPECT_EQ(unused[0].value_b, "55");
}

TEST_F(ComparisonTest, UnnamedBytesAreRowsOfAtMostSixteen) {
  int first = -1;
  // Searches for the first run of 19 addresses that no field names. The test fails if none exists.
  for (int address = 0; address + 19 < static_cast<int>(kImageSize) && first < 0; ++address) {
    bool unnamed = true;
    for (int i = 0; i < 19 && unnamed; ++i) unnamed = FieldAt(address + i) == nullptr;
    if (unnamed) first = address;
  }
  ASSERT_GE(first, 0);
  ParameterImage b = Base();
  // Inverting every byte of the run makes all 19 differ. They split into one row of 16 and one of
  // 3.
  for (int i = 0; i < 19; ++i) b[first + i] ^= 0xFF;
  const std::vector<Difference> rows = Compare(Base(), b);
  ASSERT_EQ(rows.size(), 2u) << Controls(rows);
  EXPECT_EQ(rows[0].kind, DifferenceKind::kBytes);
  EXPECT_EQ(rows[0].caption, "Bytes ohne Namen");
  EXPECT_EQ(rows[0].first_address, first);
  EXPECT_EQ(rows[0].last_address, first + 15);
  EXPECT_EQ(rows[1].first_address, first + 16);
  EXPECT_EQ(rows[1].last_address, first + 18);
  // Sixteen bytes in hexadecimal, separated by single spaces, contain 15 spaces.
  EXPECT_EQ(std::count(rows[0].value_b.begin(), rows[0].value_b.end(), ' '), 15);
}

TEST_F(ComparisonTest, AShortLayoutFileEqualsItsFullForm) {
  // A 512-byte file: the numbers as dial digits in their slots, nothing beyond 0x1FF.
  ParameterImage short_image{};
  // Only the first 0x200 bytes are copied, and the numbers go into their slots as dial digits, as
  // a 512-byte file holds them.
  std::copy_n(Base().begin(), 0x200, short_image.begin());
  const char* numbers[] = {"0123", "", "0456", "", "", "0789"};
  for (int i = 0; i < 6; ++i) {
    const DialField digits = EncodeDialDigits(numbers[i], DialKind::kTelephone);
    std::copy(digits.begin(), digits.end(), short_image.begin() + kNumberSlotRange.first + 8 * i);
  }
  ParameterImage full = short_image;
  // Moving the numbers into the pool gives the full form of the same configuration. With side B
  // marked short, the two must compare equal.
  MoveNumbersIntoPool(full);
  EXPECT_TRUE(Compare(full, short_image, true).empty())
      << Controls(Compare(full, short_image, true));
  const std::vector<Difference> other =
      Compare(WithNumbers({"0123", "", "0999", "", "", "0789"}), short_image, true);
  const Difference* row = RowOf(other, "edtTelephoneNoC");
  ASSERT_NE(row, nullptr) << Controls(other);
  EXPECT_EQ(row->value_a, "0999");
  EXPECT_EQ(row->value_b, "0456");
}

TEST_F(ComparisonTest, AHiddenControlGivesWayToAShownOneOfTheSameField) {
  const ParameterImage a = With("Sip1Password", "abc");
  // Level 6 shows the Misc page's clear password beside the masked box; level 4 only the
  // masked box.
  std::vector<Difference> rows = Compare(a, With("Sip1Password", "abcd"), false, 6);
  EXPECT_NE(RowOf(rows, "edtSipPassword2"), nullptr) << Controls(rows);
  const Difference* clear = RowOf(rows, "edtSipPassword");
  ASSERT_NE(clear, nullptr) << Controls(rows);
  EXPECT_EQ(clear->value_b, "abcd");
  rows = Compare(a, With("Sip1Password", "abcd"), false, 4);
  const Difference* masked = RowOf(rows, "edtSipPassword2");
  ASSERT_NE(masked, nullptr) << Controls(rows);
  EXPECT_EQ(masked->value_b, "****");
  EXPECT_EQ(RowOf(rows, "edtSipPassword"), nullptr) << Controls(rows);
  // Of the same length the masked box shows them alike: the row is still the masked box's, with
  // what it shows.
  rows = Compare(a, With("Sip1Password", "xyz"), false, 4);
  ASSERT_EQ(rows.size(), 1u) << Controls(rows);
  EXPECT_EQ(rows[0].control, "edtSipPassword2");
  EXPECT_EQ(rows[0].page, "tbshtIp");
  EXPECT_EQ(rows[0].value_a, "***");
  EXPECT_EQ(rows[0].value_b, "***");
  // The call-back box of a row is shown only for protocol 28: a hidden box of one bit keeps
  // its row beside a shown box of another bit of the same byte.
  ParameterImage call_back = With("Protocol.B", "28");
  rows = Compare(call_back, With("CallBackFlags", "0x03", call_back), false, 4);
  EXPECT_NE(RowOf(rows, "cbCallBackA"), nullptr) << Controls(rows);
  EXPECT_NE(RowOf(rows, "cbCallBackB"), nullptr) << Controls(rows);
  // A hidden control with nothing shown in its place still has its row.
  rows = Compare(Base(), With("AssemblyDate.Minute", "33"), false, 4);
  EXPECT_NE(RowOf(rows, "edtAssemblyMinute"), nullptr) << Controls(rows);
}

TEST_F(ComparisonTest, RowsFollowTheTabsAndThenTheAddresses) {
  // Changes on three tabs plus a field without a control. The expected order shows tab order, not
  // the order of the changes or of the addresses alone.
  ParameterImage b = With("TestAlarmInterval", "12", With("TransmitterCode.2", "0F0F"));
  b = With("AlarmTypeDefinition.DoorAlarm", "0x81", With("MacAddress", "00-11-22-33-44-55", b));
  const std::vector<Difference> rows = Compare(Base(), b);
  std::vector<std::string> order;
  for (const Difference& row : rows) order.push_back(row.control.empty() ? row.field : row.control);
  EXPECT_EQ(order, (std::vector<std::string>{"edtRadioPos2", "edtTestAlarmInterval", "edtMac2",
                                             "AlarmTypeDefinition.DoorAlarm"}));
  EXPECT_EQ(rows[0].page, "tbshtAlarmSources");
  EXPECT_EQ(rows[0].page_caption, "Alarmquellen");
}

TEST_F(ComparisonTest, EveryDifferingByteBelongsToARowOfRandomImages) {
  // A fixed seed makes any failure repeat exactly.
  std::mt19937 random(26);
  for (int round = 0; round < 6; ++round) {
    ParameterImage a = Base();
    ParameterImage b = Base();
    for (auto* image : {&a, &b}) {
      // Some bytes changed, or all of them.
      const int changes = round < 3 ? 40 : static_cast<int>(kImageSize);
      for (int i = 0; i < changes; ++i)
        (*image)[random() % kImageSize] = static_cast<std::uint8_t>(random());
    }
    const std::vector<Difference> rows = Compare(a, b);
    ExpectEveryDifferingByteInARow(a, b, rows);
    for (const Difference& row : rows) {
      EXPECT_LE(row.first_address, row.last_address) << row.caption;
      // Grid rows always name the advanced grid as their control.
      if (row.kind == DifferenceKind::kGridRow) {
        EXPECT_EQ(row.control, kAdvancedGrid);
      }
    }
  }
}

TEST(FieldPlaces, FieldsByTheControlsAndPagesThatShowThem) {
  const auto names = [](std::string_view field) {
    std::vector<std::string> found;
    for (const FieldPlace& place : PlacesOfField(field)) {
      // The grid row is appended only when it is non-zero, that is, only for advanced-grid places.
      found.push_back(place.page + "/" + place.control +
                      (place.grid_row ? ":" + std::to_string(place.grid_row) : ""));
    }
    return found;
  };
  EXPECT_EQ(names("TestAlarmInterval"),
            std::vector<std::string>{"tbshtTimersAndIndications/edtTestAlarmInterval"});
  EXPECT_EQ(names("TelephoneNumber.A"),
            (std::vector<std::string>{"tbshtCallNumbers/edtTelephoneNoA",
                                      "tbshtCallNumbers/edtTelephoneNoAMptp1",
                                      "tbshtCallNumbers/edtTelephoneNoAMptp2"}));
  EXPECT_EQ(names("AssemblyDate.Year"),
            (std::vector<std::string>{"tbshtExtendedFunctions/edtProductionDate",
                                      "tbshtMisc/edtAssemblyYear"}));
  EXPECT_EQ(names("DtmfToneDuration"), std::vector<std::string>{"tbshtAdvanced/sgAdvanced:1"});
  EXPECT_TRUE(names("AlarmTypeDefinition.DoorAlarm").empty());
  // Every field a binding row names has its place, on that row's page.
  for (const PageBinding& page : EditorPages()) {
    for (const ControlBinding& row : page.rows) {
      // Up-down rows and rows without a field are left out of the check.
      if (row.field.empty() || row.kind == ControlKind::kUpDown) continue;
      const std::vector<FieldPlace> places = PlacesOfField(row.field);
      EXPECT_TRUE(std::any_of(places.begin(), places.end(), [&](const FieldPlace& place) {
        return place.control == row.name && place.page == page.name;
      })) << row.name;
    }
  }
}

TEST_F(ComparisonTest, TheRowsAsText) {
  const std::vector<Difference> rows = Compare(Base(), With("TestAlarmInterval", "12"));
  ASSERT_EQ(rows.size(), 1u);
  const std::string text = ComparisonText(rows, Strings(), "Editor", "b.Rodid");
  // A tab-separated header naming both sides' titles, then one line per row ending in the field's
  // address.
  EXPECT_EQ(text, "Seite\tFeld\tEditor\tb.Rodid\tAdresse\nZeiten und Signale\t" + rows[0].caption +
                      "\t" + rows[0].value_a + "\t12\t0x0C2\n");
}

}  // namespace
}  // namespace vyn
