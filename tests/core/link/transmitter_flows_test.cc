/*
 * Tests the transmitter flows against a scripted Zix on a ScriptedPort in virtual time: learning a
 * radio code, reading a transmitter's information record, and writing its settings. The fixture's
 * Answer plays both the Zix and the transmitter. It acks or stays silent on the start and send
 * commands, and it reports a radio code in the c1 poll after a set number of polls. It also hands
 * out queued answers to the A and F polls. ScriptedWait stands in for the waiting dialog, ticking
 * every kTransmitterPollMs on the FakeClock and letting the user end the wait after a chosen tick.
 * Further tests cover ClockWait and the helpers that map a record, mode code and version onto
 * TransmitterInfoDialog.
 */
#include "core/link/transmitter_flows.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "core/link/serial_port.h"
#include "core/session/scripted_prompter.h"
#include "core/strings/message_ids.h"
#include "fake_unit.h"
#include "scripted_port.h"

namespace vyn {
namespace {

using testing::ByteReply;
using testing::Bytes;
using testing::CommandOf;
using testing::FrameReply;
using testing::PromptEvent;
using testing::Reply;

// Expected texts come from the same built-in table the flows use.
const StringTable& Strings() { return StringTable::Builtin(); }
std::string Text(int id) { return Strings().Text(id); }

// A record as a transmitter answers it: code, then the pairs 27 interval, 28 limit, 29 mode,
// 2A and 2B the user alarm count, 2F the version.
std::string Record(const std::string& interval, const std::string& limit, const std::string& mode,
                   const std::string& version, const std::string& count = "0105") {
  // The record is 28 characters: the four-character code, then six two-character pair ids, each
  // followed by two hex characters. The count is split across 2A and 2B, so "0105" gives 0x0105,
  // which is 261.
  return "1A2B27" + interval + "28" + limit + "29" + mode + "2A" + count.substr(0, 2) + "2B" +
         count.substr(2, 2) + "2F" + version;
}

// The waiting dialog in virtual time: a tick every 500 ms; after `user_ends_after` ticks the
// user ends it (`user_end`: the abort button, or the close box).
class ScriptedWait : public TransmitterWait {
 public:
  // Holds the clock by reference, so the fixture's clock must outlive the wait.
  explicit ScriptedWait(FakeClock& clock) : clock_(clock) {}

  int user_ends_after = -1;
  WaitEnd user_end = WaitEnd::kAbort;
  std::vector<std::string> captions, prompts;
  std::vector<std::uint64_t> tick_times;

  // Records each caption and prompt it is shown, so a test can tell which flows opened a wait and
  // with what text.
  WaitEnd Run(const std::string& caption, const std::string& prompt,
              const std::function<TickDecision()>& tick) override {
    captions.push_back(caption);
    prompts.push_back(prompt);
    // Each pass sleeps one poll interval before doing anything, so the first tick comes one
    // interval after the wait starts.
    for (int ticks = 0;; ++ticks) {
      clock_.SleepMs(kTransmitterPollMs);
      // The user's end is checked before the tick. With user_ends_after = 2, ticks 0 and 1 run,
      // and the wait ends in the third interval without a third poll. The default of −1 never
      // matches, so the wait ends only by the tick's decision.
      if (ticks == user_ends_after) return user_end;
      tick_times.push_back(clock_.NowMs());
      const TickDecision decision = tick();
      if (decision == TickDecision::kEndOk) return WaitEnd::kOk;
      if (decision == TickDecision::kEndAbort) return WaitEnd::kAbort;
    }
  }

 private:
  FakeClock& clock_;
};

// The Zix with its radio receiver and a transmitter that answers after some polls.
class TransmitterFlowTest : public ::testing::Test {
 public:
  TransmitterFlowTest() : port_(clock_), link_(port_, clock_), editor_link_(port_, clock_) {
    // Every frame the port receives is turned into its command text and answered by Answer, which
    // also logs it.
    port_.responder = [this](const Bytes& frame) { return Answer(CommandOf(frame)); };
  }

