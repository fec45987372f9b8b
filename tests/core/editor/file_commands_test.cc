/*
 * Tests the editor's file commands: Save, Save As, Open, New, Exit and close, the choice of a
 * prepared default configuration and the window title. Each test gives the commands a
 * FileCommandContext built from the fixture. The fixture owns a temporary folder with data and
 * config subfolders, a scripted prompter that answers message boxes, and a fake chooser that
 * answers file dialogs from queues. Hooks count store, load and caption calls, so a test can see
 * which steps of a command ran. Tests then check the files on disk, the VynData fields and the
 * boxes shown.
 */
#include "core/editor/file_commands.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/files/path_text.h"
#include "core/session/scripted_prompter.h"
#include "core/settings/vyn_ini.h"
#include "core/strings/message_ids.h"
#include "core/strings/string_table.h"
#include "support/temp_folder.h"

namespace vyn {
namespace {

namespace fs = std::filesystem;
using testing::ScriptedPrompter;

// Answers file dialogs from two queues, one answer per call, and records every request so tests
// can check its title, folder and pattern.
class FakeChooser : public FileChooser {
 public:
  // A nullopt entry acts as a cancelled dialog, in the same way as an empty queue.
  std::deque<std::optional<std::string>> open_answers;
  std::deque<std::optional<std::string>> save_answers;
  std::vector<FileDialogRequest> requests;

  std::optional<std::string> ChooseFileToOpen(const FileDialogRequest& request) override {
    return Answer(open_answers, request);
  }
  std::optional<std::string> ChooseFileToSave(const FileDialogRequest& request) override {
    return Answer(save_answers, request);
  }

 private:
  // The request is recorded before the queue is checked, so a dialog answered by an empty queue
  // still counts as a request.
  std::optional<std::string> Answer(std::deque<std::optional<std::string>>& answers,
                                    const FileDialogRequest& request) {
    requests.push_back(request);
    // With no answers queued the dialog reads as cancelled. The Exit case with a FromDefault image
    // relies on this, because it queues no save answer.
    if (answers.empty()) return std::nullopt;
    std::optional<std::string> answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

// A program data folder with its default configuration (every byte 0x11), a configuration
// folder, and page hooks that count their calls.
class FileCommandsTest : public ::testing::Test {
 protected:
  // Default.bin holds 2048 bytes of 0x11 and the working image is 0x77. A test can therefore tell
  // from the bytes alone whether the default replaced the image or the image stayed.
  void SetUp() override {
    fs::create_directories(Data());
    fs::create_directories(Config());
    folder_.Write("data/Default.bin", std::string(2048, '\x11'));
    data_.WorkingImage.fill(0x77);
    // The hooks capture the fixture. A test sets store_result_ or load_result_ before it runs a
    // command, and the counters show how often each hook was called.
    hooks_.StoreControls = [this] {
      ++stores_;
      return store_result_;
    };
    hooks_.LoadControls = [this] {
      ++loads_;
      return load_result_;
    };
    hooks_.UpdateCaption = [this] { ++captions_; };
  }

  fs::path Data() const { return folder_.Path() / "data"; }
  fs::path Config() const { return folder_.Path() / "config"; }
  std::string ConfigFile(const std::string& name) const { return (Config() / name).string(); }
  std::string Text(int id) const { return strings_.Text(id); }

  // The data folder is passed with a trailing "/" and the config folder without one. Save dialogs
  // are expected to open in exactly Config().string().
  FileCommandContext Context() {
    return {data_, prompter_, chooser_, strings_, Data().string() + "/", Config().string()};
  }
  // Collects the texts of every box shown since the last events.clear(), so one comparison checks
  // both the order and the count.
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& box : prompter_.Boxes()) texts.push_back(box.text);
    return texts;
  }
  static ParameterImage Filled(std::uint8_t byte) {
    ParameterImage image;
    image.fill(byte);
    return image;
  }

