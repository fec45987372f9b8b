/*
 * Drives the firmware server in two ways: FirmwareServer.Handle is fed single datagrams and its
 * answers are checked byte by byte, and ServeFirmware runs it on a scripted socket in virtual time
 * against a scripted unit that fetches the file. The server answers a read request with a tsize
 * option and sends the hex records in numbered data blocks as acknowledgements arrive. It also
 * answers the unit's text messages, and it is finished once the unit reports its application
 * version after the whole file was read. Callbacks report the total packet count and the number of
 * each packet sent, and the fixtures record them.
 */
#include "core/server/firmware_transfer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/server/hex_test_files.h"
#include "core/server/scripted_firmware_unit.h"
#include "core/server/scripted_socket.h"
#include "support/temp_folder.h"

namespace vyn {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::HexFileText;
using testing::ScriptedFirmwareUnit;
using testing::ScriptedSocket;
using testing::SocketProxy;

// The PC address the server puts into its File Info answers, seen there as 192.168.1.20.
constexpr Ipv4Address kPc{192, 168, 1, 20};

Bytes Of(const std::string& text) { return Bytes(text.begin(), text.end()); }
std::string TextOf(const std::optional<Bytes>& bytes) {
  // A missing answer prints as "(no answer)", so a failed expectation shows that instead of an
  // empty string.
  return bytes ? std::string(bytes->begin(), bytes->end()) : "(no answer)";
}
Bytes Packet(std::uint16_t opcode, std::uint16_t block) {
  return ScriptedFirmwareUnit::Packet(opcode, block);
}
// A TFTP read request, opcode 1, for the file name "f" in octet mode.
const Bytes kReadRequest{0, 1, 'f', 0, 'o', 'c', 't', 'e', 't', 0};

std::vector<std::vector<std::uint8_t>> RecordsOf(const std::string& text) {
  return ParseHexFile(text).file.records;
}

// The records a data packet carries.
std::vector<Bytes> PacketRecords(const Bytes& packet) {
  std::vector<Bytes> records;
  // Bytes 0 to 3 are the opcode and block number; after them each record follows its own length
  // byte, and a 0 length byte ends the list. Example: the header, then 3,a,b,c, then 0 gives one
  // record {a,b,c}.
  std::size_t at = 4;
  while (at < packet.size() && packet[at] != 0) {
    records.emplace_back(packet.begin() + static_cast<long>(at) + 1,
                         packet.begin() + static_cast<long>(at + 1 + packet[at]));
    at += 1 + packet[at];
  }
  EXPECT_EQ(at + 1, packet.size()) << "a data packet ends with one 0 byte after its records";
  return records;
}

class FirmwareServerTest : public ::testing::Test {
 protected:
  // The server gets the parsed records, the size of the hex text in bytes, the PC address and the
  // port; the file has 100 lines unless a test asks otherwise.
  explicit FirmwareServerTest(std::size_t lines = 100)
      : text_(HexFileText(lines)), server_(RecordsOf(text_), text_.size(), kPc, kFirmwarePort) {
    // Recording the callbacks lets tests check the reported numbers in the order they came.
    server_.on_total_packets = [this](int n) { totals_.push_back(n); };
    server_.on_uploaded_packet = [this](int n) { uploaded_.push_back(n); };
  }
  std::optional<Bytes> Send(const Bytes& bytes) { return server_.Handle(bytes); }
  // The read request, its option acknowledgement and block 0's acknowledgement: block 1.
  Bytes Start() {
    Send(kReadRequest);
    return *Send(Packet(4, 0));
  }

