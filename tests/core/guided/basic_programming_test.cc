/*
 * Tests the basic programming flows two ways: against a scripted Zix port with a fake unit behind
 * it, and against scripted server exchanges. The fixture wraps the fake unit's responder so that
 * the commands "O" and "G" answer from the test's flags, while block commands still reach the
 * unit's memory. Each test calls a write or read entry point with a context gathered from the
 * fixture's members. It then inspects the unit's memory, the commands the unit received, and the
 * boxes and statuses the prompter recorded. The web fixture replaces the port with dialog
 * callbacks that fill in the unit's image or capture what would be sent.
 */
#include "core/guided/basic_programming.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/image/codecs.h"
#include "core/image/number_pool.h"
#include "core/link/fake_unit.h"
#include "core/link/scripted_port.h"
#include "core/link/write_plan.h"
#include "core/server/scripted_socket.h"
#include "core/session/scripted_prompter.h"
#include "core/strings/message_ids.h"
#include "support/temp_folder.h"

namespace vyn {
namespace {

using testing::ByteReply;
using testing::Bytes;
using testing::CommandOf;
using testing::FrameReply;
using testing::Reply;

// Every expected text is looked up in the built-in table, so the tests follow its wording rather
// than fixed strings.
const StringTable& Strings() { return StringTable::Builtin(); }
std::string Text(int id) { return Strings().Text(id); }

// The configuration file's bytes: a different byte at nearly every address.
ParameterImage Configuration() {
  ParameterImage image{};
  // Each byte is (i * 13 + 1) modulo 256, and 13 is odd, so any 256 consecutive addresses hold 256
  // distinct values. For example, 0x0C0 = 192 gives 2497 mod 256 = 0xC1, and 0x010 gives 0xD1.
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i * 13 + 1);
  return image;
}

// One char per byte, so the file written from it has exactly the image's size.
std::string ImageBytes(const ParameterImage& image) {
  return std::string(image.begin(), image.end());
}

// The alarm-code field of the ID number 123: two digits a byte, the end mark, then the filler.
const std::vector<std::uint8_t> kField123 = {0x12, 0x3A, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};

// Each test gets a fresh temp folder, fake clock, scripted port, fake unit and prompter, so
// memory, commands and boxes start clean.
class BasicProgrammingTest : public ::testing::Test {
 public:
  // port_, unit_ and link_ are built in declaration order after clock_, which each of them is
  // given. original_ takes the unit's memory before any flow writes to it.
  BasicProgrammingTest() : port_(clock_), unit_(port_), link_(port_, clock_) {
    original_ = unit_.memory;
    // The unit's own responder is copied first and captured by value, so the replacement can hand
    // block commands on to it. Calling port_.responder from inside would call the replacement
    // itself.
    auto blocks = port_.responder;
    port_.responder = [this, blocks](const Bytes& frame) -> Reply {
      const std::string command = CommandOf(frame);
      // "O" is answered ACK or NAK from ready_, and "G" with memory_kind_ as one byte, so tests
      // vary readiness and memory kind without touching the unit.
      if (command == "O") return ByteReply(ready_ ? kAck : kNak);
      if (command == "G") return ByteReply(static_cast<std::uint8_t>(memory_kind_));
      return blocks(frame);
    };
    // The extended window loads this file by name. The simple window writes the working image,
    // which holds the same bytes.
    configuration_ = folder_.Write("client.Rodid", ImageBytes(Configuration()));
    data_.WorkingImage = Configuration();
  }

  DeviceFlowContext Context() {
    return {data_, session_, link_, prompter_, pump_, clock_, Strings()};
  }
  // By default there is no PIN and positions 2-8 are deleted; tests pass other choices where they
  // need them.
  BasicWriteInputs Inputs(const std::string& id, std::optional<std::uint16_t> pin = std::nullopt,
                          RadioCodes codes = RadioCodes::kDeletePositions2To8) const {
    return {configuration_, id, pin, codes};
  }

