#pragma once

// The PC's side of a firmware update over the LAN (ServeFirmware): the unit calls the PC with
// text messages, is told which file to fetch and fetches it with a transfer whose packets follow
// TFTP (RFC 1350) with the transfer-size option (RFC 2347, 2349). Each data packet carries up to
// 40 records, one per line of the HEX file; packets without records follow the last one and mark
// the end of the file for the unit. After its restart the unit reports its new application
// version.
//
// FirmwareServer is the transfer's state and the answer to every datagram, without any I/O;
// ServeFirmware runs it on a DatagramSocket for a time limit on the Clock, letting the window
// paint between datagrams.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/link/clock.h"
#include "core/server/datagram_socket.h"
#include "core/server/hex_file.h"
#include "core/session/prompter.h"

namespace vyn {

// The PC's port of the transfer, and the name under which the unit is told to fetch the file
// (the program data folder's working copy of the chosen file).
inline constexpr std::uint16_t kFirmwarePort = 45000;
inline constexpr char kFirmwareFileName[] = "vyn_ip_ftp.hex";
// Longer datagrams are cut to this many bytes.
inline constexpr std::size_t kMaxFirmwareDatagram = 1024;
// The pause after the socket is bound, before the first datagram is handled.
inline constexpr std::uint32_t kServeStartPauseMs = 250;
// The longest the transfer waits for a datagram before it lets the window paint again.
inline constexpr std::uint32_t kServeSliceMs = 50;

// ServeFirmware's own failure texts, shown in the warning label.
inline constexpr char kCouldNotCreateSocketText[] = "Could not create socket";
inline constexpr char kCouldNotBindSocketText[] = "Could not bind name to socket";
inline constexpr char kCouldNotReadWorkingCopyText[] = "Could not read %s";

// The packets' opcodes.
enum class TftpOpcode : std::uint16_t {
  kReadRequest = 1,
  kData = 3,
  kAcknowledgement = 4,
  kError = 5,
  kOptionAcknowledgement = 6,
};

using Ipv4Address = std::array<std::uint8_t, 4>;

class FirmwareServer {
 public:
  // `records` are the HEX file's lines, `file_size` its size in bytes; `address` and `port` are
  // where the "File Info" answer tells the unit to fetch it.
  FirmwareServer(std::vector<std::vector<std::uint8_t>> records, std::uintmax_t file_size,
                 Ipv4Address address, std::uint16_t port);

  // Called when a read request shows the number of data packets (edtTotPackets), and when the
  // acknowledgement of the current block moves the transfer on to the block shown
  // (edtUploadedPackets).
  std::function<void(int packets)> on_total_packets;
  std::function<void(int block)> on_uploaded_packet;

  // The answer to one datagram from the unit: nullopt when none is sent, else the bytes (an
  // empty datagram for an unknown packet).
  std::optional<std::vector<std::uint8_t>> Handle(std::span<const std::uint8_t> datagram);

  int packets() const { return DataPacketCount(records_.size()); }
  std::uint16_t current_block() const { return block_; }
  bool whole_file_read() const { return whole_file_read_; }
  // The unit reported its application version after the whole file was read.
  bool finished() const { return finished_; }
  const std::string& version() const { return version_; }

 private:
  std::optional<std::vector<std::uint8_t>> HandleText(std::string_view text);
  std::vector<std::uint8_t> OptionAcknowledgement() const;
  // Reads the next up to 40 records into the current packet with the current block number.
  void ReadPacket();

  std::vector<std::vector<std::uint8_t>> records_;
  std::uintmax_t file_size_;
  Ipv4Address address_;
  std::uint16_t port_;

  std::uint16_t block_ = 0;
  std::size_t next_record_ = 0;  // the working copy's read position
  bool whole_file_read_ = false;
  // A read request starts the file again; until block 0 is acknowledged there is no packet.
  bool started_ = false;
  std::vector<std::uint8_t> packet_;  // the current data packet, kept to be sent again
  bool finished_ = false;
  std::string version_;
};

// The texts of a version report: what follows the first ':' of the message, up to a 0 byte or
// a line end, control characters shown as '?' and trailing blanks removed.
std::string ReportedVersion(std::string_view message);

// What ServeFirmware works with.
struct FirmwareTransferContext {
  // A new UDP endpoint; null when none can be made. It is open only while the transfer runs.
  std::function<std::unique_ptr<DatagramSocket>()> make_socket;
  Clock& clock;
  EventPump& pump;
  std::string working_copy;  // the file served
  Ipv4Address address{};     // the PC's address, told to the unit
  std::uint16_t port = kFirmwarePort;
  std::function<void(const std::string&)> show_warning;
  std::function<void(int)> show_total_packets;
  std::function<void(int)> show_uploaded_packet;
};

enum class ServeResult : int {
  kVersionReported = 0,  // the unit reported its version after the whole file was read
  kNoNetwork = 1,        // the network interface cannot be started
  kNoSocket = 2,         // no socket can be made
  kNotBoundOrTimedOut = 3,
  kWorkingCopyUnreadable = 4,  // the working copy cannot be read or is no longer a HEX file
};

// Serves the working copy for at most `limit_seconds` after the start pause. The version the
// unit reported goes to `version`.
ServeResult ServeFirmware(const FirmwareTransferContext& context, int limit_seconds,
                          std::string& version);

}  // namespace vyn
