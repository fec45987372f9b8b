// The other side of a comparison read from a file or the unit, and a backup opened into the
// editor: what the user is told, and that the editor's image stays its own.

#include "core/editor/compare/compare_commands.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/backup/unit_backups.h"
#include "core/link/fake_unit.h"
#include "core/link/scripted_port.h"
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

// The built-in table supplies every text the commands show, so messages can be compared against it
// by id.
const StringTable& Strings() { return StringTable::Builtin(); }
std::string Text(int id) { return Strings().Text(id); }

// The image's bytes as a string, for comparison with a file read by TempFolder::Read.
std::string ImageBytes(const ParameterImage& image) {
  return {reinterpret_cast<const char*>(image.data()), image.size()};
}

class CompareCommandsTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, matching the initialiser list: the fake unit attaches
  // to the port before the link uses it. The responder installed at construction is kept and
  // called for every command the wrapper does not answer itself.
  CompareCommandsTest()
      : ini_(VYN_SOURCE_DIR "/data/Values.ini"), port_(clock_), unit_(port_), link_(port_, clock_) {
    auto blocks = port_.responder;
    port_.responder = [this, blocks](const Bytes& frame) -> Reply {
      const std::string command = CommandOf(frame);
      // ready_ decides whether the readiness command is acknowledged, so a test can make the unit
      // refuse the read.
      if (command == "O") return ByteReply(ready_ ? kAck : kNak);
      if (command == "G") return ByteReply('5');
      if (command == "v") return FrameReply("15-1-V02.03");
      return blocks(frame);
    };
    // The backups folder is not created here. A refused read is expected to leave it empty.
    session_.BackupFolder = (folder_.Path() / "backups").string();
  }

  std::vector<std::string> Boxes() const {
    std::vector<std::string> texts;
    for (const testing::PromptEvent& box : prompter_.Boxes()) texts.push_back(box.text);
    return texts;
  }

  // The context is given scratch_ rather than any editor data, so the read fills a separate image.
  // The setup passes level 6 and '.' as the decimal separator.
  std::optional<ComparedSource> ReadUnit(const ParameterImage& start) {
    const DeviceFlowContext context{scratch_, session_, link_, prompter_, pump_, clock_, Strings()};
    return ReadUnitForComparison(context, {Strings(), ini_, 6, '.'}, start);
  }

  testing::TempFolder folder_;
  VynIni ini_;
  FakeClock clock_;
  testing::ScriptedPort port_;
  testing::FakeUnit unit_;
  ZixLink link_;
  testing::ScriptedPrompter prompter_;
  NoEventPump pump_;
  Session session_;
  VynData scratch_;
  bool ready_ = true;
};

TEST_F(CompareCommandsTest, TheUnitIsReadAsTheEditorReadsItIntoAScratchImage) {
  ParameterImage start{};
  start.fill(0x11);
  const std::optional<ComparedSource> read = ReadUnit(start);
  ASSERT_TRUE(read);
  // The read image equals the fake unit's memory in full layout, whatever the start image held.
  EXPECT_EQ(read->side.image, unit_.memory);
  EXPECT_FALSE(read->side.short_layout);
  EXPECT_EQ(read->title, "aus VYN IP/GSM ausgelesen");
  // The read is kept in the backups; its status is shown, its box is left out.
  ASSERT_EQ(ListBackups(session_.BackupFolder).size(), 1u);
  EXPECT_EQ(testing::TempFolder::Read(session_.LastBackup), ImageBytes(unit_.memory));
  const std::vector<std::string> statuses = prompter_.Statuses();
  EXPECT_NE(std::find(statuses.begin(), statuses.end(), Text(msg::kReadComplete)), statuses.end());
  // The fake unit's pattern holds values no list has: the read says so, as the editor's does.
  const std::vector<std::string> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  // rfind at position 0 checks only that the box text starts with the conversion-error message.
  EXPECT_EQ(boxes[0].rfind("Fehler beim konvertiernen der Daten.", 0), 0u) << boxes[0];
  EXPECT_TRUE(session_.ShowReadComplete);
}

TEST_F(CompareCommandsTest, AUnitThatDoesNotAnswerGivesTheReadsOwnMessage) {
  ready_ = false;
  ParameterImage start{};
  start.fill(0x11);
  // A refused unit returns no source and shows only the not-ready box. It leaves no backup, and
  // the read-complete flag stays set.
  EXPECT_FALSE(ReadUnit(start));
  EXPECT_EQ(Boxes(), std::vector<std::string>{Text(msg::kUnitNotReady)});
  EXPECT_TRUE(ListBackups(session_.BackupFolder).empty());
  EXPECT_TRUE(session_.ShowReadComplete);
}