  testing::TempFolder folder_;
  const StringTable& strings_ = StringTable::Builtin();
  VynData data_;
  ScriptedPrompter prompter_;
  FakeChooser chooser_;
  EditorHooks hooks_;
  // Both results default to success, so a command only fails where a test asks for it.
  StoreResult store_result_ = StoreResult::kOk;
  int load_result_ = kLoadOk;
  int stores_ = 0;
  int loads_ = 0;
  int captions_ = 0;
};

// Without a file name, both origins go to Save As: one dialog with the Save As title, the config
// folder and the "*.Rodid" pattern. The answer "abc" gains the extension, 2048 bytes are written
// and the origin becomes SavedFile. The loop runs twice, so the counters end at 2.
TEST_F(FileCommandsTest, SaveOfAnImageWithoutFileIsSaveAs) {
  for (ImageOrigin origin : {ImageOrigin::FromDefault, ImageOrigin::ReadFromUnit}) {
    SCOPED_TRACE(static_cast<int>(origin));
    data_.Origin = origin;
    data_.FileName.clear();
    chooser_.requests.clear();
    chooser_.save_answers = {ConfigFile("abc")};
    EXPECT_TRUE(FileSave(Context(), hooks_));
    ASSERT_EQ(chooser_.requests.size(), 1u);
    EXPECT_EQ(chooser_.requests[0].title, Text(msg::kSaveAsTitle));
    EXPECT_EQ(chooser_.requests[0].folder, Config().string());
    EXPECT_EQ(chooser_.requests[0].pattern, "*.Rodid");
    EXPECT_EQ(data_.FileName, ConfigFile("abc.Rodid"));
    EXPECT_EQ(data_.Origin, ImageOrigin::SavedFile);
    EXPECT_EQ(fs::file_size(data_.FileName), 2048u);
    EXPECT_EQ(data_.ReferenceImage, data_.WorkingImage);
    // The file is removed so that the second pass does not find an existing file, which would
    // raise an overwrite question the empty answer queue cannot handle.
    fs::remove(data_.FileName);
  }
  EXPECT_EQ(stores_, 2);
  EXPECT_EQ(captions_, 2);
  EXPECT_TRUE(prompter_.Boxes().empty());
}

// Only the last component's extension changes. The dot in the folder "a.b" is ignored, and
// "abc.tar.gz" loses only ".gz".
TEST(WithConfigurationExtensionTest, ReplacesOrAddsTheLastComponentsExtension) {
  const struct {
    const char* path;
    const char* expected;
  } cases[] = {
      {"abc", "abc.Rodid"},
      {"abc.bin", "abc.Rodid"},
      {"abc.Rodid", "abc.Rodid"},
      {"/a.b/abc", "/a.b/abc.Rodid"},
      {"/x/abc.tar.gz", "/x/abc.tar.Rodid"},
  };
  for (const auto& c : cases) EXPECT_EQ(WithConfigurationExtension(c.path), c.expected) << c.path;
}

// The chosen "abc.bin" is turned into "abc.Rodid", and no file under the chosen name is created.
TEST_F(FileCommandsTest, SaveAsWithAnotherExtensionWritesTheConfigurationFile) {
  chooser_.save_answers = {ConfigFile("abc.bin")};
  EXPECT_TRUE(FileSaveAs(Context(), hooks_));
  EXPECT_EQ(data_.FileName, ConfigFile("abc.Rodid"));
  EXPECT_TRUE(fs::exists(ConfigFile("abc.Rodid")));
  EXPECT_FALSE(fs::exists(ConfigFile("abc.bin")));
}

// Answering No leaves the old three-byte file, an empty name, the FromDefault origin and an unused
// store hook, so the question comes before the store. A later Yes writes all 2048 bytes.
TEST_F(FileCommandsTest, OverwriteQuestionDecides) {
  const std::string path = folder_.Write("config/abc.Rodid", "old");
  prompter_.answers = {MessageButton::kNo};
  chooser_.save_answers = {path};
  EXPECT_FALSE(FileSaveAs(Context(), hooks_));
  EXPECT_EQ(testing::TempFolder::Read(path), "old");
  EXPECT_TRUE(data_.FileName.empty());
  EXPECT_EQ(data_.Origin, ImageOrigin::FromDefault);
  EXPECT_EQ(stores_, 0);
  ASSERT_EQ(prompter_.Boxes().size(), 1u);
  EXPECT_EQ(prompter_.Boxes()[0].text, Text(msg::kOverwriteQuestion));
  EXPECT_EQ(prompter_.Boxes()[0].kind, MessageKind::kConfirmation);
  EXPECT_EQ(prompter_.Boxes()[0].buttons, MessageButtons::kYesNo);

  prompter_.answers = {MessageButton::kYes};
  chooser_.save_answers = {path};
  EXPECT_TRUE(FileSaveAs(Context(), hooks_));
  EXPECT_EQ(fs::file_size(path), 2048u);
}

// The file the extension change leads to is asked about too, or it would be replaced unasked.
TEST_F(FileCommandsTest, ExistingFileAfterTheExtensionChangeIsAskedAbout) {
  // When abc.bin exists, it is asked about first and abc.Rodid second, and a No on the second
  // keeps "old" at 3 bytes. When abc.bin is absent, only abc.Rodid is asked about.
  const std::string target = folder_.Write("config/abc.Rodid", "old");
  const struct {
    bool chosen_exists;
    std::deque<MessageButton> answers;
    std::size_t questions;
    bool written;
  } cases[] = {
      {true, {MessageButton::kYes, MessageButton::kNo}, 2, false},
      {true, {MessageButton::kYes, MessageButton::kYes}, 2, true},
      {false, {MessageButton::kNo}, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.questions);
    // Each case starts from a fresh "old" target with no recorded boxes, and abc.bin is present
    // only where the case wants it.
    prompter_.events.clear();
    folder_.Write("config/abc.Rodid", "old");
    fs::remove(ConfigFile("abc.bin"));
    if (c.chosen_exists) folder_.Write("config/abc.bin", "bin");
    prompter_.answers = c.answers;
    chooser_.save_answers = {ConfigFile("abc.bin")};
    EXPECT_EQ(FileSaveAs(Context(), hooks_), c.written);
    EXPECT_EQ(prompter_.Boxes().size(), c.questions);
    EXPECT_EQ(fs::file_size(target), c.written ? 2048u : 3u);
  }
}

// A target that is only readable is refused with an information box before the store hook runs.
// Write permission is given back right after the call.
TEST_F(FileCommandsTest, ReadOnlyTargetIsNotWritten) {
  const std::string path = folder_.Write("config/abc.Rodid", "old");
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read);
  chooser_.save_answers = {path};
  EXPECT_FALSE(FileSaveAs(Context(), hooks_));
  fs::permissions(path, fs::perms::owner_all);
  EXPECT_EQ(testing::TempFolder::Read(path), "old");
  EXPECT_EQ(stores_, 0);
  ASSERT_EQ(prompter_.Boxes().size(), 1u);
  EXPECT_EQ(prompter_.Boxes()[0].text, Text(msg::kConfigurationReadOnly));
  EXPECT_EQ(prompter_.Boxes()[0].kind, MessageKind::kInformation);
}

// The save replaces the file by renaming, which a read-only file would not stop by itself.
TEST_F(FileCommandsTest, SaveKeepsAFileThatBecameReadOnly) {
  // Save on an opened file that became read-only keeps the file and shows only the read-only box,
  // yet the caption still updates once.
  const std::string path = folder_.Write("config/abc.Rodid", "old");
  fs::permissions(path, fs::perms::owner_read);
  data_.FileName = path;
  data_.Origin = ImageOrigin::OpenedFile;
  EXPECT_FALSE(FileSave(Context(), hooks_));
  fs::permissions(path, fs::perms::owner_all);
  EXPECT_EQ(testing::TempFolder::Read(path), "old");
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{Text(msg::kConfigurationReadOnly)});
  EXPECT_EQ(captions_, 1);
}

