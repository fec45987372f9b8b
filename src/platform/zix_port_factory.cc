/*
 * Builds the serial port for the Zix link from a port choice, given directly or read from
 * VYN_ZIX_PORT, and opens the append-only trace file named by the trace variable. Open checks the
 * type of what the path names before opening and again on the opened descriptor, and only then
 * wraps the descriptor in a stdio stream. Record writes and flushes one line per event; after its
 * first failed write it reports the cause once through the report function and writes nothing
 * more.
 */
#include "platform/zix_port_factory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "core/files/file_checks.h"
#include "core/files/path_text.h"
#include "core/link/zix_link.h"
#include "platform/ftdi_serial_port.h"
#include "platform/tty_serial_port.h"

namespace vyn {
namespace {

// An unset variable gives the empty string, which MakeZixPort takes as the FTDI adapter and
// OpenTraceFromEnvironment as tracing off.
std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

// Only the exact texts "ftdi", "tty" and the empty string are keywords; any other text, a
// misspelled keyword included, is opened as a device path.
std::unique_ptr<SerialPort> MakeZixPort(const std::string& choice) {
  if (choice.empty() || choice == "ftdi") {
    return std::make_unique<FtdiSerialPort>(kZixUsbDescription);
  }
  if (choice == "tty") return TtySerialPort::ForUsbProduct(kZixUsbDescription);
  return TtySerialPort::ForPath(choice);
}

std::unique_ptr<SerialPort> MakeZixPortFromEnvironment() {
  return MakeZixPort(Environment("VYN_ZIX_PORT"));
}

std::unique_ptr<FileTraceSink> FileTraceSink::Open(const std::string& path, std::string& problem,
                                                   FailureReport report) {
  constexpr char kNotRegular[] = "not a regular file (a FIFO, device or socket)";
  // What the name stands for (through a symlink) is looked at before anything is opened, and
  // again on what was opened: no open may block or reach a device.
  std::error_code error;
  // A path that does not exist yet passes both checks below, because its status is not-found and
  // the open then creates the file.
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (status.type() == std::filesystem::file_type::directory) {
    problem = "a folder, not a file";
    return nullptr;
  }
  if (std::filesystem::exists(status) && status.type() != std::filesystem::file_type::regular) {
    problem = kNotRegular;
    return nullptr;
  }
  // O_NONBLOCK keeps the open from waiting for a reader if a FIFO took the name after the check;
  // such an open fails with ENXIO, reported below as not a regular file.
  const int fd =
      ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd < 0) {
    problem = errno == ENXIO ? std::string(kNotRegular)
                             : CauseText(std::error_code(errno, std::generic_category()));
    return nullptr;
  }
  struct stat opened {};
  // This second check looks at what was actually opened, so a name swapped for a device between
  // status and open is still refused.
  if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
    ::close(fd);
    problem = kNotRegular;
    return nullptr;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* file = ::fdopen(fd, "a");
  if (file == nullptr) {
    ::close(fd);
    problem = CauseText(std::error_code(errno, std::generic_category()));
    return nullptr;
  }
  // The default report names the path through PrintablePath and writes to stderr.
  if (!report) {
    report = [path](const std::string& cause) {
      std::fprintf(stderr, "trace file %s: cannot be written (%s); the trace ends here\n",
                   PrintablePath(path).c_str(), cause.c_str());
    };
  }
  return std::unique_ptr<FileTraceSink>(new FileTraceSink(file, path, std::move(report)));
}

FileTraceSink::~FileTraceSink() { std::fclose(file_); }

void FileTraceSink::Record(const TraceEvent& event) {
  if (failed_) return;
  const std::string line = FormatTraceLine(event);
  // errno is cleared so that a failure which sets no errno is reported as "write failed" rather
  // than with an older cause.
  errno = 0;
  if (std::fprintf(file_, "%s\n", line.c_str()) < 0 || std::fflush(file_) != 0) {
    const int cause = errno;
    failed_ = true;
    report_(cause != 0 ? CauseText(std::error_code(cause, std::generic_category()))
                       : "write failed");
  }
}

std::unique_ptr<ZixTraceSink> OpenTraceFromEnvironment() {
  const std::string path = Environment(kTraceEnvironmentVariable);
  if (path.empty()) return nullptr;
  std::string problem;
  std::unique_ptr<FileTraceSink> sink = FileTraceSink::Open(path, problem);
  if (!sink) {
    std::fprintf(stderr, "%s: trace file %s: cannot be written (%s)\n", kTraceEnvironmentVariable,
                 PrintablePath(path).c_str(), problem.c_str());
  }
  return sink;
}

}  // namespace vyn
