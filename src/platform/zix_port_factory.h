#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "core/link/serial_port.h"
#include "core/link/zix_trace.h"

namespace vyn {

// The port the Zix link uses, from a port choice as given by VYN_ZIX_PORT or --port:
//   "ftdi" (or empty)  the FTDI adapter with the Zix's USB description, through libftdi1
//   "tty"              the ttyUSB device of that adapter, through the kernel driver
//   anything else      the path of a serial device or pseudo-terminal
std::unique_ptr<SerialPort> MakeZixPort(const std::string& choice);
std::unique_ptr<SerialPort> MakeZixPortFromEnvironment();

// Appends one line per frame and reply to a file, flushed at once so a trace survives a crash.
// The trace file follows the rules of every file the programs write: a regular file, or what a
// symlink points to; a FIFO, device or folder is refused when it is opened (a FIFO without a
// reader would block the program for ever, a device such as /dev/full would swallow the trace).
// A write that fails is reported once, through the report function, and the trace ends there.
class FileTraceSink : public ZixTraceSink {
 public:
  using FailureReport = std::function<void(const std::string& cause)>;
  // Null when the file cannot be opened for appending, with the cause in `problem`. Without a
  // report function a failed write is reported on stderr.
  static std::unique_ptr<FileTraceSink> Open(const std::string& path, std::string& problem,
                                             FailureReport report = {});
  ~FileTraceSink() override;
  void Record(const TraceEvent& event) override;
  bool failed() const { return failed_; }

 private:
  FileTraceSink(std::FILE* file, std::string path, FailureReport report)
      : file_(file), path_(std::move(path)), report_(std::move(report)) {}
  std::FILE* file_;
  std::string path_;
  FailureReport report_;
  bool failed_ = false;
};

inline constexpr char kTraceEnvironmentVariable[] = "VYN_ZIX_TRACE";

// The trace file named by VYN_ZIX_TRACE; null when it is not set (tracing off) or the file
// cannot be opened (then with the cause on stderr).
std::unique_ptr<ZixTraceSink> OpenTraceFromEnvironment();

}  // namespace vyn
