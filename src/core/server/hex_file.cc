/*
 * Reads a firmware HEX file and checks it whole. ReadHexFile refuses a file that cannot be read or
 * is too large before reading it, then hands the bytes to ParseHexFile. ParseHexFile splits the
 * lines, enforces the line length and line count limits, and turns each line into its record
 * through ParseRecord. The first problem found ends the check, clears the records and is reported
 * with its line, or with 0 for the file as a whole.
 */
#include "core/server/hex_file.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "core/files/file_checks.h"

namespace vyn {
namespace {

// Returns -1 for any other character, which ParseRecord takes as a line that is not a record.
int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Printable ASCII characters are quoted and anything else is shown as its byte, so a tab becomes
// "byte 0x09" and the reason stays readable.
std::string CharacterText(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte >= 0x20 && byte < 0x7F) return std::string("'") + c + "'";
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", byte);
  return std::string("byte ") + text;
}

// The record of one line without its line end; empty with `reason` set when it is not one.
std::vector<std::uint8_t> ParseRecord(std::string_view line, std::string& reason) {
  if (line.empty()) {
    reason = "empty line";
    return {};
  }
  if (line[0] != ':') {
    reason = "does not start with ':'";
    return {};
  }
  const std::string_view digits = line.substr(1);
  // Every character is checked before any pairing, so the reason names the first bad character
  // even in a line with an odd count of digits.
  for (const char c : digits) {
    if (DigitValue(c) < 0) {
      reason = CharacterText(c) + " is not a hexadecimal digit";
      return {};
    }
  }
  if (digits.size() % 2 != 0) {
    reason = "odd number of hexadecimal digits";
    return {};
  }
  std::vector<std::uint8_t> record;
  unsigned sum = 0;
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    const auto byte =
        static_cast<std::uint8_t>(DigitValue(digits[i]) * 16 + DigitValue(digits[i + 1]));
    record.push_back(byte);
    sum += byte;
  }
  // Byte count, two address bytes, type and checksum.
  if (record.size() < 5) {
    reason = "too short for a record";
    return {};
  }
  // The byte count covers the data only; ":00000001FF" has five bytes and a count of 0, so it
  // passes.
  if (record.size() != std::size_t{record[0]} + 5) {
    reason = "byte count " + std::to_string(record[0]) + " does not match the record's " +
             std::to_string(record.size() - 5) + " data bytes";
    return {};
  }
  // All bytes, the checksum included, must add up to 0 modulo 256; for ":00000001FF" the sum
  // 0x01+0xFF = 0x100 gives 0.
  if ((sum & 0xFF) != 0) {
    reason = "wrong checksum";
    return {};
  }
  // Types 0 to 5 are accepted.
  if (record[3] > 5) {
    reason = "unknown record type " + std::to_string(record[3]);
    return {};
  }
  return record;
}

}  // namespace

std::string HexFileProblem::Text() const {
  return line == 0 ? reason : "line " + std::to_string(line) + ": " + reason;
}

HexFileCheck ParseHexFile(std::string_view content) {
  HexFileCheck check;
  check.file.size = content.size();
  // Clearing the records means a failed check never carries the records read before the problem.
  auto fail = [&](std::size_t line, std::string reason) {
    check.problem = HexFileProblem{line, std::move(reason)};
    check.file.records.clear();
    return check;
  };
  if (content.empty()) return fail(0, "the file is empty");
  bool ended = false;
  std::size_t line_number = 0;
  std::size_t start = 0;
  while (start < content.size()) {
    ++line_number;
    if (line_number > kMaxHexLines) {
      return fail(line_number, "more than " + std::to_string(kMaxHexLines) + " lines");
    }
    const std::size_t newline = content.find('\n', start);
    const std::size_t stop = newline == std::string_view::npos ? content.size() : newline;
    std::string_view line = content.substr(start, stop - start);
    // The LF counts towards the limit, and a CR is still part of the line here, so a CR LF ending
    // counts two characters.
    std::size_t read_length = line.size() + (newline == std::string_view::npos ? 0 : 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Without a newline, stop is the content's size, so start moves past the end and the loop
    // ends.
    start = stop + 1;
    if (read_length > kMaxHexLineRead) {
      return fail(line_number, "longer than " + std::to_string(kMaxHexLineRead) +
                                   " characters with its line end");
    }
    std::string reason;
    std::vector<std::uint8_t> record = ParseRecord(line, reason);
    if (record.empty()) return fail(line_number, reason);
    // A bad line after the end-of-file record is reported with its own reason first, because it is
    // parsed before this test.
    if (ended) return fail(line_number, "record after the end-of-file record");
    ended = record[3] == kHexEndOfFileRecord;
    check.file.records.push_back(std::move(record));
  }
  if (!ended) return fail(0, "no end-of-file record at its end (the file may be cut short)");
  return check;
}

HexFileCheck ReadHexFile(const std::string& path, std::string* content) {
  HexFileCheck check;
  if (const std::string problem = ReadableFileProblem(path); !problem.empty()) {
    check.problem = HexFileProblem{0, "cannot be read (" + problem + ")"};
    return check;
  }
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) {
    check.problem = HexFileProblem{0, "cannot be read (" + CauseText(error) + ")"};
    return check;
  }
  if (size > kMaxHexFileSize) {
    check.problem =
        HexFileProblem{0, "too large for a firmware file (" + std::to_string(size) + " bytes)"};
    return check;
  }
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The bytes read are held to the limit again, since the file may have changed after its size was
  // taken.
  if (in.bad() || bytes.size() > kMaxHexFileSize) {
    check.problem = HexFileProblem{0, "cannot be read"};
    return check;
  }
  check = ParseHexFile(bytes);
  // The bytes are handed over even when the parse found a problem.
  if (content != nullptr) *content = std::move(bytes);
  return check;
}

}  // namespace vyn
