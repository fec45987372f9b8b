// The alarm type editor's grid over the image and the editor's active boxes.

#include "core/editor/small_editors/alarm_type_editor.h"

#include <random>
#include <set>

#include "core/editor/form/binding.h"
#include "core/editor/form/editor_fixture.h"
#include "core/image/field_catalogue.h"

namespace vyn::testing {
namespace {

// The rows as the dialog lays them out, with their bytes and the editor's boxes.
struct ExpectedRow {
  // The row's name as the grid and its box names use it.
  const char* name;
  // The byte in the parameter image; for most rows it matches the name, but row "E0" lives at
  // 0x5B0.
  int address;
  int label_id;
  // Empty when no editor box shows this row's active bit.
  const char* editor_box;
  GridHalf half;
};
constexpr GridHalf L = GridHalf::kLeft;
constexpr GridHalf R = GridHalf::kRight;
// Rows in dialog order, 14 per half and 28 in all. "A5" comes second and "A7" precedes "A6", so
// the comparison goes by position, not by sorted name.
constexpr ExpectedRow kExpectedRows[] = {
    {"90", 0x090, 13303, "", L},
    {"A5", 0x0A5, 13324, "", L},
    {"91", 0x091, 13304, "cbFrontButton", L},
    {"92", 0x092, 13305, "cbReminder", L},
    {"93", 0x093, 13306, "cbPassive", L},
    {"94", 0x094, 13307, "", L},
    {"95", 0x095, 13308, "", L},
    {"96", 0x096, 13309, "cbCarpetAlarm", L},
    {"97", 0x097, 13310, "cbMainsFailure", L},
    {"98", 0x098, 13311, "cbMainsOK", L},
    {"99", 0x099, 13312, "cbAccumulator", L},
    {"9A", 0x09A, 13313, "", L},
    {"9B", 0x09B, 13314, "", L},
    {"9C", 0x09C, 13315, "cbAssaultAlarm", L},
    {"9D", 0x09D, 13316, "", R},
    {"9E", 0x09E, 13317, "", R},
    {"9F", 0x09F, 13318, "cbAutoReady", R},
    {"A0", 0x0A0, 13319, "", R},
    {"A1", 0x0A1, 13320, "cbTestAlarm", R},
    {"A2", 0x0A2, 13321, "cbEmergencyAlarm", R},
    {"A3", 0x0A3, 13322, "cbAssistance", R},
    {"A4", 0x0A4, 13323, "", R},
    {"A7", 0x0A7, 13326, "cbLogCall", R},
    {"A6", 0x0A6, 13325, "cbRadioInterference", R},
    {"DD", 0x0DD, 13327, "cbRadioOutOfRange", R},
    {"DE", 0x0DE, 13328, "cbRadioWithinRange", R},
    {"DF", 0x0DF, 13329, "cbInactivity", R},
    {"E0", 0x5B0, 13339, "", R},
};

TEST(AlarmTypeTableTest, RowsBytesCaptionsAndEditorBoxes) {
  // Sizes are compared first so that indexing both tables by the same i stays in range.
  ASSERT_EQ(std::size(kExpectedRows), kAlarmTypeRows.size());
  for (std::size_t i = 0; i < kAlarmTypeRows.size(); ++i) {
    const AlarmTypeRow& row = kAlarmTypeRows[i];
    const ExpectedRow& expected = kExpectedRows[i];
    EXPECT_EQ(row.name, expected.name);
    EXPECT_EQ(AlarmTypeAddress(row), expected.address) << row.name;
    EXPECT_EQ(row.label_id, expected.label_id) << row.name;
    EXPECT_EQ(row.editor_box, expected.editor_box) << row.name;
    EXPECT_EQ(row.half, expected.half) << row.name;
    EXPECT_EQ(AlarmTypeRowLabelName(row.name), std::string("lblAlarmType_") + expected.name);
    // The editor's box is the one that shows the active bit of this very byte.
    if (!row.editor_box.empty()) {
      // A row with an editor box must have a binding for that box, and the binding must edit the
      // same field as the row.
      const ControlBinding* box = FindBinding(row.editor_box);
      ASSERT_NE(box, nullptr) << row.editor_box;
      EXPECT_EQ(box->field, row.field) << row.editor_box;
    }
  }
}

// Building a set from the mirror order and matching its size to the list's size rules out
// duplicates; set equality then makes it cover exactly the rows that have boxes.
TEST(AlarmTypeTableTest, MirrorOrderNamesEveryRowWithAnEditorBoxOnce) {
  std::set<std::string_view> with_box;
  for (const AlarmTypeRow& row : kAlarmTypeRows) {
    if (!row.editor_box.empty()) with_box.insert(row.name);
  }
  const std::set<std::string_view> mirrored(kAlarmTypeMirrorOrder.begin(),
                                            kAlarmTypeMirrorOrder.end());
  EXPECT_EQ(mirrored.size(), kAlarmTypeMirrorOrder.size());
  EXPECT_EQ(mirrored, with_box);
}

// Each of the 224 boxes, found by its name, edits exactly its bit of its byte.
TEST(AlarmTypeTableTest, EveryBoxNameMapsToItsAddressAndBit) {
  // Columns run from bit 7 down to bit 0, and the loop below pairs each column with its mask by
  // position.
  constexpr int kMasks[] = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};
  for (std::size_t c = 0; c < kAlarmTypeColumns.size(); ++c)
    EXPECT_EQ(kAlarmTypeColumns[c].mask, kMasks[c]);
  // WriteAlarmTypes also updates the editor's boxes, so it needs a real editor form.
  EditorForm form = BuildEditorForm(StringTable::Builtin(), VynIni(DeliveredValues()));
  for (const ExpectedRow& expected : kExpectedRows) {
    for (const int mask : kMasks) {
      char name[8];
      // Box names are "cb", the row name, "_" and the mask as two uppercase hex digits; row "97"
      // with mask 0x20 gives "cb97_20".
      std::snprintf(name, sizeof name, "cb%s_%02X", expected.name, mask);
      EXPECT_EQ(AlarmTypeBoxName(expected.name, static_cast<std::uint8_t>(mask)), name);
      // Each name starts from an all-zero grid and image, so the written image must differ from
      // zero in exactly one byte, the row's address, holding just that mask.
      AlarmTypeGrid grid = AlarmTypeGrid::FromImage(ParameterImage{});
      ASSERT_TRUE(grid.SetBox(name, true)) << name;
      ParameterImage image{};
      WriteAlarmTypes(grid, image, form);
      ParameterImage wanted{};
      wanted[static_cast<std::size_t>(expected.address)] = static_cast<std::uint8_t>(mask);
      EXPECT_EQ(image, wanted) << name;
    }
  }
  AlarmTypeGrid grid;
  // These are rejected: an unknown row, a mask of two bits, a missing underscore, a lowercase row,
  // three hex digits and a wrong prefix. The grid must stay at its default.
  for (const char* name : {"cbE1_80", "cb9C_03", "cb9C20", "cb9c_20", "cb9C_200", "xx9C_20"})
    EXPECT_FALSE(grid.SetBox(name, true)) << name;
  EXPECT_EQ(grid, AlarmTypeGrid{});
}

// Showing an image and pressing OK without a change gives the image back; the editor's boxes
// then show each definition's bit 7, and the advanced byte at 0x0E0 is never touched.
TEST(AlarmTypeTableTest, ShowThenWriteIsTheIdentityOnRandomImages) {
  EditorForm form = BuildEditorForm(StringTable::Builtin(), VynIni(DeliveredValues()));
  // A fixed seed keeps the random images the same on every run.
  std::mt19937 random(25);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int round = 0; round < 50; ++round) {
    ParameterImage image;
    for (std::uint8_t& b : image) b = static_cast<std::uint8_t>(byte(random));
    ParameterImage written = image;
    // The copy differs from the grid's source only at 0x0E0. After the write and a second flip,
    // equality with image shows that every grid byte was written back and 0x0E0 was left alone.
    written[0x0E0] ^= 0xFF;  // an image of its own at 0x0E0, which must stay
    const std::uint8_t advanced = written[0x0E0];
    WriteAlarmTypes(AlarmTypeGrid::FromImage(image), written, form);
    written[0x0E0] ^= 0xFF;
    EXPECT_EQ(written, image) << "round " << round;
    EXPECT_EQ(written[0x0E0] ^ 0xFF, advanced);
    // The boxes show bit 7 of their row's byte.
    for (const AlarmTypeRow& row : kAlarmTypeRows) {
      if (row.editor_box.empty()) continue;
      EXPECT_EQ(form.Get(row.editor_box).checked(),
                (image[static_cast<std::size_t>(AlarmTypeAddress(row))] & 0x80) != 0)
          << row.editor_box;
    }
  }
}

