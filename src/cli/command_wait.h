#pragma once

// The waiting dialog of the commands that wait for a transmitter (learn, tx-info, the wizard's
// learning): the prompt on stderr, and a wait that Ctrl+C or --timeout ends as the dialog's abort
// button does.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "cli/args.h"
#include "cli/common_options.h"
#include "cli/device_session.h"
#include "cli/interrupts.h"
#include "core/link/transmitter_flows.h"

namespace vyn::cli {

inline constexpr int kDefaultTimeoutSeconds = 60;
inline constexpr int kMaxTimeoutSeconds = 24 * 60 * 60;

// A wait's prompt on one line: its line breaks become blanks.
std::string OneLine(std::string text);

// The prompt on stderr (unless --quiet), and the wait ended by Ctrl+C or when `timeout_s`
// seconds have passed since it began. It holds Ctrl+C while it lives (WaitInterrupts).
class CommandWait {
 public:
  CommandWait(const CommandContext& context, DeviceLink& device, int timeout_s, std::ostream& err);

  TransmitterWait& wait() { return wait_; }
  // Why a wait ended without the transmitter: the message for the user, empty when it did not.
  std::string EndedBy(int timeout_s) const;

 private:
  WaitInterrupts interrupt_;
  std::uint64_t timeout_ms_;
  Clock& clock_;
  std::uint64_t deadline_ = ~std::uint64_t{0};
  bool interrupted_ = false;
  bool timed_out_ = false;
  ClockWait wait_;
};

// --timeout S: whole seconds, 1 to a day (default 60); nullopt with `error` otherwise.
std::optional<int> TimeoutOption(const ParsedArgs& parsed, std::string& error);

}  // namespace vyn::cli
