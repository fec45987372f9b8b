/*
 * Frames commands for the Zix, collects and checks its replies, and builds block transfers,
 * version, memory, radio and transmitter commands on top. A command goes out as STX, its
 * characters, a two-digit hexadecimal sum of them and ETX. Receive gathers bytes until the reply
 * looks complete, its time runs out or a pause follows a chunk, and then sorts them into one byte
 * (ACK, NAK or other) or a checked frame. Request pairs one send with one receive; every named
 * command goes through it. Each send and receive goes to the trace when one is set.
 */
#include "core/link/zix_link.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace vyn {
namespace {

// A device that reports readiness without data is not asked again at once: the link pauses
// this long instead, so that even a misbehaving driver cannot make it spin.
constexpr std::uint32_t kIdlePauseMs = 10;

bool IsUpperHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

bool IsUpperHexText(std::string_view text) {
  return std::all_of(text.begin(), text.end(), IsUpperHexDigit);
}

// For pairs already checked by IsUpperHexText: "3F" gives 3 * 16 + 15 = 63.
std::uint8_t HexPair(char high, char low) {
  return static_cast<std::uint8_t>(HexDigitValue(high) * 16 + HexDigitValue(low));
}

std::uint8_t Checksum(std::span<const std::uint8_t> payload) {
  std::uint8_t sum = 0;
  // Wraps at 256: bytes 0xF0 and 0x20 sum to 0x10.
  for (std::uint8_t b : payload) sum = static_cast<std::uint8_t>(sum + b);
  return sum;
}

// Sorts what a receive call collected: a verified frame (its payload in `reply`), or nothing
// with the reason in `outcome`.
ZixReply CheckFrame(std::span<const std::uint8_t> held, TraceOutcome& outcome) {
  // The reply is handled as a text: a NUL byte ends it.
  const auto text_end = std::find(held.begin(), held.end(), std::uint8_t{0});
  const std::span<const std::uint8_t> text(held.begin(), text_end);
  const std::size_t length = text.size();
  // The shortest frame is STX, two checksum digits and ETX around an empty payload.
  if (length < 4 || text.front() != kStx || text.back() != kEtx) {
    outcome = TraceOutcome::kBadFrame;
    return {};
  }
  // The payload lies between STX and the checksum: an 8-byte frame for "ABCD" gives the four
  // characters at indexes 1 to 4.
  const std::span<const std::uint8_t> payload = text.subspan(1, length - 4);
  // Not reduced to 8 bits: a lower-case low digit (42..47) then never matches.
  const int expected = HexDigitValue(static_cast<char>(text[length - 3])) * 16 +
                       HexDigitValue(static_cast<char>(text[length - 2]));
  if (Checksum(payload) != expected) {
    outcome = TraceOutcome::kBadChecksum;
    return {};
  }
  outcome = TraceOutcome::kFrame;
  return {ZixReply::Kind::kFrame, std::string(payload.begin(), payload.end())};
}

bool ReplyComplete(std::span<const std::uint8_t> held, int expected) {
  // For 1 the reply is done at exactly one byte; for 0 or less it never is, since this runs only
  // after bytes arrive, so time ends the wait.
  if (expected <= 1) return held.size() == static_cast<std::size_t>(std::max(expected, 0));
  const auto text_end = std::find(held.begin(), held.end(), std::uint8_t{0});
  // Longer replies are done once STX and ETX have both arrived before any 0 byte, in either order;
  // the frame itself is checked afterwards.
  return std::find(held.begin(), text_end, kStx) != text_end &&
         std::find(held.begin(), text_end, kEtx) != text_end;
}

}  // namespace

std::string ByteToHex(std::uint8_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  // Always upper case: 0xA7 gives "A7".
  return {kDigits[value >> 4], kDigits[value & 0x0F]};
}