TEST_F(CompareCommandsTest, FilesAndBackupsThatCannotBeRead) {
  // 2048 bytes are read as the full layout, 512 as the short layout, and 100 bytes are rejected.
  const std::string good = folder_.Write("good.Rodid", std::string(2048, '\x05'));
  const std::string old = folder_.Write("old.Rodid", std::string(512, '\x05'));
  const std::string wrong = folder_.Write("wrong.Rodid", std::string(100, '\x05'));
  std::optional<ComparedSource> read = ReadComparedFile(prompter_, Strings(), good);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->title, "good.Rodid");
  EXPECT_FALSE(read->side.short_layout);
  read = ReadComparedFile(prompter_, Strings(), old);
  ASSERT_TRUE(read);
  EXPECT_TRUE(read->side.short_layout);
  EXPECT_TRUE(Boxes().empty());

  const struct {
    std::string path;
    const char* cause;
  } cases[] = {
      {wrong, "100 bytes"},
      {folder_.File("gone.Rodid"), "not found"},
      {folder_.Path().string(), "folder"},
  };
  for (const auto& c : cases) {
    // Events are cleared so each case counts only its own box.
    prompter_.events.clear();
    EXPECT_FALSE(ReadComparedFile(prompter_, Strings(), c.path));
    const std::vector<std::string> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u) << c.path;
    EXPECT_EQ(boxes[0].rfind(Text(msg::kCannotLoadConfiguration), 0), 0u);
    // The box names the path and the cause: the wrong size, a missing file, or a folder.
    EXPECT_NE(boxes[0].find(c.path), std::string::npos);
    EXPECT_NE(boxes[0].find(c.cause), std::string::npos) << boxes[0];
  }
}

class OpenBackupTest : public CompareCommandsTest {
 protected:
  // The editor holds an opened file whose two images match. The hooks only count their calls, and
  // LoadControls returns load_result_, so a test can make loading the controls report an error.
  OpenBackupTest() {
    data_.FileName = "/home/user/client.Rodid";
    data_.Origin = ImageOrigin::OpenedFile;
    data_.WorkingImage.fill(0x22);
    data_.ReferenceImage.fill(0x22);
    hooks_.LoadControls = [this] {
      ++loads_;
      return load_result_;
    };
    hooks_.UpdateCaption = [this] { ++captions_; };
  }
  // The chooser answers every dialog with nothing, as if the user cancelled.
  bool Open(const std::string& path) {
    FakeChooser chooser;
    return OpenBackup({data_, prompter_, chooser, Strings(), "", ""}, hooks_, path);
  }

  class FakeChooser : public FileChooser {
   public:
    std::optional<std::string> ChooseFileToOpen(const FileDialogRequest&) override { return {}; }
    std::optional<std::string> ChooseFileToSave(const FileDialogRequest&) override { return {}; }
  };

  VynData data_;
  EditorHooks hooks_;
  int loads_ = 0;
  int captions_ = 0;
  int load_result_ = kLoadOk;
};

TEST_F(OpenBackupTest, ABackupComesBackAsAnImageReadFromTheUnit) {
  ParameterImage image{};
  image.fill(0x33);
  const BackupResult saved =
      SaveBackup(session_.BackupFolder, image, BackupKind::kRead, std::chrono::system_clock::now());
  ASSERT_FALSE(saved.path.empty()) << saved.problem;
  EXPECT_TRUE(Open(saved.path));
  EXPECT_EQ(data_.WorkingImage, image);
  EXPECT_EQ(data_.ReferenceImage, image);
  // Save runs Save As: the backup is never written over.
  EXPECT_EQ(data_.Origin, ImageOrigin::ReadFromUnit);
  // With no file name and origin set to read-from-unit, the editor treats the image as unsaved, so
  // a save cannot write over the backup.
  EXPECT_TRUE(data_.FileName.empty());
  EXPECT_EQ(loads_, 1);
  EXPECT_EQ(captions_, 1);
  EXPECT_TRUE(Boxes().empty());

  // A non-zero load result still opens the backup, but shows one box. The box's address 198 is
  // 0x0C6 written in decimal.
  load_result_ = 0x0C6;
  EXPECT_TRUE(Open(saved.path));
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_NE(Boxes()[0].find("51 bei Adresse 198"), std::string::npos) << Boxes()[0];
}

TEST_F(OpenBackupTest, ABackupThatCannotBeReadLeavesTheEditorAsItWas) {
  // The editor state is copied first, so each failed open can be checked against it field by
  // field.
  const VynData before = data_;
  for (const std::string& path :
       {folder_.Write("short.Rodid", std::string(700, '\x44')), folder_.File("vanished.Rodid")}) {
    prompter_.events.clear();
    EXPECT_FALSE(Open(path));
    EXPECT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(data_.WorkingImage, before.WorkingImage);
    EXPECT_EQ(data_.ReferenceImage, before.ReferenceImage);
    EXPECT_EQ(data_.FileName, before.FileName);
    EXPECT_EQ(data_.Origin, before.Origin);
    // A failed open calls neither hook.
    EXPECT_EQ(loads_ + captions_, 0);
  }
}

TEST(SerialOfText, TheSerialNumbersOfTheBackups) {
  // Values from 0 to 16777215, the largest fitting three bytes, are accepted, with surrounding
  // spaces trimmed. Larger values, a sign, other characters and empty text give no serial.
  EXPECT_EQ(SerialOfText("123456"), 123456u);
  EXPECT_EQ(SerialOfText(" 16777215 "), 16777215u);
  EXPECT_EQ(SerialOfText("0"), 0u);
  EXPECT_FALSE(SerialOfText("16777216"));
  EXPECT_FALSE(SerialOfText("-1"));
  EXPECT_FALSE(SerialOfText(""));
  EXPECT_FALSE(SerialOfText("12a"));
}

}  // namespace
}  // namespace vyn
