#pragma once

// The unit's side of a firmware update over the LAN, as the simulator plays it: once a write has
// set the update flag while the server address holds an IPv4 address, the unit is switched off
// and on (a given time), calls that address on port 45000 with its boot version and "Waiting",
// fetches the file the "File Info" answer names with a TFTP read request, acknowledges each data
// packet and keeps its records, and after a packet without records restarts and reports its new
// application version. Kept free of I/O: datagrams and the time come in, datagrams go out.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vyn::sim {

struct NetworkUnitOptions {
  std::uint16_t update_port = 45000;  // where the unit calls
  int power_cycle_ms = 1000;          // from the update flag to the unit's first call
  int restart_ms = 500;               // from the last data packet to the version report
  int retry_ms = 1000;                // a message without its answer is sent again after this
  int retries = 30;                   // ... this many times
  std::string identifier = "ID:123456";
  std::string boot_version = "01.00.00";
  std::string new_version = "02.00.00";
  bool silent = false;        // never calls
  int fail_at_block = -1;     // gives the transfer up when this data block arrives
  int error_at_block = -1;    // answers the first arrival of this block with an error packet
  int old_ack_at_block = -1;  // ... with the acknowledgement of the block before it
  std::string firmware_out;   // the records received, as HEX lines, written at the end
};

struct OutgoingDatagram {
  std::string host;
  std::uint16_t port = 0;
  std::vector<std::uint8_t> bytes;
};

class NetworkUnit {
 public:
  explicit NetworkUnit(NetworkUnitOptions options) : options_(std::move(options)) {}

  // The update flag was set with `server` (an IPv4 address text) in the server address.
  void Trigger(const std::string& server, std::int64_t now_ms);
  bool Active() const { return state_ != State::kIdle; }
  // Switched off, or restarting: the Zix gets no answer from the unit.
  bool Off(std::int64_t now_ms) const;
  // When Tick has something to do; -1 for never.
  std::int64_t NextDue() const { return due_ms_; }
  std::vector<OutgoingDatagram> Tick(std::int64_t now_ms, std::string& log);
  std::vector<OutgoingDatagram> Receive(const std::vector<std::uint8_t>& datagram,
                                        std::int64_t now_ms, std::string& log);

  const std::vector<std::vector<std::uint8_t>>& records() const { return records_; }
  bool updated() const { return updated_; }

 private:
  enum class State { kIdle, kOff, kCalling, kRequesting, kTransferring, kRestarting, kReporting };

  OutgoingDatagram Text(const std::string& message) const;
  OutgoingDatagram ToServer(std::vector<std::uint8_t> bytes) const;
  // Sends `datagram` now and again every retry time until the state moves on.
  std::vector<OutgoingDatagram> SendWithRetry(OutgoingDatagram datagram, std::int64_t now_ms);
  void SaveRecords(std::string& log) const;

  NetworkUnitOptions options_;
  State state_ = State::kIdle;
  std::string server_;
  std::string transfer_host_;
  std::uint16_t transfer_port_ = 0;
  std::int64_t off_until_ms_ = -1;
  std::int64_t due_ms_ = -1;
  int retries_left_ = 0;
  OutgoingDatagram last_;  // sent again when its answer does not come
  std::uint16_t expected_block_ = 1;
  bool erred_ = false;
  bool acked_old_ = false;
  bool report_answered_ = false;
  std::vector<std::vector<std::uint8_t>> records_;
  bool updated_ = false;
};

}  // namespace vyn::sim
