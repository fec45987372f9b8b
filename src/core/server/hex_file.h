#pragma once

// The Intel HEX file of a firmware update, read and checked whole before the unit is touched:
// every line a record with its colon, hexadecimal digits, a byte count that matches its length
// and a checksum that adds up, at most 99 characters with its line end, at most 100000 lines,
// the end-of-file record last. The transfer sends each line as one record: a length byte and
// the bytes its digits encode.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vyn {

// A line is read with at most this many characters, its line end included.
inline constexpr std::size_t kMaxHexLineRead = 99;
inline constexpr std::size_t kMaxHexLines = 100000;
// Records in one data packet of the transfer.
inline constexpr std::size_t kRecordsPerPacket = 40;
// A file larger than the longest lines of the most lines allowed is refused before it is read.
inline constexpr std::uintmax_t kMaxHexFileSize = kMaxHexLineRead * kMaxHexLines;

inline constexpr std::uint8_t kHexEndOfFileRecord = 0x01;

// What is wrong with a file: the line (1-based; 0 for the file as a whole) and the reason.
struct HexFileProblem {
  std::size_t line = 0;
  std::string reason;
  // "line 12: wrong checksum", or the reason alone for the file as a whole.
  std::string Text() const;
};

struct HexFile {
  // One per line, in file order: the bytes its digits after the colon encode (byte count,
  // address, type, data, checksum).
  std::vector<std::vector<std::uint8_t>> records;
  std::uintmax_t size = 0;  // bytes of the file
};

struct HexFileCheck {
  HexFile file;
  std::optional<HexFileProblem> problem;  // set: the file cannot be used
  bool ok() const { return !problem.has_value(); }
};

// Checks the content of a HEX file. Lines end with CR LF or LF; the last one may have no line
// end. Digits may be upper or lower case.
HexFileCheck ParseHexFile(std::string_view content);

// Reads and checks the file at `path`; a file that cannot be read or is too large is a
// problem of the file as a whole. `content`, when given, receives the bytes read.
HexFileCheck ReadHexFile(const std::string& path, std::string* content = nullptr);

// The data packets a file of `lines` lines takes: 40 records each, and the empty packet that
// marks its end.
inline int DataPacketCount(std::size_t lines) {
  return static_cast<int>((lines + kRecordsPerPacket - 1) / kRecordsPerPacket) + 1;
}

}  // namespace vyn
