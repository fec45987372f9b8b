// vyn-unit-sim: the Zix programming unit with a VYN IP/GSM unit behind it, on a
// pseudo-terminal. Prints the terminal's path as its first line on stdout, then answers every
// frame written there. The unit is networked too: once a write sets the update flag while the
// server address holds an IPv4 address, it plays the unit's side of a firmware update over UDP.
// Ends on SIGTERM or SIGINT, when stdin closes or when its parent dies.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "sim/sim_process.h"
#include "sim/unit_sim/network_unit.h"
#include "sim/unit_sim/unit_model.h"

namespace {

using vyn::sim::Bytes;
using Clock = std::chrono::steady_clock;

// One byte at 57600 baud with start bit, 8 data bits and 2 stop bits.
constexpr std::chrono::nanoseconds kByteTime{11'000'000'000LL / 57600};

// The fields of the unit's memory a firmware update starts from.
constexpr int kServerAddress = 0x2C0;
// UpdateServer reads at most this many bytes from 0x2C0 and stops at the first zero byte, so a
// text filling all 64 bytes with no zero after it is taken whole.
constexpr int kServerAddressLength = 64;
// A block write that covers this byte and leaves it at 1 starts the firmware update, but only
// while the server address field holds an IPv4 address (see on_block_written in main).
constexpr int kUpdateFlag = 0x35E;

// ParseOptions fills these. The unit and network parts go to UnitModel and NetworkUnit, and the
// remaining fields shape how main paces answers and injects faults into them.
struct Options {
  vyn::sim::UnitOptions unit;
  vyn::sim::NetworkUnitOptions network;
  int fault_rate = 0;  // percent of answers with a random fault
  unsigned seed = 1;
  std::string stats_file;
  std::string memory_file = "vyn-unit-memory.bin";
  std::string log_file;
  // Zero sends each answer unsplit. With N above zero, a pause of chunk_gap_ms comes before every
  // N-th byte.
  int chunk = 0;
  int chunk_gap_ms = 0;
  bool wire_speed = false;
  // When set, stdin is left out of the poll, so closing it does not end the program.
  bool ignore_stdin = false;
};

// Printed to stdout by --help, and to stderr after any bad option.
const char kUsage[] =
    "usage: vyn-unit-sim [options]\n"
    "  --memory FILE          the unit's 2048-byte memory (created with zero bytes if missing)\n"
    "  --memory-kind K        answer to G: 0 1 3 4 5 nak silence (default 5)\n"
    "  --zix-version TEXT     answer to v (default 15-1-V02.03)\n"
    "  --ready-after N        answer the first N O polls with NAK\n"
    "  --fault ADDR:KIND[:K]  block at hex ADDR answers nak|silence|checksum, first K tries\n"
    "                         (default every try); may be repeated\n"
    "  --stuck-byte ADDR      the byte at hex ADDR keeps its value when written (the write is\n"
    "                         acknowledged, a verifying read-back differs); may be repeated\n"
    "  --flip-after-readback ADDR  flip the lowest bit of the byte at hex ADDR once a write\n"
    "                         has been read back to the end of the memory (a unit that loses\n"
    "                         a byte after it was verified)\n"
    "  --chunk N --chunk-gap MS  send answers in chunks of N bytes, MS apart\n"
    "  --wire-speed           pace every byte as 57600 baud 8N2 would\n"
    "  --radio-code CODE      transmitter code received after --radio-after N c1 polls\n"
    "  --info-record TEXT     28-character transmitter information record\n"
    "  --info-fail            the transmitter answers 04 to the information read\n"
    "  --info-after N         A polls before the transmitter answers (default 2)\n"
    "  --info-write ok|fail   result of the information write (default ok)\n"
    "  --info-write-after N   F polls before the result (default 2)\n"
    "  --fault-rate PCT       give this percentage of all answers a random fault: NAK,\n"
    "                         silence, bad checksum, a corrupted byte, chunks with gaps, or\n"
    "                         a late answer (after the reply time, sent even when the next\n"
    "                         command has come)\n"
    "  --seed N               seed of the random faults (default 1)\n"
    "  --stats FILE           keep the number of faults injected, by kind, in FILE\n"
    "  --log FILE             log every command there instead of stderr\n"
    "  --ignore-stdin         keep running when stdin closes\n"
    "firmware update over UDP (after a write sets 0x35E to 1 with an IPv4 address at 0x2C0):\n"
    "  --update-port N        the PC's port the unit calls (default 45000)\n"
    "  --power-cycle MS       from the update flag to the unit's first call (default 1000);\n"
    "                         meanwhile the unit is off and O gets NAK\n"
    "  --restart MS           from the last data packet to the version report (default 500)\n"
    "  --unit-id TEXT         the identifier part of the unit's messages (default ID:123456)\n"
    "  --new-version TEXT     the application version reported after the update\n"
    "  --update-silent        the unit never calls\n"
    "  --update-fail-at N     the unit gives the transfer up when data block N arrives\n"
    "  --update-error-at N    data block N is first answered with an error packet\n"
    "  --update-old-ack-at N  data block N is first answered with the acknowledgement of N-1\n"
    "  --firmware-out FILE    the records received, as HEX lines (CR LF), written at the end\n";

// Accepts only a whole text in `base` whose value lies in 0 to 1,000,000, so a sign, trailing
// characters or overflow fail. `value` keeps its old value on failure. For example, "2C0" with
// base 16 gives 704.
bool ParseInt(const char* text, int& value, int base = 10) {
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(text, &end, base);
  if (errno != 0 || end == text || *end != '\0' || v < 0 || v > 1'000'000) return false;
  value = static_cast<int>(v);
  return true;
}

// Parses "ADDR:KIND[:K]" with ADDR in hex. For example, "1A0:nak:3" gives address 0x1A0, kNak and
// 3 tries, while "1A0:silence" gives kSilence and tries -1, which means every try.
bool ParseFault(const std::string& text, vyn::sim::FaultRule& rule) {
  const std::size_t a = text.find(':');
  if (a == std::string::npos) return false;
  const std::size_t b = text.find(':', a + 1);
  // The kind is the text between the first and second colon, or everything after the first colon
  // when there is no second one.
  const std::string kind =
      text.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
  if (!ParseInt(text.substr(0, a).c_str(), rule.address, 16)) return false;
  if (kind == "nak") {
    rule.kind = vyn::sim::FaultKind::kNak;
  } else if (kind == "silence") {
    rule.kind = vyn::sim::FaultKind::kSilence;
  } else if (kind == "checksum") {
    rule.kind = vyn::sim::FaultKind::kChecksum;
  } else {
    return false;
  }
  // This default stands unless a third field follows, and that field must then parse as a count.
  rule.tries = -1;
  return b == std::string::npos || ParseInt(text.substr(b + 1).c_str(), rule.tries);
}

// Fills `options`; false with a message on stderr for a bad command line.
bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Consumes the next argument as this option's value, and fails when the option is the last
    // argument.
    auto value = [&](const char*& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    const char* v = nullptr;
    bool ok = true;
    // Options that take no value are tested before value(v), so they never swallow the argument
    // after them.
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      std::exit(0);
    } else if (arg == "--wire-speed") {
      options.wire_speed = true;
    } else if (arg == "--info-fail") {
      options.unit.info_fails = true;
    } else if (arg == "--ignore-stdin") {
      options.ignore_stdin = true;
    } else if (arg == "--update-silent") {
      options.network.silent = true;
    } else if (!value(v)) {
      ok = false;
    } else if (arg == "--memory") {
      options.memory_file = v;
    } else if (arg == "--log") {
      options.log_file = v;
    } else if (arg == "--fault-rate") {
      // A percentage, so anything above 100 is refused.
      ok = ParseInt(v, options.fault_rate) && options.fault_rate <= 100;
    } else if (arg == "--seed") {
      // The seed goes through ParseInt, so only 0 to 1,000,000 is accepted.
      int seed = 0;
      ok = ParseInt(v, seed);
      options.seed = static_cast<unsigned>(seed);
    } else if (arg == "--stats") {
      options.stats_file = v;
    } else if (arg == "--memory-kind") {
      const std::string k = v;
      // The value is kept as text. Only the listed answers to G are allowed.
      ok = k == "0" || k == "1" || k == "3" || k == "4" || k == "5" || k == "nak" || k == "silence";
      options.unit.memory_kind = k;
    } else if (arg == "--zix-version") {
      options.unit.zix_version = v;
    } else if (arg == "--ready-after") {
      ok = ParseInt(v, options.unit.ready_after);
    } else if (arg == "--fault") {
      vyn::sim::FaultRule rule;
      ok = ParseFault(v, rule);
      options.unit.faults.push_back(rule);
    } else if (arg == "--stuck-byte") {
      int address = 0;
      // The address must fall inside the image.
      ok = ParseInt(v, address, 16) && address < static_cast<int>(vyn::kImageSize);
      options.unit.stuck_bytes.push_back(address);
    } else if (arg == "--flip-after-readback") {
      ok = ParseInt(v, options.unit.flip_after_readback, 16) &&
           options.unit.flip_after_readback < static_cast<int>(vyn::kImageSize);
    } else if (arg == "--chunk") {
      ok = ParseInt(v, options.chunk);
    } else if (arg == "--chunk-gap") {
      ok = ParseInt(v, options.chunk_gap_ms);
    } else if (arg == "--radio-code") {
      options.unit.radio_code = v;
      // The transmitter code must be exactly 4 characters.
      ok = options.unit.radio_code.size() == 4;
    } else if (arg == "--radio-after") {
      ok = ParseInt(v, options.unit.radio_after);
    } else if (arg == "--info-record") {
      options.unit.info_record = v;
    } else if (arg == "--info-after") {
      ok = ParseInt(v, options.unit.info_after);
    } else if (arg == "--info-write") {
      // Any value other than "ok" or "fail" is refused.
      ok = std::strcmp(v, "ok") == 0 || std::strcmp(v, "fail") == 0;
      options.unit.info_write_fails = std::strcmp(v, "fail") == 0;
    } else if (arg == "--info-write-after") {
      ok = ParseInt(v, options.unit.info_write_after);
    } else if (arg == "--update-port") {
      int port = 0;
      // Port 0 and ports above 65535 are refused.
      ok = ParseInt(v, port) && port > 0 && port < 65536;
      options.network.update_port = static_cast<std::uint16_t>(port);
    } else if (arg == "--power-cycle") {
      ok = ParseInt(v, options.network.power_cycle_ms);
    } else if (arg == "--restart") {
      ok = ParseInt(v, options.network.restart_ms);
    } else if (arg == "--unit-id") {
      options.network.identifier = v;
    } else if (arg == "--new-version") {
      options.network.new_version = v;
    } else if (arg == "--update-fail-at") {
      ok = ParseInt(v, options.network.fail_at_block);
    } else if (arg == "--update-error-at") {
      ok = ParseInt(v, options.network.error_at_block);
    } else if (arg == "--update-old-ack-at") {
      ok = ParseInt(v, options.network.old_ack_at_block);
    } else if (arg == "--firmware-out") {
      options.network.firmware_out = v;
    } else {
      ok = false;
    }
    if (!ok) {
      // The message repeats the option and, if one was taken, its value.
      std::cerr << "vyn-unit-sim: bad option or value: " << arg << (v ? std::string(" ") + v : "")
                << "\n"
                << kUsage;
      return false;
    }
  }
  return true;
}