  // Every address a write command sent, and the letters of the block commands.
  std::set<int> WrittenAddresses() const {
    std::set<int> addresses;
    for (const std::string& c : unit_.commands) {
      // Only block writes count. W addresses normal memory; X addresses extended memory, whose
      // addresses carry kExtendedAddressOffset and are turned back into image addresses here.
      if (c[0] != 'W' && c[0] != 'X') continue;
      const int offset = c[0] == 'X' ? kExtendedAddressOffset : 0;
      // A command is its letter, four hex digits of address and two of count. "W000210" covers
      // 0x002 to 0x011, sixteen addresses.
      const int address = std::stoi(c.substr(1, 4), nullptr, 16) - offset;
      const int count = std::stoi(c.substr(5, 2), nullptr, 16);
      for (int a = address; a < address + count; ++a) addresses.insert(a);
    }
    return addresses;
  }
  // Letter, address and count of the first block write, e.g. "W001010"; empty if nothing was
  // written.
  std::string FirstWrite() const {
    for (const std::string& c : unit_.commands) {
      if (c[0] == 'W' || c[0] == 'X') return c.substr(0, 7);
    }
    return "";
  }
  // First letters of every command the unit received, reads and writes alike.
  std::set<char> BlockLetters() const {
    std::set<char> letters;
    for (const std::string& c : unit_.commands) letters.insert(c[0]);
    return letters;
  }
  // Boxes as "kind:text" with E, I, W for the kinds.
  std::vector<std::string> Boxes() const {
    std::vector<std::string> boxes;
    for (const testing::PromptEvent& box : prompter_.Boxes()) {
      const char* kind = box.kind == MessageKind::kError         ? "E:"
                         : box.kind == MessageKind::kInformation ? "I:"
                                                                 : "W:";
      boxes.push_back(kind + box.text);
    }
    return boxes;
  }
  // The unit's memory now, and as it was when the fixture was built, sliced for comparing ranges.
  std::vector<std::uint8_t> Unit(int first, int count) const {
    return {unit_.memory.begin() + first, unit_.memory.begin() + first + count};
  }
  std::vector<std::uint8_t> Original(int first, int count) const {
    return {original_.begin() + first, original_.begin() + first + count};
  }