  std::string text_;
  FirmwareServer server_;
  std::vector<int> totals_;
  std::vector<int> uploaded_;
};

TEST_F(FirmwareServerTest, AHundredLinesGoInThreeBlocksThenEmptyPackets) {
  const std::optional<Bytes> option = Send(kReadRequest);
  ASSERT_TRUE(option.has_value());
  // The total is reported as soon as the read request arrives, before any data block is sent.
  EXPECT_EQ(totals_, std::vector<int>{4});

  const std::vector<Bytes> all = RecordsOf(text_);
  std::vector<Bytes> sent;
  Bytes packet = *Send(Packet(4, 0));
  // Here the blocks carry 40, 40 and 20 records, and every block after the file's end is an empty
  // data packet of 5 bytes: the header and the closing 0.
  const std::size_t expected_counts[] = {40, 40, 20, 0, 0};
  for (std::uint16_t block = 1; block <= 5; ++block) {
    ASSERT_GE(packet.size(), 5u);
    EXPECT_EQ(Bytes(packet.begin(), packet.begin() + 4), Packet(3, block));
    const std::vector<Bytes> records = PacketRecords(packet);
    EXPECT_EQ(records.size(), expected_counts[block - 1]) << "block " << block;
    sent.insert(sent.end(), records.begin(), records.end());
    // whole_file_read turns true as soon as block 3, with the last 20 records, has been sent,
    // before that block is acknowledged.
    EXPECT_EQ(server_.whole_file_read(), block >= 3);
    packet = *Send(Packet(4, block));
  }
  EXPECT_EQ(sent, all);
  EXPECT_EQ(Packet(3, 6), Bytes(packet.begin(), packet.begin() + 4));
  EXPECT_EQ(packet.size(), 5u);
  // Five numbers, 2 to 6, for the six data blocks sent; the last one is 6, the block sent last.
  EXPECT_EQ(uploaded_, (std::vector<int>{2, 3, 4, 5, 6}));
}

TEST(FirmwareServerOptionTest, TransferSizeOfAFileOf12345Bytes) {
  // A single record is enough; the option carries the given byte size, 12345, not a size taken
  // from the records.
  FirmwareServer server({{0, 0, 0, 1, 0xFF}}, 12345, kPc, kFirmwarePort);
  const std::optional<Bytes> option = server.Handle(kReadRequest);
  // Opcode, "tsize", 0, the five digits, 0: fourteen bytes, as RFC 2347 lays the option out.
  const std::string expected(
      "\0\6tsize\0"
      "12345\0",
      14);
  EXPECT_EQ(TextOf(option), expected);
}

TEST_F(FirmwareServerTest, OldAcknowledgementsErrorsAndFutureBlocksGetTheCurrentPacketAgain) {
  Start();
  // block2 is data block 2, the packet that each following case expects to get again.
  const Bytes block2 = *Send(Packet(4, 1));
  const struct {
    const char* name;
    Bytes datagram;
  } cases[] = {
      {"acknowledgement of block 1", Packet(4, 1)},
      {"acknowledgement of block 0 again", Packet(4, 0)},
      {"error packet", {0, 5, 0, 0, 'e', 0}},
      {"bare error opcode", {0, 5}},
      {"acknowledgement of a block not yet sent", Packet(4, 9)},
  };
  for (const auto& c : cases) {
    // A datagram that is not the acknowledgement of the current block brings the current packet
    // again and leaves the block number at 2.
    EXPECT_EQ(Send(c.datagram), block2) << c.name;
    EXPECT_EQ(server_.current_block(), 2) << c.name;
  }
  // The transfer goes on where it was.
  const std::vector<Bytes> records = PacketRecords(*Send(Packet(4, 2)));
  ASSERT_EQ(records.size(), 20u);
  // Blocks 1 and 2 carried records 0 to 79, so block 3 starts with record 80.
  EXPECT_EQ(records.front(), RecordsOf(text_)[80]);
}

TEST_F(FirmwareServerTest, TextMessages) {
  const struct {
    std::string message;
    std::string answer;
  } before_the_end[] = {
      {"ID:4711;Waiting", "ID:4711;File Info,192.168.1.20,vyn_ip_ftp.hex,0,45000,"},
      {"ID:4711;Waiting for file", "ID:4711;File Info,192.168.1.20,vyn_ip_ftp.hex,0,45000,"},
      {"ID:4711;Boot SW Version:01.00", "ID:4711"},
      {"ID:4711;Appl SW Version:02.01", "ID:4711;ACK,10,Appl SW Version"},
      {"ID:4711;Hello", "ID:4711;ACK,10,Appl SW Version"},
      {"ID:4711", "ID:4711;ACK,10,Appl SW Version"},
      {std::string("ID:47\0;Waiting", 14), "ID:47;ACK,10,Appl SW Version"},
  };
  // Before the file is read, "Waiting" messages get the File Info with the address, file name, 0
  // and port 45000, a boot version gets the bare identifier, and anything else gets ACK,10,Appl SW
  // Version. A 0 byte ends the text, so the last case is read as "ID:47" and not as Waiting.
  for (const auto& c : before_the_end)
    EXPECT_EQ(TextOf(Send(Of(c.message))), c.answer) << c.message;
  EXPECT_FALSE(server_.finished());

  Start();
  for (std::uint16_t block = 1; block <= 3; ++block) Send(Packet(4, block));
  ASSERT_TRUE(server_.whole_file_read());
  // Once the whole file was read, the application version message gets no answer, finishes the
  // server, and the version is kept without its line end.
  EXPECT_EQ(Send(Of("ID:4711;Appl SW Version:02.01.07\r\n")), std::nullopt);
  EXPECT_TRUE(server_.finished());
  EXPECT_EQ(server_.version(), "02.01.07");
}

TEST(ReportedVersionTest, TheTextAfterTheColon) {
  // The version is the text after the first colon: trailing blanks and the line end are dropped, a
  // leading blank stays, and control characters become '?'.
  EXPECT_EQ(ReportedVersion("Appl SW Version:02.01"), "02.01");
  EXPECT_EQ(ReportedVersion("Appl SW Version: 2.1 \r\n"), " 2.1");
  EXPECT_EQ(ReportedVersion("Appl SW Version"), "");
  EXPECT_EQ(ReportedVersion(std::string("Appl SW Version:1\x01\x1B", 19)), "1??");
}

TEST_F(FirmwareServerTest, DatagramsThatAreNoPacketOfTheTransfer) {
  EXPECT_EQ(Send({}), std::nullopt);
  EXPECT_EQ(Send({0}), std::nullopt);
  EXPECT_EQ(Send({'I'}), std::nullopt);
  // Before the transfer began there is nothing to send again.
  EXPECT_EQ(Send(Packet(4, 3)), std::nullopt);
  // An error packet that comes before the transfer began also gets nothing.
  EXPECT_EQ(Send({0, 5, 0, 1}), std::nullopt);
  // A short acknowledgement carries no block.
  EXPECT_EQ(Send({0, 4, 0}), std::nullopt);
  // Unknown opcodes, a write request and data from the unit get an empty datagram.
  for (const Bytes& unknown : {Bytes{0, 0}, Bytes{0, 2, 'f', 0}, Bytes{0, 3, 0, 1, 0}, Bytes{0, 6},
                               Bytes{0, 7, 1}, Bytes{0xFF, 0xFF}}) {
    EXPECT_EQ(Send(unknown), Bytes{});
  }
  // Only the first 1024 bytes of a datagram count.
  const std::string long_identifier = "ID" + std::string(2000, 'x');
  EXPECT_EQ(TextOf(Send(Of(long_identifier + ";Waiting"))),
            long_identifier.substr(0, 1024) + ";ACK,10,Appl SW Version");
  // Text messages leave the block number at 0.
  EXPECT_EQ(server_.current_block(), 0);
}

TEST_F(FirmwareServerTest, AReadRequestStartsTheFileAgain) {
  Start();
  Send(Packet(4, 1));
  Send(Packet(4, 2));
  ASSERT_TRUE(server_.whole_file_read());
  Send(kReadRequest);
  EXPECT_FALSE(server_.whole_file_read());
  // A late acknowledgement of the old transfer is not taken for the new one.
  EXPECT_EQ(Send(Packet(4, 3)), std::nullopt);
  const Bytes first = *Send(Packet(4, 0));
  EXPECT_EQ(Bytes(first.begin(), first.begin() + 4), Packet(3, 1));
  EXPECT_EQ(PacketRecords(first).front(), RecordsOf(text_).front());
  // Each read request reports the total again.
  EXPECT_EQ(totals_, (std::vector<int>{4, 4}));
}

// ---- ServeFirmware on a socket in virtual time.

class CountingPump : public EventPump {
 public:
  // Counts how often ServeFirmware lets pending events run while it waits.
  void ProcessPendingEvents() override { ++calls; }
  int calls = 0;
};

class ServeFirmwareTest : public ::testing::Test {
 protected:
  ServeFirmwareTest() : socket_(clock_), unit_(socket_) {
    // The working copy is the 100-line hex file, written under the name ServeFirmware reads.
    working_copy_ = folder_.Write(kFirmwareFileName, HexFileText(100));
  }

