#pragma once

// Learning a transmitter's code and reading and writing its information through the Zix: the
// editor's receive buttons (btnRadioPosClick with tmrPollZixTimer), its information buttons
// (bbtnInfoRadioPosClick) and the information dialog's OK (btnOKClick with
// tmrPollZixInfoTimer). The transmitter takes part only when the installer triggers it, so
// every flow waits in the waiting dialog (TfrmReceiveRadio) while a 500 ms timer polls the Zix.
// The dialog and its timer are a seam: the desktop shows the dialog and ticks from a QTimer,
// vynctl and the tests tick on the Clock, so every course runs in virtual time.

#include <functional>
#include <optional>
#include <string>

#include "core/link/clock.h"
#include "core/link/transmitter_info.h"
#include "core/link/zix_link.h"
#include "core/session/prompter.h"
#include "core/strings/string_table.h"

namespace vyn {

// The polling timers tmrPollZix and tmrPollZixInfo.
inline constexpr std::uint32_t kTransmitterPollMs = 500;

// How the waiting dialog ended: by a tick (OK, or Abort when the transmitter reported a
// failure), by its abort button (Abort), or by the window's close box (any other result).
enum class WaitEnd { kOk, kAbort, kClosed };
enum class TickDecision { kKeepWaiting, kEndOk, kEndAbort };

// The waiting dialog with the calling window's timer.
class TransmitterWait {
 public:
  virtual ~TransmitterWait() = default;
  // Shows the dialog with `caption` and `prompt` and calls `tick` every 500 ms, starting 500 ms
  // after it is shown, until a tick or the user ends it.
  virtual WaitEnd Run(const std::string& caption, const std::string& prompt,
                      const std::function<TickDecision()>& tick) = 0;
};

// The wait without a window: a tick every 500 ms of `clock`. `stop`, asked before every tick,
// ends the wait as the abort button does when it gives true (Ctrl+C, a time limit, a test's
// script); `shown` hears the caption and prompt when the wait starts.
class ClockWait : public TransmitterWait {
 public:
  explicit ClockWait(Clock& clock, std::function<bool()> stop = {},
                     std::function<void(const std::string&, const std::string&)> shown = {})
      : clock_(clock), stop_(std::move(stop)), shown_(std::move(shown)) {}

  WaitEnd Run(const std::string& caption, const std::string& prompt,
              const std::function<TickDecision()>& tick) override;

 private:
  Clock& clock_;
  std::function<bool()> stop_;
  std::function<void(const std::string&, const std::string&)> shown_;
};

// What a flow needs of the window it runs for.
struct TransmitterFlowContext {
  ZixLink& link;
  Prompter& prompter;
  const StringTable& strings;
  TransmitterWait& wait;
};

// ---- Learning

// 13818 with the position (1-8) inserted: the editor's prompt.
std::string EditorLearnPrompt(const StringTable& strings, int position);

struct LearnOutcome {
  enum class Result {
    kLearned,          // a code other than "0000" arrived
    kZixNotFound,      // 15009 in an error box: not there, or gone while waiting
    kNotStarted,       // "s1" not acknowledged: 15009 in the status line (or nothing)
    kNothingReceived,  // the waiting dialog was ended by the user
  };
  Result result = Result::kNothingReceived;
  std::string code;  // the four characters received
  // What the code box takes once the waiting dialog has ended: the code, or empty when the
  // dialog ended otherwise (Abort empties a filled box). Nullopt when it was never shown.
  std::optional<std::string> box_text;
};

// Opens the link, starts the Zix's radio receiver ("s1"), shows the waiting dialog with caption
// 15014 and `prompt` and asks for the code ("c1") at every tick until one that is not "0000"
// arrives; then stops the receiver ("s0") and closes the link. Once the link is open, "s0" is
// sent before it closes on every way out, also after an "s1" without acknowledgement, so the
// Zix is never left listening. A Zix that is gone (unplugged) ends every flow's wait at once
// with message 15009 and its cause; a write then counts as failed (13811).
// The editor says an unacknowledged "s1" in its status line; the wizard (`silent_start_failure`)
// ends the action without a word.
LearnOutcome LearnTransmitter(const TransmitterFlowContext& context, const std::string& prompt,
                              bool silent_start_failure = false);

// ---- Reading the information

struct InfoReadOutcome {
  enum class Result {
    kRead,               // the record filled the dialog
    kNoCode,             // 13807: not four hexadecimal digits
    kZixNotFound,        // 15009: not there, or gone while waiting
    kZixTooOld,          // 13808
    kNotAcknowledged,    // 13809: the Zix refused the request
    kTransmitterFailed,  // 13809: the transmitter answered "04"
    kAborted,            // the user ended the wait with the abort button
    kBadRecord,          // 13809: a record of another length than 28; the previous values stay
    kClosed,             // the waiting dialog was closed otherwise; the previous values stay
  };
  Result result = Result::kAborted;
  std::string record;  // the answer that ended the wait
  // The information dialog is shown next.
  bool ShowsDialog() const {
    return result == Result::kRead || result == Result::kBadRecord || result == Result::kClosed;
  }
};

// bbtnInfoRadioPosClick for the code box text `box_text` of position `position`: the code box
// must hold four hexadecimal digits (13807, before anything is sent); the Zix's firmware must be
// 11 or newer ("v" on `version_link`, the editor's, opened and closed again; 13808); the
// request ("a", the code, "2728292A2B2F") goes out on the dialog's link, and the waiting
// dialog (caption 13814, prompt 13812, a blank and the position) polls "A" until "04" or a
// record arrives. The code (upper case), the position and the record's values go into
// `dialog`. The dialog's link is closed at the end.
InfoReadOutcome ReadTransmitterInfo(const TransmitterFlowContext& context, ZixLink& version_link,
                                    const std::string& box_text, const std::string& position,
                                    TransmitterInfoDialog& dialog);

// ---- Writing the information

struct InfoWriteOutcome {
  enum class Result {
    kWritten,          // "03": 13810
    kRefused,          // 13816 or 13817; nothing sent
    kZixNotFound,      // 15009
    kNotAcknowledged,  // the Zix refused the data: 13811
    kFailed,           // "04", or the wait ended by the user: 13811
  };
  Result result = Result::kFailed;
  // The information dialog closes; it stays open for a refused value or a missing Zix.
  bool ClosesDialog() const { return result != Result::kRefused && result != Result::kZixNotFound; }
};

// btnOKClick: checks the interval and limit, sends the data with "f" and the dialog's code, and
// polls "F" in the waiting dialog (caption 13815, prompt 13813, a blank and the position) until
// "03" or "04". The link is closed at the end.
InfoWriteOutcome WriteTransmitterInfo(const TransmitterFlowContext& context,
                                      const TransmitterInfoDialog& dialog);

}  // namespace vyn
