// The basic programming windows: the configurations of the default directory, the ID number and
// PIN boxes with their key filters, the writes and the read-and-print against the simulator's
// unit, the server variants against the server simulator's model, and the ways in from the main
// window and the editor.

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "core/image/codecs.h"
#include "core/strings/message_ids.h"
#include "ui/guided/frm_basic_prog.h"
#include "ui/server/frm_load.h"
#include "ui/support/programmer_fixture.h"

namespace vyn::testing {
namespace {

namespace fs = std::filesystem;

std::string Text(int id) { return StringTable::Builtin().Text(id); }

// A configuration whose bytes differ from the unit's nearly everywhere.
ParameterImage Configuration(std::uint8_t seed) {
  // Value-initialised, then byte i is set to (i * 13 + seed) mod 256; for example i = 20 with seed
  // 1 gives 261, stored as 5. Seeds 1 and 2 therefore give images that differ at every index.
  ParameterImage image{};
  for (std::size_t i = 0; i < image.size(); ++i)
    image[i] = static_cast<std::uint8_t>(i * 13 + seed);
  return image;
}

class BasicProgTest : public ProgrammerFixture {
 protected:
  BasicProgTest() {
    // The server simulator's unit gets its own pattern, (i * 3 + 1) mod 256; byte 2, for example,
    // starts as 7. Later checks can then tell kept unit bytes from bytes the write replaced.
    for (std::size_t i = 0; i < server_memory_.size(); ++i)
      server_memory_[i] = static_cast<std::uint8_t>(i * 3 + 1);
  }