  Reply Answer(const std::string& command) {
    commands_.push_back(command);
    // An unacknowledged start is silence rather than a NAK.
    if (command == "s1") return s1_ack_ ? ByteReply(kAck) : Reply{};
    if (command == "s0") return ByteReply(kAck);
    if (command == "c1") {
      // The code is reported once the poll count passes radio_after_. For example, with 3 the
      // fourth c1 poll returns "1A2B0000" and earlier ones return "00000000". An empty radio_code_
      // never reports a code.
      const bool received = !radio_code_.empty() && ++radio_polls_ > radio_after_;
      return FrameReply((received ? radio_code_ : "0000") + "0000");
    }
    if (command == "v") return FrameReply(zix_version_);
    // Any command starting with 'a' is the information request, and request_ack_ decides whether
    // it is ACKed or NAKed.
    if (command[0] == 'a') return request_ack_ ? ByteReply(kAck) : ByteReply(kNak);
    if (command == "A") {
      // When the queue is used up, every further poll gets "00", which the flows treat as no
      // result yet.
      if (answers_.empty()) return FrameReply("00");
      const std::string answer = answers_.front();
      answers_.pop_front();
      // An empty queue entry makes that one poll go unanswered.
      return answer.empty() ? Reply{} : FrameReply(answer);
    }
    // Any command starting with 'f' is the send of new settings. Without send_ack_ it is met with
    // silence.
    if (command[0] == 'f') return send_ack_ ? ByteReply(kAck) : Reply{};
    if (command == "F") {
      if (answers_.empty()) return FrameReply("00");
      const std::string answer = answers_.front();
      answers_.pop_front();
      // Unlike the A poll, an empty entry here is sent as an empty frame, not as silence.
      return FrameReply(answer);
    }
    // Commands the script does not know are NAKed.
    return ByteReply(kNak);
  }

  // The same link and wait serve every flow, so state left by one call, such as an open link,
  // would show in the next.
  TransmitterFlowContext Context() { return {link_, prompter_, Strings(), wait_}; }

  // Reads through a second link on the same port, passing "3" as the position that ends the
  // trigger prompt.
  InfoReadOutcome Read(const std::string& box_text) {
    return ReadTransmitterInfo(Context(), editor_link_, box_text, "3", dialog_);
  }

  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const PromptEvent& box : prompter_.Boxes()) texts.push_back(box.text);
    return texts;
  }

  FakeClock clock_;
  testing::ScriptedPort port_;
  ZixLink link_;
  // A second link sharing port_. The version-check test expects it to be closed after the check.
  ZixLink editor_link_;
  testing::ScriptedPrompter prompter_;
  // Initialised from clock_, which is declared above it and so constructed first.
  ScriptedWait wait_{clock_};
  TransmitterInfoDialog dialog_;
  std::vector<std::string> commands_;
  // The Zix and the transmitter.
  bool s1_ack_ = true;
  std::string radio_code_;
  int radio_after_ = 0;
  int radio_polls_ = 0;
  std::string zix_version_ = "11-1-V01.00";
  bool request_ack_ = true;
  bool send_ack_ = true;
  // A queue shared by the A and F polls, consumed in order.
  std::deque<std::string> answers_;  // to "A" or "F" in turn; "00" when used up
};

// ---- Learning

TEST_F(TransmitterFlowTest, LearningPollsEveryTickUntilACodeArrivesAndStopsTheReceiver) {
  // The code arrives on the fourth poll, so four c1 polls are expected, followed by s0 to stop the
  // receiver.
  radio_code_ = "1A2B";
  radio_after_ = 3;
  // Sets a status beforehand so the test can show that learning clears it for the wait.
  prompter_.SetStatus("an earlier message");
  const std::uint64_t start = clock_.NowMs();

  const LearnOutcome outcome = LearnTransmitter(Context(), EditorLearnPrompt(Strings(), 5));

  EXPECT_EQ(outcome.result, LearnOutcome::Result::kLearned);
  EXPECT_EQ(outcome.code, "1A2B");
  EXPECT_EQ(outcome.box_text, "1A2B");
  EXPECT_EQ(commands_, (std::vector<std::string>{"s1", "c1", "c1", "c1", "c1", "s0"}));
  EXPECT_EQ(wait_.captions, std::vector<std::string>{Text(msg::kReceivingTransmitterCode)});
  EXPECT_EQ(wait_.prompts,
            std::vector<std::string>{Format(Text(msg::kActivateTransmitterForPosition), {"5"})});
  // The first poll comes one timer interval after the dialog is shown, then one every interval.
  ASSERT_EQ(wait_.tick_times.size(), 4u);
  EXPECT_GE(wait_.tick_times[0], start + kTransmitterPollMs);
  for (std::size_t i = 1; i < wait_.tick_times.size(); ++i)
    EXPECT_GE(wait_.tick_times[i] - wait_.tick_times[i - 1], kTransmitterPollMs);
  EXPECT_EQ(prompter_.Statuses().back(), "");  // the status line is cleared for the wait
  EXPECT_FALSE(link_.IsOpen());
  EXPECT_TRUE(prompter_.Boxes().empty());
}

