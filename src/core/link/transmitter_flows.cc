/*
 * Runs the transmitter operations through the Zix: learning a transmitter's radio code, and
 * reading and writing its info record. Each flow opens the link under a LinkScope that closes it
 * on every return and sends its request. It then hands a tick callback to the wait, which sleeps
 * between ticks and ends when the stop check or the tick decides. After a wait, the flows check
 * for a gone Zix before anything else. ReadTransmitterInfo first checks the firmware over a second
 * link, which is closed before the main link opens.
 */
#include "core/link/transmitter_flows.h"

#include <algorithm>
#include <cctype>

#include "core/link/device_flows.h"
#include "core/strings/message_ids.h"

namespace vyn {
namespace {

// A code the Zix reports while nothing has been received.
constexpr char kNoRadioCode[] = "0000";
constexpr std::size_t kRadioCodeLength = 4;
// The transmitter's answers while the Zix waits for it.
constexpr char kTransmitterFailed[] = "04";
constexpr char kTransmitterWritten[] = "03";

void Show(const TransmitterFlowContext& context, MessageKind kind, int message) {
  context.prompter.ShowMessage(kind, context.strings.Text(message), MessageButtons::kOk);
}

// Message 15009 with the port's cause, after the link is closed.
void ShowZixNotFound(const TransmitterFlowContext& context, ZixLink& link) {
  // The text is built first and the box is shown only after Close, so the Zix is free while the
  // box is up.
  const std::string text = ZixNotFoundText(context.strings, link);
  link.Close();
  context.prompter.ShowMessage(MessageKind::kError, text, MessageButtons::kOk);
}

// A tick finds the Zix gone (unplugged): nothing will come again, so the wait ends at once.
bool ZixGone(const TransmitterFlowContext& context) { return context.link.DeviceGone(); }

// A waiting dialog's prompt: the text, a blank and the position.
std::string PromptWithPosition(const StringTable& strings, int message,
                               const std::string& position) {
  return strings.Text(message) + " " + position;
}

// Four hexadecimal digits: what the code box can hold and the request can carry.
bool IsTransmitterCode(const std::string& text) {
  // For example, "1a2F" passes, while "123" or "12G4" fails. Letter case is normalised later by
  // UpperCase.
  return text.size() == kRadioCodeLength && std::all_of(text.begin(), text.end(), [](char c) {
           return std::isxdigit(static_cast<unsigned char>(c)) != 0;
         });
}

std::string UpperCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Closes a link on every way out of a flow.
class LinkScope {
 public:
  explicit LinkScope(ZixLink& link) : link_(link) {}
  // Close runs on each exit, including after a flow or ShowZixNotFound has already closed the
  // link.
  ~LinkScope() { link_.Close(); }
  LinkScope(const LinkScope&) = delete;
  LinkScope& operator=(const LinkScope&) = delete;

