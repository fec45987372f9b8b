// The transmitter flows over a hostile Zix: whatever arrives, learning leaves the code box with
// four received characters or empty and switches the receiver off after switching it on; an
// information read takes only a record of 28 characters and shows numbers of one or two bytes;
// a write sends only checked values; and every flow ends within a bounded virtual time once
// the user gives up waiting.

#include <cstdint>
#include <string>

#include "core/link/clock.h"
#include "core/link/scripted_port.h"
#include "core/link/transmitter_flows.h"
#include "core/session/prompter.h"
#include "core/strings/string_table.h"
#include "fuzz_support.h"

namespace {

using vyn::testing::Bytes;
using vyn::testing::Chunk;
using vyn::testing::Reply;

std::string CommandOf(const Bytes& frame) {
  return frame.size() < 4 ? "" : std::string(frame.begin() + 1, frame.end() - 3);
}

bool IsByteNumber(const std::string& text, int max) {
  if (text.empty() || text.size() > 5) return false;
  for (const char c : text)
    if (c < '0' || c > '9') return false;
  return std::stoi(text) <= max;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vyn;
  fuzz::Input input(data, size);
  FakeClock clock;
  testing::ScriptedPort port(clock);
  // Each frame written takes its reply from the input: a frame around the input's characters,
  // or raw bytes, after a delay.
  port.responder = [&input](const Bytes&) {
    Reply reply;
    const unsigned kind = input.Below(4);
    const std::uint64_t delay = input.Byte();
    const std::string bytes = input.Bytes(90);
    if (kind == 0) return reply;
    if (kind == 1) reply.push_back(Chunk{delay, BuildFrame(bytes)});
    if (kind == 2) reply.push_back(Chunk{delay, Bytes(bytes.begin(), bytes.end())});
    if (kind == 3) reply.push_back(Chunk{delay, Bytes{kAck}});
    return reply;
  };
  ZixLink link(port, clock);
  SilentPrompter prompter;
  // The user waits a number of ticks the input gives, then presses Abort.
  int ticks = 0;
  const unsigned patience = input.Below(12);
  ClockWait wait(clock, [&] { return ticks++ >= static_cast<int>(patience); });
  const TransmitterFlowContext context{link, prompter, StringTable::Builtin(), wait};
  const std::uint64_t start = clock.NowMs();

  switch (input.Below(3)) {
    case 0: {
      const LearnOutcome outcome = LearnTransmitter(context, "prompt");
      if (outcome.box_text) {
        FUZZ_CHECK(outcome.box_text->empty() || *outcome.box_text == outcome.code);
        FUZZ_CHECK(outcome.box_text->empty() || outcome.code.size() == 4);
      }
      // Every "s1" is followed by an "s0".
      bool listening = false;
      for (const Bytes& frame : port.written) {
        const std::string command = CommandOf(frame);
        if (command == "s1") listening = true;
        if (command == "s0") listening = false;
      }
      FUZZ_CHECK(!listening);
      break;
    }
    case 1: {
      TransmitterInfoDialog dialog;
      const InfoReadOutcome outcome =
          ReadTransmitterInfo(context, link, input.Bytes(6), "1", dialog);
      if (outcome.result == InfoReadOutcome::Result::kRead) {
        FUZZ_CHECK(outcome.record.size() == kTransmitterInfoRecordLength);
        FUZZ_CHECK(IsByteNumber(dialog.interval, 255));
        FUZZ_CHECK(IsByteNumber(dialog.limit, 255));
        FUZZ_CHECK(IsByteNumber(dialog.user_alarm_count, 65535));
        FUZZ_CHECK(dialog.version.size() <= 3);
        FUZZ_CHECK(dialog.radio_code.size() == 4);
      }
      break;
    }
    default: {
      TransmitterInfoDialog dialog;
      dialog.radio_code = "1A2B";
      dialog.interval = input.Bytes(3);
      dialog.limit = input.Bytes(3);
      dialog.test_alarm = input.Byte() & 1;
      dialog.power_save = input.Byte() & 1;
      WriteTransmitterInfo(context, dialog);
      for (const Bytes& frame : port.written) {
        const std::string command = CommandOf(frame);
        if (command.empty() || command[0] != 'f') continue;
        // "f", the code and the three checked pairs.
        FUZZ_CHECK(command.size() == 1 + 4 + 12);
        FUZZ_CHECK(command.substr(5, 2) == "27" && command.substr(5, 4) != "2700");
      }
      break;
    }
  }
  FUZZ_CHECK(!link.IsOpen());
  // Each exchange lasts at most a reply limit and a silence; each tick adds its pause.
  const std::uint64_t bound =
      (port.written.size() + 1) * (kReplyTimeLimitMs + kChunkSilenceMs + 300) +
      (patience + 2) * kTransmitterPollMs;
  FUZZ_CHECK(clock.NowMs() - start <= bound);
  return 0;
}