TEST_F(TransmitterFlowTest, AbortEmptiesTheCodeBoxAndStillStopsTheReceiver) {
  // The wait ends after two ticks, so two c1 polls are sent. s0 still follows, whether the wait
  // was ended by the button or by the close box.
  wait_.user_ends_after = 2;  // nothing is received; the user presses Abort
  for (const WaitEnd end : {WaitEnd::kAbort, WaitEnd::kClosed}) {
    commands_.clear();
    wait_.user_end = end;
    const LearnOutcome outcome = LearnTransmitter(Context(), "prompt");
    EXPECT_EQ(outcome.result, LearnOutcome::Result::kNothingReceived);
    // An engaged optional holding an empty string is the instruction to empty the code box. A
    // disengaged optional, as in the failure tests, leaves the box as it is.
    EXPECT_EQ(outcome.box_text, std::string());  // a filled box is emptied
    EXPECT_EQ(commands_, (std::vector<std::string>{"s1", "c1", "c1", "s0"}));
    EXPECT_FALSE(link_.IsOpen());
  }
}

TEST_F(TransmitterFlowTest, LearningWithoutZixShowsTheErrorAndLeavesTheBox) {
  port_.open_fails = true;
  const LearnOutcome outcome = LearnTransmitter(Context(), "prompt");
  EXPECT_EQ(outcome.result, LearnOutcome::Result::kZixNotFound);
  EXPECT_FALSE(outcome.box_text.has_value());
  ASSERT_EQ(prompter_.Boxes().size(), 1u);
  EXPECT_EQ(prompter_.Boxes()[0].kind, MessageKind::kError);
  EXPECT_EQ(prompter_.Boxes()[0].text, Text(msg::kZixNotFound));
  // Nothing is written and no wait is shown when the port cannot be opened.
  EXPECT_TRUE(port_.written.empty());
  EXPECT_TRUE(wait_.captions.empty());
  EXPECT_FALSE(link_.IsOpen());
}

TEST_F(TransmitterFlowTest, AZixHeldByAnotherProgramIsNamedWithItsCause) {
  port_.open_fails = true;
  port_.problem = kPortInUseCause;
  LearnTransmitter(Context(), "prompt");
  Read("1A2B");
  // An interval in range is needed so that the write reaches the port instead of being refused by
  // the range check.
  dialog_.interval = "24";
  WriteTransmitterInfo(Context(), dialog_);
  const std::string text = Text(msg::kZixNotFound) + " (" + kPortInUseCause + ")";
  // Learning, reading and writing each report the port's cause in parentheses after the not-found
  // message.
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{text, text, text}));
}

TEST_F(TransmitterFlowTest, AZixPulledOutWhileWaitingEndsTheWaitAtOnce) {
  // The Zix goes after the second poll; without the check the wait would last until Abort.
  int polls = 0;
  auto answer = port_.responder;
  // The gone flag is set while the second poll is answered. That poll still gets its reply, so the
  // third tick is the first to find the device gone.
  port_.responder = [&](const Bytes& frame) {
    if (CommandOf(frame) == "c1" || CommandOf(frame) == "A" || CommandOf(frame) == "F") {
      if (++polls == 2) port_.gone = true;
    }
    return answer(frame);
  };
  const LearnOutcome learned = LearnTransmitter(Context(), "prompt");
  EXPECT_EQ(learned.result, LearnOutcome::Result::kZixNotFound);
  EXPECT_EQ(learned.box_text, std::string());
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{Text(msg::kZixNotFound)});
  // Three ticks show that the flow checks for the device on each tick and does not wait for the
  // user.
  EXPECT_EQ(wait_.tick_times.size(), 3u);  // the third tick finds it gone

  for (int flow = 0; flow < 2; ++flow) {
    port_.gone = false;
    polls = 0;
    prompter_.events.clear();
    if (flow == 0) {
      EXPECT_EQ(Read("1A2B").result, InfoReadOutcome::Result::kZixNotFound);
      EXPECT_EQ(BoxTexts(), std::vector<std::string>{Text(msg::kZixNotFound)});
    } else {
      dialog_.radio_code = "1A2B";
      dialog_.interval = "24";
      // For the write, a vanished Zix is reported as a failed write, not as not found.
      EXPECT_EQ(WriteTransmitterInfo(Context(), dialog_).result, InfoWriteOutcome::Result::kFailed);
      EXPECT_EQ(BoxTexts(), std::vector<std::string>{Text(msg::kTransmitterInfoWriteFailed)});
    }
    EXPECT_FALSE(link_.IsOpen());
  }
}

