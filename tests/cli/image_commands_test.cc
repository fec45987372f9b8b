// vynctl show, convert and diff, and the default-configuration generator, run as a user would.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/image/codecs.h"
#include "core/image/field_catalogue.h"
#include "core/strings/message_ids.h"
#include "core/strings/string_table.h"
#include "support/run_program.h"

namespace vyn {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

using RunResult = testing_support::ProgramRun;
using Words = std::vector<std::string>;

// Reads the whole file in binary through its stream buffer; a file that cannot be opened gives an
// empty string.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream data;
  data << in.rdbuf();
  return data.str();
}

Bytes ReadBytes(const fs::path& path) {
  const std::string text = ReadText(path);
  return Bytes(text.begin(), text.end());
}

void WriteBytes(const fs::path& path, const Bytes& bytes) {
  // The default open mode truncates an existing file, so exactly bytes.size() bytes remain.
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// A JSON object whose values are strings or numbers, as `vynctl show --json` writes it; the
// values come back as their text. nullopt when the text is not such an object.
class JsonObject {
 public:
  // Reads '{', accepts an empty object, then reads key-colon-value pairs separated by commas, and
  // requires '}' followed only by whitespace. emplace refuses a repeated key, so {"a": 1, "a": 2}
  // gives nullopt.
  static std::optional<std::map<std::string, std::string>> Parse(const std::string& text) {
    JsonObject parser(text);
    std::map<std::string, std::string> object;
    if (!parser.Take('{')) return std::nullopt;
    if (parser.Take('}')) return parser.AtEnd() ? std::optional(object) : std::nullopt;
    do {
      std::string key, value;
      if (!parser.String(key) || !parser.Take(':') || !parser.Value(value)) return std::nullopt;
      if (!object.emplace(key, value).second) return std::nullopt;
    } while (parser.Take(','));
    if (!parser.Take('}') || !parser.AtEnd()) return std::nullopt;
    return object;
  }

 private:
  explicit JsonObject(const std::string& text) : text_(text) {}
  // Each token reader calls this first, so whitespace may stand between any two tokens.
  void Space() {
    while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
  }
  bool AtEnd() {
    Space();
    return pos_ == text_.size();
  }
  bool Take(char c) {
    Space();
    // Consumes c only when it is the next character after whitespace; the comma operator advances
    // and returns true in one statement.
    if (pos_ < text_.size() && text_[pos_] == c) return ++pos_, true;
    return false;
  }
  bool String(std::string& out) {
    if (!Take('"')) return false;
    while (pos_ < text_.size()) {
      const unsigned char c = text_[pos_++];
      if (c == '"') return true;
      if (c < 0x20) return false;
      if (c != '\\') {
        out += static_cast<char>(c);
        continue;
      }
      if (pos_ >= text_.size()) return false;
      const char e = text_[pos_++];
      if (e == 'u') {
        if (pos_ + 4 > text_.size()) return false;
        out += static_cast<char>(std::stoi(text_.substr(pos_, 4), nullptr, 16));
        pos_ += 4;
      } else if (std::string("\"\\/bfnrt").find(e) != std::string::npos) {
        out += e;
      } else {
        return false;
      }
    }
    // The text ended before the closing quote.
    return false;
  }
  // Numbers are kept as their text, an optional minus followed by digits and dots, so 5 comes back
  // as "5". Words such as true or null give an empty token and fail.
  bool Value(std::string& out) {
    Space();
    if (pos_ < text_.size() && text_[pos_] == '"') return String(out);
    const std::size_t start = pos_;
    if (pos_ < text_.size() && text_[pos_] == '-') ++pos_;
    while (pos_ < text_.size() &&
           (std::isdigit(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '.'))
      ++pos_;
    out = text_.substr(start, pos_ - start);
    return !out.empty() && out != "-";
  }

  // A reference, so the parser may live only within Parse while the caller's string exists.
  const std::string& text_;
  std::size_t pos_ = 0;
};

class ImageCommandsTest : public testing::Test {
 protected:
  void SetUp() override {
    // Each test gets a folder under gtest's TempDir named after the process id and the test name.
    // It is removed first, so files from an earlier run cannot affect the checks.
    dir_ = fs::path(testing::TempDir()) /
           ("vynctl_image_" + std::to_string(getpid()) + "_" +
            std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // BinPath gives the program's path in the build; the arguments are taken by value.
  static RunResult Program(const std::string& program, Words args) {
    args.insert(args.begin(), testing_support::BinPath(program));
    return testing_support::RunProgram(args);
  }
  // Every run gets the test's own data folder, prepared on first use.
  RunResult Vynctl(Words args) const {
    // --data-dir goes after the command's own words and options.
    args.insert(args.end(), {"--data-dir", Path("data")});
    return Program("vynctl", std::move(args));
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  // The default image every test starts from, read fresh on each call.
  static Bytes DefaultImage() { return ReadBytes(fs::path(VYN_BIN_DIR) / "Default.b"); }

  // An old 512-byte file: A = 0W123#, C = 123 in dial digits, alarm code A = 1234A.
  static Bytes ShortLayoutFile() {
    // The default is cut to the short size, and 0x010 to 0x06F is filled with 0xAA so that bytes
    // the encoder does not write stay visible. Two telephone numbers go into the slots at 0x010
    // and 0x020, and the alarm code goes to 0x040.
    Bytes bytes = DefaultImage();
    bytes.resize(kShortImageSize);
    std::fill(bytes.begin() + 0x010, bytes.begin() + 0x070, 0xAA);
    const DialField a = EncodeDialDigits("0W123#", DialKind::kTelephone);
    const DialField c = EncodeDialDigits("123", DialKind::kTelephone);
    const DialField code = EncodeDialDigits("1234A", DialKind::kAlarmCode);
    std::copy(a.begin(), a.end(), bytes.begin() + 0x010);
    std::copy(c.begin(), c.end(), bytes.begin() + 0x020);
    std::copy(code.begin(), code.end(), bytes.begin() + 0x040);
    return bytes;
  }

  fs::path dir_;
};

TEST_F(ImageCommandsTest, ShowsTheGeneratedDefaultConfigurationAsJson) {
  const RunResult run = Vynctl({"show", std::string(VYN_BIN_DIR) + "/Default.b", "--json"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const auto object = JsonObject::Parse(run.out);
  ASSERT_TRUE(object.has_value()) << run.out;
  // Alternate fields are left out of the JSON, so the object has one key per catalogue entry whose
  // alternate flag is false.
  const auto listed = std::count_if(FieldCatalogue().begin(), FieldCatalogue().end(),
                                    [](const FieldInfo& f) { return !f.alternate; });
  EXPECT_EQ(static_cast<long>(object->size()), listed);
  EXPECT_EQ(object->at("LayoutVersion"), "5");
  EXPECT_NE(object->at("TestAlarmInterval"), "0");
  EXPECT_EQ(object->at("TimeZoneGroup"), "1");
  EXPECT_EQ(object->at("TelephoneNumber.A"), "");
  EXPECT_EQ(object->at("NetworkMask"), "255.255.255.0");
  EXPECT_EQ(DefaultImage()[0x1B1], 1);
}

TEST_F(ImageCommandsTest, ShowEscapesTextsForJsonAndListsFieldsWithAddresses) {
  Bytes bytes = DefaultImage();
  // The text holds a quote, a backslash, the control byte 0x01 and a byte above 0x7F, and must
  // come back unchanged through the JSON escaping.
  const std::string odd = "a\"b\\c\x01\xE4";
  std::copy(odd.begin(), odd.end(), bytes.begin() + 0x200);  // NtpServer
  // A zero after the text ends the field's string.
  bytes[0x200 + odd.size()] = 0;
  WriteBytes(dir_ / "odd.Rodid", bytes);
  const RunResult json = Vynctl({"show", Path("odd.Rodid"), "--json"});
  ASSERT_EQ(json.exit_code, 0) << json.err;
  const auto object = JsonObject::Parse(json.out);
  ASSERT_TRUE(object.has_value()) << json.out;
  EXPECT_EQ(object->at("NtpServer"), odd);

  const RunResult table = Vynctl({"show", Path("odd.Rodid")});
  ASSERT_EQ(table.exit_code, 0) << table.err;
  // The table shows a single address for a one-byte field and a range for a longer one, such as
  // 0x010-0x017 for number A's 8-byte slot.
  EXPECT_NE(table.out.find("0x0C2        TestAlarmInterval"), std::string::npos) << table.out;
  EXPECT_NE(table.out.find("0x010-0x017  TelephoneNumber.A"), std::string::npos);
}

// Values that the field's own text would not give back show as their raw bytes, which are
// strings in JSON even for number fields.
TEST_F(ImageCommandsTest, ShowGivesRawBytesWhereTheValueTextWouldNotReadBack) {
  Bytes bytes = DefaultImage();
  bytes[0x0CD] = 0x05;  // AlarmButtonIllumination: on, but not as the tool writes it
  WriteBytes(dir_ / "raw.Rodid", bytes);
  const RunResult json = Vynctl({"show", Path("raw.Rodid"), "--json"});
  ASSERT_EQ(json.exit_code, 0) << json.err;
  const auto object = JsonObject::Parse(json.out);
  ASSERT_TRUE(object.has_value()) << json.out;
  // Raw bytes show as "0x" followed by two hex digits per byte, so a four-byte field gives
  // "0x00000000".
  EXPECT_EQ(object->at("AlarmButtonIllumination"), "0x05");
  EXPECT_EQ(object->at("DuplexSignalRelease"), "0x00000000");  // no gain, not 0 dB
  EXPECT_EQ(object->at("DuplexSignalDetect"), "125");
  // The raw value is a quoted JSON string, written with one space after the colon.
  EXPECT_NE(json.out.find("\"AlarmButtonIllumination\": \"0x05\""), std::string::npos);
}

TEST_F(ImageCommandsTest, ShowReportsAByteOutsideItsList) {
  Bytes bytes = DefaultImage();
  bytes[0x070] = 9;  // CallSequence.1.1: 0-6 only
  WriteBytes(dir_ / "bad.Rodid", bytes);
  const RunResult run = Vynctl({"show", Path("bad.Rodid")});
  // Exit 4 marks an invalid byte while the listing still goes to stdout.
  EXPECT_EQ(run.exit_code, 4);
  EXPECT_NE(run.err.find("0x070"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("CallSequence.1.1"), std::string::npos) << run.err;
  EXPECT_NE(run.out.find("CallSequence.1.1"), std::string::npos);  // still listed

  // With a settings file whose CallSequence list holds 9 the same byte is valid.
  std::string values = ReadText(fs::path(VYN_BIN_DIR) / "Values.i");
  // The search starts at the [CallSequence] section, so the end marker of another section is not
  // taken. The 7-character "7=<END>" is replaced by an entry for 9 and an end marker at 10.
  const std::size_t at = values.find("7=<END>", values.find("[CallSequence]"));
  ASSERT_NE(at, std::string::npos);
  values.replace(at, 7, "9=X\n10=<END>");
  std::ofstream(dir_ / "Values.ini") << values;
  EXPECT_EQ(Vynctl({"show", Path("bad.Rodid"), "--values", Path("Values.ini")}).exit_code, 0);
}

TEST_F(ImageCommandsTest, CommandsRefuseFilesOfOtherSizes) {
  WriteBytes(dir_ / "thousand", Bytes(1000, 0));
  // Each command refuses a 1000-byte file with exit 1 and the standard load message; convert
  // writes no output.
  for (const std::string command : {"show", "convert", "diff"}) {
    Words args = {command, Path("thousand")};
    if (command == "convert") args.insert(args.end(), {"-o", Path("out")});
    if (command == "diff") args.push_back(Path("thousand"));
    const RunResult run = Vynctl(args);
    EXPECT_EQ(run.exit_code, 1) << command;
    EXPECT_NE(run.err.find("Kann ausgewählte Konfiguration nicht laden."), std::string::npos)
        << command << ": " << run.err;
    EXPECT_EQ(StringTable::Builtin().Text(msg::kCannotLoadConfiguration),
              "Kann ausgewählte Konfiguration nicht laden.");
  }
  EXPECT_FALSE(fs::exists(dir_ / "out"));
  // A missing file argument or an unknown option is a usage error with exit 2.
  EXPECT_EQ(Vynctl({"show"}).exit_code, 2);
  EXPECT_EQ(Vynctl({"convert", Path("thousand")}).exit_code, 2);
  EXPECT_EQ(Vynctl({"diff", Path("thousand")}).exit_code, 2);
  EXPECT_EQ(Vynctl({"show", Path("thousand"), "--bogus"}).exit_code, 2);
}

TEST_F(ImageCommandsTest, ConvertMovesShortLayoutNumbersIntoThePool) {
  const Bytes old_file = ShortLayoutFile();
  WriteBytes(dir_ / "old.Rodid", old_file);
  const RunResult run = Vynctl({"convert", Path("old.Rodid"), "-o", Path("new.Rodid")});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const Bytes converted = ReadBytes(dir_ / "new.Rodid");
  ASSERT_EQ(converted.size(), kImageSize);
  // Each slot's first byte now indexes the number pool. A uses entry 0, the empty B slot at 0x018
  // holds 0xFF, and C uses entry 1.
  EXPECT_EQ(converted[0x010], 0);
  EXPECT_EQ(converted[0x018], 0xFF);
  EXPECT_EQ(converted[0x020], 1);
  EXPECT_TRUE(std::all_of(converted.begin() + 0x011, converted.begin() + 0x018,
                          [](std::uint8_t b) { return b == 0xAA; }));
  // The pool at 0x600 holds length-prefixed texts: 6 then "0W123#", and 3 then "123", 11 bytes in
  // all.
  const std::string pool(converted.begin() + 0x600, converted.begin() + 0x60B);
  EXPECT_EQ(pool, std::string("\x06"
                              "0W123#\x03"
                              "123",
                              11));
  EXPECT_TRUE(std::equal(old_file.begin() + 0x040, old_file.begin() + 0x200,
                         converted.begin() + 0x040));  // alarm codes and the rest unchanged
  // The converted image beyond the short layout's 512 bytes is zero up to the pool.
  EXPECT_TRUE(std::all_of(converted.begin() + 0x200, converted.begin() + 0x600,
                          [](std::uint8_t b) { return b == 0; }));

  // The same configuration in either layout.
  EXPECT_EQ(Vynctl({"diff", Path("old.Rodid"), Path("new.Rodid")}).exit_code, 0);
}

TEST_F(ImageCommandsTest, DiffNamesTheFieldsAndBytesThatDiffer) {
  const Bytes a = DefaultImage();
  Bytes b = a;
  b[0x0C2] = 48;    // TestAlarmInterval
  b[0x0BE] = 0x11;  // an unnamed byte
  WriteBytes(dir_ / "a", a);
  WriteBytes(dir_ / "b", b);
  EXPECT_EQ(Vynctl({"diff", Path("a"), Path("a")}).exit_code, 0);
  const RunResult run = Vynctl({"diff", Path("a"), Path("b")});
  EXPECT_EQ(run.exit_code, 3);
  // The default TestAlarmInterval is 24. Here the field's line comes before the line of the
  // lower-addressed unnamed byte.
  EXPECT_EQ(run.out, "0x0C2 TestAlarmInterval: 24 -> 48\n0x0BE: 0 -> 17\n");
}

TEST_F(ImageCommandsTest, DiffCountsTheBytesNoFieldReadsAndComparesBytesOnRequest) {
  const Bytes a = DefaultImage();
  Bytes b = a;
  // XOR flips bits, so the byte differs whatever value the default holds.
  b[0x76E] ^= 0x5A;  // the end of the number pool, which no slot of the default uses
  b[0x017] ^= 0x01;  // the filler at the end of telephone number A's slot
  WriteBytes(dir_ / "a", a);
  WriteBytes(dir_ / "b", b);
  RunResult run = Vynctl({"diff", Path("a"), Path("b")});
  // Every field reads the same: still no difference, but not silently.
  EXPECT_EQ(run.exit_code, 0) << run.err;
  // Two bytes are counted, 0x017 and 0x76E, and the exit code stays 0 because no field value
  // changed.
  EXPECT_EQ(run.out, "2 bytes differ that no field reads (--bytes shows them)\n");

  run = Vynctl({"diff", Path("a"), Path("b"), "--bytes"});
  EXPECT_EQ(run.exit_code, 3) << run.err;
  // With --bytes each differing byte is listed under the field whose range covers it, the filler
  // and the unused pool included, and the exit code becomes 3.
  EXPECT_EQ(run.out, "0x017 TelephoneNumber.A: " + std::to_string(a[0x017]) + " -> " +
                         std::to_string(b[0x017]) + "\n0x76E NumberPool: " +
                         std::to_string(a[0x76E]) + " -> " + std::to_string(b[0x76E]) + "\n");
  EXPECT_EQ(Vynctl({"diff", Path("a"), Path("a"), "--bytes"}).exit_code, 0);

  // A byte a field reads is told once, by its field.
  b = a;
  b[0x0C2] = 48;
  WriteBytes(dir_ / "b", b);
  run = Vynctl({"diff", Path("a"), Path("b")});
  // The changed byte appears once, on its field's line, and not again as a raw byte.
  EXPECT_EQ(run.out, "0x0C2 TestAlarmInterval: 24 -> 48\n");
}

TEST_F(ImageCommandsTest, TheGeneratorRefusesBadLinesWithTheirLineNumber) {
  // Each source must be refused with exit 1, a message giving its line number after the colon, and
  // no output file. The last case is found only after reading, since TestAlarmInterval is never
  // set.
  const struct {
    const char* source;
    const char* message;
  } cases[] = {
      {"# comment\nNoSuchField = 1\n", ":2: unknown field 'NoSuchField'"},
      {"RepeatSequence = many\n", ":1: RepeatSequence = 'many'"},
      {"TestAlarmInterval = 0\n", ":1: TestAlarmInterval"},
      {"RepeatSequence = 1\nRepeatSequence = 2\n", ":2: field 'RepeatSequence' given twice"},
      {"TelephoneNumber.A = 030 X\n", ":1: '030 X' is not a dial number"},
      {"TestAlarmInterval = 1\nTimeZoneIndex = 7\nTimeZoneGroup = 1\n",
       ":3: TimeZoneGroup does not match"},
      {"RepeatSequence 2\n", ":1: expected"},
      {"RepeatSequence = 2\n", "TestAlarmInterval must not be 0"},
  };
  for (const auto& c : cases) {
    std::ofstream(dir_ / "config.txt") << c.source;
    const RunResult run = Program("vyn-mkdefault", {Path("config.txt"), Path("out.b")});
    EXPECT_EQ(run.exit_code, 1) << c.source;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.source << run.err;
    EXPECT_FALSE(fs::exists(dir_ / "out.b")) << c.source;
  }
  std::ofstream(dir_ / "config.txt") << "TestAlarmInterval = 1\nTelephoneNumber.B = 0301234\n";
  ASSERT_EQ(Program("vyn-mkdefault", {Path("config.txt"), Path("out.b")}).exit_code, 0);
  const Bytes image = ReadBytes(dir_ / "out.b");
  ASSERT_EQ(image.size(), kImageSize);
  // Number B takes pool entry 0, and the entry's length byte is 7, the length of "0301234".
  EXPECT_EQ(image[0x018], 0);
  EXPECT_EQ(image[0x600], 7);
  // Without an output file the generator exits 2.
  EXPECT_EQ(Program("vyn-mkdefault", {Path("config.txt")}).exit_code, 2);
}

}  // namespace
}  // namespace vyn

namespace vyn {
namespace {

// Inputs that are not regular files are refused at once with their cause: a FIFO would block
// the read for ever. Each refusal names its cause after the program's message.
TEST_F(ImageCommandsTest, RefusesInputsThatAreNotRegularFilesAndNamesEveryCause) {
  // Opening a FIFO for reading would wait for a writer, so it is refused before it is read.
  ASSERT_EQ(mkfifo(Path("pipe.Rodid").c_str(), 0600), 0);
  WriteBytes(Path("short.Rodid"), Bytes(100, 0));
  const std::string cannot_load = StringTable::Builtin().Text(msg::kCannotLoadConfiguration);
  const struct {
    std::string file;
    std::string cause;
  } cases[] = {
      {Path("pipe.Rodid"), "not a regular file (a FIFO, device or socket)"},
      {dir_.string(), "a folder, not a file"},
      {Path("missing.Rodid"), "not found"},
      {Path("short.Rodid"), "100 bytes, not 2048 or 512"},
  };
  for (const auto& c : cases) {
    for (const Words& words : {Words{"show", c.file}, Words{"convert", c.file, "-o", Path("o")}}) {
      const RunResult run = Vynctl(words);
      EXPECT_EQ(run.exit_code, 1);
      // The whole stderr is compared: command, file, the standard message, and the cause in
      // parentheses.
      EXPECT_EQ(run.err,
                "vynctl " + words[0] + ": " + c.file + ": " + cannot_load + " (" + c.cause + ")\n");
    }
  }
}

// Every command that writes a file follows one rule: -o names the file written, through a
// symlink to the file it points to (also one that does not exist yet); a FIFO, device or folder
// is never replaced; a refusal says why, before the command does its work.
TEST_F(ImageCommandsTest, WritesOutputsThroughSymlinksAndRefusesWhatIsNotAFile) {
  const std::string source = std::string(VYN_BIN_DIR) + "/Default.b";
  fs::create_directory(Path("real"));
  ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0600), 0);
  for (const std::string command : {"convert", "textlist", "record"}) {
    SCOPED_TRACE(command);
    // The target is given 3 bytes first, so a larger size after the run shows it was written
    // through the link.
    const std::string target = Path("real/" + command + ".out");
    fs::remove(target);
    WriteBytes(target, Bytes(3, 1));
    fs::create_symlink(target, Path(command + "-link"));
    // A link whose target is still to be made.
    fs::create_symlink(Path("real/" + command + "-new.out"), Path(command + "-dangling"));
    for (const std::string& link : Words{command + "-link", command + "-dangling"}) {
      const RunResult run = Vynctl({command, source, "-o", Path(link)});
      ASSERT_EQ(run.exit_code, 0) << link << ": " << run.err;
      // The link itself stays a symlink; it is not replaced by a regular file.
      EXPECT_TRUE(fs::is_symlink(Path(link)));
    }
    EXPECT_GT(fs::file_size(target), 3u);
    EXPECT_GT(fs::file_size(Path("real/" + command + "-new.out")), 3u);
    if (command == "convert") {
      // convert of the default image gives the same bytes.
      EXPECT_EQ(ReadBytes(target), DefaultImage());
    }

    const struct {
      std::string out;
      std::string cause;
    } refused[] = {
        {Path("pipe"), "not a regular file (a FIFO, device or socket)"},
        {Path("real"), "a folder, not a file"},
        {Path("no/such/folder/x.out"), "the folder " + Path("no/such/folder") + " does not exist"},
    };
    // Each refusal names the output and its cause in one exact line. The FIFO and the folder
    // remain, as checked after the loop.
    for (const auto& r : refused) {
      const RunResult run = Vynctl({command, source, "-o", r.out});
      EXPECT_EQ(run.exit_code, 1);
      EXPECT_EQ(run.err,
                "vynctl " + command + ": " + r.out + ": cannot be written (" + r.cause + ")\n");
    }
  }
  EXPECT_TRUE(fs::is_fifo(Path("pipe")));
  EXPECT_TRUE(fs::is_directory(Path("real")));
}

// File names are echoed with their control characters escaped, never raw to the terminal.
TEST_F(ImageCommandsTest, FileNamesWithControlCharactersAreEchoedEscaped) {
  // ESC [2J is a terminal clear-screen sequence. The name must come back with ESC and the newline
  // written as \x1B and \x0A.
  const std::string name = Path("bad\x1b[2Jname\n.Rodid");
  const RunResult run = Vynctl({"show", name});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << run.err;
  EXPECT_NE(run.err.find(Path("bad\\x1B[2Jname\\x0A.Rodid")), std::string::npos) << run.err;
  // The literal is split because a hex escape takes every hex digit that follows it, so \x07b
  // would run on into the "b" of "bell".
  const RunResult option = Vynctl({"show", Path("a"),
                                   "--\x07"
                                   "bell"});
  EXPECT_EQ(option.exit_code, 2);
  EXPECT_NE(option.err.find("unknown option --\\x07bell"), std::string::npos) << option.err;
}

// A settings file that cannot serve the lists is named with its fault, instead of the
// configuration being blamed for dozens of invalid bytes.
TEST_F(ImageCommandsTest, ShowSaysWhatIsWrongWithTheSettingsFile) {
  const std::string image = std::string(VYN_BIN_DIR) + "/Default.b";
  // Binary content with none of the lists gives the same complaint as an empty file.
  WriteBytes(Path("garbage.ini"), Bytes{0x7F, 'E', 'L', 'F', 0, 1, 2, 3});
  WriteBytes(Path("empty.ini"), Bytes{});
  const struct {
    std::string values;
    std::string problem;
  } cases[] = {
      {Path("garbage.ini"), "holds none of the program's lists"},
      {Path("empty.ini"), "holds none of the program's lists"},
      {Path("missing.ini"), "not found"},
      {dir_.string(), "a folder, not a file"},
  };
  for (const auto& c : cases) {
    const RunResult run = Vynctl({"show", image, "--values", c.values});
    EXPECT_EQ(run.exit_code, 1);
    // The settings file is named with its problem, and nothing is said about the image.
    EXPECT_EQ(run.err, "vynctl show: settings file " + c.values + ": " + c.problem + "\n");
  }
}

}  // namespace
}  // namespace vyn

namespace vyn {
namespace {

// A damaged image's texts reach the terminal without their control bytes: number A's pool
// entry 03 31 00 1B shows as "1??".
TEST_F(ImageCommandsTest, ShowAndDiffNeverPrintControlBytes) {
  Bytes image = DefaultImage();
  std::fill(image.begin() + 0x600, image.begin() + 0x770, 0);
  // The six 8-byte slots from 0x010 are marked unused with 0xFF; only slot A then points to pool
  // entry 0.
  for (int slot = 0; slot < 6; ++slot) image[0x010 + 8 * slot] = 0xFF;
  image[0x010] = 0;
  const Bytes entry = {0x03, 0x31, 0x00, 0x1B};
  // The entry's length byte is 3, covering '1', a zero byte and ESC.
  std::copy(entry.begin(), entry.end(), image.begin() + 0x600);
  WriteBytes(Path("damaged.Rodid"), image);
  const RunResult show = Vynctl({"show", Path("damaged.Rodid")});
  const RunResult diff =
      Vynctl({"diff", std::string(VYN_BIN_DIR) + "/Default.b", Path("damaged.Rodid")});
  EXPECT_EQ(diff.exit_code, 3);
  for (const std::string& out : {show.out, diff.out}) {
    EXPECT_NE(out.find("TelephoneNumber.A"), std::string::npos) << out;
    EXPECT_NE(out.find(" 1??\n"), std::string::npos) << out;
    // Each output byte is checked: no control character other than newline, and no DEL.
    for (const char c : out) {
      const auto byte = static_cast<unsigned char>(c);
      EXPECT_FALSE((byte < 0x20 && c != '\n') || byte == 0x7F) << int{byte};
    }
  }
}

}  // namespace
}  // namespace vyn
