// The editor's receive and information buttons with the waiting dialog and the information
// dialog, against the simulator's unit in process: the timers' ticks are fired by the test, so
// the dialogs run in virtual time.

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>

#include "core/strings/message_ids.h"
#include "ui/link/frm_info_radio.h"
#include "ui/link/frm_receive_radio.h"
#include "ui/support/programmer_fixture.h"

namespace vyn::testing {
namespace {

std::string Text(int id) { return StringTable::Builtin().Text(id); }

class TransmitterDialogsTest : public ProgrammerFixture {
 protected:
  template <typename T = QWidget>
  T* W(QWidget* window, const char* name) {
    T* widget = window->findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  ui::TfrmReceiveRadio& Waiting() { return windows_->receiveRadio(); }
  ui::TfrmInfoRadio& Info() { return windows_->infoRadio(); }

  // Runs `step` once `window` is the active modal window; gives up after many turns of the
  // event loop, so a window that never comes fails the test (when it is `expected`) instead of
  // hanging it.
  void WhenModal(QWidget* window, std::function<void()> step, bool expected = true,
                 int turns = 200) {
    QTimer::singleShot(0, window, [this, window, step, expected, turns] {
      if (QApplication::activeModalWidget() == window) {
        step();
      } else if (turns > 0) {
        WhenModal(window, step, expected, turns - 1);
      } else if (expected) {
        ADD_FAILURE() << window->objectName().toStdString() << " was never shown";
      }
    });
  }
  // A dialog that must not be shown fails the test and is closed, so the test ends.
  void NeverModal(QDialog* dialog) {
    WhenModal(
        dialog,
        [dialog] {
          ADD_FAILURE() << dialog->objectName().toStdString() << " was shown";
          dialog->reject();
        },
        false);
  }

  // Fires `timer` until the waiting dialog closes (at most `ticks` times); the ticks fired.
  int Tick(const char* timer_name, QWidget* owner, int ticks = 20) {
    auto* timer = owner->findChild<QTimer*>(timer_name);
    EXPECT_NE(timer, nullptr) << timer_name;
    if (!timer) return 0;
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 500);
    int fired = 0;
    while (Waiting().isVisible() && fired < ticks) {
      QMetaObject::invokeMethod(timer, "timeout");
      ++fired;
    }
    return fired;
  }

  void SetCode(int position, const std::string& code) {
    Editor().form().Get("edtRadioPos" + std::to_string(position)).SetText(code);
    Editor().binder().Mirror();
  }
  QLineEdit* CodeBox(int position) {
    return W<QLineEdit>(&Editor(), ("edtRadioPos" + std::to_string(position)).c_str());
  }
  void Press(const char* button) {
    QTest::mouseClick(W<QAbstractButton>(&Editor(), button), Qt::LeftButton);
  }

