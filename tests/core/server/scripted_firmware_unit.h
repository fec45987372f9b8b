#pragma once

// The unit's side of a firmware transfer in virtual time, over the exchange tests' scripted
// socket: it calls with "Waiting", fetches the file it is told with a read request, acknowledges
// every data packet, collects the records and, once a packet without records came, restarts and
// reports its new version. A test can let it go wrong at a block or stay silent.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/server/datagram_socket.h"
#include "core/server/scripted_socket.h"

namespace vyn::testing {

// Hands a socket the test keeps to code that wants to own (and close) its endpoint.
class SocketProxy : public DatagramSocket {
 public:
  explicit SocketProxy(DatagramSocket& socket) : socket_(socket) {}
  bool Bind(std::uint16_t port) override { return socket_.Bind(port); }
  bool IsBound() const override { return socket_.IsBound(); }
  std::uint16_t LocalPort() const override { return socket_.LocalPort(); }
  SendResult SendTo(const std::string& host, std::uint16_t port,
                    std::span<const std::uint8_t> bytes) override {
    return socket_.SendTo(host, port, bytes);
  }
  std::optional<Datagram> Receive() override { return socket_.Receive(); }
  bool WaitReadable(std::uint32_t timeout_ms) override { return socket_.WaitReadable(timeout_ms); }

 private:
  DatagramSocket& socket_;
};

class ScriptedFirmwareUnit {
 public:
  static constexpr char kIdentifier[] = "ID:4711";

  explicit ScriptedFirmwareUnit(ScriptedSocket& socket) : socket_(socket) {
    socket_.responder = [this](const ScriptedSocket::Sent& sent) { return Answer(sent); };
  }

  // What the unit does.
  std::string new_version = "02.01.07";
  int error_at_block = -1;    // answers this block's first arrival with an error packet
  int old_ack_at_block = -1;  // answers this block's first arrival with the previous block's ack
  int give_up_at_block = -1;  // goes silent when this block arrives
  std::uint32_t restart_ms = 2000;

  // What it got.
  std::vector<std::vector<std::uint8_t>> records;
  std::vector<std::uint16_t> blocks;  // block numbers of the data packets, as they came
  std::vector<std::string> answers;   // the PC's text answers
  int option_acknowledgements = 0;

  // The unit, powered on, calls after `delay_ms`.
  void Call(std::uint32_t delay_ms) {
    socket_.Inject(std::string(kIdentifier) + ";Boot SW Version:01.00", delay_ms);
    socket_.Inject(std::string(kIdentifier) + ";Waiting", delay_ms + 10);
  }

  static std::vector<ScriptedSocket::Reply> One(std::vector<std::uint8_t> bytes,
                                                std::uint32_t delay_ms = 5) {
    return {{std::move(bytes), delay_ms}};
  }
  static std::vector<std::uint8_t> Packet(std::uint16_t opcode, std::uint16_t block) {
    return {static_cast<std::uint8_t>(opcode >> 8), static_cast<std::uint8_t>(opcode),
            static_cast<std::uint8_t>(block >> 8), static_cast<std::uint8_t>(block)};
  }

 private:
  std::vector<ScriptedSocket::Reply> Answer(const ScriptedSocket::Sent& sent) {
    const std::vector<std::uint8_t>& b = sent.bytes;
    if (b.size() >= 2 && b[0] == 'I' && b[1] == 'D') {
      answers.push_back(sent.Text());
      if (sent.Text().find(";File Info,") == std::string::npos) return {};
      static constexpr char kTexts[] =
          "vyn_ip_ftp.hex\0octet\0tsize\0"
          "0";
      std::vector<std::uint8_t> request{0, 1};
      request.insert(request.end(), kTexts, kTexts + sizeof kTexts);
      return One(request);
    }
    if (b.size() >= 2 && b[0] == 0 && b[1] == 6) {
      ++option_acknowledgements;
      return One(Packet(4, 0));
    }
    if (b.size() < 5 || b[0] != 0 || b[1] != 3 || silent_ || done_) return {};
    const auto block = static_cast<std::uint16_t>(b[2] << 8 | b[3]);
    blocks.push_back(block);
    if (block == give_up_at_block) {
      silent_ = true;
      return {};
    }
    if (block == error_at_block && !erred_) {
      erred_ = true;
      return One({0, 5, 0, 1, 'x', 0});
    }
    if (block == old_ack_at_block && !acked_old_) {
      acked_old_ = true;
      return One(Packet(4, static_cast<std::uint16_t>(block - 1)));
    }
    if (block == expected_) {
      // Records: a length byte and that many bytes each, up to the closing 0.
      std::size_t at = 4;
      while (at < b.size() && b[at] != 0) {
        const std::size_t n = b[at];
        records.emplace_back(b.begin() + static_cast<long>(at) + 1,
                             b.begin() + static_cast<long>(at + 1 + n));
        at += 1 + n;
      }
      ++expected_;
      if (at == 4) {
        // The end of the file: the unit restarts with its new firmware.
        done_ = true;
        std::vector<ScriptedSocket::Reply> replies = One(Packet(4, block));
        const std::string report = std::string(kIdentifier) + ";Appl SW Version:" + new_version;
        replies.push_back({{report.begin(), report.end()}, restart_ms});
        return replies;
      }
    }
    return One(Packet(4, block));
  }

  ScriptedSocket& socket_;
  std::uint16_t expected_ = 1;
  bool silent_ = false;
  bool done_ = false;
  bool erred_ = false;
  bool acked_old_ = false;
};

}  // namespace vyn::testing