  // Writes a configuration into the default directory (made at start).
  void Put(const std::string& name, const ParameterImage& image, std::size_t size = kImageSize) {
    // Only the first `size` bytes are written, so a size below kImageSize leaves a truncated file,
    // as in the 1000-byte case below.
    std::ofstream(ConfigFolder() + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(size));
  }
  template <typename T>
  T* Child(QWidget& window, const char* name) {
    // The missing widget is recorded as a failure with its name, but the test goes on with
    // whatever findChild returned.
    T* child = window.findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
  // Copies `count` bytes of the simulated unit's memory from `first`; Unit(0x040, 8) gives bytes
  // 0x040 to 0x047.
  std::vector<std::uint8_t> Unit(int first, int count) const {
    return {unit_memory_.begin() + first, unit_memory_.begin() + first + count};
  }
  ui::TfrmBasicProg& Simple() { return windows_->basicProg(); }
  ui::TfrmBasicProgPlus& Plus() { return windows_->basicProgPlus(); }
};

// Only the two .Rodid files are offered. Showing the window selects the first entry and loads it
// without any message box.
TEST_F(BasicProgTest, TheConfigurationsOfTheDefaultDirectory) {
  Start();
  Put("b.Rodid", Configuration(2));
  Put("A.Rodid", Configuration(1));
  Put("notes.txt", Configuration(3));
  // Both windows share the BasicProgWindow base, so each one runs the same checks.
  for (ui::BasicProgWindow* window :
       std::initializer_list<ui::BasicProgWindow*>{&Simple(), &Plus()}) {
    SCOPED_TRACE(window->objectName().toStdString());
    window->show();
    auto* list = Child<QComboBox>(*window, "cmbConfiguration");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->itemText(0).toStdString(), "A.Rodid");
    EXPECT_EQ(list->itemText(1).toStdString(), "b.Rodid");
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_TRUE(window->configurationLoaded());
    EXPECT_EQ(window->data().WorkingImage, Configuration(1));
    EXPECT_EQ(window->windowTitle().toStdString(), Text(12001));
    EXPECT_EQ(Child<QLabel>(*window, "lblSelectConfiguration")->text().toStdString(), Text(12002));
    EXPECT_EQ(Child<QLineEdit>(*window, "edtAlarmCode")->maxLength(), 16);
    // Choosing the other one loads it.
    list->setCurrentIndex(1);
    // QComboBox emits activated only on user interaction, not on setCurrentIndex, so the test
    // emits it to stand for the user's choice.
    emit list->activated(1);
    EXPECT_EQ(window->data().WorkingImage, Configuration(2));
    EXPECT_TRUE(TakeBoxes().empty());
    window->reject();
    EXPECT_FALSE(window->isVisible());
  }
}

TEST_F(BasicProgTest, NoConfigurationClosesTheWindow) {
  Start();
  ui::TfrmBasicProg& window = Simple();
  window.show();
  // The box appears while showing, but the window only disappears after the event loop has run,
  // hence processEvents before checking visibility.
  EXPECT_EQ(TakeBoxes(), std::vector<std::string>{Text(msg::kNoConfigurationFound)});
  QApplication::processEvents();
  EXPECT_FALSE(window.isVisible());
}

// A file of the wrong size is reported, and the window stays usable: the next file loads, and
// nothing of the bad one is ever written.
TEST_F(BasicProgTest, AConfigurationOfTheWrongSize) {
  Start();
  Put("a.Rodid", Configuration(1), 1000);
  Put("b.Rodid", Configuration(2));
  ui::TfrmBasicProg& window = Simple();
  window.show();
  const std::vector<std::string> boxes = TakeBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  // rfind with position 0 is a starts-with test: the message must begin with the load-failure text
  // and also name the file's size.
  EXPECT_EQ(boxes[0].rfind(Text(msg::kCannotLoadConfiguration), 0), 0u) << boxes[0];
  EXPECT_NE(boxes[0].find("1000 bytes"), std::string::npos) << boxes[0];
  QApplication::processEvents();
  EXPECT_TRUE(window.isVisible());
  EXPECT_FALSE(window.configurationLoaded());

  // The snapshot proves that a write attempted while nothing is loaded leaves the unit's memory
  // untouched.
  const ParameterImage before = unit_memory_;
  QTest::keyClicks(Child<QLineEdit>(window, "edtAlarmCode"), "123");
  Child<QPushButton>(window, "btnWriteToVyn")->click();
  EXPECT_EQ(TakeBoxes(), std::vector<std::string>{Text(msg::kCannotLoadConfiguration)});
  EXPECT_EQ(unit_memory_, before);

  auto* list = Child<QComboBox>(window, "cmbConfiguration");
  list->setCurrentIndex(1);
  emit list->activated(1);
  EXPECT_TRUE(window.configurationLoaded());
  window.reject();
}

// The box takes the characters of an ID number only, typed or pasted, and at most 16; Enter
// writes at once.
TEST_F(BasicProgTest, IdNumberBoxAndEnter) {
  Start();
  Put("a.Rodid", Configuration(1));
  ui::TfrmBasicProg& window = Simple();
  window.show();
  auto* box = Child<QLineEdit>(window, "edtAlarmCode");
  // Typed, the 'B' is refused.
  QTest::keyClicks(box, "12B3");
  EXPECT_EQ(box->text().toStdString(), "123");
  box->clear();
  box->insert(
      QString::fromUtf8("4x5 6#*ATW\xC3\xA4"
                        "12345678901234567890"));
  // In the paste, 'x', the space and the non-ASCII character are dropped, while '#', '*', 'A', 'T'
  // and 'W' are kept. The trailing digits are cut so the text stays within 16 characters.
  const std::string pasted = box->text().toStdString();
  EXPECT_LE(pasted.size(), 16u);
  EXPECT_TRUE(pasted.starts_with("456#*ATW1")) << pasted;
  EXPECT_TRUE(IsIdNumberText(pasted)) << pasted;
  box->clear();
  QTest::keyClicks(box, "123");
  QTest::keyClick(box, Qt::Key_Return);
  ASSERT_FALSE(prompter_.Statuses().empty());
  EXPECT_EQ(prompter_.Statuses().back(), Text(msg::kWriteVerified));
  EXPECT_EQ(TakeBoxes(), std::vector<std::string>{Text(msg::kProgrammingComplete)});
  // The typed "123" appears as the nibbles 1, 2, 3, and every nibble after them is A.
  const std::vector<std::uint8_t> field = {0x12, 0x3A, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
  // Six 8-byte slots start at 0x040 (0x040, 0x048, up to 0x068), and each receives the same ID
  // field.
  for (int slot = 0; slot < 6; ++slot) EXPECT_EQ(Unit(0x040 + 8 * slot, 8), field) << slot;
  // After a finished write the progress bar is hidden again and the write button can be used once
  // more.
  EXPECT_FALSE(Child<QWidget>(window, "pbTransfer")->isVisible());
  EXPECT_TRUE(Child<QPushButton>(window, "btnWriteToVyn")->isEnabled());

  // Without an ID number nothing is written; Exit empties the box.
  box->clear();
  // With the box empty, Enter gives the missing-ID box instead of writing.
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_EQ(TakeBoxes(), std::vector<std::string>{Text(msg::kIdNumberMissing)});
  QTest::keyClicks(box, "9");
  Child<QPushButton>(window, "btnExit")->click();
  EXPECT_FALSE(window.isVisible());
  EXPECT_TRUE(box->text().isEmpty());
}

TEST_F(BasicProgTest, ExtendedWindowWritesPinAndTransmitters) {
  Start();
  Put("a.Rodid", Configuration(1));
  ui::TfrmBasicProgPlus& window = Plus();
  window.show();
  EXPECT_EQ(Child<QLabel>(window, "lblGsmPinCode")->text().toStdString(), Text(13195));
  EXPECT_EQ(Child<QPushButton>(window, "btnReadAndPrintWeb")->text().toStdString(), Text(12010));
  auto* keep_all = Child<QRadioButton>(window, "rgRadioCodesItem0");
  EXPECT_EQ(keep_all->text().toStdString(), Text(12004));
  EXPECT_TRUE(Child<QRadioButton>(window, "rgRadioCodesItem1")->isChecked());
  EXPECT_EQ(window.radioCodes(), RadioCodes::kDeletePositions2To8);

  auto* pin = Child<QLineEdit>(window, "edtBasicProgPlusGsmPinCode");
  // 'a' is refused, and the box takes at most four characters, so the trailing "99" is cut and
  // "0042" remains.
  QTest::keyClicks(pin, "0a04299");
  EXPECT_EQ(pin->text().toStdString(), "0042");
  // Positions are snapshotted so the test can show that "keep all" leaves the unit's first 16
  // bytes as they were.
  const std::vector<std::uint8_t> positions = Unit(0x000, 16);
  keep_all->click();
  QTest::keyClicks(Child<QLineEdit>(window, "edtAlarmCode"), "77");
  Child<QPushButton>(window, "btnWriteToVyn")->click();
  EXPECT_EQ(TakeBoxes(), std::vector<std::string>{Text(msg::kProgrammingComplete)});
  // The PIN is stored as a two-byte value at 0x191: 42 is 0x002A.
  EXPECT_EQ(Unit(0x191, 2), (std::vector<std::uint8_t>{0x00, 0x2A}));
  EXPECT_EQ(Unit(0x000, 16), positions);
  // Byte 0x010 lies past the kept positions, so it comes from the loaded configuration.
  EXPECT_EQ(unit_memory_[0x010], Configuration(1)[0x010]);
  EXPECT_EQ(unit_memory_[0x1B1], 1);
  // Entering a PIN clears the session's PinNotEntered flag.
  EXPECT_EQ(session_.PinNotEntered, false);

  // Shown again, the default handling is back.
  window.reject();
  window.show();
  // The radio-code choice is not kept between showings; it returns to kDeletePositions2To8.
  EXPECT_EQ(window.radioCodes(), RadioCodes::kDeletePositions2To8);
  window.reject();
}

TEST_F(BasicProgTest, ReadAndPrint) {
  Start();
  Put("a.Rodid", Configuration(1));
  // The ID "4711" is planted in the slot where writes put it, so read-and-print can take the
  // record's title from the unit.
  const DialField id = EncodeDialDigits("4711", DialKind::kAlarmCode);
  std::copy(id.begin(), id.end(), unit_memory_.begin() + 0x040);
  ui::TfrmBasicProgPlus& window = Plus();
  window.show();
  Child<QPushButton>(window, "btnReadAndPrint")->click();
  ASSERT_FALSE(prompter_.Statuses().empty());
  EXPECT_EQ(prompter_.Statuses().back(), Text(msg::kReadComplete));
  EXPECT_TRUE(TakeBoxes().empty());
  // After the read, the window's whole working image is the unit's memory.
  EXPECT_EQ(window.data().WorkingImage, unit_memory_);
  ASSERT_EQ(record_presenter_.shown.size(), 1u);
  EXPECT_EQ(record_presenter_.shown[0].title, "VYN IP/GSM Programmierdaten (4711)");
  window.reject();
}

// Through the server: the unit is read with the dialog, then written with the same entries
// without it; the unit keeps its transmitter position 1, its PIN and its product data. A read
// that did not succeed writes nothing.
TEST_F(BasicProgTest, ExtendedWindowWritesThroughTheServer) {
  // The server simulator is set to its read-then-write scenario.
  server_options_.scenario = sim::Scenario::kReadWrite;
  Start();
  Put("a.Rodid", Configuration(1));
  const ParameterImage unit = server_memory_;
  ui::TfrmBasicProgPlus& window = Plus();
  window.show();
  QTest::keyClicks(Child<QLineEdit>(window, "edtAlarmCode"), "123");
  ui::TfrmLoad& load = windows_->load();
  // The button click blocks in the load dialog's modal loop. This zero-delay shot runs inside that
  // loop and rejects the dialog, so nothing is read and nothing is written.
  QTimer::singleShot(0, &load, [&] { load.reject(); });
  Child<QPushButton>(window, "btnWriteToVynWeb")->click();
  EXPECT_EQ(server_memory_, unit);
  EXPECT_EQ(server_->completed(), 0);

  bool shown = false;
  // The queued entries fill in serial and password, and Enter accepts the dialog. `shown` records
  // that the dialog really was visible.
  const auto answer_dialog = [&] {
    QTimer::singleShot(0, &load, [&] {
      shown = load.isVisible();
      QTest::keyClicks(load.findChild<QLineEdit*>("edtLoadSerial"), "1234");
      QTest::keyClicks(load.findChild<QLineEdit*>("edtLoadPassword"), "pw");
      QTest::keyClick(load.findChild<QLineEdit*>("edtLoadPassword"), Qt::Key_Return);
    });
  };
  // Escape while the write runs without its dialog cancels it; the window stays.
  answer_dialog();
  bool cancelled_while_running = false;
  // The read-complete box marks the start of the dialogless write. The queued step checks that
  // both exchanges are still running, then presses Escape on the window.
  prompter_.on_box = [&](const std::string& text) {
    if (text != Text(msg::kReadComplete)) return;
    QTimer::singleShot(0, &window, [&] {
      cancelled_while_running = load.exchangeRunning() && window.transferRunning();
      QTest::keyClick(&window, Qt::Key_Escape);
    });
  };
  Child<QPushButton>(window, "btnWriteToVynWeb")->click();
  // The hook is removed so later boxes are not intercepted.
  prompter_.on_box = nullptr;
  EXPECT_TRUE(cancelled_while_running);
  EXPECT_EQ(load.lastEnd(), ExchangeEnd::kCancelled);
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(server_memory_, unit);
  // The server counts 0 exchanges after the rejected dialog, 1 after the read whose write was
  // cancelled, and 3 after the following read and write.
  EXPECT_EQ(server_->completed(), 1);
  // Clears the boxes left by the cancelled run, so the final check sees only the last run's
  // messages.
  TakeBoxes();

  answer_dialog();
  Child<QPushButton>(window, "btnWriteToVynWeb")->click();
  EXPECT_TRUE(shown);
  EXPECT_FALSE(load.isVisible());
  EXPECT_EQ(server_->completed(), 3);
  EXPECT_TRUE(server_->violations().empty());
  EXPECT_EQ(server_memory_[0], unit[0]);
  EXPECT_EQ(server_memory_[1], unit[1]);
  // Byte 2 started as 7, so the 0 shows that the default kDeletePositions2To8 handling cleared it.
  EXPECT_EQ(server_memory_[2], 0);
  EXPECT_EQ(server_memory_[0x191], unit[0x191]);
  EXPECT_EQ(server_memory_[0x0FD], unit[0x0FD]);  // the serial number stays the unit's
  // Configuration bytes beyond the kept areas reach the unit.
  EXPECT_EQ(server_memory_[0x200], Configuration(1)[0x200]);
  EXPECT_EQ(server_memory_[0x040], 0x12);
  // The window's status line followed the write it could not see in the dialog (with a gap
  // where the dialog's bar has its tabs).
  bool followed = false;
  // The status passes if any status line starts with the sending text and carries no tab
  // character.
  for (const std::string& status : prompter_.Statuses()) {
    followed = followed || (status.find(Text(msg::kServerSendingToUnit)) == 0 &&
                            status.find('\t') == std::string::npos);
  }
  EXPECT_TRUE(followed) << ::testing::PrintToString(prompter_.Statuses());
  const std::vector<std::string> boxes = TakeBoxes();
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back(), Text(msg::kProgrammingComplete));
  EXPECT_FALSE(window.transferRunning());
  window.reject();
}

TEST_F(BasicProgTest, OpenedFromTheMainWindowAndTheEditor) {
  // String 15556 selects the variant: "Extended" opens the extended window, and an empty text
  // opens the simple one.
  const struct {
    const char* variant;
    bool extended;
  } cases[] = {{"Extended", true}, {"", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.variant);
    Start(StringTable::Builtin().WithText(15556, c.variant));
    ui::TfrmMain& main = windows_->main();
    main.show();
    QDialog* opened = nullptr;
    bool main_hidden = false;
    // The modal run is replaced, so no dialog loop starts. The hook records which dialog would run
    // and whether the main window was hidden at that moment.
    main.run_modal = [&](QDialog& dialog) {
      opened = &dialog;
      main_hidden = main.isHidden();
      return int(QDialog::Rejected);
    };
    // A raised level and an active firmware update are set beforehand, to show that the button
    // resets both.
    session_.AccessLevel = 4;
    session_.FirmwareUpdateActive = true;
    Child<QPushButton>(main, "btnBasicProgramming")->click();
    EXPECT_EQ(session_.AccessLevel, 0);
    EXPECT_FALSE(session_.FirmwareUpdateActive);
    EXPECT_EQ(opened, c.extended ? static_cast<QDialog*>(&Plus()) : &Simple());
    EXPECT_TRUE(main_hidden);
    // The main window is shown again once the modal run returns.
    EXPECT_TRUE(main.isVisible());
    main.hide();

    // From the editor's Tools menu the level stays the editor's.
    Editor().ApplyAccessLevel(4);
    QDialog* window = c.extended ? static_cast<QDialog*>(&Plus()) : &Simple();
    bool shown = false;
    // Through the editor the window really runs modally, so this queued step records its
    // visibility and closes it.
    QTimer::singleShot(0, window, [&] {
      shown = window->isVisible();
      window->reject();
    });
    Click("mnuToolsBasic");
    EXPECT_TRUE(shown);
    EXPECT_EQ(session_.AccessLevel, 4);
    // Clears any boxes before the next case starts.
    TakeBoxes();
  }
}

}  // namespace
}  // namespace vyn::testing