  testing::TempFolder folder_;
  std::string configuration_;
  FakeClock clock_;
  testing::ScriptedPort port_;
  testing::FakeUnit unit_;
  ParameterImage original_{};
  ZixLink link_;
  VynData data_;
  Session session_;
  testing::ScriptedPrompter prompter_;
  NoEventPump pump_;
  // The answers to "O" and "G": a ready unit with memory kind '5' unless a test changes them.
  bool ready_ = true;
  char memory_kind_ = '5';
};

TEST_F(BasicProgrammingTest, IdNumberGoesIntoAllSixAlarmCodesWithTheFillerKept) {
  // Both windows run on the same unit in one test. The events are cleared at the end of each pass,
  // so the second pass sees only its own boxes and statuses.
  for (const bool extended_window : {false, true}) {
    SCOPED_TRACE(extended_window ? "extended window" : "simple window");
    const BasicResult result = extended_window ? WriteBasicPlus(Context(), Inputs("123"))
                                               : WriteBasic(Context(), "123", true);
    EXPECT_EQ(result, BasicResult::kDone);
    // Six eight-byte fields from kAlarmCodeRange.first all carry the same encoded ID number.
    for (int field = 0; field < 6; ++field) {
      EXPECT_EQ(Unit(kAlarmCodeRange.first + 8 * field, 8), kField123) << field;
    }
    EXPECT_EQ(Boxes(), std::vector<std::string>{"I:" + Text(msg::kProgrammingComplete)});
    const std::vector<std::string> statuses = prompter_.Statuses();
    ASSERT_FALSE(statuses.empty());
    EXPECT_EQ(statuses.front(), "");  // the common start clears the status line
    EXPECT_EQ(statuses.back(), Text(msg::kWriteVerified));
    // Every open of the port is matched by a close.
    EXPECT_EQ(port_.opens, port_.closes);
    prompter_.events.clear();
  }
}

// The simple window keeps transmitter position 1 and the product data as the unit has them,
// and a 512-byte memory is written only as far as it goes.
TEST_F(BasicProgrammingTest, SimpleWindowNeverWritesPositionOneNorTheProductData) {
  for (const char kind : {'5', '3'}) {
    SCOPED_TRACE(std::string("memory kind ") + kind);
    memory_kind_ = kind;
    unit_.commands.clear();
    EXPECT_EQ(WriteBasic(Context(), "123", true), BasicResult::kDone);
    // Kind '3' ends the written range at 0x1FF and kind '5' at 0x7FF. Both start at 0x002 and skip
    // the twelve addresses 0x0F7-0x102.
    const int size = kind == '3' ? 0x200 : 0x800;
    std::set<int> expected;
    for (int a = 0x002; a < size; ++a) {
      if (a < 0x0F7 || a > 0x102) expected.insert(a);
    }
    EXPECT_EQ(WrittenAddresses(), expected);
    // Position one is the unit's first two bytes.
    EXPECT_EQ(Unit(0x000, 2), Original(0x000, 2));
    EXPECT_EQ(Unit(0x0F7, 12), Original(0x0F7, 12));
    // The configuration reached the unit outside the protected ranges.
    EXPECT_EQ(unit_.memory[0x0C0], Configuration()[0x0C0]);
  }
}

TEST_F(BasicProgrammingTest, ExtendedWindowHandlesTheTransmitterPositions) {
  const ParameterImage file = Configuration();
  const struct {
    RadioCodes codes;
    const char* first_write;
    std::vector<std::uint8_t> positions;  // the unit's 0x000-0x00F afterwards
  } cases[] = {
      {RadioCodes::kKeepAll, "W001010", Original(0x000, 16)},
      {RadioCodes::kDeletePositions2To8,
       "W000210",
       {original_[0], original_[1], 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {RadioCodes::kDeleteAll, "W000010", std::vector<std::uint8_t>(16, 0)},
  };
  // Each case starts from the original memory. kKeepAll first writes at 0x010 and leaves
  // 0x000-0x00F alone. kDeletePositions2To8 starts at 0x002, zeroing 0x002-0x00F and keeping the
  // first two bytes. kDeleteAll starts at 0x000 and zeroes all sixteen.
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.codes));
    unit_.memory = original_;
    unit_.commands.clear();
    EXPECT_EQ(WriteBasicPlus(Context(), Inputs("123", std::nullopt, c.codes)), BasicResult::kDone);
    EXPECT_EQ(FirstWrite(), c.first_write);
    EXPECT_EQ(Unit(0x000, 16), c.positions);
    // Beyond the positions the file's byte arrives, and 0x1B1 is set to 1 in every case.
    EXPECT_EQ(unit_.memory[0x010], file[0x010]);
    EXPECT_EQ(unit_.memory[0x1B1], 1);
    EXPECT_EQ(Boxes().back(), "I:" + Text(msg::kProgrammingComplete));
  }
}

TEST_F(BasicProgrammingTest, GsmPinOrTheUnitsPin) {
  // An empty PIN box keeps 0x191-0x194 of the unit.
  session_.PinNotEntered = false;
  // EnteredGsmPin("") is nullopt; the write keeps the unit's PIN and records in the session that
  // none was entered.
  EXPECT_EQ(WriteBasicPlus(Context(), Inputs("1", EnteredGsmPin(""))), BasicResult::kDone);
  EXPECT_TRUE(session_.PinNotEntered);
  EXPECT_EQ(Unit(0x191, 4), Original(0x191, 4));

  // 0042 is the number 42, high byte first; the bytes after the PIN come from the file.
  EXPECT_EQ(WriteBasicPlus(Context(), Inputs("1", EnteredGsmPin("0042"))), BasicResult::kDone);
  EXPECT_FALSE(session_.PinNotEntered);
  EXPECT_EQ(Unit(0x191, 2), (std::vector<std::uint8_t>{0x00, 0x2A}));
  EXPECT_EQ(unit_.memory[0x193], Configuration()[0x193]);
}

TEST_F(BasicProgrammingTest, ExtendedMemoryIsWrittenWithXBlocksByBothWindows) {
  // Kind '1' makes both windows use X blocks. Apart from the S commands no other letter reaches
  // the unit, so there is no W write.
  memory_kind_ = '1';
  for (const bool extended_window : {false, true}) {
    SCOPED_TRACE(extended_window ? "extended window" : "simple window");
    unit_.commands.clear();
    const BasicResult result = extended_window ? WriteBasicPlus(Context(), Inputs("123"))
                                               : WriteBasic(Context(), "123", true);
    EXPECT_EQ(result, BasicResult::kDone);
    EXPECT_EQ(BlockLetters(), (std::set<char>{'S', 'X'}));
    EXPECT_EQ(FirstWrite(), "X180220");
    // The first alarm-code field is found at its image address once the offset is taken off.
    EXPECT_EQ(Unit(kAlarmCodeRange.first, 8), kField123);
  }
}

