#pragma once

// One Zix for every window that has a link of its own: the editor and the basic programming
// windows each own a ZixLink, all on the one port the application made. The windows are modal,
// so only one link is ever open at a time.

#include "core/link/serial_port.h"

namespace vyn::ui {

class SharedSerialPort : public SerialPort {
 public:
  explicit SharedSerialPort(SerialPort& port) : port_(port) {}

  bool Open() override { return port_.Open(); }
  bool IsOpen() const override { return port_.IsOpen(); }
  bool SetLineSettings(const LineSettings& settings) override {
    return port_.SetLineSettings(settings);
  }
  void Purge(bool receive, bool transmit) override { port_.Purge(receive, transmit); }
  std::size_t BytesWaiting() override { return port_.BytesWaiting(); }
  std::size_t Read(std::span<std::uint8_t> buffer) override { return port_.Read(buffer); }
  std::size_t Write(std::span<const std::uint8_t> bytes) override { return port_.Write(bytes); }
  bool WaitReadable(std::uint32_t timeout_ms) override { return port_.WaitReadable(timeout_ms); }
  void Close() override { port_.Close(); }

 private:
  SerialPort& port_;
};

}  // namespace vyn::ui
