/*
 * Drives ZixLink's block memory transfers and single-command queries against a FakeUnit attached
 * to a ScriptedPort, with a FakeClock standing in for time. Range tests compare the 7-character
 * heads of the commands the unit received (letter, four hex address digits, two hex count digits)
 * with lists built by BlockHeads, and compare the unit's memory with the image. Retry tests script
 * the first answers of the block at 0x010 through unit_.faults. Query tests queue replies on
 * port_.replies and check the last command written.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "core/link/zix_link.h"
#include "fake_unit.h"
#include "scripted_port.h"

namespace vyn {
namespace {

using testing::ByteReply;
using testing::Bytes;
using testing::CommandOf;
using testing::FakeUnit;
using testing::FrameReply;
using testing::Reply;
using testing::ScriptedPort;

class ZixLinkMemoryTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, clock_ first, so the port and link get a clock that
  // already exists; the unit is attached to the same port the link talks through.
  ZixLinkMemoryTest() : port_(clock_), unit_(port_), link_(port_, clock_) {}
  // Every test assumes an opened link; ASSERT ends the test at once if Open gives anything else.
  void SetUp() override { ASSERT_EQ(link_.Open(), OpenResult::kOpened); }

  std::vector<std::string> Heads() const {
    std::vector<std::string> heads;
    // Keeps only the letter, address and count of each command, dropping any hex data after them,
    // so read and write heads compare alike.
    for (const std::string& c : unit_.commands) heads.push_back(c.substr(0, 7));
    return heads;
  }

  FakeClock clock_;
  ScriptedPort port_;
  FakeUnit unit_;
  ZixLink link_;
};

// Builds heads for blocks at from, from+step and so on up to and including to, each with the same
// count; ('R', 0x000, 0x7F0, 0x10, 0x10) gives 128 heads from R000010 to R07F010.
std::vector<std::string> BlockHeads(char letter, int from, int to, int step, int count) {
  std::vector<std::string> heads;
  for (int a = from; a <= to; a += step) {
    // Seven characters plus the terminating NUL; snprintf truncates rather than overruns if an
    // address needs more than four digits.
    char text[8];
    std::snprintf(text, sizeof text, "%c%04X%02X", letter, a, count);
    heads.push_back(text);
  }
  return heads;
}

TEST_F(ZixLinkMemoryTest, ReadWholeMemoryNormalMode) {
  ParameterImage image{};
  EXPECT_EQ(link_.ReadRange(image, 0, 0x7FF), LinkResult::kSuccess);
  // The 2048-byte image goes as 128 reads of 16 bytes, in ascending address order.
  EXPECT_EQ(Heads(), BlockHeads('R', 0x000, 0x7F0, 0x10, 0x10));
  EXPECT_EQ(unit_.commands.back(), "R07F010");
  EXPECT_EQ(image, unit_.memory);
}

TEST_F(ZixLinkMemoryTest, ReadWholeMemoryExtendedMode) {
  link_.SetExtendedMode(true);
  ParameterImage image{};
  EXPECT_EQ(link_.ReadRange(image, 0, 0x7FF), LinkResult::kSuccess);
  // Extended mode reads 32 bytes per block with letter S, and image index 0 maps to unit address
  // 0x1800, so the last of 64 blocks is S1FE020.
  EXPECT_EQ(Heads(), BlockHeads('S', 0x1800, 0x1FE0, 0x20, 0x20));
  EXPECT_EQ(image, unit_.memory);
}

TEST_F(ZixLinkMemoryTest, ShortBlocksAtTheEndsOfARange) {
  ParameterImage image{};
  // Each byte is 0xFF - i wrapped to a byte, so neighbouring bytes differ and data sent from the
  // wrong offset would show.
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(0xFF - i);

  // 0x000..0x0F6 is 247 bytes: 15 full blocks of 16 and a last block of 7 at 0x0F0, whose data 0F
  // 0E ... 09 is image[0x0F0..0x0F6].
  EXPECT_EQ(link_.WriteRange(image, 0x000, 0x0F6), LinkResult::kSuccess);
  EXPECT_EQ(unit_.commands.size(), 16u);
  EXPECT_EQ(unit_.commands.back(),
            "W00F007"
            "0F0E0D0C0B0A09");

  unit_.commands.clear();
  // Blocks are counted from the range start, not aligned to 16: 0x103 + 111*16 = 0x7F3, leaving 13
  // bytes (0x0D) up to 0x7FF, sent as 26 hex characters after the head.
  EXPECT_EQ(link_.WriteRange(image, 0x103, 0x7FF), LinkResult::kSuccess);
  EXPECT_EQ(Heads().front(), "W010310");
  EXPECT_EQ(Heads().back(), "W07F30D");
  EXPECT_EQ(unit_.commands.back().size(), 7u + 2 * 13);
  EXPECT_TRUE(std::equal(image.begin() + 0x103, image.end(), unit_.memory.begin() + 0x103));

  unit_.commands.clear();
  ParameterImage read{};
  // A one-byte range is a single block with count 01.
  EXPECT_EQ(link_.ReadRange(read, 0x160, 0x160), LinkResult::kSuccess);
  EXPECT_EQ(unit_.commands, std::vector<std::string>{"R016001"});
  EXPECT_EQ(read[0x160], unit_.memory[0x160]);
}

TEST_F(ZixLinkMemoryTest, ExtendedWriteUsesXWithMovedAddress) {
  link_.SetExtendedMode(true);
  ParameterImage image{};
  image[0x7FF] = 0xAB;
  EXPECT_EQ(link_.WriteRange(image, 0x7E0, 0x7FF), LinkResult::kSuccess);
  ASSERT_EQ(unit_.commands.size(), 1u);
  // The write letter becomes X and address 0x7E0 is moved up by 0x1800; with a 32-byte count one
  // command covers the whole range.
  EXPECT_EQ(unit_.commands[0].substr(0, 7), "X1FE020");
  // Data runs in address order, so image[0x7FF] is the last two hex characters.
  EXPECT_EQ(unit_.commands[0].substr(unit_.commands[0].size() - 2), "AB");
  EXPECT_EQ(unit_.memory[0x7FF], 0xAB);
}

TEST_F(ZixLinkMemoryTest, EmptyOrOutsideRanges) {
  ParameterImage image{};
  // from above to is an empty range: success with nothing sent.
  EXPECT_EQ(link_.ReadRange(image, 0x100, 0x0FF), LinkResult::kSuccess);
  EXPECT_EQ(link_.WriteRange(image, 0x100, 0x0FF), LinkResult::kSuccess);
  // A range reaching past 0x7FF or starting below zero is refused as a failed block before any
  // command goes out, as the empty command list shows.
  EXPECT_EQ(link_.ReadRange(image, 0x7F0, 0x800), LinkResult::kBlockReadFailed);
  EXPECT_EQ(link_.WriteRange(image, -1, 0x10), LinkResult::kBlockWriteFailed);
  EXPECT_TRUE(unit_.commands.empty());
}

// The tries of one block: the answers of its first tries, then the unit answers normally.
TEST_F(ZixLinkMemoryTest, HookBeforeEveryBlockWrittenAndNeverForReads) {
  std::vector<std::size_t> sent_before;  // commands the unit had when the hook was called
  // The hook records how many commands the unit had received each time it runs.
  link_.SetBeforeBlockWrite([&] { sent_before.push_back(unit_.commands.size()); });
  ParameterImage image{};
  // The full read sends 128 commands without one hook call, so the write's counts start at 128.
  EXPECT_EQ(link_.ReadRange(image, 0, 0x7FF), LinkResult::kSuccess);
  EXPECT_TRUE(sent_before.empty());
  // 0x100..0x12F is three 16-byte blocks, hence three calls.
  EXPECT_EQ(link_.WriteRange(image, 0x100, 0x12F), LinkResult::kSuccess);
  // Called before each block's command goes, so the first call comes before anything changes.
  EXPECT_EQ(sent_before, (std::vector<std::size_t>{128, 129, 130}));
}

TEST_F(ZixLinkMemoryTest, ReadRetries) {
  const Reply silence;
  const Reply short_frame = FrameReply("0102");
  // A full-length frame whose checksum, per its case name, does not match the data.
  const Reply corrupt = {{3, {0x02, '0', '1', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0',
                              '0',  '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0',
                              '0',  '0', '0', '0', '0', '0', '0', '0', '0', '9', '9', 0x03}}};
  // first_answers are what block 0x010 gets on its first tries; tries is how many commands that
  // block should take, never more than three here.
  struct Case {
    const char* name;
    std::vector<Reply> first_answers;
    LinkResult result;
    std::size_t tries;
  };
  const std::vector<Case> cases = {
      {"answered at once", {}, LinkResult::kSuccess, 1},
      {"NAK then data", {ByteReply(kNak)}, LinkResult::kSuccess, 2},
      {"silence twice then data", {silence, silence}, LinkResult::kSuccess, 3},
      {"NAK three times",
       {ByteReply(kNak), ByteReply(kNak), ByteReply(kNak)},
       LinkResult::kBlockReadFailed,
       3},
      {"silence three times", {silence, silence, silence}, LinkResult::kBlockReadFailed, 3},
      {"corrupt checksum three times",
       {corrupt, corrupt, corrupt},
       LinkResult::kBlockReadFailed,
       3},
      // The block stays unread whatever the last wrong answer was, so the read has failed.
      {"frame of another length three times",
       {short_frame, short_frame, short_frame},
       LinkResult::kBlockReadFailed,
       3},
      {"ACK three times",
       {ByteReply(kAck), ByteReply(kAck), ByteReply(kAck)},
       LinkResult::kBlockReadFailed,
       3},
      {"lower-case data three times",
       {FrameReply(std::string(32, 'a')), FrameReply(std::string(32, 'a')),
        FrameReply(std::string(32, 'a'))},
       LinkResult::kBlockReadFailed,
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    unit_.commands.clear();
    // Only block 0x010 misbehaves; blocks 0x000 and 0x020 are read once each, so the unit sees 2 +
    // tries commands, and a failed block does not stop the rest of the range.
    unit_.faults[0x010] = c.first_answers;
    ParameterImage image;
    // 0xEE marks bytes the link has not written, showing whether the failed block was left alone.
    image.fill(0xEE);
    EXPECT_EQ(link_.ReadRange(image, 0x000, 0x02F), c.result);
    EXPECT_EQ(unit_.commands.size(), 2 + c.tries);
    // The blocks around the failing one are read; a failed block keeps the old bytes.
    EXPECT_EQ(image[0x00F], unit_.memory[0x00F]);
    EXPECT_EQ(image[0x020], unit_.memory[0x020]);
    EXPECT_EQ(image[0x010], c.result == LinkResult::kSuccess ? unit_.memory[0x010] : 0xEE);
    // Moves the fake clock on a second before the next case's first command.
    clock_.AdvanceMs(1000);
  }
}

TEST_F(ZixLinkMemoryTest, WriteRetries) {
  const Reply silence;
  struct Case {
    const char* name;
    std::vector<Reply> first_answers;
    LinkResult result;
    std::size_t tries;
  };
  // A write counts only a bare ACK byte; NAK, silence, any other byte or a frame, even one holding
  // 06, each use up a try.
  const std::vector<Case> cases = {
      {"acknowledged at once", {}, LinkResult::kSuccess, 1},
      {"NAK then ACK", {ByteReply(kNak)}, LinkResult::kSuccess, 2},
      {"silence twice then ACK", {silence, silence}, LinkResult::kSuccess, 3},
      {"NAK three times",
       {ByteReply(kNak), ByteReply(kNak), ByteReply(kNak)},
       LinkResult::kBlockWriteFailed,
       3},
      // The block never reached the unit: that is a failed write, NAK or not.
      {"silence three times", {silence, silence, silence}, LinkResult::kBlockWriteFailed, 3},
      {"NAK, NAK, silence",
       {ByteReply(kNak), ByteReply(kNak), silence},
       LinkResult::kBlockWriteFailed,
       3},
      {"another byte three times",
       {ByteReply('0'), ByteReply('0'), ByteReply('0')},
       LinkResult::kBlockWriteFailed,
       3},
      {"a frame three times",
       {FrameReply("06"), FrameReply("06"), FrameReply("06")},
       LinkResult::kBlockWriteFailed,
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    unit_.commands.clear();
    unit_.faults[0x010] = c.first_answers;
    ParameterImage image{};
    EXPECT_EQ(link_.WriteRange(image, 0x000, 0x02F), c.result);
    // As with reads, blocks 0x000 and 0x020 are written once each whether or not block 0x010
    // fails.
    EXPECT_EQ(unit_.commands.size(), 2 + c.tries);
    clock_.AdvanceMs(1000);
  }
}

// An answer text to the v command and the result expected from the check.
struct VersionCase {
  std::string answer;  // empty: silence
  LinkResult result;
};

TEST_F(ZixLinkMemoryTest, CheckZixVersionAgainst14_1) {
  // In these cases an answer passes when the number after the dash is 1 and the one before it is
  // 14 or more; 15-2 and 14-0 are too old, and a text one character short or silence is no answer.
  const std::vector<VersionCase> cases = {
      {"13-1 V01.00", LinkResult::kZixTooOld},
      {"09-1 V01.00", LinkResult::kZixTooOld},
      {"14-1 V01.00", LinkResult::kSuccess},
      {"15-1 V01.00", LinkResult::kSuccess},
      {"21-1 V01.00", LinkResult::kSuccess},
      {"15-2 V01.00", LinkResult::kZixTooOld},
      {"14-0 V01.00", LinkResult::kZixTooOld},
      {"14-1 V01.0", LinkResult::kNoAnswer},
      {"", LinkResult::kNoAnswer},
  };
  for (const VersionCase& c : cases) {
    SCOPED_TRACE(c.answer);
    port_.replies.push_back(c.answer.empty() ? Reply{} : FrameReply(c.answer));
    EXPECT_EQ(link_.CheckZixVersion(kVersionForDeviceRead), c.result);
    EXPECT_EQ(CommandOf(port_.written.back()), "v");
  }
  // 11-1, below the 14 that passed above, succeeds against the transmitter-info threshold.
  port_.replies.push_back(FrameReply("11-1 V01.00"));
  EXPECT_EQ(link_.CheckZixVersion(kVersionForTransmitterInfo), LinkResult::kSuccess);
}

TEST_F(ZixLinkMemoryTest, MemoryOfEachKind) {
  struct Case {
    Reply answer;
    int size;
    bool extended;
    bool transferable;
  };
  // Among these kinds only 1 is extended; kind 4 has a size but is not transferable, and kind 0 or
  // silence gives size 0.
  const std::vector<Case> cases = {
      {ByteReply('1'), 2048, true, true},   {ByteReply('3'), 512, false, true},
      {ByteReply('4'), 1024, false, false}, {ByteReply('5'), 2048, false, true},
      {ByteReply('0'), 0, false, false},    {{}, 0, false, false},
  };
  for (const Case& c : cases) {
    port_.replies.push_back(c.answer);
    const UnitMemory memory = link_.QueryMemory();
    EXPECT_EQ(memory.size, c.size);
    EXPECT_EQ(memory.extended, c.extended);
    EXPECT_EQ(memory.transferable(), c.transferable);
    clock_.AdvanceMs(1000);
  }
}

TEST_F(ZixLinkMemoryTest, ReadZixVersionText) {
  port_.replies.push_back(FrameReply("14-1 V01.23"));
  std::string version = "old";
  EXPECT_EQ(link_.ReadZixVersion(version), LinkResult::kSuccess);
  EXPECT_EQ(version, "14-1 V01.23");
  port_.replies.push_back(ByteReply(kNak));
  // A failed read clears the text instead of leaving the earlier version in place.
  EXPECT_EQ(link_.ReadZixVersion(version), LinkResult::kNoAnswer);
  EXPECT_EQ(version, "");
}

TEST_F(ZixLinkMemoryTest, MemoryKinds) {
  struct Case {
    const char* name;
    Reply answer;
    int size;
  };
  // MemorySize takes the kind as a bare byte or inside a frame; kinds 0 and 2, a NAK and silence
  // all give kUnknownMemory.
  const std::vector<Case> cases = {
      {"1", ByteReply('1'), kExtendedMemory},
      {"3", ByteReply('3'), 512},
      {"4", ByteReply('4'), 1024},
      {"5", ByteReply('5'), 2048},
      {"5 in a frame", FrameReply("5"), 2048},
      {"0", ByteReply('0'), kUnknownMemory},
      {"2", ByteReply('2'), kUnknownMemory},
      {"NAK", ByteReply(kNak), kUnknownMemory},
      {"silence", {}, kUnknownMemory},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    port_.replies.push_back(c.answer);
    EXPECT_EQ(link_.MemorySize(), c.size);
    EXPECT_EQ(CommandOf(port_.written.back()), "G");
    clock_.AdvanceMs(1000);
  }
  port_.replies.push_back(ByteReply('0'));
  char kind = 0;
  // QueryMemoryKind hands back the raw kind with success even for 0, which MemorySize reports as
  // unknown.
  EXPECT_EQ(link_.QueryMemoryKind(kind), LinkResult::kSuccess);
  EXPECT_EQ(kind, '0');
}

TEST_F(ZixLinkMemoryTest, AcknowledgedCommands) {
  struct Case {
    const char* name;
    // A captureless lambda converts to this plain function pointer.
    LinkResult (*run)(ZixLink&);
    std::string command;
  };
  // Each command is a letter with its arguments appended: a, the code 12AB and the parameter list
  // for RequestTransmitterInfo; f, the code and the data as given for SendTransmitterInfo.
  const std::vector<Case> cases = {
      {"CheckReady", [](ZixLink& l) { return l.CheckReady(); }, "O"},
      {"StartRadioReceive", [](ZixLink& l) { return l.StartRadioReceive(); }, "s1"},
      {"StopRadioReceive", [](ZixLink& l) { return l.StopRadioReceive(); }, "s0"},
      {"RequestTransmitterInfo",
       [](ZixLink& l) { return l.RequestTransmitterInfo("12AB", kTransmitterInfoParameters); },
       "a12AB2728292A2B2F"},
      {"SendTransmitterInfo",
       [](ZixLink& l) {
         return l.SendTransmitterInfo("12AB",
                                      "2718280029"
                                      "03");
       },
       "f12AB27182800290"
       "3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    port_.replies.push_back(ByteReply(kAck));
    EXPECT_EQ(c.run(link_), LinkResult::kSuccess);
    EXPECT_EQ(CommandOf(port_.written.back()), c.command);
    // Only a bare ACK counts; a NAK, silence or a frame holding 06 each give kNoAnswer.
    for (const Reply& other : {ByteReply(kNak), Reply{}, FrameReply("06")}) {
      port_.replies.push_back(other);
      EXPECT_EQ(c.run(link_), LinkResult::kNoAnswer);
      clock_.AdvanceMs(1000);
    }
  }
}

TEST_F(ZixLinkMemoryTest, TransmitterPolls) {
  std::string text;
  port_.replies.push_back(FrameReply("12AB0000"));
  // GetRadioCode keeps the first four characters of the eight-character answer; the four-character
  // answer below is refused.
  EXPECT_EQ(link_.GetRadioCode(text), LinkResult::kSuccess);
  EXPECT_EQ(CommandOf(port_.written.back()), "c1");
  EXPECT_EQ(text, "12AB");
  port_.replies.push_back(FrameReply("12AB"));
  EXPECT_EQ(link_.GetRadioCode(text), LinkResult::kNoAnswer);

  const std::string record = "12AB2718280029032A002B052F22";
  // PollTransmitterInfo returns the frame text unchanged, whether a short status or a full record.
  for (const std::string& answer : {std::string("04"), std::string("01"), record}) {
    port_.replies.push_back(FrameReply(answer));
    EXPECT_EQ(link_.PollTransmitterInfo(text), LinkResult::kSuccess);
    EXPECT_EQ(CommandOf(port_.written.back()), "A");
    EXPECT_EQ(text, answer);
  }
  port_.replies.push_back(ByteReply(kNak));
  // A NAK to the A poll is success with an empty text, unlike the acknowledged commands.
  EXPECT_EQ(link_.PollTransmitterInfo(text), LinkResult::kSuccess);
  EXPECT_EQ(text, "");

  port_.replies.push_back(FrameReply("03"));
  EXPECT_EQ(link_.PollTransmitterWrite(text), LinkResult::kSuccess);
  EXPECT_EQ(CommandOf(port_.written.back()), "F");
  EXPECT_EQ(text, "03");
  port_.replies.push_back(FrameReply("003"));
  // A three-character answer is refused and the text is cleared.
  EXPECT_EQ(link_.PollTransmitterWrite(text), LinkResult::kNoAnswer);
  EXPECT_EQ(text, "");
}

}  // namespace
}  // namespace vyn

namespace vyn {
namespace {

// Hex text of count bytes from address, the data a correct read answer for that block carries.
std::string BlockData(const ParameterImage& memory, int address, int count) {
  std::string data;
  for (int i = 0; i < count; ++i) data += ByteToHex(memory[static_cast<std::size_t>(address + i)]);
  return data;
}

// A block's answer that comes after the reply time must not be taken for the answer to a later
// command: here block 0x010 answers its first try 300 ms late and block 0x020 stays silent once,
// so without waiting out the late answer block 0x020 would hold block 0x010's bytes.
TEST_F(ZixLinkMemoryTest, ALateAnswerIsNeverTakenForAnotherBlock) {
  for (const bool write : {false, true}) {
    SCOPED_TRACE(write ? "write" : "read");
    // The right frame for block 0x010 arrives 300 ms after its command, so the link retries that
    // block and must drop the frame instead of crediting it to the silent block 0x020.
    const Reply late = {testing::Chunk{300, BuildFrame(BlockData(unit_.memory, 0x010, 16))}};
    unit_.faults[0x010] = {late};
    unit_.faults[0x020] = {Reply{}};
    if (write) {
      // The late answer to the write is an ACK; the one that follows for the next block a NAK,
      // which must be seen as such.
      unit_.faults[0x010] = {Reply{testing::Chunk{300, {kAck}}}};
      // Block 0x020 is silent and then NAKs, so the write fails as expected only if the late ACK
      // is not counted for it.
      unit_.faults[0x020] = {Reply{}, ByteReply(kNak), ByteReply(kNak), ByteReply(kNak)};
      // Writing the unit's own bytes back leaves its memory unchanged whichever blocks fail.
      ParameterImage image = unit_.memory;
      EXPECT_EQ(link_.WriteRange(image, 0x000, 0x02F), LinkResult::kBlockWriteFailed);
    } else {
      ParameterImage image{};
      // All four blocks up to 0x03F must match; a misplaced late answer would put block 0x010's
      // bytes at 0x020.
      EXPECT_EQ(link_.ReadRange(image, 0x000, 0x03F), LinkResult::kSuccess);
      EXPECT_TRUE(std::equal(image.begin(), image.begin() + 0x40, unit_.memory.begin()));
    }
  }
}

}  // namespace
}  // namespace vyn