// Nothing reaches the Zix without an ID number or a configuration.
TEST_F(BasicProgrammingTest, WritesStopBeforeTheZix) {
  // An empty ID number gives one information box per window, and nothing is sent.
  EXPECT_EQ(WriteBasic(Context(), "", true), BasicResult::kIdNumberMissing);
  EXPECT_EQ(WriteBasicPlus(Context(), Inputs("")), BasicResult::kIdNumberMissing);
  EXPECT_EQ(Boxes(), std::vector<std::string>(2, "I:" + Text(msg::kIdNumberMissing)));
  prompter_.events.clear();

  // The simple window without a configuration it could load, the extended window whose file
  // went away.
  EXPECT_EQ(WriteBasic(Context(), "1", false), BasicResult::kConfigurationNotLoaded);
  // Removing the file after the fixture noted its name makes the extended window's load fail.
  std::filesystem::remove(configuration_);
  const ParameterImage before = data_.WorkingImage;
  EXPECT_EQ(WriteBasicPlus(Context(), Inputs("1")), BasicResult::kConfigurationNotLoaded);
  const std::vector<std::string> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0], "E:" + Text(msg::kCannotLoadConfiguration));
  // rfind(..., 0) == 0 is a starts-with check. The second box is the message, a blank line, then a
  // detail that names the file.
  EXPECT_EQ(boxes[1].rfind("E:" + Text(msg::kCannotLoadConfiguration) + "\n\n", 0), 0u);
  EXPECT_NE(boxes[1].find("client.Rodid: not found"), std::string::npos) << boxes[1];
  // The failed load leaves the working image alone, and the port is never opened.
  EXPECT_EQ(data_.WorkingImage, before);
  EXPECT_EQ(port_.opens, 0);
}

TEST_F(BasicProgrammingTest, LinkFailures) {
  const std::string zix = Text(msg::kZixNotFound);
  const std::string not_ready = Text(msg::kUnitNotReady);
  const std::string memory = Text(msg::kUnsupportedMemoryKind);
  const struct {
    const char* name;
    bool open_fails;
    bool ready;
    char kind;
    std::vector<Reply> write_fault;  // the answers to the first tries of one block write
    BasicResult result;
    std::vector<std::string> boxes;
    std::string last_status;
  } cases[] = {
      {"no Zix", true, true, '5', {}, BasicResult::kZixNotFound, {"E:" + zix}, ""},
      {"memory kind 4",
       false,
       true,
       '4',
       {},
       BasicResult::kUnsupportedMemory,
       {"I:" + memory},
       memory},
      // A unit that does not acknowledge "O" is reported, and the write goes on.
      {"not ready",
       false,
       false,
       '5',
       {},
       BasicResult::kDone,
       {"E:" + not_ready, "I:" + Text(msg::kProgrammingComplete)},
       Text(msg::kWriteVerified)},
      {"block write refused",
       false,
       true,
       '5',
       {ByteReply(kNak), ByteReply(kNak), ByteReply(kNak)},
       BasicResult::kWriteFailed,
       {"E:" + Text(msg::kProgrammingError)},
       Text(msg::kWriteFailed)},
      // A block acknowledged but not kept shows in the read-back.
      {"write not kept",
       false,
       true,
       '5',
       {ByteReply(kAck)},
       BasicResult::kVerifyFailed,
       {"E:" + Text(msg::kVerifyFailed)},
       Text(msg::kVerifyFailed)},
  };
  // Port, readiness, memory kind, the unit's memory and the scripted answers are reset on every
  // pass, so one case leaves nothing behind for the next.
  for (const auto& c : cases) {
    for (const bool extended_window : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (extended_window ? ", extended" : ", simple"));
      port_.open_fails = c.open_fails;
      ready_ = c.ready;
      memory_kind_ = c.kind;
      unit_.memory = original_;
      // A block of the second range of the simple write, of the one range of the extended.
      unit_.faults.clear();
      // The scripted answers are keyed by block address. Three NAKs for one block make the write
      // give up with kWriteFailed. A single ACK for a block that is not kept is caught later by
      // the read-back.
      if (!c.write_fault.empty()) unit_.faults[extended_window ? 0x202 : 0x203] = c.write_fault;
      prompter_.events.clear();
      const BasicResult result = extended_window ? WriteBasicPlus(Context(), Inputs("1"))
                                                 : WriteBasic(Context(), "1", true);
      EXPECT_EQ(result, c.result);
      EXPECT_EQ(Boxes(), c.boxes);
      EXPECT_EQ(prompter_.Statuses().back(), c.last_status);
      EXPECT_FALSE(port_.IsOpen());
      // The hourglass, once shown, is gone again.
      int busy = 0;
      // Busy counts up and idle counts down. A sum of zero means every hourglass shown was taken
      // down again, on the early returns too.
      for (const testing::PromptEvent& e : prompter_.events) {
        busy += e.type == testing::PromptEvent::Type::kBusy;
        busy -= e.type == testing::PromptEvent::Type::kIdle;
      }
      EXPECT_EQ(busy, 0);
    }
  }
}