// A start the Zix does not acknowledge is reported only on the status line, and no wait is opened.
TEST_F(TransmitterFlowTest, UnacknowledgedStartPutsTheMessageInTheStatusLineOnly) {
  s1_ack_ = false;
  const LearnOutcome outcome = LearnTransmitter(Context(), "prompt");
  EXPECT_EQ(outcome.result, LearnOutcome::Result::kNotStarted);
  EXPECT_FALSE(outcome.box_text.has_value());
  EXPECT_TRUE(prompter_.Boxes().empty());
  EXPECT_EQ(prompter_.Statuses(), std::vector<std::string>{Text(msg::kZixNotFound)});
  EXPECT_TRUE(wait_.captions.empty());
  // A lost acknowledgement must not leave the receiver on.
  EXPECT_EQ(commands_, (std::vector<std::string>{"s1", "s0"}));
  EXPECT_FALSE(link_.IsOpen());
}

TEST_F(TransmitterFlowTest, TheWizardEndsAnUnacknowledgedStartWithoutAWord) {
  s1_ack_ = false;
  // The third argument puts learning in the wizard's mode, where even the status message is
  // suppressed.
  const LearnOutcome outcome = LearnTransmitter(Context(), "prompt", true);
  EXPECT_EQ(outcome.result, LearnOutcome::Result::kNotStarted);
  EXPECT_FALSE(outcome.box_text.has_value());
  EXPECT_TRUE(prompter_.events.empty());
  EXPECT_EQ(commands_, (std::vector<std::string>{"s1", "s0"}));
  EXPECT_FALSE(link_.IsOpen());
}

TEST(ClockWaitTest, TicksEvery500MsAndStopsAsTheAbortButtonDoes) {
  FakeClock clock;
  int ticks = 0;
  std::vector<std::uint64_t> times;
  std::string shown;
  // The abort predicate turns true once three ticks have run, and the show callback receives the
  // caption and the prompt.
  ClockWait wait(
      clock, [&] { return ticks == 3; },
      [&](const std::string& caption, const std::string& prompt) {
        shown = caption + "|" + prompt;
      });
  const std::uint64_t start = clock.NowMs();
  const WaitEnd end = wait.Run("caption", "prompt", [&] {
    ++ticks;
    times.push_back(clock.NowMs());
    return TickDecision::kKeepWaiting;
  });
  EXPECT_EQ(end, WaitEnd::kAbort);
  EXPECT_EQ(shown, "caption|prompt");
  // Ticks fall at 500, 1000 and 1500 ms after the start. The wait then stops at the next check
  // because the abort predicate is true.
  EXPECT_EQ(times, (std::vector<std::uint64_t>{start + 500, start + 1000, start + 1500}));

  // Built with the clock only, this wait ends solely through the tick's decision, which maps
  // directly onto the result.
  ClockWait ended_by_tick(clock);
  EXPECT_EQ(ended_by_tick.Run("", "", [] { return TickDecision::kEndAbort; }), WaitEnd::kAbort);
  EXPECT_EQ(ended_by_tick.Run("", "", [] { return TickDecision::kEndOk; }), WaitEnd::kOk);
}

// ---- Reading the information