// Each byte outside printable ASCII becomes '.', so the log line shows control bytes and high
// bytes without breaking the line.
std::string Printable(const std::string& text) {
  std::string out;
  for (char c : text) out += (c >= 0x20 && c < 0x7F) ? c : '.';
  return out;
}

// One byte of a scheduled answer. The `outgoing` deque holds these sorted by `at`, and the loop
// writes each one once its time has come.
struct Scheduled {
  Clock::time_point at;
  std::uint8_t byte;
  bool late = false;  // a late answer: sent even after the next command came
};

// Random faults on the answers, for the soak: each answer gets one with the given rate.
class FaultInjector {
 public:
  // kNone is -1 so that the six real kinds index counts_ and kNames from 0. kKinds is their count.
  enum Kind { kNone = -1, kNak, kSilence, kChecksum, kCorrupt, kChunked, kLate, kKinds };
  static constexpr const char* kNames[kKinds] = {"nak",     "silence", "checksum",
                                                 "corrupt", "chunked", "late"};

  FaultInjector(int rate, unsigned seed, std::string stats_file)
      : rate_(rate), random_(seed), stats_file_(std::move(stats_file)) {}

  // The first draw decides whether this answer gets a fault at all, and a second draw picks one of
  // the six kinds uniformly. For example, at rate 10 a first draw of 7 (mod 100) means a fault,
  // and a second draw of 4 (mod 6) picks kChunked. Each fault rewrites the stats file.
  Kind Pick() {
    if (rate_ <= 0 || static_cast<int>(random_() % 100) >= rate_) return kNone;
    const Kind kind = static_cast<Kind>(random_() % kKinds);
    ++counts_[kind];
    SaveStats();
    return kind;
  }
  // Returns a value in [0, limit), so `limit` must be above zero. The corrupt case below passes
  // the answer size, which is never zero because faults are only picked for non-empty answers.
  unsigned Below(unsigned limit) { return static_cast<unsigned>(random_() % limit); }