// A failing store stops Save As after the name and origin have already switched to abc.Rodid and
// SavedFile. Nothing is written, and the store's own message is the only box.
TEST_F(FileCommandsTest, StoreFailureStopsSaveAsWithTheNewName) {
  store_result_ = StoreResult::kAdvancedRange;
  chooser_.save_answers = {ConfigFile("abc")};
  EXPECT_FALSE(FileSaveAs(Context(), hooks_));
  EXPECT_FALSE(fs::exists(ConfigFile("abc.Rodid")));
  EXPECT_EQ(data_.FileName, ConfigFile("abc.Rodid"));
  EXPECT_EQ(data_.Origin, ImageOrigin::SavedFile);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{Text(msg::kStoreAdvancedRange)});
  // The title names the file the next Save writes to.
  EXPECT_EQ(captions_, 1);
}

// A folder that does not exist makes the write fail. The failure is reported once, the caption
// still updates, and the reference image equals the working image.
TEST_F(FileCommandsTest, WriteFailureIsReported) {
  chooser_.save_answers = {ConfigFile("missing-folder/abc")};
  EXPECT_FALSE(FileSaveAs(Context(), hooks_));
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{Text(msg::kCannotSaveConfiguration)});
  EXPECT_EQ(data_.ReferenceImage, data_.WorkingImage);
  EXPECT_EQ(captions_, 1);
}