TEST_F(TransmitterFlowTest, ACodeBoxWithoutFourHexDigitsIsRefusedBeforeAnythingIsSent) {
  // The box is refused if it is too short, empty, too long, holds a non-hex letter, or holds
  // control characters. In each case the message is an information box and the port is never
  // opened.
  for (const std::string& box :
       std::vector<std::string>{"1A2", "", "1A2B3", "1G2B", "1A\x02\x03"}) {
    prompter_.events.clear();
    const InfoReadOutcome outcome = Read(box);
    EXPECT_EQ(outcome.result, InfoReadOutcome::Result::kNoCode) << box;
    EXPECT_FALSE(outcome.ShowsDialog());
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{Text(msg::kNoTransmitterCode)}) << box;
    EXPECT_EQ(prompter_.Boxes()[0].kind, MessageKind::kInformation);
  }
  EXPECT_TRUE(port_.written.empty());
  EXPECT_EQ(port_.opens, 0);
}

TEST_F(TransmitterFlowTest, AZixOlderThan11OrOfAnotherProductCannotReadInformation) {
  // Product 1 at version 11 or later is needed. Older versions, another product, and an empty
  // version text all give the too-old error after only the "v" query.
  for (const char* version : {"10-1-V01.00", "09-1-V01.00", "11-2-V01.00", ""}) {
    zix_version_ = version;
    prompter_.events.clear();
    commands_.clear();
    const InfoReadOutcome outcome = Read("1a2b");
    EXPECT_EQ(outcome.result, InfoReadOutcome::Result::kZixTooOld) << version;
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{Text(msg::kZixFirmwareTooOldForInfo)});
    EXPECT_EQ(prompter_.Boxes()[0].kind, MessageKind::kError);
    EXPECT_EQ(commands_, std::vector<std::string>{"v"});
    EXPECT_FALSE(editor_link_.IsOpen());
  }
}

TEST_F(TransmitterFlowTest, NoZixForTheVersionCheckIsReported) {
  port_.open_fails = true;
  EXPECT_EQ(Read("1A2B").result, InfoReadOutcome::Result::kZixNotFound);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{Text(msg::kZixNotFound)});
  EXPECT_TRUE(port_.written.empty());
}

TEST_F(TransmitterFlowTest, ARecordFillsTheDialogAfterTheRequestAndThePolling) {
  // The first poll answers "00" and the second gets silence, so the record arrives on the third
  // poll.
  answers_ = {"00", "", Record("18", "00", "03", "22", "0105")};
  const InfoReadOutcome outcome = Read("1a2b");

  EXPECT_EQ(outcome.result, InfoReadOutcome::Result::kRead);
  EXPECT_TRUE(outcome.ShowsDialog());
  // The request carries the code in upper case, then the ids of the six pairs wanted: 27, 28, 29,
  // 2A, 2B and 2F.
  EXPECT_EQ(commands_, (std::vector<std::string>{"v", "a1A2B2728292A2B2F", "A", "A", "A"}));
  EXPECT_EQ(wait_.captions, std::vector<std::string>{Text(msg::kReadingTransmitterInfo)});
  EXPECT_EQ(wait_.prompts, std::vector<std::string>{Text(msg::kTriggerToReadInfo) + " 3"});
  EXPECT_EQ(dialog_.radio_code, "1A2B");
  // Pair values are hex shown in decimal: "18" gives 24, and the count "0105" gives 261. Mode "03"
  // sets test alarm on and power save off, and version "22" shows as 2.2 with the power-save box
  // visible.
  EXPECT_EQ(dialog_.interval, "24");
  EXPECT_EQ(dialog_.limit, "0");
  EXPECT_EQ(dialog_.user_alarm_count, "261");
  EXPECT_EQ(dialog_.version, "2.2");
  EXPECT_TRUE(dialog_.test_alarm);
  EXPECT_FALSE(dialog_.power_save);
  EXPECT_TRUE(dialog_.power_save_visible);
  EXPECT_TRUE(prompter_.Boxes().empty());
  EXPECT_FALSE(link_.IsOpen());
}