  // The commands the Zix was sent.
  std::vector<std::string> Commands() const {
    std::vector<std::string> commands;
    for (const Bytes& frame : port_->written)
      commands.emplace_back(frame.begin() + 1, frame.end() - 3);
    return commands;
  }
};

TEST_F(TransmitterDialogsTest, AReceiveButtonLearnsItsPositionsCode) {
  unit_options_.radio_code = "1A2B";
  unit_options_.radio_after = 2;
  Start();
  Editor().show();
  int ticks = 0;
  WhenModal(&Waiting(), [&] {
    EXPECT_EQ(Waiting().windowTitle().toStdString(), Text(msg::kReceivingTransmitterCode));
    EXPECT_EQ(Waiting().prompt().toStdString(),
              Format(Text(msg::kActivateTransmitterForPosition), {"3"}));
    auto* group = W<QGroupBox>(&Waiting(), "gbxReceiveRadio");
    EXPECT_EQ(group->title().toStdString(), Text(msg::kWaitingForTransmitter));
    EXPECT_EQ(W<QLabel>(&Waiting(), "lblNote")->text().toStdString(),
              Text(msg::kWaitingDialogNote));
    EXPECT_EQ(W<QLabel>(&Waiting(), "lblAction")->width(), group->width() * 58 / 100);
    EXPECT_FALSE(W<QLabel>(&Waiting(), "imgTransmitter")->pixmap().isNull());
    EXPECT_EQ(W<QPushButton>(&Waiting(), "btbtnAbort")->text().toStdString(), "&Abbruch");
    ticks = Tick("tmrPollZix", &Editor());
  });
  Press("btnReceive3");

  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(CodeBox(3)->text().toStdString(), "1A2B");
  EXPECT_EQ(Editor().form().Get("edtRadioPos3").text(), "1A2B");
  EXPECT_FALSE(Editor().findChild<QTimer*>("tmrPollZix")->isActive());
  EXPECT_EQ(Commands(), (std::vector<std::string>{"s1", "c1", "c1", "c1", "s0"}));
  EXPECT_TRUE(TakeBoxes().empty());
  // What the box shows is what the editor stores.
  ASSERT_EQ(Editor().StoreControls(Editor().data()), StoreResult::kOk);
  EXPECT_EQ(Editor().data().WorkingImage[4], 0x1A);
  EXPECT_EQ(Editor().data().WorkingImage[5], 0x2B);
}

TEST_F(TransmitterDialogsTest, AbortEmptiesAFilledCodeBox) {
  Start();  // no transmitter is ever triggered
  Editor().show();
  SetCode(1, "5C5C");
  WhenModal(&Waiting(), [&] {
    Tick("tmrPollZix", &Editor(), 2);
    QTest::mouseClick(W<QPushButton>(&Waiting(), "btbtnAbort"), Qt::LeftButton);
  });
  Press("btnReceive1");
  EXPECT_EQ(CodeBox(1)->text().toStdString(), "");
  EXPECT_EQ(Editor().form().Get("edtRadioPos1").text(), "");
  EXPECT_EQ(Commands().back(), "s0");
  EXPECT_FALSE(Editor().transferRunning());
}

TEST_F(TransmitterDialogsTest, TheInformationButtonReadsShowsAndWritesTheRecord) {
  Start();
  Editor().show();
  SetCode(2, "1a2b");
  bool read_shown = false;
  WhenModal(&Waiting(), [&] {
    EXPECT_EQ(Waiting().windowTitle().toStdString(), Text(msg::kReadingTransmitterInfo));
    EXPECT_EQ(Waiting().prompt().toStdString(),
              "Um Info zu lesen, lösen Sie den\n"
              "entsprechenden Funksender aus 2");
    Tick("tmrPollZixInfo", &Info());
    WhenModal(&Info(), [&] {
      read_shown = true;
      // The simulator's transmitter: interval 24 h, limit 0, test alarm on, power save off,
      // 5 user alarms, version 2.2.
      EXPECT_EQ(W<QLineEdit>(&Info(), "edtInfoRadioCode")->text(), "1A2B");
      EXPECT_EQ(W<QLineEdit>(&Info(), "edtInfoTestAlarmInterval")->text(), "24");
      EXPECT_EQ(W<QLineEdit>(&Info(), "edtInfoMaxNoTestAlarms")->text(), "0");
      EXPECT_EQ(W<QLineEdit>(&Info(), "edtUserAlarmCount")->text(), "5");
      EXPECT_EQ(W<QLineEdit>(&Info(), "edtInfoProgramVersion")->text(), "2.2");
      auto* test_alarm = W<QCheckBox>(&Info(), "cbInfoEnableTestAlarmFunction");
      auto* power_save = W<QCheckBox>(&Info(), "cbInfoPowerSaveMode");
      EXPECT_TRUE(test_alarm->isChecked());
      EXPECT_FALSE(power_save->isChecked());
      EXPECT_FALSE(power_save->isHidden());
      // Switching the test alarm off disables the settings; on again enables them.
      auto* interval = W<QLineEdit>(&Info(), "edtInfoTestAlarmInterval");
      QTest::mouseClick(test_alarm, Qt::LeftButton, {}, QPoint(6, test_alarm->height() / 2));
      EXPECT_FALSE(interval->isEnabled());
      EXPECT_FALSE(power_save->isEnabled());
      QTest::mouseClick(test_alarm, Qt::LeftButton, {}, QPoint(6, test_alarm->height() / 2));
      EXPECT_TRUE(interval->isEnabled());
      // Only digits are typed into the number boxes.
      interval->clear();
      QTest::keyClicks(interval, "1x2");
      EXPECT_EQ(interval->text(), "12");
      EXPECT_EQ(Info().state().interval, "12");
      WhenModal(&Waiting(), [&] {
        EXPECT_EQ(Waiting().windowTitle().toStdString(), Text(msg::kWritingTransmitterInfo));
        Tick("tmrPollZixInfo", &Info());
      });
      QTest::mouseClick(W<QPushButton>(&Info(), "btnOK"), Qt::LeftButton);
    });
  });
  Press("bbtnInfoRadioPos2");

  EXPECT_TRUE(read_shown);
  EXPECT_FALSE(Info().isVisible());
  EXPECT_EQ(TakeBoxes(), std::vector<std::string>{Text(msg::kTransmitterInfoWritten)});
  const std::vector<std::string> commands = Commands();
  ASSERT_GE(commands.size(), 2u);
  EXPECT_EQ(commands.front(), "v");
  EXPECT_NE(std::find(commands.begin(), commands.end(), "a1A2B2728292A2B2F"), commands.end());
  EXPECT_NE(std::find(commands.begin(), commands.end(), "f1A2B270C28002903"), commands.end());
  EXPECT_EQ(commands.back(), "F");
  EXPECT_FALSE(Info().link().IsOpen());
}

TEST_F(TransmitterDialogsTest, TheUserAlarmCountIsShownWhole) {
  // The count is two bytes: no typing limit of the editable boxes may cut it.
  Start();
  auto* count = W<QLineEdit>(&Info(), "edtUserAlarmCount");
  count->setText("65535");
  EXPECT_EQ(count->text(), "65535");
}

TEST_F(TransmitterDialogsTest, NoCodeAndAnOldZixEndBeforeTheDialogs) {
  unit_options_.zix_version = "10-1-V01.00";
  Start();
  Editor().show();
  SetCode(4, "1A2");
  NeverModal(&Info());
  NeverModal(&Waiting());
  Press("bbtnInfoRadioPos4");
  EXPECT_EQ(TakeBoxes(), std::vector<std::string>{Text(msg::kNoTransmitterCode)});
  EXPECT_TRUE(port_->written.empty());

  SetCode(4, "1A2B");
  Press("bbtnInfoRadioPos4");
  EXPECT_EQ(TakeBoxes(), std::vector<std::string>{Text(msg::kZixFirmwareTooOldForInfo)});
  EXPECT_EQ(Commands(), std::vector<std::string>{"v"});
  EXPECT_FALSE(Info().isVisible());
}

TEST_F(TransmitterDialogsTest, AFailingTransmitterShowsNoInformationDialog) {
  unit_options_.info_fails = true;
  Start();
  Editor().show();
  SetCode(5, "1A2B");
  WhenModal(&Waiting(), [&] { Tick("tmrPollZixInfo", &Info()); });
  NeverModal(&Info());
  Press("bbtnInfoRadioPos5");
  EXPECT_EQ(TakeBoxes(), std::vector<std::string>{Text(msg::kTransmitterInfoReadFailed)});
  EXPECT_FALSE(Info().isVisible());
  EXPECT_FALSE(Info().link().IsOpen());
}

}  // namespace
}  // namespace vyn::testing