std::uint8_t HexDigitValue(char c) {
  const auto code = static_cast<std::uint8_t>(c);
  // No range check: '0'..'9' give 0..9 and 'A'..'F' give 10..15, but 'a' gives 42, and other
  // characters give other values without an error.
  return static_cast<std::uint8_t>(code <= 0x39 ? code - 0x30 : code - 0x37);
}

std::vector<std::uint8_t> BuildFrame(std::string_view command) {
  // A command ends at its first NUL; an empty command or one longer than kMaxCommandLength gives
  // no frame and is never sent.
  command = command.substr(0, command.find('\0'));
  if (command.empty() || command.size() > kMaxCommandLength) return {};
  std::vector<std::uint8_t> frame;
  frame.reserve(command.size() + 4);
  frame.push_back(kStx);
  std::uint8_t sum = 0;
  for (char c : command) {
    frame.push_back(static_cast<std::uint8_t>(c));
    sum = static_cast<std::uint8_t>(sum + static_cast<std::uint8_t>(c));
  }
  // "O" (0x4F) goes out as STX, 'O', '4', 'F', ETX.
  const std::string check = ByteToHex(sum);
  frame.push_back(static_cast<std::uint8_t>(check[0]));
  frame.push_back(static_cast<std::uint8_t>(check[1]));
  frame.push_back(kEtx);
  return frame;
}

ZixLink::ZixLink(SerialPort& port, Clock& clock) : port_(port), clock_(clock) {}

ZixLink::~ZixLink() { Close(); }

OpenResult ZixLink::Open() {
  // A port left open by an earlier use is closed first, so the line settings apply to a fresh
  // open.
  if (port_.IsOpen()) port_.Close();
  if (!port_.Open()) return OpenResult::kFailed;
  // On failure the port stays open; the caller's Close releases it.
  return port_.SetLineSettings(kZixLineSettings) ? OpenResult::kOpened : OpenResult::kFailed;
}

void ZixLink::Close() {
  if (!port_.IsOpen()) return;
  // Unread input is dropped before closing; unsent output is not purged.
  port_.Purge(/*receive=*/true, /*transmit=*/false);
  port_.Close();
}

int ZixLink::SendCommand(std::string_view command) {
  const std::vector<std::uint8_t> frame = BuildFrame(command);
  // A command BuildFrame rejects returns 0 without a trace entry.
  if (frame.empty()) return 0;
  if (!port_.IsOpen()) {
    Trace(TraceDirection::kSent, frame, TraceOutcome::kNotSent);
    return 0;
  }
  // Both directions are purged before each write, so bytes left from an earlier exchange are not
  // read as this command's reply.
  port_.Purge(/*receive=*/true, /*transmit=*/true);
  const std::size_t written = port_.Write(frame);
  Trace(TraceDirection::kSent, frame, written > 0 ? TraceOutcome::kFrame : TraceOutcome::kNotSent);
  return static_cast<int>(written);
}