TEST(AlarmTypeTableTest, ByteA5ShowsItsFourBoxesAndIsStoredAgain) {
  ParameterImage image{};
  // 0xA5 is 1010 0101, so the row at 0x090 (grid row 0) shows columns 0x80, 0x20, 0x04 and 0x01.
  // Its byte value only happens to spell the name of another row.
  image[0x090] = 0xA5;
  const AlarmTypeGrid grid = AlarmTypeGrid::FromImage(image);
  for (const AlarmTypeColumn& column : kAlarmTypeColumns) {
    const bool set =
        column.mask == 0x80 || column.mask == 0x20 || column.mask == 0x04 || column.mask == 0x01;
    EXPECT_EQ(grid.Checked(0, column.mask), set) << int{column.mask};
  }
  EXPECT_EQ(grid.Byte(0), 0xA5);
}

using AlarmTypeEditorTest = EditorFixture;

// The command stores the pages first, shows what they hold, writes the grid back and copies
// the active column into the boxes; the edits still on the pages stay.
TEST_F(AlarmTypeEditorTest, OkWritesTheGridAndKeepsUnstoredEdits) {
  Load(DeliveredDefault());
  // This toggle and the typed value are edits on the pages that have not been stored yet.
  Click("cbPassive", !Get("cbPassive").checked());
  const bool passive = Get("cbPassive").checked();
  Type("edtRepeatSequence", "7");
  const int mains = AlarmTypeRowIndex("97");
  const int network = AlarmTypeRowIndex("E0");
  bool shown = false;
  // The command receives the store step and the dialog as callbacks. It stores first, which is why
  // the grid already shows the toggled passive box, then writes whatever grid the dialog returns.
  const bool written = ConfigureAlarmTypes(
      data_, Form(), [this] { Store(); },
      [&](const AlarmTypeGrid& grid) -> std::optional<AlarmTypeGrid> {
        shown = true;
        // The grid shows the pages' edit, not yet saved anywhere.
        EXPECT_EQ(grid.Checked(AlarmTypeRowIndex("93"), 0x80), passive);
        AlarmTypeGrid changed = grid;
        // Row 97's bit 7 drives cbMainsFailure. Bit 0x20 and row E0's bit 0x01 are flipped to
        // check that bits the boxes do not show also reach the image.
        changed.SetChecked(mains, 0x80, false);
        changed.SetChecked(mains, 0x20, !grid.Checked(mains, 0x20));
        changed.SetChecked(network, 0x01, !grid.Checked(network, 0x01));
        return changed;
      });
  EXPECT_TRUE(shown);
  EXPECT_TRUE(written);
  EXPECT_FALSE(Get("cbMainsFailure").checked());
  EXPECT_EQ(Get("cbPassive").checked(), passive);
  EXPECT_EQ(Get("edtRepeatSequence").text(), "7");
  const ParameterImage after_ok = data_.WorkingImage;
  EXPECT_EQ(after_ok[0x097] & 0x80, 0);
  // The next store keeps what the grid wrote, bits 0-6 included.
  Store();
  EXPECT_EQ(data_.WorkingImage[0x097], after_ok[0x097]);
  EXPECT_EQ(data_.WorkingImage[0x5B0], after_ok[0x5B0]);
  EXPECT_EQ(data_.WorkingImage[FindField("RepeatSequence")->address], 7);
}

TEST_F(AlarmTypeEditorTest, CancelChangesNeitherTheImageNorTheBoxes) {
  Load(DeliveredDefault());
  // Storing before the snapshot means the command's own store leaves the image as it is, so any
  // difference would come from the cancelled dialog.
  Store();
  const ParameterImage stored = data_.WorkingImage;
  std::vector<std::uint64_t> revisions;
  // Control revisions are recorded so that any write to a control shows, even one that leaves its
  // value unchanged.
  for (const Control& control : Form().controls()) revisions.push_back(control.revision());
  const bool written = ConfigureAlarmTypes(
      data_, Form(), [this] { Store(); },
      [](const AlarmTypeGrid&) -> std::optional<AlarmTypeGrid> { return std::nullopt; });
  EXPECT_FALSE(written);
  EXPECT_EQ(data_.WorkingImage, stored);
  for (std::size_t i = 0; i < revisions.size(); ++i)
    EXPECT_EQ(Form().controls()[i].revision(), revisions[i]) << Form().controls()[i].name();
}

}  // namespace
}  // namespace vyn::testing