 private:
  // Truncates and rewrites the whole file on each call, so the file holds the running total and
  // one line per kind.
  void SaveStats() const {
    if (stats_file_.empty()) return;
    std::ofstream out(stats_file_, std::ios::trunc);
    int total = 0;
    for (int k = 0; k < kKinds; ++k) total += counts_[k];
    out << "faults " << total << "\n";
    for (int k = 0; k < kKinds; ++k) out << kNames[k] << " " << counts_[k] << "\n";
  }

  int rate_;
  std::mt19937 random_;
  std::string stats_file_;
  int counts_[kKinds] = {};
};

// The server address text at 0x2C0 when it is a dotted IPv4 address.
std::optional<std::string> UpdateServer(const vyn::ParameterImage& memory) {
  std::string text;
  for (int i = 0; i < kServerAddressLength && memory[kServerAddress + i] != 0; ++i) {
    text += static_cast<char>(memory[kServerAddress + i]);
  }
  in_addr address{};
  if (inet_pton(AF_INET, text.c_str(), &address) != 1) return std::nullopt;
  return text;
}

// A UDP socket on any free port of every local address; -1 when none can be made.
int OpenUdpSocket() {
  // The socket is non-blocking, so the receive loop in main ends when the queue is empty instead
  // of waiting.
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in any{};
  any.sin_family = AF_INET;
  any.sin_addr.s_addr = htonl(INADDR_ANY);
  // Port 0 on any address lets the kernel pick a free port, and the unit sends and receives
  // everything through that one port.
  if (bind(fd, reinterpret_cast<const sockaddr*>(&any), sizeof any) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Each datagram is sent on its own. It is skipped when there is no socket or its host is not an
// IPv4 literal, and the result of sendto is not checked.
void SendDatagrams(int fd, const std::vector<vyn::sim::OutgoingDatagram>& datagrams) {
  for (const vyn::sim::OutgoingDatagram& d : datagrams) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(d.port);
    if (fd < 0 || inet_pton(AF_INET, d.host.c_str(), &to.sin_addr) != 1) continue;
    sendto(fd, d.bytes.data(), d.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to),
           sizeof to);
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  // Exit status 2 means a bad command line, and 1 means a failure to set up.
  if (!ParseOptions(argc, argv, options)) return 2;

  // Never outlive the test or shell that started us.
  pid_t parent = 0;
  // The parent pid stored here is compared with getppid() on every pass of the main loop.
  if (!vyn::sim::FollowParent(parent)) return 0;

  vyn::ParameterImage memory{};
  if (!vyn::sim::LoadImageFile(options.memory_file, memory)) {
    std::cerr << "vyn-unit-sim: " << options.memory_file
              << " cannot be created or is not a 2048-byte memory file\n";
    return 1;
  }

  // The log may be stderr, which is why the file is closed at the end only when it is not stderr.
  std::FILE* log = vyn::sim::OpenLog(options.log_file, "vyn-unit-sim");
  if (log == nullptr) return 1;

  // O_NOCTTY keeps the terminal from becoming this process's controlling terminal.
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
    std::perror("vyn-unit-sim: pseudo-terminal");
    return 1;
  }
  const char* slave_name = ptsname(master);
  // Holding the slave open keeps the terminal alive between the client's sessions, and lets
  // us put it into raw mode once (no echo, no line editing).
  const int slave = slave_name ? open(slave_name, O_RDWR | O_NOCTTY | O_CLOEXEC) : -1;
  termios tio{};
  if (slave < 0 || tcgetattr(slave, &tio) != 0) {
    std::perror("vyn-unit-sim: pseudo-terminal");
    return 1;
  }
  cfmakeraw(&tio);
  tcsetattr(slave, TCSANOW, &tio);
  // A non-blocking master means reads and writes never stall the loop that also serves UDP and
  // timers.
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);

  // The mask filled here is handed to ppoll on every wait below.
  sigset_t waiting_mask;
  vyn::sim::CatchStopSignals(waiting_mask);

  // The path is flushed at once so that a parent reading a pipe gets it before any frame is
  // exchanged.
  std::printf("%s\n", slave_name);
  std::fflush(stdout);

  vyn::sim::UnitModel unit(options.unit, memory);
  // The memory file is rewritten after each write the unit model reports. A failed save is only
  // logged.
  unit.on_memory_written = [&] {
    if (!vyn::sim::SaveImageFile(options.memory_file, memory)) {
      std::fprintf(log, "cannot save %s\n", options.memory_file.c_str());
    }
  };
  vyn::sim::FrameParser parser;
  std::deque<Scheduled> outgoing;
  FaultInjector faults(options.fault_rate, options.seed, options.stats_file);
  const Clock::time_point start = Clock::now();
  // Cleared when stdin is ignored. ppoll is then given only the first two descriptors.
  bool watch_stdin = !options.ignore_stdin;

  // The networked unit: its firmware update over UDP.
  const int udp = OpenUdpSocket();
  vyn::sim::NetworkUnit network(options.network);
  // Milliseconds since start, the clock that every NetworkUnit call works in.
  auto now_ms = [&] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  };
  // Empty notes are skipped, so an idle Tick logs nothing.
  auto log_network = [&](const std::string& text) {
    if (text.empty()) return;
    const double t = std::chrono::duration<double>(Clock::now() - start).count();
    std::fprintf(log, "%10.3f udp: %s\n", t, text.c_str());
    std::fflush(log);
  };
  // While the network unit is in its power-cycle or restart window, the unit model is told it is
  // off.
  unit.unit_off = [&] { return network.Off(now_ms()); };
  // Fires only when the written block [address, address + count) covers 0x35E, the flag is 1 and
  // no update is active. For example, 16 bytes at 0x350 reach 0x35F and so qualify, while a write
  // starting at 0x35F does not.
  unit.on_block_written = [&](int address, int count) {
    if (address > kUpdateFlag || address + count <= kUpdateFlag || memory[kUpdateFlag] != 1 ||
        network.Active()) {
      return;
    }
    const std::optional<std::string> server = UpdateServer(memory);
    if (!server) return;
    network.Trigger(*server, now_ms());
    log_network("update flag set: the unit is switched off and on, then calls " + *server);
  };

  // A changed getppid() means the parent died and the process was reparented.
  while (!vyn::sim::g_stop_requested && getppid() == parent) {
    timespec timeout{0, 200'000'000};  // wake now and then to notice a dead parent
    if (!outgoing.empty()) {
      // The wait shrinks to the time left before the earliest scheduled byte, and never goes below
      // zero.
      const auto wait = std::max(Clock::duration::zero(), outgoing.front().at - Clock::now());
      const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(wait).count();
      if (ns < 200'000'000) timeout = {0, static_cast<long>(ns)};
    }
    // NextDue is -1 when the network unit has nothing scheduled. Otherwise the wait shrinks to its
    // next deadline, so retries and restarts fire on time.
    if (network.NextDue() >= 0) {
      const long long ms = std::max<long long>(0, network.NextDue() - now_ms());
      if (ms * 1'000'000 < timeout.tv_nsec) timeout = {0, static_cast<long>(ms * 1'000'000)};
    }
    // The pty, the UDP socket and stdin; stdin last, so it can be left out.
    pollfd fds[3] = {{master, POLLIN, 0}, {udp, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    const int r = ppoll(fds, watch_stdin ? 3 : 2, &timeout, &waiting_mask);
    // EINTR goes round the loop again, so a caught stop signal is noticed by the loop condition.
    if (r < 0 && errno != EINTR) break;

    // An error waiting on the socket (an earlier datagram found no one listening) is taken by
    // the receive too, or the wait would end at once for ever.
    if (r > 0 && (fds[1].revents & (POLLIN | POLLERR)) != 0) {
      // The 2048-byte buffer is reused for every datagram in the drain loop. A longer datagram
      // would be truncated by recv.
      std::vector<std::uint8_t> datagram(2048);
      ssize_t n;
      // Reads until recv fails, usually with EAGAIN. Each datagram's answers are sent right away.
      while ((n = recv(udp, datagram.data(), datagram.size(), 0)) >= 0) {
        std::string note;
        SendDatagrams(
            udp, network.Receive(std::vector<std::uint8_t>(datagram.begin(), datagram.begin() + n),
                                 now_ms(), note));
        log_network(note);
      }
    }
    {
      std::string note;
      // Tick runs on every pass, received datagram or not, so timeouts and retries go off even
      // when the PC is silent.
      SendDatagrams(udp, network.Tick(now_ms(), note));
      log_network(note);
    }

    // Anything typed on stdin is thrown away. Only end of file or an error matters, and that ends
    // the program.
    if (r > 0 && watch_stdin && (fds[2].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
      char buf[256];
      if (read(STDIN_FILENO, buf, sizeof buf) <= 0) break;  // stdin closed: we are done
    }
    if (r > 0 && (fds[0].revents & POLLIN) != 0) {
      std::uint8_t buf[512];
      // On EAGAIN, n is negative and the loop below does nothing.
      const ssize_t n = read(master, buf, sizeof buf);
      for (ssize_t i = 0; i < n; ++i) {
        vyn::sim::FrameParser::Frame frame;
        // Feed returns true only when a byte completes a frame, which then gets exactly one
        // answer.
        if (!parser.Feed(buf[i], frame)) continue;
        std::string note;
        Bytes answer = unit.Answer(frame, note);
        // Only non-empty answers draw a fault, so a silent answer uses no random numbers and the
        // fault sequence depends only on the answers actually given.
        const FaultInjector::Kind fault = answer.empty() ? FaultInjector::kNone : faults.Pick();
        int chunk = options.chunk;
        int chunk_gap_ms = options.chunk_gap_ms;
        auto delay = std::chrono::milliseconds(0);
        switch (fault) {
          case FaultInjector::kNak:
            answer = {0x15};  // NAK
            break;
          case FaultInjector::kSilence:
            answer.clear();
            break;
          case FaultInjector::kChecksum:
            // The first checksum digit of a frame, or the single byte of an acknowledgement.
            if (answer.size() > 3) {
              answer[answer.size() - 3] ^= 0x01;
            } else {
              answer[0] = '?';
            }
            break;
          case FaultInjector::kCorrupt:
            // Flips one random bit in one random byte of the answer.
            answer[faults.Below(static_cast<unsigned>(answer.size()))] ^=
                static_cast<std::uint8_t>(1u << faults.Below(8));
            break;
          case FaultInjector::kChunked:
            // The chunk is 1 to 8 bytes, with gaps of 20 to 199 ms.
            chunk = 1 + static_cast<int>(faults.Below(8));
            chunk_gap_ms = 20 + static_cast<int>(faults.Below(180));
            break;
          case FaultInjector::kLate:
            // The delay is 260 to 499 ms, and the bytes are flagged late so the next command does
            // not discard them.
            delay = std::chrono::milliseconds(260 + faults.Below(240));
            break;
          default:
            break;
        }
        if (fault != FaultInjector::kNone)
          note += std::string(" (random fault: ") + FaultInjector::kNames[fault] + ")";
        const double t = std::chrono::duration<double>(Clock::now() - start).count();
        std::fprintf(log, "%10.3f %s -> %s\n", t, Printable(frame.payload).c_str(), note.c_str());
        std::fflush(log);
        // A new command replaces whatever of an earlier answer has not been sent, except a late
        // answer, which a slow unit still sends.
        std::erase_if(outgoing, [](const Scheduled& s) { return !s.late; });
        // Timing starts now, plus any late-fault delay.
        Clock::time_point at = Clock::now() + delay;
        // At wire speed the first answer byte waits for the command's own bytes to cross the line,
        // about 0.19 ms each. A 10-byte command therefore delays it by about 1.9 ms, and every
        // answer byte adds one more byte time.
        if (options.wire_speed) at += kByteTime * static_cast<long>(frame.wire_bytes);
        for (std::size_t k = 0; k < answer.size(); ++k) {
          // With chunk 4, a gap comes before bytes 4, 8 and so on, never before byte 0.
          if (k > 0 && chunk > 0 && k % static_cast<std::size_t>(chunk) == 0) {
            at += std::chrono::milliseconds(chunk_gap_ms);
          }
          if (options.wire_speed) at += kByteTime;
          outgoing.push_back({at, answer[k], fault == FaultInjector::kLate});
        }
        // The stable sort merges surviving late bytes with the new ones by time, and keeps bytes
        // with equal times in the order they were queued.
        std::stable_sort(outgoing.begin(), outgoing.end(),
                         [](const Scheduled& a, const Scheduled& b) { return a.at < b.at; });
      }
    }
    // Send every byte that is due.
    Bytes due;
    const Clock::time_point now = Clock::now();
    // Everything due by now goes out in a single write.
    while (!outgoing.empty() && outgoing.front().at <= now) {
      due.push_back(outgoing.front().byte);
      outgoing.pop_front();
    }
    // Only a write error other than EAGAIN ends the loop.
    if (!due.empty() && write(master, due.data(), due.size()) < 0 && errno != EAGAIN) break;
  }

  if (udp >= 0) close(udp);
  close(slave);
  close(master);
  if (log != stderr) std::fclose(log);
  return 0;
}
