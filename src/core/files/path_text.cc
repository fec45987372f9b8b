/*
 * Text helpers for paths: trailing-slash trimming and terminal-safe escaping of file names.
 * PrintablePath walks the bytes, passing printable ASCII and complete valid UTF-8 sequences
 * through and escaping control characters and bad bytes one byte at a time.
 */
#include "core/files/path_text.h"

#include "core/settings/text_encoding.h"

namespace vyn {

// Example: "/data//" becomes "/data", and "//" becomes "/", as at least one character is kept.
std::string WithoutTrailingSeparator(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

std::string PrintablePath(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(path.size());
  const auto escape = [&out](unsigned char byte) {
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0x0F];
  };
  for (std::size_t i = 0; i < path.size();) {
    const auto byte = static_cast<unsigned char>(path[i]);
    if (byte < 0x80) {
      if (byte < 0x20 || byte == 0x7F) {
        escape(byte);
      } else if (byte == '\\') {
        out += "\\\\";
      } else {
        out += static_cast<char>(byte);
      }
      ++i;
      continue;
    }
    // Length from the lead byte: 0xC3 gives 2, 0xE2 gives 3, 0xF0 gives 4; a stray continuation
    // byte such as 0x80 also gets 2 and is left to IsValidUtf8.
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
    const std::string_view sequence = path.substr(i, length);
    // U+0080..U+009F are the C1 controls, which a terminal obeys as it does C0.
    const bool c1 =
        byte == 0xC2 && sequence.size() == 2 && static_cast<unsigned char>(sequence[1]) < 0xA0;
    if (sequence.size() == length && IsValidUtf8(sequence) && !c1) {
      out += sequence;
      i += length;
    } else {
      // Only the lead byte is escaped and scanning resumes at the next byte. Example: 0xE9 then
      // "x" is too short for its length of 3, giving "\xE9x".
      escape(byte);
      ++i;
    }
  }
  return out;
}

}  // namespace vyn
