/*
 * Plays the configuration server of the programmer's datagram protocol. Answer takes each text
 * message apart, checks its counter, identifier and password against the current exchange, and
 * hands it to a handler whose reply depends on the chosen scenario. The handlers share a stage
 * machine that leads an exchange from its request through status polls to the window transfers. A
 * read serves eight 256-byte windows of the image, each with a complement check byte; a write
 * collects eight such windows in received_ and copies them into the image only after further
 * status polls. Each breach of the protocol is added to the note and to the violation list.
 */
#include "sim/server_sim/server_model.h"

#include <cstdio>

namespace vyn::sim {
namespace {

constexpr char kProduct[] = "VYN IP";
constexpr int kWindow = 256;
constexpr int kWindows = 8;

std::string_view AsText(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// A whole decimal number, optionally negative; nullopt for anything else.
std::optional<std::int64_t> Number(std::string_view text) {
  // Texts longer than 12 characters are refused, so the digits can never overflow the 64-bit
  // value.
  if (text.empty() || text.size() > 12) return std::nullopt;
  std::size_t i = text[0] == '-' ? 1 : 0;
  if (i == text.size()) return std::nullopt;
  std::int64_t value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return text[0] == '-' ? -value : value;
}

// The check byte is 0xFF minus the low byte of the sum: bytes summing to 0x1234 give 0xFF - 0x34 =
// 0xCB, and then the low byte of the sum of the data and the check byte is 0xFF.
std::uint8_t Complement(std::span<const std::uint8_t> bytes) {
  unsigned sum = 0;
  for (std::uint8_t b : bytes) sum += b;
  return static_cast<std::uint8_t>(0xFFu - (sum & 0xFFu));
}

// Bytes outside printable ASCII become '.', so binary window data cannot garble a log line.
std::string Printable(std::string_view text) {
  std::string out;
  for (char c : text) out += (c >= 0x20 && c < 0x7F) ? c : '.';
  return out;
}

}  // namespace

std::optional<Scenario> ScenarioNamed(std::string_view name) {
  if (name == "read-ok") return Scenario::kReadOk;
  if (name == "write-ok") return Scenario::kWriteOk;
  if (name == "read-write") return Scenario::kReadWrite;
  if (name == "wrong-password") return Scenario::kWrongPassword;
  if (name == "busy-then-idle") return Scenario::kBusyThenIdle;
  if (name == "corrupt-window") return Scenario::kCorruptWindow;
  if (name == "silent") return Scenario::kSilent;
  return std::nullopt;
}

// One message of the programmer, taken apart.
struct ServerModel::Message {
  std::string identifier;
  std::int64_t counter = 0;
  std::string command;
  std::string password;
  // first and last stay -1 for messages that carry no offsets.
  int first = -1;
  int last = -1;
  std::span<const std::uint8_t> data;  // Config data: the 256 bytes and the check byte
};

ServerModel::ServerModel(ServerOptions options, ParameterImage& memory)
    : options_(std::move(options)), memory_(memory) {}

// The text goes into the log note and, unchanged, into violations_, whose size main prints at the
// end.
void ServerModel::Violation(std::string text, std::string& note) {
  note += " VIOLATION: " + text + " --";
  violations_.push_back(std::move(text));
}

// The stage goes out as its integer value and polls_ as the poll count: identifier A, counter 7,
// stage number 3 and 1 poll give "ID:Srv_A,7;3,1," followed by the status.
std::vector<std::uint8_t> ServerModel::Reply(const Message& message,
                                             const std::string& status) const {
  // Five leading fields, ended by ':' ',' ';' ',' ',', then the status text.
  const std::string head = "ID:Srv_" + message.identifier + "," + std::to_string(message.counter) +
                           ";" + std::to_string(static_cast<int>(stage_)) + "," +
                           std::to_string(polls_) + ",";
  std::vector<std::uint8_t> out(head.begin(), head.end());
  out.insert(out.end(), status.begin(), status.end());
  return out;
}

std::optional<std::vector<std::uint8_t>> ServerModel::Answer(std::span<const std::uint8_t> datagram,
                                                             std::uint16_t sender_port,
                                                             std::string& note) {
  const std::string_view text = AsText(datagram);
  note = "[" + std::to_string(datagram.size()) + " bytes from port " + std::to_string(sender_port) +
         "] ";
  // A wrong source port is only recorded; the message is still handled.
  if (options_.client_port != 0 && sender_port != options_.client_port) {
    Violation("source port " + std::to_string(sender_port) + ", expected " +
                  std::to_string(options_.client_port),
              note);
  }

  // "ID:Prog_IDENT,COUNTER;COMMAND:PASSWORD[;FIRST,LAST[,DATA]]"
  Message m;
  // Each separator is searched after the previous one, so when one is missing all later ones are
  // npos and the counter is nullopt. For "ID:Prog_X,5;Get status:pw" this gives comma 9, semicolon
  // 11, counter 5, command "Get status" and rest "pw".
  const std::size_t comma = text.find(',');
  const std::size_t semicolon = comma == std::string_view::npos ? comma : text.find(';', comma);
  const std::size_t colon =
      semicolon == std::string_view::npos ? semicolon : text.find(':', semicolon);
  const std::optional<std::int64_t> counter =
      colon == std::string_view::npos ? std::nullopt
                                      : Number(text.substr(comma + 1, semicolon - comma - 1));
  if (!text.starts_with("ID:Prog_") || !counter) {
    note += Printable(text.substr(0, 80));
    Violation("not a programmer message", note);
    return std::nullopt;
  }
  // Because of the prefix check, the identifier is the text between "ID:Prog_" and the first
  // comma.
  m.identifier = std::string(text.substr(8, comma - 8));
  m.counter = *counter;
  m.command = std::string(text.substr(semicolon + 1, colon - semicolon - 1));
  std::string_view rest = text.substr(colon + 1);

  const bool request = m.command == std::string("Read ") + kProduct + " config" ||
                       m.command == std::string("Write ") + kProduct + " config";
  if (m.command == "Config data") {
    // PASSWORD;FIRST,LAST, then exactly 257 bytes.
    std::size_t end = std::string_view::npos;
    // The password may itself hold ';' or ','. Each ';' is tried in turn until the two fields
    // after it are numbers, and the comma after the last field marks where the binary data begins.
    // For rest "pw;0,255,<data>" this gives at 2 and c2 8, and end is that offset moved from rest
    // into the datagram.
    for (std::size_t at = rest.find(';'); at != std::string_view::npos;
         at = rest.find(';', at + 1)) {
      const std::size_t c1 = rest.find(',', at + 1);
      const std::size_t c2 = c1 == std::string_view::npos ? c1 : rest.find(',', c1 + 1);
      if (c2 == std::string_view::npos) break;
      const auto f = Number(rest.substr(at + 1, c1 - at - 1));
      const auto l = Number(rest.substr(c1 + 1, c2 - c1 - 1));
      if (!f || !l) continue;
      m.password = std::string(rest.substr(0, at));
      m.first = static_cast<int>(*f);
      m.last = static_cast<int>(*l);
      end = colon + 1 + c2 + 1;
      break;
    }
    if (end == std::string_view::npos) {
      note += Printable(text.substr(0, 80));
      Violation("Config data without its offsets", note);
      return std::nullopt;
    }
    note +=
        Printable(text.substr(0, end)) + "<" + std::to_string(datagram.size() - end) + " bytes>";
    // A wrong length is recorded and leaves data empty, and that makes the message go unanswered
    // further down.
    if (datagram.size() != end + kWindow + 1) {
      Violation("length " + std::to_string(datagram.size()) + ", expected " +
                    std::to_string(end + kWindow + 1),
                note);
    } else {
      m.data = datagram.subspan(end);
    }
  } else if (m.command == "Get data") {
    note += Printable(text);
    // The last ';' is used, so a password holding ';' stays whole; the last offset runs to the end
    // of the message.
    const std::size_t at = rest.rfind(';');
    const std::size_t c1 = at == std::string_view::npos ? at : rest.find(',', at);
    const auto f =
        c1 == std::string_view::npos ? std::nullopt : Number(rest.substr(at + 1, c1 - at - 1));
    const auto l = c1 == std::string_view::npos ? std::nullopt : Number(rest.substr(c1 + 1));
    if (!f || !l) {
      Violation("Get data without its offsets", note);
      return std::nullopt;
    }
    m.password = std::string(rest.substr(0, at));
    m.first = static_cast<int>(*f);
    m.last = static_cast<int>(*l);
  } else {
    note += Printable(text);
    m.password = std::string(rest);
  }

  // Counters: within an exchange every message carries the next number, the request sent again
  // after a busy server too. A new exchange may start anywhere: the programmer adds a random step,
  // and a programmer started anew draws a new start.
  if (request && !open_) {
    open_ = true;
  } else if (!last_counter_) {
    Violation("the first message is not a request", note);
  } else if (m.counter != *last_counter_ + 1) {
    Violation("counter " + std::to_string(m.counter) + " after " + std::to_string(*last_counter_),
              note);
  }
  // The counter is stored even when it was wrong, so the next message is checked against this one
  // and a single slip gives a single violation.
  last_counter_ = m.counter;
  // Each request sets the identifier and password that the rest of its exchange is held to.
  if (request) {
    identifier_ = m.identifier;
    password_ = m.password;
  } else {
    if (m.identifier != identifier_) Violation("identifier changed to " + m.identifier, note);
    if (m.password != password_) Violation("password changed", note);
  }

  // A window of the wrong length is not taken.
  if (options_.scenario == Scenario::kSilent) return std::nullopt;
  if (m.command == "Config data" && m.data.empty()) return std::nullopt;
  // Only requests and status polls are refused for a wrong password; for the other commands the
  // password is only compared with the request's.
  const bool rejected = options_.scenario == Scenario::kWrongPassword ||
                        (!options_.password.empty() && m.password != options_.password);

  std::string status;
  if (request) {
    status = rejected ? "Error in password " + m.password
                      : OnRequest(m, m.command.starts_with("Write"), note);
  } else if (m.command == "Get status") {
    status = rejected ? "Error in password " + m.password : OnStatus(m);
  } else if (m.command == "Get data") {
    return OnGetData(m, note);
  } else if (m.command == "Config data") {
    status = OnConfigData(m, note);
  } else if (m.command == "Cancel config load") {
    ++cancelled_;
    stage_ = Stage::kNone;
    open_ = false;
    note += " -> cancelled";
    return std::nullopt;
  } else if (m.command == "Config load OK") {
    // A read is complete when all eight windows have been served, a write when the unit has taken
    // the image.
    const bool done =
        (stage_ == Stage::kReadReady && next_window_ == kWindows) || stage_ == Stage::kWriteDone;
    if (!done) Violation("Config load OK before the transfer completed", note);
    // Counted as completed even when it came too early; the violation above records that.
    ++completed_;
    stage_ = Stage::kNone;
    open_ = false;
    note += " -> completed";
    return std::nullopt;
  } else {
    Violation("unknown command " + m.command, note);
    return std::nullopt;
  }
  if (status.empty()) return std::nullopt;
  note += " -> " + Printable(status);
  return Reply(m, status);
}

std::string ServerModel::OnRequest(const Message& m, bool write, std::string& note) {
  if ((write && options_.scenario == Scenario::kReadOk) ||
      (!write && options_.scenario == Scenario::kWriteOk)) {
    Violation(std::string(write ? "write" : "read") + " request in this scenario", note);
  }
  // Every request starts the window count and the poll count again.
  next_window_ = 0;
  // The programmer sends its request again when its busy wait ends, by "Idle" or by its
  // user's Cancel: by then the queue has moved on.
  if (stage_ == Stage::kBusy) busy_done_ = true;
  polls_ = 0;
  if (options_.scenario == Scenario::kBusyThenIdle && !busy_done_) {
    stage_ = Stage::kBusy;
    return "Busy";
  }
  stage_ = write ? Stage::kWriteQueued : Stage::kReadQueued;
  return (write ? "Write request queued " : "Read request queued ") + m.password;
}

std::string ServerModel::OnStatus(const Message& m) {
  const std::string& pw = m.password;
  // n is at least 1, so the percentage never divides by zero. With n = 4 the unit phase reports 0,
  // then 25, 50, 75 on the following polls, and moves on at the fourth.
  const int n = std::max(1, options_.unit_transfer_polls);
  switch (stage_) {
    case Stage::kNone:
      return "Idle";
    case Stage::kBusy:
      // With busy_polls 2, the first two polls answer Busy and the third answers Idle.
      if (++polls_ <= options_.busy_polls) return "Busy";
      busy_done_ = true;
      stage_ = Stage::kNone;
      return "Idle";
    case Stage::kReadQueued:
      // The first unit_after polls answer queued; the next one starts the unit's sending at 0
      // percent.
      if (++polls_ <= options_.unit_after) return "Read request queued " + pw;
      stage_ = Stage::kUnitSending;
      polls_ = 0;
      return std::string(kProduct) + " sending data " + pw + " 0";
    case Stage::kUnitSending:
      if (++polls_ < n) {
        return std::string(kProduct) + " sending data " + pw + " " +
               std::to_string(100 * polls_ / n);
      }
      stage_ = Stage::kReadReady;
      return std::string("Sending ") + kProduct + " config " + pw;
    case Stage::kReadReady:
      return std::string("Sending ") + kProduct + " config " + pw;
    case Stage::kWriteQueued:
    case Stage::kTakingWindows:
      return "Send config data " + pw;
    case Stage::kWriteReceived:
      if (++polls_ <= options_.unit_after) return "Config data received " + pw;
      stage_ = Stage::kUnitTaking;
      polls_ = 0;
      return std::string(kProduct) + " receiving data " + pw + " 0";
    case Stage::kUnitTaking:
      if (++polls_ < n) {
        return std::string(kProduct) + " receiving data " + pw + " " +
               std::to_string(100 * polls_ / n);
      }
      // Only here does the written image replace memory_, and only then does the save callback
      // run.
      memory_ = received_;
      if (on_memory_written) on_memory_written();
      stage_ = Stage::kWriteDone;
      return "RODID write OK " + pw;
    case Stage::kWriteDone:
      return "RODID write OK " + pw;
  }
  return {};
}

// A window has to start on a multiple of 256 and span exactly 256 bytes inside the 2048-byte
// image; window 3, for example, is 768,1023. Either the expected index or the one before it, a
// repeat, passes quietly; any other index within range is recorded as a violation but is still
// served.
bool ServerModel::CheckWindow(const Message& m, int expected, std::string& note) {
  if (m.first < 0 || m.first % kWindow != 0 || m.last != m.first + kWindow - 1 ||
      m.last >= kWindow * kWindows) {
    Violation("window " + std::to_string(m.first) + "," + std::to_string(m.last) + " out of range",
              note);
    return false;
  }
  const int index = m.first / kWindow;
  if (index != expected && index != expected - 1) {
    Violation(
        "window " + std::to_string(index) + " out of order, expected " + std::to_string(expected),
        note);
  }
  return true;
}

std::optional<std::vector<std::uint8_t>> ServerModel::OnGetData(const Message& m,
                                                                std::string& note) {
  if (stage_ != Stage::kReadReady) {
    Violation("Get data while no image is ready", note);
    return std::nullopt;
  }
  if (!CheckWindow(m, next_window_, note)) return std::nullopt;
  const int index = m.first / kWindow;
  // Only the expected window moves the count on; a repeat of the previous one is served again
  // without moving on.
  if (index == next_window_) ++next_window_;
  const std::span<const std::uint8_t> bytes(memory_.data() + m.first, kWindow);
  std::uint8_t check = Complement(bytes);
  if (options_.scenario == Scenario::kCorruptWindow && !corrupted_ &&
      index == options_.corrupt_window) {
    corrupted_ = true;
    // corrupted_ limits the spoiling to the first time this window is sent, and resetting
    // next_window_ makes the programmer's repeat the expected window.
    next_window_ = index;  // it has to be asked again
    check ^= 0x5A;
    note += " (sent with a wrong check byte)";
  }
  const std::string head = "Data transfer " + m.password + " ";
  note += " -> " + Printable(head) + "<257 bytes>";
  // The 256 bytes and the check byte follow the text head directly, with no separator.
  std::vector<std::uint8_t> out = Reply(m, head);
  out.insert(out.end(), bytes.begin(), bytes.end());
  out.push_back(check);
  return out;
}

std::string ServerModel::OnConfigData(const Message& m, std::string& note) {
  // The last window again: its answer was late or lost.
  if (stage_ == Stage::kWriteReceived && m.first == kWindow * (kWindows - 1)) {
    return "Config data received " + m.password;
  }
  if (stage_ != Stage::kWriteQueued && stage_ != Stage::kTakingWindows) {
    Violation("Config data while no write is queued", note);
    return {};
  }
  // The first window leaves the queued stage, and status polls go on answering Send config data
  // until all windows are in.
  stage_ = Stage::kTakingWindows;
  if (!CheckWindow(m, next_window_, note)) return {};
  const std::span<const std::uint8_t> bytes = m.data.first(kWindow);
  const std::uint8_t expected = Complement(bytes);
  // A bad check byte is recorded and left unanswered, so the exchange goes on only when the
  // programmer sends the window again.
  if (m.data[kWindow] != expected) {
    char text[64];
    std::snprintf(text, sizeof text, "check byte 0x%02X, expected 0x%02X", m.data[kWindow],
                  expected);
    Violation(text, note);
    return {};
  }
  const int index = m.first / kWindow;
  // Windows are gathered in received_, not in the image, until the unit phase ends.
  std::copy(bytes.begin(), bytes.end(), received_.begin() + m.first);
  if (index == next_window_) ++next_window_;
  // Once the eighth window is in, the stage moves on and the poll count restarts for the
  // unit_after polls.
  if (next_window_ < kWindows) return "Send config data " + m.password;
  stage_ = Stage::kWriteReceived;
  polls_ = 0;
  return "Config data received " + m.password;
}

}  // namespace vyn::sim