TEST_F(TransmitterFlowTest, ARecordOfAnotherLengthIsRefusedAndThePreviousValuesStay) {
  answers_ = {Record("18", "00", "03", "22")};
  ASSERT_EQ(Read("1A2B").result, InfoReadOutcome::Result::kRead);
  // A good record is read first, so the refused ones below can be seen to leave these values in
  // place.
  const TransmitterInfoDialog before = dialog_;
  // Eight characters end the wait; only 28 are a record. The longest frame the link takes is
  // far beyond the 28 the dialog holds.
  for (const std::string& answer :
       {std::string("12345678"), Record("05", "07", "00", "21") + "00", std::string(86, '7')}) {
    answers_ = {answer};
    prompter_.events.clear();
    const InfoReadOutcome outcome = Read("1A2B");
    EXPECT_EQ(outcome.result, InfoReadOutcome::Result::kBadRecord) << answer;
    EXPECT_EQ(outcome.record, answer);
    EXPECT_TRUE(outcome.ShowsDialog());
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{Text(msg::kTransmitterInfoReadFailed)});
    EXPECT_EQ(dialog_.interval, before.interval);
    EXPECT_EQ(dialog_.version, before.version);
    EXPECT_EQ(dialog_.test_alarm, before.test_alarm);
  }
}

TEST_F(TransmitterFlowTest, FailedReadsDoNotShowTheDialog) {
  // The transmitter reports a failure.
  answers_ = {"00", "04"};
  InfoReadOutcome outcome = Read("1A2B");
  EXPECT_EQ(outcome.result, InfoReadOutcome::Result::kTransmitterFailed);
  EXPECT_FALSE(outcome.ShowsDialog());
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{Text(msg::kTransmitterInfoReadFailed)});
  EXPECT_FALSE(link_.IsOpen());

  // The Zix refuses the request: no waiting dialog.
  prompter_.events.clear();
  // A NAKed request ends the flow before any wait is opened, so the caption count stays where it
  // was.
  request_ack_ = false;
  const std::size_t waits = wait_.captions.size();
  outcome = Read("1A2B");
  EXPECT_EQ(outcome.result, InfoReadOutcome::Result::kNotAcknowledged);
  EXPECT_FALSE(outcome.ShowsDialog());
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{Text(msg::kTransmitterInfoReadFailed)});
  EXPECT_EQ(prompter_.Boxes()[0].kind, MessageKind::kError);
  EXPECT_EQ(wait_.captions.size(), waits);
  EXPECT_FALSE(link_.IsOpen());

  // The transmitter never answers and the user aborts: nothing to say.
  prompter_.events.clear();
  request_ack_ = true;
  // The queue is empty, so every poll answers "00". The read ends only when the user aborts after
  // four ticks, and that shows no box.
  wait_.user_ends_after = 4;
  outcome = Read("1A2B");
  EXPECT_EQ(outcome.result, InfoReadOutcome::Result::kAborted);
  EXPECT_FALSE(outcome.ShowsDialog());
  EXPECT_TRUE(prompter_.Boxes().empty());
}

TEST_F(TransmitterFlowTest, AWaitClosedByTheWindowShowsTheDialogWithItsValues) {
  answers_ = {Record("18", "00", "03", "22")};
  ASSERT_EQ(Read("1A2B").result, InfoReadOutcome::Result::kRead);
  wait_.user_ends_after = 1;
  // Closing the wait through the window still shows the dialog. It takes the new code in upper
  // case and keeps the values read before.
  wait_.user_end = WaitEnd::kClosed;
  const InfoReadOutcome outcome = Read("5c5c");
  EXPECT_EQ(outcome.result, InfoReadOutcome::Result::kClosed);
  EXPECT_TRUE(outcome.ShowsDialog());
  EXPECT_EQ(dialog_.radio_code, "5C5C");
  EXPECT_EQ(dialog_.interval, "24");
  EXPECT_TRUE(prompter_.Boxes().empty());
}

// ---- The dialog's values

TEST(TransmitterInfoTest, ModeCodesSetTheCheckBoxesAndTheEnabling) {
  struct Case {
    const char* code;
    bool test_alarm, power_save, enabled;
  };
  // Bit 0 of the mode sets test alarm, and bit 1 clears power save. The settings, including the
  // power-save box, are enabled exactly when test alarm is on. ModeCode turns the boxes back into
  // the same code.
  for (const Case& c : {Case{"00", false, true, false}, Case{"01", true, true, true},
                        Case{"02", false, false, false}, Case{"03", true, false, true}}) {
    TransmitterInfoDialog dialog;
    ASSERT_TRUE(ShowInfoRecord(dialog, Record("18", "00", c.code, "22")));
    EXPECT_EQ(dialog.test_alarm, c.test_alarm) << c.code;
    EXPECT_EQ(dialog.power_save, c.power_save) << c.code;
    EXPECT_EQ(dialog.settings_enabled, c.enabled) << c.code;
    EXPECT_EQ(dialog.power_save_enabled, c.enabled) << c.code;
    EXPECT_EQ(ModeCode(dialog), c.code);
  }
  // Any other code leaves the controls as they are.
  for (const char* code : {"04", "13", "0x", "FF"}) {
    TransmitterInfoDialog dialog;
    // Code "01" sets every box on first, so any change from an unknown code would show.
    ApplyModeCode(dialog, "01");
    ApplyModeCode(dialog, code);
    EXPECT_TRUE(dialog.test_alarm && dialog.power_save && dialog.settings_enabled) << code;
  }
}