// Cancel is the only answer that keeps the editor open. No, Yes with a cancelled dialog and Yes
// with a failed store all close it, and the failed store adds its message as a second box. No case
// writes abc.Rodid.
TEST_F(FileCommandsTest, ExitAsksAndClosesWhateverTheSave) {
  const struct {
    const char* name;
    MessageButton answer;
    ImageOrigin origin;
    StoreResult store;
    ExitDecision decision;
    int stores;
    int boxes;
  } cases[] = {
      {"cancel", MessageButton::kCancel, ImageOrigin::OpenedFile, StoreResult::kOk,
       ExitDecision::kStay, 0, 1},
      {"no", MessageButton::kNo, ImageOrigin::OpenedFile, StoreResult::kOk, ExitDecision::kClose, 0,
       1},
      {"yes, save dialog cancelled", MessageButton::kYes, ImageOrigin::FromDefault,
       StoreResult::kOk, ExitDecision::kClose, 0, 1},
      {"yes, store failed", MessageButton::kYes, ImageOrigin::OpenedFile,
       StoreResult::kPoolOverflow, ExitDecision::kClose, 1, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    prompter_.events.clear();
    stores_ = 0;
    data_.Origin = c.origin;
    // Even with a file name set, a FromDefault image goes through the save dialog: zero stores and
    // one box for that case.
    data_.FileName = ConfigFile("abc.Rodid");
    store_result_ = c.store;
    prompter_.answers = {c.answer};
    EXPECT_EQ(FileExit(Context(), hooks_), c.decision);
    EXPECT_EQ(stores_, c.stores);
    ASSERT_EQ(prompter_.Boxes().size(), static_cast<std::size_t>(c.boxes));
    EXPECT_EQ(prompter_.Boxes()[0].text, Text(msg::kSaveBeforeExitQuestion));
    EXPECT_EQ(prompter_.Boxes()[0].buttons, MessageButtons::kYesNoCancel);
    EXPECT_FALSE(fs::exists(ConfigFile("abc.Rodid")));
  }
  // The close handler brings the default back, not Exit.
  EXPECT_EQ(loads_, 0);
  // No load call and the untouched 0x77 image show that Exit does not reload the default.
  EXPECT_EQ(data_.WorkingImage, Filled(0x77));
}

// A 512-byte file sets ShortLayout and copies bytes 0 to 511, and byte 512 reads 0. The load and
// caption hooks each run once, and saving writes the full 2048 bytes back to the same path.
TEST_F(FileCommandsTest, ShortFileOpensAndSavesFull) {
  const std::string path = folder_.Write("config/old.Rodid", std::string(512, '\x22'));
  chooser_.open_answers = {path};
  ASSERT_TRUE(FileOpen(Context(), hooks_));
  EXPECT_EQ(chooser_.requests[0].title, Text(msg::kOpenTitle));
  EXPECT_TRUE(data_.ShortLayout);
  EXPECT_EQ(data_.FileName, path);
  EXPECT_EQ(data_.Origin, ImageOrigin::OpenedFile);
  EXPECT_EQ(data_.WorkingImage[511], 0x22);
  EXPECT_EQ(data_.WorkingImage[512], 0);
  EXPECT_EQ(data_.ReferenceImage, data_.WorkingImage);
  EXPECT_EQ(loads_, 1);
  EXPECT_EQ(captions_, 1);

  EXPECT_TRUE(FileSave(Context(), hooks_));
  EXPECT_EQ(fs::file_size(path), 2048u);
}

// A wrong-sized file and a missing file both give one error box, joined as message, blank line,
// path, ": " and cause. Image, name and origin stay as they were, and neither hook runs.
TEST_F(FileCommandsTest, UnreadableFileChangesNothing) {
  folder_.Write("config/wrong.Rodid", std::string(1000, '\x33'));
  const std::pair<const char*, const char*> files[] = {
      {"wrong.Rodid", "1000 bytes, not 2048 or 512"}, {"missing.Rodid", "not found"}};
  for (const auto& [name, cause] : files) {
    SCOPED_TRACE(name);
    prompter_.events.clear();
    data_.FileName = ConfigFile("before.Rodid");
    data_.Origin = ImageOrigin::SavedFile;
    chooser_.open_answers = {ConfigFile(name)};
    EXPECT_FALSE(FileOpen(Context(), hooks_));
    // The program's message, then the file and its cause.
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{Text(msg::kCannotLoadConfiguration) + "\n\n" +
                                                   ConfigFile(name) + ": " + cause});
    EXPECT_EQ(prompter_.Boxes()[0].kind, MessageKind::kError);
    EXPECT_EQ(data_.WorkingImage, Filled(0x77));
    EXPECT_EQ(data_.FileName, ConfigFile("before.Rodid"));
    EXPECT_EQ(data_.Origin, ImageOrigin::SavedFile);
  }
  EXPECT_EQ(loads_, 0);
  EXPECT_EQ(captions_, 0);
}