TEST_F(BasicProgrammingTest, ReadForTheRecord) {
  // The image is zeroed first, so matching the unit's memory afterwards shows every byte came from
  // the read.
  data_.WorkingImage.fill(0);
  EXPECT_EQ(ReadUnitForRecord(Context()), BasicResult::kDone);
  EXPECT_EQ(data_.WorkingImage, unit_.memory);
  EXPECT_EQ(data_.Origin, ImageOrigin::ReadFromUnit);
  EXPECT_TRUE(prompter_.Boxes().empty());
  EXPECT_EQ(prompter_.Statuses(),
            (std::vector<std::string>{Text(msg::kReadingFromUnit), Text(msg::kReadComplete)}));
  EXPECT_TRUE(WrittenAddresses().empty());

  // A block that never arrives: the blocks that did are in the image, and nothing is printed.
  prompter_.events.clear();
  data_.WorkingImage.fill(0x5A);
  // The block at 0x200 is refused three times. The bytes read before it, up to 0x1FF, are in the
  // image; from 0x200 on, the 0x5A filler stays.
  unit_.faults[0x200] = {ByteReply(kNak), ByteReply(kNak), ByteReply(kNak)};
  EXPECT_EQ(ReadUnitForRecord(Context()), BasicResult::kReadFailed);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"E:" + Text(msg::kReadFailed)});
  EXPECT_EQ(data_.WorkingImage[0x1FF], unit_.memory[0x1FF]);
  EXPECT_EQ(data_.WorkingImage[0x200], 0x5A);

  prompter_.events.clear();
  port_.open_fails = true;
  // When the port cannot open, the status line shows only that the Zix was not found.
  EXPECT_EQ(ReadUnitForRecord(Context()), BasicResult::kZixNotFound);
  EXPECT_EQ(prompter_.Statuses(), std::vector<std::string>{Text(msg::kZixNotFound)});
}

// The 16-character text made of every allowed kind of character passes as an ID number, and 17
// characters do not. A PIN passes with four digits but not five, and an empty text passes both
// checks.
TEST_F(BasicProgrammingTest, BoxTexts) {
  const struct {
    std::string text;
    bool id_number;
    bool pin;
  } cases[] = {
      {"", true, true},
      {"0123456789#*ATWa", true, false},
      {"12345678901234567", false, false},  // 17 characters
      {"12B", false, false},
      {"12 3", false, false},
      {"1\b", false, false},  // an editing key is no character of the text
      {"0042", true, true},
      {"12345", true, false},
      {"12a4", true, false},  // "a" is a letter of ID numbers, no digit of a PIN
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsIdNumberText(c.text), c.id_number) << c.text;
    EXPECT_EQ(IsGsmPinText(c.text), c.pin) << c.text;
  }
  // Empty or non-digit text gives nullopt; otherwise the number, with leading zeros gone.
  EXPECT_EQ(EnteredGsmPin(""), std::nullopt);
  EXPECT_EQ(EnteredGsmPin("0042"), 42);
  EXPECT_EQ(EnteredGsmPin("9999"), 9999);
  EXPECT_EQ(EnteredGsmPin("12a4"), std::nullopt);
}

