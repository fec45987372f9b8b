// The day-button configuration's four modes: the bytes each writes and the five controls that
// show them.

#include "core/editor/small_editors/day_button.h"

#include <random>

#include "core/editor/form/editor_fixture.h"
#include "core/image/field_catalogue.h"

namespace vyn::testing {
namespace {

constexpr std::size_t kHome = 0x096, kAway = 0x0DF, kPassive = 0x093, kBurglar = 0x09C,
                      kExtraButton = 0x0B2;

struct ModeBytes {
  std::uint8_t home, away, passive, extra_button;
};
constexpr ModeBytes kExpected[] = {
    {0x74, 0x74, 0xF6, 0x04},
    {0xF4, 0xF4, 0xF6, 0x04},
    {0xC0, 0xC0, 0xF6, 0x04},
    {0x74, 0x74, 0x76, 0x00},
};

// Each mode replaces four bytes whole, clears only bit 7 of the burglar alarm's definition
// and leaves every other byte alone.
TEST(DayButtonTest, EachModeWritesItsBytes) {
  std::mt19937 random(8);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int mode = 0; mode < 4; ++mode) {
    for (const int burglar : {0xC6, 0x46, 0xFF, 0x00, byte(random)}) {
      ParameterImage image;
      for (std::uint8_t& b : image) b = static_cast<std::uint8_t>(byte(random));
      image[kBurglar] = static_cast<std::uint8_t>(burglar);
      ParameterImage expected = image;
      expected[kHome] = kExpected[mode].home;
      expected[kAway] = kExpected[mode].away;
      expected[kPassive] = kExpected[mode].passive;
      expected[kBurglar] = static_cast<std::uint8_t>(burglar & 0x7F);
      expected[kExtraButton] = kExpected[mode].extra_button;
      WriteDayButtonMode(mode, image);
      EXPECT_EQ(image, expected) << "mode " << mode + 1 << ", burglar " << burglar;
    }
  }
}

TEST(DayButtonTest, ModesHaveTheirCaptions) {
  for (int mode = 0; mode < 4; ++mode)
    EXPECT_EQ(kDayButtonModes[static_cast<std::size_t>(mode)].caption_id, 13753 + mode);
}

using DayButtonEditorTest = EditorFixture;

// The command changes the five controls that show the five bytes and nothing else: edits the
// user made on the pages and did not store stay.
TEST_F(DayButtonEditorTest, ModeReachesTheFiveControlsOnly) {
  const struct {
    int mode;
    bool active;  // home, away and passive alarm
    int extra_button_code;
  } cases[] = {{0, false, 4}, {1, true, 4}, {2, true, 4}, {3, false, 0}};
  for (const auto& c : cases) {
    ParameterImage image = DeliveredDefault();
    image[kBurglar] = 0xC6;
    image[kHome] = image[kAway] = 0xF4;  // both active before
    image[kExtraButton] = 0x01;
    Load(image);
    Type("edtRepeatSequence", "9");
    std::vector<std::uint64_t> revisions;
    for (const Control& control : Form().controls()) revisions.push_back(control.revision());

    EXPECT_EQ(ConfigureDayButton(data_.WorkingImage, Form(), [&] { return c.mode; }), c.mode);
    EXPECT_EQ(Get("cbCarpetAlarm").checked(), c.mode == 1 || c.mode == 2) << c.mode;
    EXPECT_EQ(Get("cbInactivity").checked(), c.mode == 1 || c.mode == 2) << c.mode;
    EXPECT_EQ(Get("cbPassive").checked(), c.mode != 3) << c.mode;
    EXPECT_FALSE(Get("cbAssaultAlarm").checked());
    const Control& list = Get("cbbxAlarmTypeExtraButton");
    EXPECT_EQ(list.item_index(), list.list().PositionOfCode(c.extra_button_code));
    EXPECT_GE(list.item_index(), 0);
    for (std::size_t i = 0; i < revisions.size(); ++i) {
      const Control& control = Form().controls()[i];
      bool shows_mode = false;
      for (const DayButtonField& field : kDayButtonFields)
        shows_mode = shows_mode || control.name() == field.control;
      if (!shows_mode) {
        EXPECT_EQ(control.revision(), revisions[i]) << control.name();
      }
    }
    // The next store writes what the controls and the image now agree on.
    Store();
    EXPECT_EQ(data_.WorkingImage[kBurglar], 0x46);
    EXPECT_EQ(data_.WorkingImage[kPassive], kExpected[c.mode].passive);
    EXPECT_EQ(data_.WorkingImage[kHome], kExpected[c.mode].home);
    EXPECT_EQ(data_.WorkingImage[kExtraButton], kExpected[c.mode].extra_button);
    EXPECT_EQ(data_.WorkingImage[FindField("RepeatSequence")->address], 9);
  }
}

// A settings file whose alarm type list has no code 4: the list shows nothing, and the store
// keeps the byte the mode wrote.
TEST_F(DayButtonEditorTest, CodeMissingFromTheListSelectsNothing) {
  BuildWithValues("[AlarmType]\n0=None\n1=User\n2=<END>\n");
  Load(DeliveredDefault());
  ConfigureDayButton(data_.WorkingImage, Form(), [] { return 0; });
  EXPECT_EQ(Get("cbbxAlarmTypeExtraButton").item_index(), -1);
  ConfigureDayButton(data_.WorkingImage, Form(), [] { return 3; });
  EXPECT_EQ(Get("cbbxAlarmTypeExtraButton").item_index(), 0);
}

TEST_F(DayButtonEditorTest, CancelChangesNothing) {
  Load(DeliveredDefault());
  const ParameterImage before = data_.WorkingImage;
  std::vector<std::uint64_t> revisions;
  for (const Control& control : Form().controls()) revisions.push_back(control.revision());
  for (const int answer : {-1, 4}) {
    EXPECT_EQ(ConfigureDayButton(data_.WorkingImage, Form(), [&] { return answer; }), -1);
  }
  EXPECT_EQ(data_.WorkingImage, before);
  for (std::size_t i = 0; i < revisions.size(); ++i)
    EXPECT_EQ(Form().controls()[i].revision(), revisions[i]);
}

}  // namespace
}  // namespace vyn::testing