  FirmwareTransferContext Context() {
    // Each call makes a new proxy onto the one scripted socket, so every Serve owns its socket
    // while the script and the sent list stay shared; no_socket_ makes creation fail.
    return {[this]() -> std::unique_ptr<DatagramSocket> {
              if (no_socket_) return nullptr;
              return std::make_unique<SocketProxy>(socket_);
            },
            clock_,
            pump_,
            working_copy_,
            kPc,
            kFirmwarePort,
            [this](const std::string& text) { warnings_.push_back(text); },
            [this](int n) { totals_.push_back(n); },
            [this](int n) { uploaded_.push_back(n); }};
  }
  ServeResult Serve(int limit_seconds = 90) {
    // start_ marks the virtual time at which the serve began, for the time-limit checks.
    start_ = clock_.NowMs();
    return ServeFirmware(Context(), limit_seconds, version_);
  }

  FakeClock clock_;
  ScriptedSocket socket_;
  ScriptedFirmwareUnit unit_;
  CountingPump pump_;
  testing::TempFolder folder_;
  std::string working_copy_;
  bool no_socket_ = false;
  std::vector<std::string> warnings_;
  std::vector<int> totals_;
  std::vector<int> uploaded_;
  std::string version_;
  std::uint64_t start_ = 0;
};

TEST_F(ServeFirmwareTest, TheUnitFetchesTheWholeFileAndReportsItsVersion) {
  unit_.Call(3000);
  EXPECT_EQ(Serve(), ServeResult::kVersionReported);
  EXPECT_EQ(version_, "02.01.07");
  EXPECT_EQ(unit_.records, RecordsOf(HexFileText(100)));
  EXPECT_EQ(unit_.answers,
            (std::vector<std::string>{"ID:4711",
                                      "ID:4711;File Info,192.168.1.20,vyn_ip_ftp.hex,0,"
                                      "45000,"}));
  EXPECT_EQ(totals_, std::vector<int>{4});
  EXPECT_EQ(uploaded_, (std::vector<int>{2, 3, 4, 5}));
  EXPECT_TRUE(socket_.IsBound());
  EXPECT_EQ(socket_.LocalPort(), kFirmwarePort);
  for (const ScriptedSocket::Sent& sent : socket_.sent) {
    EXPECT_EQ(sent.host, "127.0.0.1");  // the sender of the datagram answered
    EXPECT_EQ(sent.port, 46000);
  }
  // The wait loop lets pending events run again and again instead of blocking.
  EXPECT_GT(pump_.calls, 10);
  EXPECT_TRUE(warnings_.empty());
}

TEST_F(ServeFirmwareTest, ErrorsAndOldAcknowledgementsOnTheWay) {
  unit_.error_at_block = 2;
  unit_.old_ack_at_block = 3;
  unit_.Call(100);
  EXPECT_EQ(Serve(), ServeResult::kVersionReported);
  EXPECT_EQ(unit_.records, RecordsOf(HexFileText(100)));
  // The error at block 2 and the old acknowledgement at block 3 each make the server send that
  // same block once more, so 2 and 3 appear twice.
  EXPECT_EQ(unit_.blocks, (std::vector<std::uint16_t>{1, 2, 2, 3, 3, 4}));
}

TEST_F(ServeFirmwareTest, ASilentUnitEndsAtTheTimeLimit) {
  EXPECT_EQ(Serve(90), ServeResult::kNotBoundOrTimedOut);
  // A silent unit costs exactly the start pause plus the 90 s limit in virtual time.
  EXPECT_EQ(clock_.NowMs() - start_, kServeStartPauseMs + 90'000);
  EXPECT_TRUE(warnings_.empty());
}

TEST_F(ServeFirmwareTest, AUnitThatGivesUpHalfwayEndsAtTheTimeLimitToo) {
  unit_.give_up_at_block = 2;
  unit_.Call(100);
  EXPECT_EQ(Serve(90), ServeResult::kNotBoundOrTimedOut);
  // Only block 1's 40 records reached the unit before it stopped.
  EXPECT_EQ(unit_.records.size(), 40u);
}

TEST_F(ServeFirmwareTest, NoEndpoint) {
  socket_.port_taken = true;
  // A taken port is reported as a warning, but the serve ends with the same result as a timeout.
  EXPECT_EQ(Serve(), ServeResult::kNotBoundOrTimedOut);
  EXPECT_EQ(warnings_, std::vector<std::string>{"Could not bind name to socket"});
  no_socket_ = true;
  EXPECT_EQ(Serve(), ServeResult::kNoSocket);
  EXPECT_EQ(warnings_.back(), "Could not create socket");
  // Without a socket the serve returns at once, before any pause.
  EXPECT_EQ(clock_.NowMs(), start_);
}

TEST_F(ServeFirmwareTest, AWorkingCopyThatIsGone) {
  std::filesystem::remove(working_copy_);
  // A missing working copy gives its own result and a warning that names the file and why it could
  // not be read.
  EXPECT_EQ(Serve(), ServeResult::kWorkingCopyUnreadable);
  EXPECT_EQ(warnings_,
            std::vector<std::string>{"Could not read vyn_ip_ftp.hex: cannot be read (not found)"});
}

}  // namespace
}  // namespace vyn