ZixReply ZixLink::Receive(int expected, std::uint32_t time_limit_ms) {
  std::array<std::uint8_t, kMaxReplyBytes> buffer{};
  std::size_t held = 0;
  // The first wait uses the caller's limit; later waits use the chunk silence set below.
  std::uint64_t deadline = clock_.NowMs() + time_limit_ms;
  while (port_.IsOpen() && !port_.DeviceGone()) {
    const std::uint64_t now = clock_.NowMs();
    if (now >= deadline) break;
    const auto remaining = static_cast<std::uint32_t>(deadline - now);
    if (held == kMaxReplyBytes) {
      // Nothing more is read, and a unit that keeps sending must not hold the wait open: the
      // deadline set by the last chunk read stands, and the rest is purged by the next send.
      clock_.SleepMs(remaining);
      break;
    }
    // Readiness is waited for only when nothing is buffered yet.
    std::size_t waiting = port_.BytesWaiting();
    if (waiting == 0 && port_.WaitReadable(remaining)) waiting = port_.BytesWaiting();
    std::size_t got = 0;
    if (waiting > 0) {
      // A read never goes past the buffer: at most the room left or the bytes waiting, whichever
      // is smaller.
      got = port_.Read(std::span(buffer).subspan(held, std::min(kMaxReplyBytes - held, waiting)));
    }
    if (got == 0) {
      const std::uint64_t after = clock_.NowMs();
      // With the deadline 4 ms away the pause is 4 ms, never more than kIdlePauseMs.
      if (after < deadline) clock_.SleepMs(std::min<std::uint64_t>(deadline - after, kIdlePauseMs));
      continue;
    }
    held += got;
    if (ReplyComplete(std::span(buffer).first(held), expected)) break;
    // Each chunk replaces the deadline with kChunkSilenceMs from now, so a reply still arriving in
    // chunks extends the wait.
    deadline = clock_.NowMs() + kChunkSilenceMs;
  }

  const std::span<const std::uint8_t> received(buffer.data(), held);
  ZixReply reply;
  TraceOutcome outcome = TraceOutcome::kSilence;
  // A single byte is handed up as a byte reply whatever it is; only two or more bytes go through
  // frame checking.
  if (held == 1) {
    reply = {ZixReply::Kind::kByte, std::string(1, static_cast<char>(buffer[0]))};
    outcome = buffer[0] == kAck   ? TraceOutcome::kAck
              : buffer[0] == kNak ? TraceOutcome::kNak
                                  : TraceOutcome::kOtherByte;
  } else if (held >= 2) {
    reply = CheckFrame(received, outcome);
  }
  // The trace gets every received byte, also when the reply was discarded.
  Trace(TraceDirection::kReceived, received, outcome);
  return reply;
}

ZixReply ZixLink::Request(std::string_view command, int expected, std::uint32_t time_limit_ms) {
  SendCommand(command);
  return Receive(expected, time_limit_ms);
}

int ZixLink::ReceiveReply(std::string& reply, std::uint32_t time_limit_ms, int expected) {
  ZixReply received = Receive(expected, time_limit_ms);
  const int count = received.count();
  reply = std::move(received.data);
  return count;
}

int ZixLink::Exchange(std::string_view command, std::string& reply, std::uint32_t time_limit_ms,
                      int expected) {
  SendCommand(command);
  return ReceiveReply(reply, time_limit_ms, expected);
}

std::string ZixLink::BlockCommand(char normal, char extended, int address, int count) const {
  // The letter and the address depend on extended mode: in normal mode 16 bytes read from 0x0100
  // give "R010010"; in extended mode the address is shifted by kExtendedAddressOffset.
  char text[16];
  std::snprintf(text, sizeof text, "%c%04X%02X", extended_mode_ ? extended : normal,
                static_cast<unsigned>(extended_mode_ ? address + kExtendedAddressOffset : address),
                static_cast<unsigned>(count));
  return text;
}