TEST(TransmitterInfoTest, TheTestAlarmBoxEnablesTheSettingsAndThePowerSaveBox) {
  TransmitterInfoDialog dialog;
  ApplyModeCode(dialog, "02");
  dialog.test_alarm = true;
  // Test alarm on enables the settings even though mode "02" had left them disabled.
  TestAlarmFunctionClicked(dialog);
  EXPECT_TRUE(dialog.settings_enabled);
  EXPECT_TRUE(dialog.power_save_enabled);
  dialog.power_save = true;  // a click of the power-save box runs the same handler
  TestAlarmFunctionClicked(dialog);
  // With test alarm on and power save on, bit 0 is set and bit 1 is clear, giving "01".
  EXPECT_EQ(ModeCode(dialog), "01");
  dialog.test_alarm = false;
  TestAlarmFunctionClicked(dialog);
  EXPECT_FALSE(dialog.settings_enabled);
  EXPECT_FALSE(dialog.power_save_enabled);
  EXPECT_EQ(ModeCode(dialog), "00");
}

TEST(TransmitterInfoTest, TheVersionDecidesThePowerSaveBox) {
  struct Case {
    const char* pair;
    const char* shown;
    bool power_save;
  };
  // A pair "FF" is shown as version 2.0. Power save is offered from 2.2 upward, so 2.1 and 1.9
  // hide it while 2.2 and 3.0 show it.
  for (const Case& c : {Case{"FF", "2.0", false}, Case{"21", "2.1", false}, Case{"22", "2.2", true},
                        Case{"30", "3.0", true}, Case{"19", "1.9", false}}) {
    TransmitterInfoDialog dialog;
    ASSERT_TRUE(ShowInfoRecord(dialog, Record("18", "00", "01", c.pair)));
    EXPECT_EQ(dialog.version, c.shown) << c.pair;
    EXPECT_EQ(dialog.power_save_visible, c.power_save) << c.pair;
  }
}

TEST(TransmitterInfoTest, PairsReadAsHexWithOtherCharactersAsZero) {
  TransmitterInfoDialog dialog;
  // Lower-case hex is accepted, so "ff" gives 255. The count "ZZ10" gives 0 × 256 + 16, which is
  // 16, because the non-hex pair reads as zero.
  ASSERT_TRUE(ShowInfoRecord(dialog, Record("ff", "0A", "01", "22", "ZZ10")));
  EXPECT_EQ(dialog.interval, "255");
  EXPECT_EQ(dialog.limit, "10");
  EXPECT_EQ(dialog.user_alarm_count, "16");
}

// ---- Writing the information

TEST_F(TransmitterFlowTest, TheIntervalAndLimitChecksRefuseBeforeAnythingIsSent) {
  struct Case {
    const char* interval;
    const char* limit;
    int refusal;  // 0: accepted
  };
  // The interval must be a number from 1 to 255, while the limit may be empty or at most 255. The
  // interval is checked first, so a case with both in error reports the interval.
  for (const Case& c :
       {Case{"0", "0", msg::kTestAlarmIntervalRange},
        Case{"256", "0", msg::kTestAlarmIntervalRange}, Case{"", "0", msg::kTestAlarmIntervalRange},
        Case{"1x", "0", msg::kTestAlarmIntervalRange}, Case{"1", "256", msg::kTestAlarmLimitRange},
        Case{"255", "0", 0}, Case{"1", "255", 0}, Case{"24", "", 0}}) {
    dialog_.interval = c.interval;
    dialog_.limit = c.limit;
    EXPECT_EQ(MakeInfoWriteData(dialog_).refusal, c.refusal) << c.interval << " " << c.limit;
  }
  dialog_.interval = "256";
  prompter_.events.clear();
  // An interval of 256 is refused with an information box. The dialog stays open and the port is
  // not opened.
  const InfoWriteOutcome outcome = WriteTransmitterInfo(Context(), dialog_);
  EXPECT_EQ(outcome.result, InfoWriteOutcome::Result::kRefused);
  EXPECT_FALSE(outcome.ClosesDialog());
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{Text(msg::kTestAlarmIntervalRange)});
  EXPECT_EQ(prompter_.Boxes()[0].kind, MessageKind::kInformation);
  EXPECT_EQ(port_.opens, 0);
}

