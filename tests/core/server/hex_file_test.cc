/*
 * Tests the Intel HEX checks. ParseHexFile turns text into one byte vector per record, and
 * ReadHexFile does the same for a file on disk. On failure the result carries a problem whose text
 * names the line. The file.size value counts the text's characters, line ends included. Inputs are
 * built with HexRecord, EndOfFileRecord and HexFileText, so the checksums are correct unless a
 * case changes them on purpose.
 */
#include "core/server/hex_file.h"

#include <gtest/gtest.h>

#include <string>

#include "core/server/hex_test_files.h"
#include "support/temp_folder.h"

namespace vyn {
namespace {

using testing::EndOfFileRecord;
using testing::HexFileText;
using testing::HexRecord;

TEST(HexFileTest, SixteenDataBytesMakeARecordOfTwentyOneBytes) {
  // With 16 data bytes the line has ':' plus 2 × (1 + 2 + 1 + 16 + 1) digits, which is 43
  // characters. The record holds the count, the two address bytes, the type, the data and the
  // checksum, which is 21 bytes.
  const std::string line = HexRecord(0, 0x0100, std::vector<std::uint8_t>(16, 0xAB));
  ASSERT_EQ(line.size(), 43u);
  const HexFileCheck check = ParseHexFile(line + "\r\n" + EndOfFileRecord() + "\r\n");
  ASSERT_TRUE(check.ok()) << check.problem->Text();
  ASSERT_EQ(check.file.records.size(), 2u);
  const std::vector<std::uint8_t>& record = check.file.records[0];
  ASSERT_EQ(record.size(), 21u);
  EXPECT_EQ(record[0], 0x10);  // byte count
  EXPECT_EQ(record[1], 0x01);  // address
  EXPECT_EQ(record[3], 0x00);  // type
  EXPECT_EQ(record[4], 0xAB);
  // The data line is 43 characters plus CR LF, giving 45. The end-of-file line ":00000001FF" is 11
  // characters plus CR LF, giving 13.
  EXPECT_EQ(check.file.size, 45u + 13u);
}

TEST(HexFileTest, LineEndsAndCaseOfDigits) {
  // The checksum is written in lower-case digits. The bytes 04+00+10+00+01+02+03+04 sum to 0x1E,
  // and the two's complement of 0x1E is 0xE2.
  const std::string lower = ":0400100001020304e2";
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"CR LF", lower + "\r\n" + EndOfFileRecord() + "\r\n"},
      {"LF only", lower + "\n" + EndOfFileRecord() + "\n"},
      {"no line end after the last line", lower + "\r\n" + EndOfFileRecord()},
  };
  // All three line-end forms must give the same records. The table below shows that a lone CR is
  // not a line end.
  for (const auto& c : cases) {
    const HexFileCheck check = ParseHexFile(c.text);
    ASSERT_TRUE(check.ok()) << c.name << ": " << check.problem->Text();
    ASSERT_EQ(check.file.records.size(), 2u) << c.name;
    EXPECT_EQ(check.file.records[0],
              (std::vector<std::uint8_t>{0x04, 0x00, 0x10, 0x00, 1, 2, 3, 4, 0xE2}))
        << c.name;
  }
}

TEST(HexFileTest, NinetyNineCharactersWithTheLineEndAreTheLimit) {
  // 43 data bytes: 1 + 10 + 86 = 97 characters, 99 with CR LF.
  const std::string longest = HexRecord(0, 0, std::vector<std::uint8_t>(43, 1));
  ASSERT_EQ(longest.size(), 97u);
  EXPECT_TRUE(ParseHexFile(longest + "\r\n" + EndOfFileRecord() + "\r\n").ok());
  // 44 data bytes give 99 characters before the line end, so 101 with CR LF.
  const std::string longer = HexRecord(0, 0, std::vector<std::uint8_t>(44, 1));
  const HexFileCheck check = ParseHexFile(longer + "\r\n" + EndOfFileRecord() + "\r\n");
  ASSERT_FALSE(check.ok());
  EXPECT_EQ(check.problem->Text(), "line 1: longer than 99 characters with its line end");
}

