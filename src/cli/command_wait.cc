/*
 * Builds the transmitter wait on a ClockWait: its first callback checks for Ctrl+C and the
 * deadline, and its second restarts the deadline and echoes the prompt. EndedBy turns the flags
 * they leave into the user's message.
 */
#include "cli/command_wait.h"

namespace vyn::cli {

// "\r" is dropped and "\n" becomes a blank, so "Press\r\nthe button" gives "Press the button".
std::string OneLine(std::string text) {
  std::string line;
  for (const char c : text) {
    if (c == '\r') continue;
    line += c == '\n' ? ' ' : c;
  }
  return line;
}

// wait_ is declared last, so clock_ and the deadline fields exist before its callbacks can run.
// The deadline stays at its maximum until the first prompt, so no timeout is possible before then.
CommandWait::CommandWait(const CommandContext& context, DeviceLink& device, int timeout_s,
                         std::ostream& err)
    : timeout_ms_(static_cast<std::uint64_t>(timeout_s) * 1000),
      clock_(device.clock()),
      wait_(
          device.clock(),
          [this] {
            if (interrupt_.raised()) interrupted_ = true;
            if (clock_.NowMs() >= deadline_) timed_out_ = true;
            return interrupted_ || timed_out_;
          },
          [this, &context, &err](const std::string&, const std::string& prompt) {
            deadline_ = clock_.NowMs() + timeout_ms_;
            if (!context.options.quiet)
              err << "vynctl " << context.command << ": " << OneLine(prompt) << "\n";
          }) {}

std::string CommandWait::EndedBy(int timeout_s) const {
  if (interrupted_) return "interrupted";
  if (timed_out_) return "nothing was received within " + std::to_string(timeout_s) + " s";
  return {};
}

std::optional<int> TimeoutOption(const ParsedArgs& parsed, std::string& error) {
  if (!parsed.Has("--timeout")) return kDefaultTimeoutSeconds;
  const std::string text = parsed.Option("--timeout");
  int seconds = 0;
  // Short-circuiting lets stoi see only 1 to 5 digits, which cannot overflow; "86401" passes that
  // check and then fails the range test.
  if (text.empty() || text.size() > 5 ||
      text.find_first_not_of("0123456789") != std::string::npos ||
      (seconds = std::stoi(text)) < 1 || seconds > kMaxTimeoutSeconds) {
    error = "--timeout takes whole seconds from 1 to " + std::to_string(kMaxTimeoutSeconds);
    return std::nullopt;
  }
  return seconds;
}

}  // namespace vyn::cli
