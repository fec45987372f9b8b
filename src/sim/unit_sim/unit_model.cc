/*
 * Plays a Zix with a unit behind it on the serial line. FrameParser gathers the bytes between STX
 * and ETX into a payload and checks its checksum, and Answer picks a reply by the payload's
 * leading letters: a single ACK or NAK byte, nothing, or a frame built by MakeFrame. Block reads
 * and writes work on the shared ParameterImage. Each try is counted per direction and address so
 * that fault rules can replace the answer. Poll counters hold some answers back until a set number
 * of polls has arrived.
 */
#include "sim/unit_sim/unit_model.h"

#include <algorithm>
#include <cstdio>

namespace vyn::sim {
namespace {

constexpr std::uint8_t kStx = 0x02, kEtx = 0x03, kAck = 0x06, kNak = 0x15;
// 'S' and 'X' commands carry addresses shifted by this offset, and subtracting it gives the device
// address before the range check.
constexpr int kExtendedOffset = 0x1800;
constexpr int kMaxBlock = 32;

const char kHex[] = "0123456789ABCDEF";

// Only upper-case digits are accepted, so a field written in lower case gives -1 and is rejected.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The number written in upper-case hex digits at text[pos, pos + width), or -1.
int HexField(const std::string& text, std::size_t pos, std::size_t width) {
  // A command that is too short yields -1 instead of reading past its end, and the callers' range
  // checks then reject it.
  if (pos + width > text.size()) return -1;
  int value = 0;
  for (std::size_t i = pos; i < pos + width; ++i) {
    const int digit = HexValue(text[i]);
    if (digit < 0) return -1;
    // For example, "1A" gives 1*16 + 10 = 26.
    value = value * 16 + digit;
  }
  return value;
}

// Only the low eight bits are written, so 0x1FF gives "FF".
std::string HexByte(int value) { return {kHex[(value >> 4) & 15], kHex[value & 15]}; }

}  // namespace

// The checksum is the byte sum of the payload modulo 256, written as two hex digits. For example,
// "O" (0x4F) becomes STX 'O' '4' 'F' ETX, and corrupt_checksum adds one to the sum.
Bytes MakeFrame(const std::string& payload, bool corrupt_checksum) {
  Bytes frame{kStx};
  unsigned sum = 0;
  for (char c : payload) {
    frame.push_back(static_cast<std::uint8_t>(c));
    sum += static_cast<std::uint8_t>(c);
  }
  if (corrupt_checksum) ++sum;
  const std::string check = HexByte(static_cast<int>(sum & 0xFF));
  frame.insert(frame.end(), check.begin(), check.end());
  frame.push_back(kEtx);
  return frame;
}

bool FrameParser::Feed(std::uint8_t byte, Frame& frame) {
  // An STX inside a frame starts the frame over, and the partial body is dropped.
  if (byte == kStx) {
    in_frame_ = true;
    body_.clear();
    return false;
  }
  if (!in_frame_) return false;  // noise between frames
  if (byte != kEtx) {
    // The body is capped at 256 characters, and any bytes beyond that are dropped.
    if (body_.size() < 256) body_ += static_cast<char>(byte);
    return false;
  }
  in_frame_ = false;
  frame = Frame{};
  frame.wire_bytes = body_.size() + 2;
  // A body of fewer than two characters is still reported, with an empty payload and checksum_ok
  // false, so Answer sends NAK.
  if (body_.size() < 2) return true;
  frame.payload = body_.substr(0, body_.size() - 2);
  unsigned sum = 0;
  for (char c : frame.payload) sum += static_cast<std::uint8_t>(c);
  // A non-hex checksum gives -1, which never equals a sum in the range 0 to 255.
  frame.checksum_ok = HexField(body_, body_.size() - 2, 2) == static_cast<int>(sum & 0xFF);
  return true;
}

UnitModel::UnitModel(UnitOptions options, ParameterImage& memory)
    : options_(std::move(options)), memory_(memory) {}

Bytes UnitModel::Answer(const FrameParser::Frame& frame, std::string& note) {
  if (!frame.checksum_ok) {
    note = "bad frame -> NAK";
    return {kNak};
  }
  const std::string& c = frame.payload;
  if (c == "O") {
    if (unit_off && unit_off()) {
      note = "unit switched off -> NAK";
      return {kNak};
    }
    // The counter never resets. With ready_after 2, the first two "O" polls get NAK and every
    // later one gets ACK.
    if (ready_polls_ < options_.ready_after) {
      ++ready_polls_;
      note = "busy -> NAK";
      return {kNak};
    }
    note = "ready -> ACK";
    return {kAck};
  }
  if (c == "G") {
    note = "memory kind " + options_.memory_kind;
    if (options_.memory_kind == "silence") return {};
    if (options_.memory_kind == "nak") return {kNak};
    // Any other kind is sent as its first character, so "5" gives the single byte '5'.
    return {static_cast<std::uint8_t>(options_.memory_kind[0])};
  }
  if (c == "v") {
    note = "version " + options_.zix_version;
    return MakeFrame(options_.zix_version);
  }
  if (!c.empty() && (c[0] == 'R' || c[0] == 'S')) return BlockRead(c, note);
  if (!c.empty() && (c[0] == 'W' || c[0] == 'X')) return BlockWrite(c, note);
  if (c == "s1" || c == "s0") {
    radio_on_ = c == "s1";
    radio_polls_ = 0;
    note = radio_on_ ? "radio receive on -> ACK" : "radio receive off -> ACK";
    return {kAck};
  }
  if (c == "c1") {
    // The pre-increment makes the code arrive on poll radio_after + 1. With radio_after 3, the
    // fourth "c1" after "s1" receives it.
    const bool received =
        radio_on_ && !options_.radio_code.empty() && ++radio_polls_ > options_.radio_after;
    // The code is padded or cut to four characters, so "12" becomes "1200".
    const std::string code = received ? (options_.radio_code + "0000").substr(0, 4) : "0000";
    note = "radio code " + code;
    return MakeFrame(code + "0000");
  }
  if (c.size() >= 5 && c[0] == 'a') {
    info_requested_ = true;
    info_polls_ = 0;
    info_code_ = c.substr(1, 4);
    note = "information request for " + info_code_ + " -> ACK";
    return {kAck};
  }
  if (c == "A") {
    // Without a request the counter is not advanced. With info_after 2, the first "A" after the
    // request gets "00" and the second gets the record.
    if (!info_requested_ || ++info_polls_ < options_.info_after) {
      note = "no information yet";
      return MakeFrame("00");
    }
    note = options_.info_fails ? "information failed" : "information record";
    return MakeFrame(options_.info_fails ? "04" : InfoRecord());
  }
  if (c.size() >= 5 && c[0] == 'f') {
    // "27" interval "28" limit "29" mode behind the code.
    const std::string data = c.substr(5);
    // Each group is a two-character id followed by a two-character value, starting after the
    // four-character code. Unknown ids and a trailing short group are ignored.
    for (std::size_t i = 0; i + 4 <= data.size(); i += 4) {
      const std::string id = data.substr(i, 2), value = data.substr(i + 2, 2);
      if (id == "27") interval_ = value;
      if (id == "28") limit_ = value;
      if (id == "29") mode_ = value;
    }
    info_write_pending_ = true;
    info_write_polls_ = 0;
    note = "information write " + data + " -> ACK";
    return {kAck};
  }
  if (c == "F") {
    if (!info_write_pending_ || ++info_write_polls_ < options_.info_write_after) {
      note = "no write result yet";
      return MakeFrame("00");
    }
    note = options_.info_write_fails ? "write failed" : "written";
    return MakeFrame(options_.info_write_fails ? "04" : "03");
  }
  note = "unknown command -> NAK";
  return {kNak};
}

const FaultRule* UnitModel::FaultFor(bool write, int address) {
  // Reads and writes of the same address are counted apart, and every try is counted whether or
  // not a rule exists. The first rule that matches the address wins: with tries 2, the first two
  // tries are faulty and the third is answered normally.
  const int tries = ++tries_[{write, address}];
  for (const FaultRule& rule : options_.faults) {
    if (rule.address == address && (rule.tries < 0 || tries <= rule.tries)) return &rule;
  }
  return nullptr;
}

Bytes UnitModel::Faulty(const FaultRule& rule, const Bytes& good, const std::string& payload,
                        std::string& note) {
  switch (rule.kind) {
    case FaultKind::kNak:
      note += " (fault: NAK)";
      return {kNak};
    case FaultKind::kSilence:
      note += " (fault: silence)";
      return {};
    case FaultKind::kChecksum:
      note += " (fault: corrupt checksum)";
      // A single ACK has no checksum; the garbled form of it is another byte.
      return good.size() == 1 ? Bytes{'?'} : MakeFrame(payload, true);
  }
  return good;
}

Bytes UnitModel::BlockRead(const std::string& command, std::string& note) {
  // The expected form is the letter, four hex address digits and two hex count digits. For
  // example, "R010020" reads 32 bytes at 0x100.
  int address = HexField(command, 1, 4);
  const int count = HexField(command, 5, 2);
  if (command[0] == 'S') address -= kExtendedOffset;
  if (command.size() != 7 || address < 0 || count < 1 || count > kMaxBlock ||
      address + count > static_cast<int>(kImageSize)) {
    note = "bad read command -> NAK";
    return {kNak};
  }
  std::string data;
  for (int i = 0; i < count; ++i) data += HexByte(memory_[static_cast<std::size_t>(address + i)]);
  note = "read " + std::to_string(count) + " bytes at " + HexByte(address >> 8) +
         HexByte(address & 0xFF);
  const Bytes good = MakeFrame(data);
  // The fault is looked up before the flip check, so a faulty read-back never flips the byte.
  const FaultRule* fault = FaultFor(false, address);
  // The read-back of a write has reached the end of the memory (2048 bytes, or 512 for the
  // small kind): a unit that loses a byte loses it now, after it was verified.
  const int end = options_.memory_kind == "3" ? static_cast<int>(kShortImageSize)
                                              : static_cast<int>(kImageSize);
  // The clearing of the flag limits the flip to once per write. The answer was already built, so
  // it still shows the byte before the flip.
  if (options_.flip_after_readback >= 0 && written_since_readback_ && address + count == end &&
      fault == nullptr) {
    memory_[static_cast<std::size_t>(options_.flip_after_readback)] ^= 0x01;
    written_since_readback_ = false;
    note += " (then byte " + std::to_string(options_.flip_after_readback) + " flipped)";
    if (on_memory_written) on_memory_written();
  }
  return fault != nullptr ? Faulty(*fault, good, data, note) : good;
}

Bytes UnitModel::BlockWrite(const std::string& command, std::string& note) {
  int address = HexField(command, 1, 4);
  const int count = HexField(command, 5, 2);
  if (command[0] == 'X') address -= kExtendedOffset;
  // The data must be exactly two hex digits per byte. For example, "W00FD0301E240" is 7 + 2*3 = 13
  // characters and writes 01 E2 40 at 0x0FD.
  if (address < 0 || count < 1 || count > kMaxBlock ||
      address + count > static_cast<int>(kImageSize) ||
      command.size() != 7 + 2 * static_cast<std::size_t>(count)) {
    note = "bad write command -> NAK";
    return {kNak};
  }
  Bytes values;
  for (int i = 0; i < count; ++i) {
    const int value = HexField(command, 7 + 2 * static_cast<std::size_t>(i), 2);
    if (value < 0) {
      note = "bad write data -> NAK";
      return {kNak};
    }
    values.push_back(static_cast<std::uint8_t>(value));
  }
  note = "write " + std::to_string(count) + " bytes at " + HexByte(address >> 8) +
         HexByte(address & 0xFF);
  // Tries are counted only for well-formed commands, since malformed ones returned above.
  const FaultRule* fault = FaultFor(true, address);
  // A faulty try does not reach the memory.
  if (fault != nullptr) return Faulty(*fault, {kAck}, "", note);
  // Stuck bytes keep their old value, yet the write is still acknowledged and the callbacks still
  // run.
  for (int i = 0; i < count; ++i) {
    if (std::find(options_.stuck_bytes.begin(), options_.stuck_bytes.end(), address + i) ==
        options_.stuck_bytes.end()) {
      memory_[static_cast<std::size_t>(address + i)] = values[static_cast<std::size_t>(i)];
    }
  }
  written_since_readback_ = true;
  if (on_memory_written) on_memory_written();
  if (on_block_written) on_block_written(address, count);
  return {kAck};
}

std::string UnitModel::InfoRecord() const {
  if (!options_.info_record.empty()) return options_.info_record;
  // The default record has 28 characters: the four-character code followed by six four-character
  // id/value pairs.
  return info_code_ + "27" + interval_ + "28" + limit_ + "29" + mode_ + "2A00" + "2B05" + "2F22";
}

}  // namespace vyn::sim