// load_result_ 5 is reported as a load error. The arguments are "17", the fill byte 0x11 in
// decimal, and "5", the hook's result. The image is still replaced by the default.
TEST_F(FileCommandsTest, NewLoadsTheDefaultAndReportsAnInvalidByte) {
  data_.Origin = ImageOrigin::ReadFromUnit;
  load_result_ = 5;
  FileNew(Context(), hooks_);
  EXPECT_EQ(data_.WorkingImage, Filled(0x11));
  EXPECT_EQ(data_.ReferenceImage, data_.WorkingImage);
  EXPECT_EQ(data_.Origin, ImageOrigin::FromDefault);
  EXPECT_EQ(captions_, 1);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{Format(Text(msg::kLoadError), {"17", "5"})});

  // The close handler reloads without reporting.
  prompter_.events.clear();
  // The close handler reloads the default and calls the load hook a second time, but shows no box
  // even though the hook still returns 5.
  data_.Origin = ImageOrigin::OpenedFile;
  CloseEditor(Context(), hooks_);
  EXPECT_EQ(data_.Origin, ImageOrigin::FromDefault);
  EXPECT_TRUE(prompter_.Boxes().empty());
  EXPECT_EQ(loads_, 2);
}

// A missing Default.bin and a short Default.bin both give an error box and keep the 0x77 image.
// The load hook still runs once per pass, reaching 2.
TEST_F(FileCommandsTest, MissingDefaultKeepsTheImage) {
  for (const char* content : {"", "short"}) {
    SCOPED_TRACE(content);
    prompter_.events.clear();
    fs::remove(Data() / "Default.bin");
    if (*content != '\0') folder_.Write("data/Default.bin", content);
    FileNew(Context(), hooks_);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{Text(msg::kDefaultBinMissing)});
    EXPECT_EQ(prompter_.Boxes()[0].kind, MessageKind::kError);
    EXPECT_EQ(data_.WorkingImage, Filled(0x77));
    EXPECT_EQ(data_.ReferenceImage, data_.WorkingImage);
  }
  EXPECT_EQ(loads_, 2);
}