TEST_F(BasicProgrammingTest, ConfigurationList) {
  testing::TempFolder folder;
  for (const char* name :
       {"b.Rodid", "A.rodid", "c.RODID", "a.Rodid", "notes.txt", "x.Rodid.bak", ".Rodid"}) {
    folder.Write(name, "");
  }
  std::filesystem::create_directories(folder.Path() / "folder.Rodid");
  // Sorted by byte value, so the upper-case "A.rodid" comes before "a.Rodid".
  EXPECT_EQ(ConfigurationNames(folder.Path().string()),
            (std::vector<std::string>{"A.rodid", "a.Rodid", "b.Rodid", "c.RODID"}));
  // A folder that does not exist gives an empty list.
  EXPECT_TRUE(ConfigurationNames(folder.File("missing")).empty());
}

TEST_F(BasicProgrammingTest, LoadingAConfiguration) {
  // A file of the wrong size leaves the image as it was.
  const std::string wrong = folder_.Write("wrong.Rodid", std::string(100, 'x'));
  VynData data;
  data.WorkingImage.fill(0x55);
  // A 100-byte file is refused: the image keeps its 0x55 bytes, and the single box names the size.
  EXPECT_FALSE(LoadConfiguration(wrong, data, prompter_, Strings()));
  EXPECT_EQ(data.WorkingImage[0], 0x55);
  ASSERT_EQ(prompter_.Boxes().size(), 1u);
  EXPECT_NE(prompter_.Boxes()[0].text.find("100 bytes"), std::string::npos);

  // An old 512-byte file: its numbers go into the pool, as everything the program writes.
  ParameterImage short_image{};
  // A 512-byte file is cut from an image of 0xAA bytes that holds one encoded telephone number at
  // kNumberSlotRange.first.
  std::fill(short_image.begin(), short_image.end(), 0xAA);
  const DialField number = EncodeDialDigits("0401234", DialKind::kTelephone);
  std::copy(number.begin(), number.end(), short_image.begin() + kNumberSlotRange.first);
  const std::string old_file =
      folder_.Write("old.Rodid", std::string(short_image.begin(), short_image.begin() + 512));
  EXPECT_TRUE(LoadConfiguration(old_file, data, prompter_, Strings()));
  // After loading, the data is not marked as short layout, and the number is found through the
  // pool at index 0.
  EXPECT_FALSE(data.ShortLayout);
  EXPECT_EQ(data.FileName, old_file);
  EXPECT_EQ(FetchNumbers(data.WorkingImage, false)[0], "0401234");
}

// The server variants with scripted exchanges: what the unit's image read through the server
// gives to the write, and what the write sends.
class BasicWebTest : public BasicProgrammingTest {
 public:
  // The field check given to the context accepts every field and value.
  BasicWebContext WebContext() {
    return {data_,     session_,  exchange_,
            prompter_, Strings(), [](const FieldInfo&, std::uint8_t) { return true; }};
  }
  // Stands in for the server read. It counts the call, checks that the exchange is set to read,
  // and fills the transfer buffer with the unit's memory; `succeeds` is the dialog's outcome.
  ExchangeDialog ReadDialog(bool succeeds) {
    return [this, succeeds] {
      ++reads_;
      EXPECT_EQ(exchange_.direction(), ExchangeDirection::kRead);
      exchange_.transfer_buffer() = unit_.memory;
      return succeeds;
    };
  }
  // Stands in for the server write. It counts the call, checks the direction, and keeps a copy of
  // the transfer buffer in sent_.
  ExchangeDialog WriteExchange() {
    return [this] {
      ++writes_;
      EXPECT_EQ(exchange_.direction(), ExchangeDirection::kWrite);
      sent_ = exchange_.transfer_buffer();
      return true;
    };
  }

  // Declared after the base's members, so clock_ already exists when socket_ and exchange_ are
  // built.
  testing::ScriptedSocket socket_{clock_};
  ServerExchange exchange_{socket_, clock_, Strings(), 0};
  ParameterImage sent_{};
  int reads_ = 0, writes_ = 0;
};