TEST(HexFileTest, EveryFaultIsNamedWithItsLine) {
  const std::string good = HexRecord(0, 0, {1, 2, 3, 4}) + "\r\n";
  const std::string end = EndOfFileRecord() + "\r\n";
  const struct {
    std::string text;
    std::string problem;
  } table[] = {
      {"", "the file is empty"},
      {std::string("\x7F"
                   "ELF\x02\x01\x01\0\0\0",
                   10),
       "line 1: does not start with ':'"},
      {good + "\r\n" + end, "line 2: empty line"},
      {good + ":0400000001020304F\r\n" + end, "line 2: odd number of hexadecimal digits"},
      {good + ":04000000010203G4F2\r\n" + end, "line 2: 'G' is not a hexadecimal digit"},
      {good + ":04000000" + '\0' + "1020304F2\r\n" + end,
       "line 2: byte 0x00 is not a hexadecimal digit"},
      {good + ":04000000010203F5\r\n" + end,
       "line 2: byte count 4 does not match the record's 3 data bytes"},
      {good + ":0400000001020304F3\r\n" + end, "line 2: wrong checksum"},
      {good + ":0000\r\n" + end, "line 2: too short for a record"},
      {good + ":00000006FA\r\n" + end, "line 2: unknown record type 6"},
      {good + end + good, "line 3: record after the end-of-file record"},
      {good + good, "no end-of-file record at its end (the file may be cut short)"},
      // A CR alone is no line end.
      {good.substr(0, good.size() - 1) + "\r" + end,
       "line 1: byte 0x0D is not a hexadecimal digit"},
  };
  // Only the first fault is reported. The records stay empty even when earlier lines were valid.
  for (const auto& c : table) {
    const HexFileCheck check = ParseHexFile(c.text);
    ASSERT_FALSE(check.ok()) << c.problem;
    EXPECT_EQ(check.problem->Text(), c.problem);
    EXPECT_TRUE(check.file.records.empty());
  }
}

TEST(HexFileTest, AHundredThousandLinesAreTheMost) {
  // HexFileText(n) counts the end-of-file record among its n lines. Exactly kMaxHexLines passes,
  // and one line more fails at that line's number.
  EXPECT_TRUE(ParseHexFile(HexFileText(kMaxHexLines)).ok());
  const HexFileCheck check = ParseHexFile(HexFileText(kMaxHexLines + 1));
  ASSERT_FALSE(check.ok());
  EXPECT_EQ(check.problem->Text(), "line 100001: more than 100000 lines");
}

TEST(HexFileTest, FilesThatCannotBeRead) {
  testing::TempFolder folder;
  EXPECT_EQ(ReadHexFile(folder.File("gone.hex")).problem->Text(), "cannot be read (not found)");
  EXPECT_EQ(ReadHexFile(folder.Path().string()).problem->Text(),
            "cannot be read (a folder, not a file)");
  std::string content;
  // The optional second argument receives the file's raw text, so file.size can be checked against
  // it.
  const HexFileCheck check = ReadHexFile(folder.Write("ok.hex", HexFileText(3)), &content);
  ASSERT_TRUE(check.ok());
  EXPECT_EQ(content, HexFileText(3));
  EXPECT_EQ(check.file.size, content.size());
}

TEST(HexFileTest, PacketCount) {
  // The expected values fit ceil(lines / 40) + 1. For example 81 → 3 + 1 = 4, and 100000 → 2500 +
  // 1 = 2501.
  EXPECT_EQ(DataPacketCount(100), 4);
  EXPECT_EQ(DataPacketCount(80), 3);
  EXPECT_EQ(DataPacketCount(81), 4);
  EXPECT_EQ(DataPacketCount(1), 2);
  EXPECT_EQ(DataPacketCount(kMaxHexLines), 2501);
}

}  // namespace
}  // namespace vyn