LinkResult ZixLink::TransferBlocks(int first, int last, const ParameterImage* source,
                                   ParameterImage* destination, LinkResult failure) {
  // An empty range succeeds without touching the port; a range outside the image fails before any
  // block.
  if (first > last) return LinkResult::kSuccess;
  if (first < 0 || last >= static_cast<int>(kImageSize)) return failure;
  int failed = 0;
  for (int address = first; address <= last;) {
    // A device that is gone answers no block: the range fails now rather than after every
    // block's retries.
    if (port_.DeviceGone()) return failure;
    // The last block may be shorter: 40 bytes with a block size of 16 go as 16, 16 and 8.
    const int count = std::min(BlockSize(), last - address + 1);
    std::string command =
        source ? BlockCommand('W', 'X', address, count) : BlockCommand('R', 'S', address, count);
    // A write carries its bytes after the header as pairs: 0x0A becomes "0A".
    for (int i = 0; source && i < count; ++i) {
      command += ByteToHex((*source)[static_cast<std::size_t>(address + i)]);
    }
    if (source && before_block_write_) before_block_write_();
    bool done = false;
    for (int attempt = 0; attempt < kBlockTries && !done && !port_.DeviceGone(); ++attempt) {
      // Every retry first drains what the unit may still send for the previous try, so it is not
      // taken as this try's answer.
      if (attempt > 0) DrainLateAnswer();
      if (source) {
        // A write block counts only when a lone ACK comes back.
        done = Request(command, 1).IsAck();
        continue;
      }
      // A frame that passed its checksum but carries other characters than upper-case digits
      // would decode into wrong bytes; it is treated like any other wrong answer.
      const ZixReply reply = Request(command, 2 * count);
      // A read needs exactly two characters per byte, and the image changes only then, so a failed
      // block leaves the destination's bytes as they were.
      done = reply.count() == 2 * count && IsUpperHexText(reply.data);
      for (int i = 0; done && i < count; ++i) {
        (*destination)[static_cast<std::size_t>(address + i)] =
            HexPair(reply.data[2 * i], reply.data[2 * i + 1]);
      }
    }
    // Silence counts as much as a NAK: the block is not in the unit (or the image) either way.
    if (!done) {
      // A failed block does not stop the range; later blocks are still tried and the failure is
      // reported at the end.
      ++failed;
      DrainLateAnswer();
    }
    address += count;
  }
  return failed > 0 ? failure : LinkResult::kSuccess;
}

LinkResult ZixLink::ReadRange(ParameterImage& destination, int first, int last) {
  return TransferBlocks(first, last, nullptr, &destination, LinkResult::kBlockReadFailed);
}

LinkResult ZixLink::WriteRange(const ParameterImage& image, int first, int last) {
  return TransferBlocks(first, last, &image, nullptr, LinkResult::kBlockWriteFailed);
}

void ZixLink::DrainLateAnswer() {
  std::array<std::uint8_t, kMaxReplyBytes> buffer{};
  // Draining stops after kChunkSilenceMs without bytes or after kMaxDrainMs in all, whichever is
  // first, so a unit that never goes quiet cannot hold it.
  const std::uint64_t limit = clock_.NowMs() + kMaxDrainMs;
  std::uint64_t quiet_until = clock_.NowMs() + kChunkSilenceMs;
  while (port_.IsOpen() && !port_.DeviceGone()) {
    const std::uint64_t now = clock_.NowMs();
    const std::uint64_t until = std::min(quiet_until, limit);
    if (now >= until) break;
    if (!port_.WaitReadable(static_cast<std::uint32_t>(until - now))) continue;
    const std::size_t waiting = std::min(port_.BytesWaiting(), buffer.size());
    const std::size_t got = waiting > 0 ? port_.Read(std::span(buffer).first(waiting)) : 0;
    if (got == 0) {
      clock_.SleepMs(kIdlePauseMs);
      continue;
    }
    // Drained bytes are traced as a bad frame, since no caller takes them as a reply.
    Trace(TraceDirection::kReceived, std::span(buffer).first(got), TraceOutcome::kBadFrame);
    quiet_until = clock_.NowMs() + kChunkSilenceMs;
  }
}

LinkResult ZixLink::AcknowledgedCommand(std::string_view command) {
  // Anything but a lone ACK (NAK, silence or a frame) gives kNoAnswer.
  return Request(command, 1).IsAck() ? LinkResult::kSuccess : LinkResult::kNoAnswer;
}

LinkResult ZixLink::CheckReady() { return AcknowledgedCommand("O"); }

LinkResult ZixLink::QueryMemoryKind(char& kind) {
  const ZixReply reply = Request("G", 1);
  // Kinds 0, 1, 3, 4 and 5 are accepted here; QueryMemory then maps 0 to the empty result.
  if (reply.count() == 1 &&
      std::string_view("01345").find(reply.data[0]) != std::string_view::npos) {
    kind = reply.data[0];
    return LinkResult::kSuccess;
  }
  return LinkResult::kNoAnswer;
}

