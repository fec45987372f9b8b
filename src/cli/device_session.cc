/*
 * Connects a device command to the Zix link. DeviceLink::Make builds, in this order, the optional
 * trace file, the port, the clock and the link, then decides whether status texts and a terminal
 * progress bar appear. TerminalProgress sits between the link and the trace file as a trace sink:
 * it passes every event on and redraws a bar from the end of each block sent. StderrPrompter
 * writes the editor's messages and status texts to stderr and gives fixed answers; before
 * printing, it erases the bar so the text starts on a clean line. The link is closed when the
 * DeviceLink goes.
 */
#include "cli/device_session.h"

#include <unistd.h>

#include <cstdlib>

#include "core/files/path_text.h"
#include "core/image/parameter_image.h"
#include "platform/steady_clock.h"
#include "platform/zix_port_factory.h"

namespace vyn::cli {

void TerminalProgress::Record(const TraceEvent& event) {
  // The event is forwarded first, so the trace file gets every event even when the bar is not
  // redrawn.
  if (next_) next_->Record(event);
  if (event.direction != TraceDirection::kSent) return;
  const int end = TracedBlockEnd(event.bytes);
  // Only sent blocks whose end lies within 0..kImageSize and differs from the one shown cause a
  // redraw. A negative end is skipped, and so is a block sent again with the same end.
  if (end < 0 || end > static_cast<int>(kImageSize) || end == shown_) return;
  constexpr int kWidth = 32;
  // Integer division rounds down: an end at a quarter of kImageSize gives 8 '#' and 24 '.', and
  // the bar is full only when the end reaches kImageSize.
  const int filled = end * kWidth / static_cast<int>(kImageSize);
  // The leading '\r' with no newline makes each redraw overwrite the line, so any other text must
  // be preceded by Clear().
  err_ << "\rvynctl " << command_ << ": [" << std::string(static_cast<std::size_t>(filled), '#')
       << std::string(static_cast<std::size_t>(kWidth - filled), '.') << "] " << end << "/"
       << kImageSize << std::flush;
  shown_ = end;
}

void TerminalProgress::Clear() {
  // A negative shown_ means no bar is on the line, so nothing is erased.
  if (shown_ < 0) return;
  // Back to the start of the line and erase it.
  err_ << "\r\x1b[K" << std::flush;
  shown_ = -1;
}

MessageButton StderrPrompter::ShowMessage(MessageKind, const std::string& text,
                                          MessageButtons buttons) {
  if (progress_) progress_->Clear();
  // A failure shown in the status line just before is not repeated.
  if (text != last_status_) err_ << "vynctl " << command_ << ": " << text << "\n";
  // Clearing it lets a later status equal to this message be printed again.
  last_status_.clear();
  // There is no one to ask: OK gets OK, OK/Cancel gets the configured ok_cancel_answer (echoed so
  // the log shows the choice), and every yes/no question is answered No.
  switch (buttons) {
    case MessageButtons::kOk:
      return MessageButton::kOk;
    case MessageButtons::kOkCancel:
      err_ << "vynctl " << command_ << ": "
           << (ok_cancel_answer == MessageButton::kOk ? "OK" : "Cancel") << "\n";
      return ok_cancel_answer;
    case MessageButtons::kYesNo:
    case MessageButtons::kYesNoCancel:
      return MessageButton::kNo;
  }
  return MessageButton::kOk;
}

void StderrPrompter::SetStatus(const std::string& text) {
  // Without --verbose the status is ignored entirely; a repeat of the same text is printed only
  // once.
  if (!verbose_ || text == last_status_) return;
  // An empty text is recorded too, so after a cleared status the earlier text prints again.
  last_status_ = text;
  if (text.empty()) return;  // a cleared status line has nothing to say
  if (progress_) progress_->Clear();
  err_ << "vynctl " << command_ << ": " << text << "\n";
}

std::unique_ptr<DeviceLink> DeviceLink::Make(const CommandContext& context, std::ostream& err) {
  std::unique_ptr<DeviceLink> device(new DeviceLink);
  const CommonOptions& options = context.options;
  // --trace, else VYN_ZIX_TRACE: a file that cannot take the trace stops the command before it
  // starts, and a write that fails later is reported once.
  std::string trace_path;
  // --trace takes precedence over the environment variable; an empty value from either means no
  // trace.
  if (options.trace) {
    trace_path = *options.trace;
  } else if (const char* environment = std::getenv(kTraceEnvironmentVariable)) {
    trace_path = environment;
  }
  if (!trace_path.empty()) {
    std::string problem;
    const std::string prefix =
        "vynctl " + context.command + ": trace file " + PrintablePath(trace_path) + ": ";
    device->trace_ =
        FileTraceSink::Open(trace_path, problem, [&err, prefix](const std::string& cause) {
          err << prefix << "cannot be written (" << cause << "); the trace ends here\n";
        });
    if (!device->trace_) {
      err << prefix << "cannot be written (" << problem << ")\n";
      // Returning here destroys `device` before any port is opened; its destructor copes because
      // link_ is still null.
      return nullptr;
    }
  }
  device->port_ = options.port ? MakeZixPort(*options.port) : MakeZixPortFromEnvironment();
  device->clock_ = std::make_unique<SteadyClock>();
  // The link refers to *port_ and *clock_, so both must stay alive as long as link_.
  device->link_ = std::make_unique<ZixLink>(*device->port_, *device->clock_);
  // Long device commands are not silent on a terminal.
  const bool terminal = isatty(STDERR_FILENO) == 1;
  // Status texts appear with --verbose even into a pipe, or on a terminal by default; --quiet
  // always wins over both.
  device->shows_status_ = !options.quiet && (options.verbose || terminal);
  // With a bar, the link traces into the progress sink, which forwards to the trace file (possibly
  // null); otherwise the link traces straight into the file or into nothing.
  if (!options.quiet && terminal) {
    device->progress_ =
        std::make_unique<TerminalProgress>(context.command, err, device->trace_.get());
    device->link_->SetTrace(device->progress_.get());
  } else {
    device->link_->SetTrace(device->trace_.get());
  }
  return device;
}

DeviceLink::~DeviceLink() {
  // link_ is null when Make gave up early.
  if (link_) link_->Close();
}

}  // namespace vyn::cli