// Only Default.bin exists at first, so an information box says there is nothing else to choose.
// Afterwards only regular .bin files other than Default.bin are listed: the .txt file and the
// folder named folder.bin are left out.
TEST_F(FileCommandsTest, ChangeDefaultListsOnlyPreparedConfigurations) {
  const std::string folder = Data().string() + "/";
  EXPECT_FALSE(CheckPreparedDefaultsExist(Context()));
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{Text(msg::kNoExtraDefaultConfiguration)});
  EXPECT_EQ(prompter_.Boxes()[0].kind, MessageKind::kInformation);

  folder_.Write("data/prepared.bin", std::string(2048, '\x44'));
  folder_.Write("data/notes.txt", "x");
  fs::create_directories(Data() / "folder.bin");
  EXPECT_EQ(PreparedDefaultConfigurations(folder), std::vector<std::string>{"prepared.bin"});
  prompter_.events.clear();
  EXPECT_TRUE(CheckPreparedDefaultsExist(Context()));
  EXPECT_TRUE(prompter_.Boxes().empty());

  // The copy is written under the exact name "Default.bin" and not "default.bin". A missing
  // source, or a name leading outside the data folder, returns false and keeps the current
  // default.
  EXPECT_TRUE(MakeDefaultConfiguration(folder, "prepared.bin"));
  EXPECT_EQ(testing::TempFolder::Read((Data() / "Default.bin").string()),
            std::string(2048, '\x44'));
  EXPECT_FALSE(fs::exists(Data() / "default.bin"));
  EXPECT_FALSE(MakeDefaultConfiguration(folder, "missing.bin"));
  EXPECT_FALSE(MakeDefaultConfiguration(folder, "../config/x.bin"));
  EXPECT_EQ(testing::TempFolder::Read((Data() / "Default.bin").string()),
            std::string(2048, '\x44'));
}

// The stored directory loses its trailing separators, need not exist, and other keys in the
// section survive. The root "/" stays "/", and an empty path stays empty.
TEST_F(FileCommandsTest, DefaultDirectoryIsStoredWithoutTrailingSeparator) {
  const std::string settings = folder_.Write("data/Values.ini", "[Setup]\nAppVersion=1\n");
  EXPECT_TRUE(SaveDefaultDirectory(settings, "/no/such/folder//"));
  EXPECT_EQ(VynIni(settings).ReadText(kSetupSection, kConfigDirectoryKey), "/no/such/folder");
  EXPECT_EQ(VynIni(settings).ReadText(kSetupSection, "AppVersion"), "1");

  EXPECT_EQ(WithoutTrailingSeparator("/"), "/");
  EXPECT_EQ(WithoutTrailingSeparator("///"), "/");
  EXPECT_EQ(WithoutTrailingSeparator(""), "");
}

// File origins show only the last component of the path. Default and unit images show fixed texts,
// and every title ends with the same suffix.
TEST(EditorTitleTest, ShowsWhereTheImageCameFrom) {
  const StringTable& strings = StringTable::Builtin();
  const std::string suffix = " - VYN IP/GSM Programmiergerät";
  const struct {
    ImageOrigin origin;
    std::string expected;
  } cases[] = {
      {ImageOrigin::FromDefault, "Standard" + suffix},
      {ImageOrigin::OpenedFile, "abc.Rodid" + suffix},
      {ImageOrigin::SavedFile, "abc.Rodid" + suffix},
      {ImageOrigin::ReadFromUnit, "aus VYN IP/GSM ausgelesen" + suffix},
  };
  VynData data;
  data.FileName = "/home/user/configs/abc.Rodid";
  for (const auto& c : cases) {
    data.Origin = c.origin;
    EXPECT_EQ(EditorTitle(data, strings), c.expected);
  }
}

}  // namespace
}  // namespace vyn
