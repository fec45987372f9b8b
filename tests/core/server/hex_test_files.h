#pragma once

// Intel HEX lines and files for the firmware update's tests.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace vyn::testing {

// One record with its checksum, upper-case digits, without a line end.
inline std::string HexRecord(int type, int address, const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> bytes{
      static_cast<std::uint8_t>(data.size()), static_cast<std::uint8_t>(address >> 8),
      static_cast<std::uint8_t>(address & 0xFF), static_cast<std::uint8_t>(type)};
  bytes.insert(bytes.end(), data.begin(), data.end());
  unsigned sum = 0;
  for (const std::uint8_t b : bytes) sum += b;
  bytes.push_back(static_cast<std::uint8_t>(-sum & 0xFF));
  std::string line = ":";
  char digits[3];
  for (const std::uint8_t b : bytes) {
    std::snprintf(digits, sizeof digits, "%02X", b);
    line += digits;
  }
  return line;
}

inline std::string EndOfFileRecord() { return ":00000001FF"; }

// `lines` lines with CR LF: data records of 16 bytes each (the byte values from the line's
// number), the last one the end-of-file record.
inline std::string HexFileText(std::size_t lines, const std::string& line_end = "\r\n") {
  std::string text;
  for (std::size_t i = 0; i + 1 < lines; ++i) {
    std::vector<std::uint8_t> data(16);
    for (std::size_t k = 0; k < data.size(); ++k) data[k] = static_cast<std::uint8_t>(i * 3 + k);
    text += HexRecord(0, static_cast<int>(i * 16 & 0xFFFF), data) + line_end;
  }
  return text + EndOfFileRecord() + line_end;
}

}  // namespace vyn::testing
