/*
 * Tests how the ZIX port and trace sink are chosen: MakeZixPort gives an FTDI port for "ftdi" or
 * an empty name and a TTY port for "tty" or any path, and MakeZixPortFromEnvironment does the same
 * with VYN_ZIX_PORT. OpenTraceFromEnvironment makes a file sink only when VYN_ZIX_TRACE is set.
 * FileTraceSink::Open refuses paths that are not regular files, with a fixed problem text. A write
 * that fails is reported through the callback once. The tests change process-wide environment
 * variables and limits, and put them back before they end.
 */
#include "platform/zix_port_factory.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/link/zix_link.h"
#include "platform/ftdi_serial_port.h"
#include "platform/tty_serial_port.h"

namespace vyn {
namespace {

TEST(ZixPortFactoryTest, PortChoice) {
  EXPECT_NE(dynamic_cast<FtdiSerialPort*>(MakeZixPort("ftdi").get()), nullptr);
  EXPECT_NE(dynamic_cast<FtdiSerialPort*>(MakeZixPort("").get()), nullptr);
  EXPECT_NE(dynamic_cast<TtySerialPort*>(MakeZixPort("tty").get()), nullptr);
  auto path_port = MakeZixPort("/dev/pts/12345");
  auto* tty = dynamic_cast<TtySerialPort*>(path_port.get());
  ASSERT_NE(tty, nullptr);
  EXPECT_EQ(tty->path(), "/dev/pts/12345");
  // The path does not exist, so Open fails; making the port did not open anything.
  EXPECT_FALSE(tty->Open());

  setenv("VYN_ZIX_PORT", "/dev/pts/54321", 1);
  auto from_env = MakeZixPortFromEnvironment();
  ASSERT_NE(dynamic_cast<TtySerialPort*>(from_env.get()), nullptr);
  EXPECT_EQ(dynamic_cast<TtySerialPort*>(from_env.get())->path(), "/dev/pts/54321");
  unsetenv("VYN_ZIX_PORT");
}

TEST(ZixPortFactoryTest, TraceOnlyWhenAskedFor) {
  // Cleared first so a value inherited from the shell cannot create a sink here.
  unsetenv("VYN_ZIX_TRACE");
  EXPECT_EQ(OpenTraceFromEnvironment(), nullptr);

  const std::string path =
      (std::filesystem::temp_directory_path() / ("vyn-trace-" + std::to_string(getpid()))).string();
  std::filesystem::remove(path);
  setenv("VYN_ZIX_TRACE", path.c_str(), 1);
  {
    auto sink = OpenTraceFromEnvironment();
    ASSERT_NE(sink, nullptr);
    const std::uint8_t ack[] = {kAck};
    sink->Record(TraceEvent{42, TraceDirection::kReceived, ack, TraceOutcome::kAck});
  }
  unsetenv("VYN_ZIX_TRACE");
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  // The expected line is the time 42, "<" for a received byte, the byte in hex, "." for the
  // unprintable 0x06, then the outcome name.
  EXPECT_EQ(line, "42 < 06 |.| ACK");
  std::filesystem::remove(path);

  // A trace file that cannot be created yields no sink rather than an error.
  setenv("VYN_ZIX_TRACE", "/nonexistent-dir/trace.txt", 1);
  EXPECT_EQ(OpenTraceFromEnvironment(), nullptr);
  unsetenv("VYN_ZIX_TRACE");
}

TEST(ZixPortFactoryTest, TraceFileThatIsNoRegularFileIsRefusedAtOnce) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("vyn-trace-rules-" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  // A named pipe stands in for the FIFO case; /dev/full covers the device case.
  ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0600), 0);
  const struct {
    std::string path;
    const char* problem;
  } cases[] = {
      {(folder / "fifo").string(), "not a regular file (a FIFO, device or socket)"},
      {"/dev/full", "not a regular file (a FIFO, device or socket)"},
      {folder.string(), "a folder, not a file"},
      {(folder / "missing/trace").string(), "not found"},
  };
  for (const auto& c : cases) {
    std::string problem;
    EXPECT_EQ(FileTraceSink::Open(c.path, problem), nullptr) << c.path;
    EXPECT_EQ(problem, c.problem) << c.path;
  }
  std::filesystem::remove_all(folder);
}

TEST(ZixPortFactoryTest, FailedTraceWriteIsReportedOnce) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("vyn-trace-full-" + std::to_string(getpid())))
          .string();
  std::filesystem::remove(path);
  std::vector<std::string> reports;
  std::string problem;
  auto sink = FileTraceSink::Open(
      path, problem, [&reports](const std::string& cause) { reports.push_back(cause); });
  ASSERT_NE(sink, nullptr) << problem;
  // A file that may not grow beyond a few lines, as on a full disk.
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  // SIGXFSZ is ignored so that going past the size limit makes the write fail with EFBIG instead
  // of ending the test process.
  struct sigaction ignore {
  }, previous{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &previous);
  rlimit small = before;
  // 200 bytes holds only a few of the 50 trace lines written below, so later writes fail.
  small.rlim_cur = 200;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const std::uint8_t frame[] = {0x02, 0x4F, 0x34, 0x46, 0x03};
  for (int i = 0; i < 50; ++i) {
    sink->Record(TraceEvent{static_cast<std::uint64_t>(i), TraceDirection::kSent, frame,
                            TraceOutcome::kFrame});
  }
  // The limit and the signal handler are restored before any assertion can leave the test early.
  setrlimit(RLIMIT_FSIZE, &before);
  sigaction(SIGXFSZ, &previous, nullptr);
  EXPECT_TRUE(sink->failed());
  // Many writes failed, but the callback must have been called just once.
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], "File too large");
  sink.reset();
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace vyn
