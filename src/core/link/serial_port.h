#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace vyn {

enum class Parity { kNone, kOdd, kEven };

struct LineSettings {
  int baud = 57600;
  int data_bits = 8;
  int stop_bits = 2;
  Parity parity = Parity::kNone;
  bool hardware_flow_control = false;
  bool dtr = false;
};

// The cause a port gives when another program holds the device.
inline constexpr char kPortInUseCause[] = "in use by another program";

// The Zix runs at 57600 baud, 8 data bits, 2 stop bits, no parity, no flow control, DTR clear.
inline constexpr LineSettings kZixLineSettings{};

// The serial device behind the Zix link: exactly the operations the link needs. Which device is
// opened (the adapter with the Zix's USB description, or a given path) is fixed when the port
// object is made. No operation throws; failures are reported by the results.
class SerialPort {
 public:
  virtual ~SerialPort() = default;

  // Opens the device for this program alone, until Close; false when it is absent or held by
  // another program (Problem() then says which).
  virtual bool Open() = 0;
  virtual bool IsOpen() const = 0;
  // Applies every setting even when one of them fails; false if any failed.
  virtual bool SetLineSettings(const LineSettings& settings) = 0;
  // Discards what the device has received (and, with `transmit`, what it has not yet sent).
  virtual void Purge(bool receive, bool transmit) = 0;
  // Bytes that can be read at once; 0 on error.
  virtual std::size_t BytesWaiting() = 0;
  // Reads at most buffer.size() bytes without waiting; the number read, 0 on error.
  virtual std::size_t Read(std::span<std::uint8_t> buffer) = 0;
  // Writes all bytes; the number written, 0 on error.
  virtual std::size_t Write(std::span<const std::uint8_t> bytes) = 0;
  // Blocks until bytes are waiting or `timeout_ms` has passed; true when bytes are waiting.
  // It returns false before the timeout has passed only when the device is gone (DeviceGone()),
  // so a caller looping on it up to a deadline, and stopping once the device is gone, never
  // spins.
  virtual bool WaitReadable(std::uint32_t timeout_ms) = 0;
  virtual void Close() = 0;

  // Whether the open device has gone away (hung up, unplugged, its driver reports it missing):
  // nothing will come from it again until it is opened anew. A device that is merely silent is
  // not gone.
  virtual bool DeviceGone() const { return false; }
  // Why the last Open failed or the device is gone, in words ("in use by another program");
  // empty when there is nothing to add to "not found".
  virtual std::string Problem() const { return {}; }
};

}  // namespace vyn