TEST_F(BasicWebTest, WriteKeepsWhatTheUnitKeeps) {
  const ParameterImage file = Configuration();
  const ParameterImage& unit = unit_.memory;
  const struct {
    RadioCodes codes;
    std::optional<std::uint16_t> pin;
    int positions_kept;  // bytes of 0x000.. taken from the unit, the rest of 0x000-0x00F zero
  } cases[] = {
      {RadioCodes::kKeepAll, std::nullopt, 16},
      {RadioCodes::kDeletePositions2To8, 42, 2},
      {RadioCodes::kDeleteAll, std::nullopt, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.codes));
    // PinNotEntered is set before each write, so the test can see that the web write leaves it as
    // it is.
    session_.PinNotEntered = true;
    EXPECT_EQ(WriteBasicPlusWeb(WebContext(), Inputs("123", c.pin, c.codes), ReadDialog(true),
                                WriteExchange()),
              BasicResult::kDone);
    // positions_kept of 2 means bytes 0 and 1 are the unit's and 0x002-0x00F are zero.
    for (int a = 0; a < 16; ++a) EXPECT_EQ(sent_[a], a < c.positions_kept ? unit[a] : 0) << a;
    // PIN 42 is sent as 0x00, 0x2A; without a PIN, the unit's two bytes go back unchanged.
    const std::vector<std::uint8_t> pin(sent_.begin() + 0x191, sent_.begin() + 0x193);
    const std::vector<std::uint8_t> expected_pin =
        c.pin ? std::vector<std::uint8_t>{0x00, 0x2A}
              : std::vector<std::uint8_t>{unit[0x191], unit[0x192]};
    EXPECT_EQ(pin, expected_pin);
    // PinNotEntered belongs to the writes through the Zix.
    EXPECT_TRUE(session_.PinNotEntered);
    EXPECT_EQ(sent_[0x1B1], 1);
    // The first ID-number field at 0x040 carries the encoded 123.
    EXPECT_EQ(std::vector<std::uint8_t>(sent_.begin() + 0x040, sent_.begin() + 0x048), kField123);
    // The unit's product data, MAC address and password stay the unit's; the rest is the file's.
    for (const WritePlanStep& step : MakeWritePlan(Session{})) {
      for (int a = step.range.first; a <= step.range.last; ++a) {
        EXPECT_EQ(sent_[a], unit[a]) << a;
      }
    }
    EXPECT_EQ(sent_[0x0C0], file[0x0C0]);
    EXPECT_EQ(sent_[0x200], file[0x200]);
  }
  // Each of the three cases reads once and writes once.
  EXPECT_EQ(reads_, 3);
  EXPECT_EQ(writes_, 3);
  // The Zix is not used.
  EXPECT_EQ(port_.opens, 0);
}

TEST_F(BasicWebTest, NothingIsWrittenWithoutTheUnitsImage) {
  // An empty ID number stops before the read, and a failed read stops before the write.
  EXPECT_EQ(WriteBasicPlusWeb(WebContext(), Inputs(""), ReadDialog(true), WriteExchange()),
            BasicResult::kIdNumberMissing);
  EXPECT_EQ(reads_, 0);
  EXPECT_EQ(WriteBasicPlusWeb(WebContext(), Inputs("1"), ReadDialog(false), WriteExchange()),
            BasicResult::kServerExchangeFailed);
  EXPECT_EQ(reads_, 1);
  EXPECT_EQ(writes_, 0);
}

TEST_F(BasicWebTest, ReadForTheRecord) {
  // A failed read leaves the image as it was. A successful one replaces it and marks it as read
  // from the unit.
  data_.WorkingImage.fill(0x11);
  EXPECT_EQ(ReadUnitForRecordWeb(WebContext(), ReadDialog(false)),
            BasicResult::kServerExchangeFailed);
  EXPECT_EQ(data_.WorkingImage[0], 0x11);
  EXPECT_EQ(ReadUnitForRecordWeb(WebContext(), ReadDialog(true)), BasicResult::kDone);
  EXPECT_EQ(data_.WorkingImage, unit_.memory);
  EXPECT_EQ(data_.Origin, ImageOrigin::ReadFromUnit);
}

}  // namespace
}  // namespace vyn