UnitMemory ZixLink::QueryMemory() {
  char kind = 0;
  if (QueryMemoryKind(kind) != LinkResult::kSuccess) return {};
  switch (kind) {
    case '1':
      return {static_cast<int>(kImageSize), true};
    case '3':
      return {static_cast<int>(kShortImageSize), false};
    case '4':
      return {1024, false};
    case '5':
      return {static_cast<int>(kImageSize), false};
    default:
      return {};
  }
}

int ZixLink::MemorySize() {
  const UnitMemory memory = QueryMemory();
  // Kind 1 gives kExtendedMemory whatever its size; no answer or kind 0 gives size 0 and so
  // kUnknownMemory.
  if (memory.extended) return kExtendedMemory;
  return memory.size == 0 ? kUnknownMemory : memory.size;
}

LinkResult ZixLink::ReadZixVersion(std::string& version) {
  ZixReply reply = Request("v", 11);
  // Only a reply of exactly 11 characters counts as a version.
  version = reply.count() == 11 ? std::move(reply.data) : std::string();
  return version.empty() ? LinkResult::kNoAnswer : LinkResult::kSuccess;
}

LinkResult ZixLink::CheckZixVersion(std::string_view required) {
  std::string version;
  if (ReadZixVersion(version) != LinkResult::kSuccess) return LinkResult::kNoAnswer;
  // A missing or different fourth character makes the Zix too old rather than silent; the first
  // two are compared as characters, so "12" and "20" meet "11" but "09" does not.
  if (required.size() < 4 || version[3] != required[3]) return LinkResult::kZixTooOld;
  const bool new_enough =
      version[0] > required[0] || (version[0] == required[0] && version[1] >= required[1]);
  return new_enough ? LinkResult::kSuccess : LinkResult::kZixTooOld;
}

LinkResult ZixLink::StartRadioReceive() { return AcknowledgedCommand("s1"); }

LinkResult ZixLink::StopRadioReceive() { return AcknowledgedCommand("s0"); }

LinkResult ZixLink::GetRadioCode(std::string& code) {
  const ZixReply reply = Request("c1", 8);
  // Of the eight characters only the first four are kept as the code.
  code = reply.count() == 8 ? reply.data.substr(0, 4) : std::string();
  return code.empty() ? LinkResult::kNoAnswer : LinkResult::kSuccess;
}

LinkResult ZixLink::RequestTransmitterInfo(std::string_view code, std::string_view parameters) {
  return AcknowledgedCommand("a" + std::string(code) + std::string(parameters));
}

LinkResult ZixLink::PollTransmitterInfo(std::string& text) {
  ZixReply reply = Request("A", 2);
  // This always reports success; a reply of fewer than two characters comes back as an empty text.
  text = reply.count() >= 2 ? std::move(reply.data) : std::string();
  return LinkResult::kSuccess;
}

LinkResult ZixLink::SendTransmitterInfo(std::string_view code, std::string_view data) {
  return AcknowledgedCommand("f" + std::string(code) + std::string(data));
}

LinkResult ZixLink::PollTransmitterWrite(std::string& text) {
  ZixReply reply = Request("F", 2);
  // Only a reply of exactly two characters counts here; anything else is kNoAnswer.
  text = reply.count() == 2 ? std::move(reply.data) : std::string();
  return text.empty() ? LinkResult::kNoAnswer : LinkResult::kSuccess;
}

void ZixLink::Trace(TraceDirection direction, std::span<const std::uint8_t> bytes,
                    TraceOutcome outcome) {
  if (trace_ == nullptr) return;
  trace_->Record(TraceEvent{clock_.NowMs(), direction, bytes, outcome});
}

}  // namespace vyn