TEST_F(TransmitterFlowTest, AWriteSendsThePairsAndWaitsForTheTransmitter) {
  dialog_.radio_code = "1A2B";
  dialog_.position = "3";
  dialog_.interval = "24";
  dialog_.limit = "0";
  dialog_.test_alarm = true;
  dialog_.power_save = false;
  // The first F poll answers "00" to keep waiting, and the second answers "03", which completes
  // the write.
  answers_ = {"00", "03"};

  const InfoWriteOutcome outcome = WriteTransmitterInfo(Context(), dialog_);

  EXPECT_EQ(outcome.result, InfoWriteOutcome::Result::kWritten);
  EXPECT_TRUE(outcome.ClosesDialog());
  // The send carries the code, then 27 with the interval 24 as "18", 28 with limit "00", and 29
  // with mode "03".
  EXPECT_EQ(commands_, (std::vector<std::string>{"f1A2B271828002903", "F", "F"}));
  EXPECT_EQ(wait_.captions, std::vector<std::string>{Text(msg::kWritingTransmitterInfo)});
  EXPECT_EQ(wait_.prompts, std::vector<std::string>{Text(msg::kTriggerToWriteInfo) + " 3"});
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{Text(msg::kTransmitterInfoWritten)});
  EXPECT_FALSE(link_.IsOpen());
}

TEST_F(TransmitterFlowTest, WriteFailuresAreReported) {
  dialog_.radio_code = "1A2B";
  dialog_.interval = "24";
  dialog_.limit = "0";
  struct Case {
    const char* name;
    std::function<void(TransmitterFlowTest&)> arrange;
    InfoWriteOutcome::Result result;
  };
  const std::vector<Case> cases = {
      {"transmitter failed",
       [](TransmitterFlowTest& t) {
         // "04" on the second F poll is the transmitter's failure report.
         t.answers_ = {"00", "04"};
       },
       InfoWriteOutcome::Result::kFailed},
      {"user aborted", [](TransmitterFlowTest& t) { t.wait_.user_ends_after = 3; },
       InfoWriteOutcome::Result::kFailed},
      {"not acknowledged", [](TransmitterFlowTest& t) { t.send_ack_ = false; },
       InfoWriteOutcome::Result::kNotAcknowledged},
  };
  for (const Case& c : cases) {
    // The shared settings are reset before each case, so only that case's change applies.
    answers_.clear();
    wait_.user_ends_after = -1;
    send_ack_ = true;
    prompter_.events.clear();
    c.arrange(*this);
    const InfoWriteOutcome outcome = WriteTransmitterInfo(Context(), dialog_);
    EXPECT_EQ(outcome.result, c.result) << c.name;
    // Every failure after the Zix was reached closes the dialog and shows the write-failed error.
    EXPECT_TRUE(outcome.ClosesDialog()) << c.name;
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{Text(msg::kTransmitterInfoWriteFailed)})
        << c.name;
    EXPECT_EQ(prompter_.Boxes()[0].kind, MessageKind::kError);
    EXPECT_FALSE(link_.IsOpen());
  }

  // Without a Zix the dialog stays open.
  prompter_.events.clear();
  port_.open_fails = true;
  const InfoWriteOutcome outcome = WriteTransmitterInfo(Context(), dialog_);
  EXPECT_EQ(outcome.result, InfoWriteOutcome::Result::kZixNotFound);
  // When the Zix cannot be opened, the dialog stays open so the user can try again.
  EXPECT_FALSE(outcome.ClosesDialog());
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{Text(msg::kZixNotFound)});
}

}  // namespace
}  // namespace vyn
