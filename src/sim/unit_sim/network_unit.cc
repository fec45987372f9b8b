/*
 * Plays the networked unit's side of a firmware update, driven by main through Trigger, Tick and
 * Receive, which all return the datagrams to send. After Trigger the unit stays off for the power
 * cycle, then Tick sends its boot version and a "Waiting" message to the PC's update port,
 * resending the latter until a "File Info" reply names where to fetch the file. Receive then
 * fetches the file with TFTP packets: a read request with a tsize option, the option
 * acknowledgement, then data blocks, each acknowledged and each carrying length-prefixed records.
 * A block with no records ends the transfer: the records are saved as HEX lines and, after the
 * restart time, Tick reports the new version. due_ms_, last_ and retries_left_ are shared by Tick
 * and Receive to time and resend the last datagram that expects an answer.
 */
#include "sim/unit_sim/network_unit.h"

#include <cstdio>
#include <fstream>

namespace vyn::sim {
namespace {

// These are the TFTP opcodes for read request, data, acknowledgement, error and option
// acknowledgement.
constexpr std::uint16_t kReadRequest = 1, kData = 3, kAck = 4, kError = 5, kOptionAck = 6;

// Builds a 4-byte header, big-endian opcode then block. For example, Packet(kAck, 258) gives 00 04
// 01 02.
std::vector<std::uint8_t> Packet(std::uint16_t opcode, std::uint16_t block) {
  return {static_cast<std::uint8_t>(opcode >> 8), static_cast<std::uint8_t>(opcode & 0xFF),
          static_cast<std::uint8_t>(block >> 8), static_cast<std::uint8_t>(block & 0xFF)};
}

// Shows at most `limit` bytes, with '.' for unprintable ones and "..." when the datagram is
// longer.
std::string Printable(const std::vector<std::uint8_t>& bytes, std::size_t limit = 80) {
  std::string text;
  for (std::size_t i = 0; i < bytes.size() && i < limit; ++i) {
    const char c = static_cast<char>(bytes[i]);
    text += c >= 0x20 && c < 0x7F ? c : '.';
  }
  if (bytes.size() > limit) text += "...";
  return text;
}

// "<id>;File Info,A.B.C.D,NAME,0,PORT,": the address and port; false when it is not one.
bool ParseFileInfo(const std::string& text, std::string& host, std::uint16_t& port) {
  const std::size_t start = text.find(";File Info,");
  if (start == std::string::npos) return false;
  std::vector<std::string> fields;
  std::string field;
  for (std::size_t i = start + 11; i < text.size(); ++i) {
    if (text[i] == ',') {
      fields.push_back(field);
      field.clear();
    } else {
      field += text[i];
    }
  }
  if (fields.size() < 4) return false;
  host = fields[0];
  const long value = std::strtol(fields[3].c_str(), nullptr, 10);
  if (value <= 0 || value > 65535) return false;
  port = static_cast<std::uint16_t>(value);
  return true;
}

}  // namespace

// Resets every piece of per-transfer state, so a second update starts clean. With silent set, the
// unit still goes off for the power cycle but is left idle with nothing due, so it never calls.
void NetworkUnit::Trigger(const std::string& server, std::int64_t now_ms) {
  server_ = server;
  state_ = State::kOff;
  off_until_ms_ = now_ms + options_.power_cycle_ms;
  due_ms_ = options_.silent ? -1 : off_until_ms_;
  if (options_.silent) state_ = State::kIdle;
  expected_block_ = 1;
  erred_ = acked_old_ = false;
  records_.clear();
  updated_ = false;
}

bool NetworkUnit::Off(std::int64_t now_ms) const { return now_ms < off_until_ms_; }

OutgoingDatagram NetworkUnit::Text(const std::string& message) const {
  const std::string text = options_.identifier + ";" + message;
  return {server_, options_.update_port, {text.begin(), text.end()}};
}

OutgoingDatagram NetworkUnit::ToServer(std::vector<std::uint8_t> bytes) const {
  return {transfer_host_, transfer_port_, std::move(bytes)};
}

// Stores the datagram as the one to resend, resets the retry count, and arms the retry timer.
std::vector<OutgoingDatagram> NetworkUnit::SendWithRetry(OutgoingDatagram datagram,
                                                         std::int64_t now_ms) {
  last_ = std::move(datagram);
  retries_left_ = options_.retries;
  due_ms_ = now_ms + options_.retry_ms;
  return {last_};
}

std::vector<OutgoingDatagram> NetworkUnit::Tick(std::int64_t now_ms, std::string& log) {
  // A due time of -1 means nothing is scheduled.
  if (due_ms_ < 0 || now_ms < due_ms_) return {};
  switch (state_) {
    case State::kOff: {
      log = "switched on: calling " + server_ + ":" + std::to_string(options_.update_port);
      state_ = State::kCalling;
      // Only "Waiting" is resent on timeout. The boot version goes out just once.
      std::vector<OutgoingDatagram> out{Text("Boot SW Version:" + options_.boot_version)};
      out.push_back(SendWithRetry(Text("Waiting"), now_ms).front());
      return out;
    }
    case State::kRestarting:
      log = "restarted: reporting version " + options_.new_version;
      state_ = State::kReporting;
      return SendWithRetry(Text("Appl SW Version:" + options_.new_version), now_ms);
    default:
      break;
  }
  if (state_ == State::kReporting && !report_answered_) {
    // The PC answers no report once it has sent the whole file: the update is over.
    log = "version report taken";
    state_ = State::kIdle;
    due_ms_ = -1;
    return {};
  }
  // Reaching here with an answered report resends the report. The retry count allows `retries`
  // resends before the next timeout gives up; with 3, the datagram goes out again three times.
  report_answered_ = false;
  if (retries_left_-- <= 0) {
    log = "no answer: giving up";
    state_ = State::kIdle;
    due_ms_ = -1;
    return {};
  }
  log = "no answer: sending again";
  due_ms_ = now_ms + options_.retry_ms;
  return {last_};
}

std::vector<OutgoingDatagram> NetworkUnit::Receive(const std::vector<std::uint8_t>& datagram,
                                                   std::int64_t now_ms, std::string& log) {
  log = "received " + std::to_string(datagram.size()) + " bytes |" + Printable(datagram) + "|";
  const std::string text(datagram.begin(), datagram.end());
  switch (state_) {
    case State::kCalling: {
      // In this state, anything other than a File Info reply is ignored, and "Waiting" keeps being
      // resent.
      if (!ParseFileInfo(text, transfer_host_, transfer_port_)) return {};
      log += ": fetching the file from " + transfer_host_ + ":" + std::to_string(transfer_port_);
      state_ = State::kRequesting;
      // The request holds NUL-terminated fields for file name, mode, option name and option value.
      // sizeof includes the final NUL after "0".
      static constexpr char kRequest[] =
          "vyn_ip_ftp.hex\0octet\0tsize\0"
          "0";
      std::vector<std::uint8_t> request{0, kReadRequest};
      request.insert(request.end(), kRequest, kRequest + sizeof kRequest);
      return SendWithRetry(ToServer(request), now_ms);
    }
    case State::kRequesting:
      // Only an option acknowledgement moves on, and the unit answers it with an acknowledgement
      // of block 0.
      if (datagram.size() < 2 || datagram[0] != 0 || datagram[1] != kOptionAck) return {};
      state_ = State::kTransferring;
      return SendWithRetry(ToServer(Packet(kAck, 0)), now_ms);
    case State::kTransferring:
      break;
    case State::kReporting:
      // The PC answers a report only while it has not sent the whole file.
      log += ": the PC does not take the report yet";
      report_answered_ = true;
      return {};
    default:
      return {};
  }
  // A data packet needs its 4-byte header and at least one byte after it.
  if (datagram.size() < 5 || datagram[0] != 0 || datagram[1] != kData) return {};
  const auto block = static_cast<std::uint16_t>(datagram[2] << 8 | datagram[3]);
  if (block == options_.fail_at_block) {
    log += ": giving the transfer up at block " + std::to_string(block);
    state_ = State::kIdle;
    due_ms_ = -1;
    return {};
  }
  // The error and old-acknowledgement faults each fire once per Trigger. The packet sent again
  // after them is handled normally.
  if (block == options_.error_at_block && !erred_) {
    erred_ = true;
    log += ": error packet";
    std::vector<std::uint8_t> error = Packet(kError, 0);
    const std::string message = "simulated error";
    error.insert(error.end(), message.begin(), message.end());
    error.push_back(0);
    return {ToServer(error)};
  }
  if (block == options_.old_ack_at_block && !acked_old_) {
    acked_old_ = true;
    log += ": acknowledging the block before";
    return {ToServer(Packet(kAck, static_cast<std::uint16_t>(block - 1)))};
  }
  if (block != expected_block_) {
    // A packet sent again: acknowledged again, its records already kept.
    return {ToServer(Packet(kAck, block))};
  }
  // Each record is a length byte n followed by n bytes, and a zero length byte or the packet's end
  // stops the walk. For example, 03 AA BB CC 00 gives one record, AA BB CC.
  std::size_t at = 4;
  std::size_t count = 0;
  while (at < datagram.size() && datagram[at] != 0) {
    const std::size_t n = datagram[at];
    // No acknowledgement is sent and expected_block_ stays put, so the PC's resend of this block
    // is parsed again.
    if (at + 1 + n > datagram.size()) {
      log += ": a record runs past the packet's end";
      return {};
    }
    records_.emplace_back(datagram.begin() + static_cast<long>(at) + 1,
                          datagram.begin() + static_cast<long>(at + 1 + n));
    at += 1 + n;
    ++count;
  }
  ++expected_block_;
  log += ": block " + std::to_string(block) + " with " + std::to_string(count) + " records";
  if (count > 0) return SendWithRetry(ToServer(Packet(kAck, block)), now_ms);
  // The end of the file: the unit takes its new firmware and restarts.
  SaveRecords(log);
  updated_ = true;
  state_ = State::kRestarting;
  // Tick fires after restart_ms in kRestarting and sends the version report.
  off_until_ms_ = now_ms + options_.restart_ms;
  due_ms_ = off_until_ms_;
  return {ToServer(Packet(kAck, block))};
}

// Writes each record as ':' followed by two uppercase hex digits per byte, ending with CR LF. For
// example, bytes 10 00 00 become ":100000". A failed write is only noted in the log.
void NetworkUnit::SaveRecords(std::string& log) const {
  log += "; " + std::to_string(records_.size()) + " records received";
  if (options_.firmware_out.empty()) return;
  std::ofstream out(options_.firmware_out, std::ios::binary | std::ios::trunc);
  for (const std::vector<std::uint8_t>& record : records_) {
    std::string line = ":";
    char digits[3];
    for (const std::uint8_t byte : record) {
      std::snprintf(digits, sizeof digits, "%02X", byte);
      line += digits;
    }
    out << line << "\r\n";
  }
  if (!out) log += "; cannot write " + options_.firmware_out;
}

}  // namespace vyn::sim
