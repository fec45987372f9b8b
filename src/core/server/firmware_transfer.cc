/*
 * Runs the PC's side of a firmware update. FirmwareServer turns each datagram into an answer:
 * datagrams starting with "ID" are text messages, and all others are TFTP packets. A read request
 * resets the position and is answered with the option acknowledgement. Each acknowledgement then
 * moves ReadPacket on through the records. ServeFirmware binds a socket, reads the HEX file and
 * feeds datagrams to the server until the unit reports its version or time runs out.
 */
#include "core/server/firmware_transfer.h"

#include <algorithm>

#include "core/server/firmware_host.h"
#include "core/strings/string_table.h"

namespace vyn {
namespace {

constexpr std::string_view kWaiting = "Waiting";
constexpr std::string_view kBootVersion = "Boot SW Version";
constexpr std::string_view kApplicationVersion = "Appl SW Version";
constexpr std::string_view kVersionAcknowledgement = ";ACK,10,Appl SW Version";
constexpr std::string_view kTransferSizeOption = "tsize";

// Big-endian: 4 becomes the bytes 0x00 0x04.
void PutWord(std::vector<std::uint8_t>& bytes, std::uint16_t value) {
  bytes.push_back(static_cast<std::uint8_t>(value >> 8));
  bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

std::vector<std::uint8_t> Bytes(std::string_view text) {
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

}  // namespace

// Example: " 2.10  \r\n" after the colon gives " 2.10". The leading blank stays, the line end
// stops the copy and the trailing blanks go.
std::string ReportedVersion(std::string_view message) {
  const std::size_t colon = message.find(':');
  if (colon == std::string_view::npos) return {};
  std::string version;
  for (const char c : message.substr(colon + 1)) {
    if (c == '\0' || c == '\r' || c == '\n') break;
    const auto byte = static_cast<unsigned char>(c);
    version += byte < 0x20 || byte == 0x7F ? '?' : c;
  }
  while (!version.empty() && version.back() == ' ') version.pop_back();
  return version;
}

FirmwareServer::FirmwareServer(std::vector<std::vector<std::uint8_t>> records,
                               std::uintmax_t file_size, Ipv4Address address, std::uint16_t port)
    : records_(std::move(records)), file_size_(file_size), address_(address), port_(port) {}

// Layout: a 0 byte, opcode 6, "tsize", 0, the size in decimal, 0. A 1234-byte file gives "tsize",
// 0, "1234", 0.
std::vector<std::uint8_t> FirmwareServer::OptionAcknowledgement() const {
  std::string text(2, '\0');
  text[1] = static_cast<char>(TftpOpcode::kOptionAcknowledgement);
  text += kTransferSizeOption;
  text += '\0';
  text += std::to_string(file_size_);
  text += '\0';
  return Bytes(text);
}

// Each record is written as a length byte followed by its bytes. With 100 records and 80 already
// sent, `end` is min(100, 120) = 100, so this packet takes the last 20.
void FirmwareServer::ReadPacket() {
  packet_.clear();
  PutWord(packet_, static_cast<std::uint16_t>(TftpOpcode::kData));
  PutWord(packet_, block_);
  const std::size_t end = std::min(records_.size(), next_record_ + kRecordsPerPacket);
  for (; next_record_ < end; ++next_record_) {
    const std::vector<std::uint8_t>& record = records_[next_record_];
    packet_.push_back(static_cast<std::uint8_t>(record.size()));
    packet_.insert(packet_.end(), record.begin(), record.end());
  }
  // The closing 0 ends the record list. Once all records are sent, each further packet is just
  // this 0 after the header.
  packet_.push_back(0);
  // Reaching the end of the file marks it read, also when its last line ends with CR LF.
  if (next_record_ == records_.size()) whole_file_read_ = true;
}

std::optional<std::vector<std::uint8_t>> FirmwareServer::HandleText(std::string_view text) {
  // A text ends at its first 0 byte.
  text = text.substr(0, text.find('\0'));
  // The identifier before the first ';' starts every answer. Without a ';' the whole text is the
  // identifier and the message is empty, so the version acknowledgement is sent.
  const std::size_t semicolon = text.find(';');
  const std::string_view identifier = text.substr(0, semicolon);
  const std::string_view message =
      semicolon == std::string_view::npos ? std::string_view{} : text.substr(semicolon + 1);
  std::string answer(identifier);
  if (message.starts_with(kWaiting)) {
    answer += Format(";File Info,%s,%s,0,%s,",
                     {Ipv4Text(address_), kFirmwareFileName, std::to_string(port_)});
  } else if (message.starts_with(kBootVersion)) {
    // The identifier alone.
  } else if (message.starts_with(kApplicationVersion) && whole_file_read_) {
    version_ = ReportedVersion(message);
    finished_ = true;
    // Finishing sends no answer; ServeFirmware sees finished() and stops.
    return std::nullopt;
  } else {
    answer += kVersionAcknowledgement;
  }
  return Bytes(answer);
}

std::optional<std::vector<std::uint8_t>> FirmwareServer::Handle(
    std::span<const std::uint8_t> datagram) {
  // This cut happens before the opcode or text is read.
  datagram = datagram.first(std::min(datagram.size(), kMaxFirmwareDatagram));
  // Too short to carry an opcode: no packet of either kind.
  if (datagram.size() < 2) return std::nullopt;
  // Every known opcode is below 256, so its first byte is 0 and never 'I'.
  if (datagram[0] == 'I' && datagram[1] == 'D') {
    return HandleText(
        std::string_view(reinterpret_cast<const char*>(datagram.data()), datagram.size()));
  }
  const auto opcode = static_cast<TftpOpcode>(datagram[0] << 8 | datagram[1]);
  switch (opcode) {
    case TftpOpcode::kReadRequest:
      // The request's texts are not examined: the unit asks for the file it was told.
      if (on_total_packets) on_total_packets(packets());
      // A repeated read request restarts the file from record 0 and waits again for block 0's
      // acknowledgement.
      next_record_ = 0;
      whole_file_read_ = false;
      started_ = false;
      packet_.clear();
      return OptionAcknowledgement();
    case TftpOpcode::kAcknowledgement: {
      if (datagram.size() < 4) return std::nullopt;
      const auto block = static_cast<std::uint16_t>(datagram[2] << 8 | datagram[3]);
      if (block == 0 && !started_) {
        // The option acknowledgement was taken: the transfer begins with block 1.
        started_ = true;
        block_ = 1;
        ReadPacket();
        return packet_;
      }
      // Nothing sent since the read request: an acknowledgement of an earlier transfer.
      if (!started_) return std::nullopt;
      // The acknowledgement of the current block moves on. The callback gets the new block number
      // before its packet is built.
      if (block == block_) {
        ++block_;
        if (on_uploaded_packet) on_uploaded_packet(block_);
        ReadPacket();
        return packet_;
      }
      // An older block (a repeated acknowledgement of block 0 too) or one not yet sent: the
      // current packet again.
      return packet_;
    }
    case TftpOpcode::kError:
      // An error after the start is answered with the current packet again; before the start it is
      // ignored.
      if (!started_) return std::nullopt;
      return packet_;
    default:
      // An unknown opcode gets an empty datagram, which ServeFirmware still sends.
      return std::vector<std::uint8_t>{};
  }
}

ServeResult ServeFirmware(const FirmwareTransferContext& context, int limit_seconds,
                          std::string& version) {
  auto warn = [&](const std::string& text) {
    if (context.show_warning) context.show_warning(text);
  };
  // A missing factory counts the same as a factory that gives null.
  std::unique_ptr<DatagramSocket> socket = context.make_socket ? context.make_socket() : nullptr;
  if (!socket) {
    warn(kCouldNotCreateSocketText);
    return ServeResult::kNoSocket;
  }
  if (!socket->Bind(context.port)) {
    warn(kCouldNotBindSocketText);
    return ServeResult::kNotBoundOrTimedOut;
  }
  // The file is read only after the bind succeeds. On failure the socket closes as `socket` goes
  // out of scope.
  const HexFileCheck file = ReadHexFile(context.working_copy);
  if (!file.ok()) {
    warn(Format(kCouldNotReadWorkingCopyText, {kFirmwareFileName}) + ": " + file.problem->Text());
    return ServeResult::kWorkingCopyUnreadable;
  }
  FirmwareServer server(file.file.records, file.file.size, context.address, context.port);
  server.on_total_packets = context.show_total_packets;
  server.on_uploaded_packet = context.show_uploaded_packet;
  // Datagrams that come meanwhile wait in the socket.
  context.clock.SleepMs(kServeStartPauseMs);

  const std::uint64_t start = context.clock.NowMs();
  // A negative limit becomes 0, so the loop never runs and the result is the timeout. A limit of
  // 120 seconds gives 120000 ms.
  const std::uint64_t limit = static_cast<std::uint64_t>(std::max(limit_seconds, 0)) * 1000;
  for (std::uint64_t now = start; now - start < limit; now = context.clock.NowMs()) {
    // The remaining time, capped at one slice: with 30 ms left it waits 30 ms, otherwise 50 ms.
    const auto wait =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(limit - (now - start), kServeSliceMs));
    if (socket->WaitReadable(wait)) {
      if (std::optional<Datagram> datagram = socket->Receive()) {
        if (std::optional<std::vector<std::uint8_t>> answer = server.Handle(datagram->bytes)) {
          socket->SendTo(datagram->sender_host, datagram->sender_port, *answer);
        }
        if (server.finished()) {
          version = server.version();
          return ServeResult::kVersionReported;
        }
      }
    }
    // The window is pumped after every slice, whether or not a datagram came.
    context.pump.ProcessPendingEvents();
  }
  // A timeout shares its result with a failed bind.
  return ServeResult::kNotBoundOrTimedOut;
}

}  // namespace vyn