 private:
  ZixLink& link_;
};

}  // namespace

WaitEnd ClockWait::Run(const std::string& caption, const std::string& prompt,
                       const std::function<TickDecision()>& tick) {
  if (shown_) shown_(caption, prompt);
  while (true) {
    // Sleeps before each tick, so even the first poll comes one pause after the dialog appears.
    clock_.SleepMs(kTransmitterPollMs);
    // The stop check comes first, so a stop request wins over a tick that would have succeeded in
    // the same round.
    if (stop_ && stop_()) return WaitEnd::kAbort;
    switch (tick()) {
      case TickDecision::kKeepWaiting:
        break;
      case TickDecision::kEndOk:
        return WaitEnd::kOk;
      case TickDecision::kEndAbort:
        return WaitEnd::kAbort;
    }
  }
}

std::string EditorLearnPrompt(const StringTable& strings, int position) {
  return Format(strings.Text(msg::kActivateTransmitterForPosition), {std::to_string(position)});
}

LearnOutcome LearnTransmitter(const TransmitterFlowContext& context, const std::string& prompt,
                              bool silent_start_failure) {
  LearnOutcome outcome;
  LinkScope scope(context.link);
  if (context.link.Open() != OpenResult::kOpened) {
    ShowZixNotFound(context, context.link);
    outcome.result = LearnOutcome::Result::kZixNotFound;
    return outcome;
  }
  if (context.link.StartRadioReceive() != LinkResult::kSuccess) {
    // The flag silences only the status text; the receiver is still stopped and the result is
    // still kNotStarted.
    if (!silent_start_failure) context.prompter.SetStatus(context.strings.Text(msg::kZixNotFound));
    // The acknowledgement may be what was lost: the receiver is switched off in any case.
    context.link.StopRadioReceive();
    outcome.result = LearnOutcome::Result::kNotStarted;
    return outcome;
  }
  context.prompter.SetStatus("");
  std::string received;
  const WaitEnd end =
      context.wait.Run(context.strings.Text(msg::kReceivingTransmitterCode), prompt, [&] {
        if (ZixGone(context)) return TickDecision::kEndAbort;
        std::string code;
        // A failed poll and the idle code both keep the wait going. Only a received code other
        // than "0000" ends it.
        if (context.link.GetRadioCode(code) != LinkResult::kSuccess || code == kNoRadioCode)
          return TickDecision::kKeepWaiting;
        received = code;
        return TickDecision::kEndOk;
      });
  if (end == WaitEnd::kOk) {
    outcome.result = LearnOutcome::Result::kLearned;
    outcome.code = received;
    outcome.box_text = received;
  } else {
    // On abort the code box is emptied and no code is returned.
    outcome.box_text = std::string();
  }
  // This is checked after any ending, so a Zix unplugged at the last tick turns even a learned
  // code into kZixNotFound, with code and box text still set.
  if (ZixGone(context)) {
    ShowZixNotFound(context, context.link);
    outcome.result = LearnOutcome::Result::kZixNotFound;
    return outcome;
  }
  // Reached only with the Zix present; the receiver is switched off before LinkScope closes the
  // link.
  context.link.StopRadioReceive();
  return outcome;
}

InfoReadOutcome ReadTransmitterInfo(const TransmitterFlowContext& context, ZixLink& version_link,
                                    const std::string& box_text, const std::string& position,
                                    TransmitterInfoDialog& dialog) {
  using Result = InfoReadOutcome::Result;
  InfoReadOutcome outcome;
  // The code is checked before any link is opened, so a bad box text causes no Zix traffic.
  if (!IsTransmitterCode(box_text)) {
    Show(context, MessageKind::kInformation, msg::kNoTransmitterCode);
    outcome.result = Result::kNoCode;
    return outcome;
  }
  {
    // The version check has its own link and scope, and leaving this block closes that link before
    // the main link is opened.
    LinkScope version_scope(version_link);
    if (version_link.Open() != OpenResult::kOpened) {
      ShowZixNotFound(context, version_link);
      outcome.result = Result::kZixNotFound;
      return outcome;
    }
    if (version_link.CheckZixVersion(kVersionForTransmitterInfo) != LinkResult::kSuccess) {
      version_link.Close();
      Show(context, MessageKind::kError, msg::kZixFirmwareTooOldForInfo);
      outcome.result = Result::kZixTooOld;
      return outcome;
    }
  }
  // For example, "1a2f" is sent and shown as "1A2F".
  dialog.radio_code = UpperCase(box_text);
  dialog.position = position;

  LinkScope scope(context.link);
  // The open result is ignored; talking to the Zix is judged only by the request's result below.
  context.link.Open();  // a failure shows in the request
  if (context.link.RequestTransmitterInfo(dialog.radio_code, kTransmitterInfoParameters) !=
      LinkResult::kSuccess) {
    context.link.Close();
    Show(context, MessageKind::kError, msg::kTransmitterInfoReadFailed);
    outcome.result = Result::kNotAcknowledged;
    return outcome;
  }
  bool transmitter_failed = false;
  const WaitEnd end =
      context.wait.Run(context.strings.Text(msg::kReadingTransmitterInfo),
                       PromptWithPosition(context.strings, msg::kTriggerToReadInfo, position), [&] {
                         if (ZixGone(context)) return TickDecision::kEndAbort;
                         std::string answer;
                         // The poll's own result is ignored; only the answer's text decides.
                         context.link.PollTransmitterInfo(answer);
                         // The failure answer is checked before the length, so the short failure
                         // code ends the wait instead of counting as incomplete.
                         if (answer == kTransmitterFailed) {
                           transmitter_failed = true;
                           return TickDecision::kEndAbort;
                         }
                         // Answers shorter than kTransmitterInfoMinAnswer keep the wait going. The
                         // first one long enough is kept whole as the record.
                         if (answer.size() < kTransmitterInfoMinAnswer)
                           return TickDecision::kKeepWaiting;
                         outcome.record = answer;
                         return TickDecision::kEndOk;
                       });
  // This gone check precedes the switch, so the dialog is not filled from a record received just
  // before unplugging.
  if (ZixGone(context)) {
    ShowZixNotFound(context, context.link);
    outcome.result = Result::kZixNotFound;
    return outcome;
  }
  context.link.Close();  // before any box, so the Zix is not held while the user reads
  switch (end) {
    case WaitEnd::kOk:
      // Only a record of its exact length is taken; anything else leaves the previous values.
      if (ShowInfoRecord(dialog, outcome.record)) {
        outcome.result = Result::kRead;
      } else {
        Show(context, MessageKind::kInformation, msg::kTransmitterInfoReadFailed);
        outcome.result = Result::kBadRecord;
      }
      break;
    case WaitEnd::kAbort:
      // A failure the transmitter reports is said; the user's own abort needs no message.
      outcome.result = transmitter_failed ? Result::kTransmitterFailed : Result::kAborted;
      if (transmitter_failed) Show(context, MessageKind::kError, msg::kTransmitterInfoReadFailed);
      break;
    case WaitEnd::kClosed:
      outcome.result = Result::kClosed;
      break;
  }
  return outcome;
}

InfoWriteOutcome WriteTransmitterInfo(const TransmitterFlowContext& context,
                                      const TransmitterInfoDialog& dialog) {
  using Result = InfoWriteOutcome::Result;
  InfoWriteOutcome outcome;
  // A nonzero refusal is the message id of the reason, and the link is never opened then.
  const InfoWriteData data = MakeInfoWriteData(dialog);
  if (data.refusal != 0) {
    Show(context, MessageKind::kInformation, data.refusal);
    outcome.result = Result::kRefused;
    return outcome;
  }
  LinkScope scope(context.link);
  if (context.link.Open() != OpenResult::kOpened) {
    ShowZixNotFound(context, context.link);
    outcome.result = Result::kZixNotFound;
    return outcome;
  }
  if (context.link.SendTransmitterInfo(dialog.radio_code, data.data) != LinkResult::kSuccess) {
    context.link.Close();
    // Nothing reached the transmitter: the dialog closes, so the user must hear of it.
    Show(context, MessageKind::kError, msg::kTransmitterInfoWriteFailed);
    outcome.result = Result::kNotAcknowledged;
    return outcome;
  }
  const WaitEnd end = context.wait.Run(
      context.strings.Text(msg::kWritingTransmitterInfo),
      PromptWithPosition(context.strings, msg::kTriggerToWriteInfo, dialog.position), [&] {
        if (ZixGone(context)) return TickDecision::kEndAbort;
        std::string answer;
        // Failed polls keep waiting, as do answers other than the written and failed codes.
        if (context.link.PollTransmitterWrite(answer) != LinkResult::kSuccess)
          return TickDecision::kKeepWaiting;
        if (answer == kTransmitterWritten) return TickDecision::kEndOk;
        if (answer == kTransmitterFailed) return TickDecision::kEndAbort;
        return TickDecision::kKeepWaiting;
      });
  // The link is closed before the result box, whichever way the wait ended, including a gone Zix.
  context.link.Close();
  if (end == WaitEnd::kOk) {
    Show(context, MessageKind::kInformation, msg::kTransmitterInfoWritten);
    outcome.result = Result::kWritten;
  } else {
    Show(context, MessageKind::kError, msg::kTransmitterInfoWriteFailed);
    outcome.result = Result::kFailed;
  }
  return outcome;
}

}  // namespace vyn
