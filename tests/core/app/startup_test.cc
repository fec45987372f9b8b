/*
 * Runs main-window start-up against a fake machine in a temporary folder and checks what it leaves
 * behind: the folders it creates and their modes, the settings and default-configuration files
 * copied from the installation folder, the dated copies kept of files it replaces, and the default
 * directory it picks. Each test calls Run or a lower-level helper only after SetUp has laid out
 * the folders and filled env_. PrepareProgramDataFolder, CopyProgramFile, DefaultConfigurationPath
 * and ProgrammerDefaultDirectory are also called directly, to fix the clock or reach failing
 * folders. A last suite checks the message counter seed.
 */
#include "core/app/startup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "core/access/password_store.h"
#include "core/settings/vyn_ini.h"
#include "core/strings/string_table.h"

#include "support/temp_folder.h"

namespace vyn {
namespace {

namespace fs = std::filesystem;

// Installed as Values.i and expected in program data as Values.ini. Start-up fills the empty
// AppVersion key, and a test can set ConfigDirectory. The YesNo section gives tests a value whose
// delivered text can be told apart from one a user changed.
constexpr char kDeliveredSettings[] =
    "[Setup]\nConfigDirectory=\nAppVersion=\n\n[YesNo]\n0=Nein\n1=Ja\n2=<END>\n";

// Reads the file as raw bytes. A file that cannot be opened gives an empty string, so a missing
// file shows up as a content mismatch rather than an error here.
std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Truncates or creates the file and writes the bytes unchanged; write errors are not reported.
void WriteAll(const fs::path& file, const std::string& content) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << content;
}

// A fake machine: a home with data and documents folders and an installation folder that holds
// the delivered files and is also the executable's folder.
class StartupTest : public ::testing::Test {
 protected:
  // The delivered files carry other names than the copies start-up makes (Values.i becomes
  // Values.ini, Default.b becomes Default.bin). The executable and installation folders are one
  // folder here, so the fallback to the executable's folder lands beside the delivered files.
  void SetUp() override {
    fs::create_directories(root_ / "home/.local/share");
    fs::create_directories(root_ / "home/Documents");
    fs::create_directories(root_ / "opt/vyn");
    WriteAll(Install() / "Values.i", kDeliveredSettings);
    WriteAll(Install() / "Default.b", DeliveredDefault());
    env_.data_folder = (root_ / "home/.local/share").string();
    env_.documents_folder = (root_ / "home/Documents").string();
    env_.executable_folder = Install().string();
    env_.install_folder = Install().string();
    env_.program_version = "1.0.0";
  }
  fs::path Install() const { return root_ / "opt/vyn"; }
  // 2048 copies of one byte, so a short or partial copy differs from it when the two are compared.
  static std::string DeliveredDefault() { return std::string(2048, '\x5a'); }
  // Ends in a separator, as the result's folder paths do, so file names are appended without one.
  std::string ProgramData() const { return env_.data_folder + "/KEMB/VYN IP GSM Programmer (DE)/"; }

  StartupResult Run(const StringTable& table = StringTable::Builtin()) {
    return RunMainWindowStartup(env_, table);
  }

  // folder_ must stay declared before root_: members are built in declaration order, and root_ is
  // taken from folder_'s path.
  testing::TempFolder folder_;
  const fs::path root_ = folder_.Path();
  StartupEnvironment env_;
};

TEST_F(StartupTest, FirstStartCreatesFoldersAndCopiesTheDeliveredFiles) {
  const StartupResult result = Run();

  // The folder paths end in a separator, while DefaultDirectory below is the same configuration
  // folder without it.
  EXPECT_EQ(result.ProgramDataFolder, ProgramData());
  EXPECT_EQ(result.ConfigFolder, env_.documents_folder + "/KEMB/VYN IP config/");
  EXPECT_EQ(result.DefaultDirectory, env_.documents_folder + "/KEMB/VYN IP config");
  EXPECT_EQ(result.SettingsFile, ProgramData() + "Values.ini");
  // A first start has no earlier file to replace, so nothing counts as updated.
  EXPECT_FALSE(result.SettingsUpdated);
  EXPECT_TRUE(fs::is_directory(result.ConfigFolder));

  const VynIni ini(result.SettingsFile);
  // The empty AppVersion of the delivered file is filled with the running program's version. A
  // later start compares against this value.
  EXPECT_EQ(ini.ReadText(kSetupSection, kAppVersionKey), "1.0.0");
  EXPECT_EQ(ini.ReadText("YesNo", "1"), "Ja");
  EXPECT_EQ(ReadAll(ProgramData() + "Default.bin"), DeliveredDefault());

  // The password store is created with its default entries, each mapped to its access level.
  const PasswordStore store(ProgramData() + kPasswordStoreFileName);
  EXPECT_EQ(store.LevelFor("8109"), 2);
  EXPECT_EQ(store.LevelFor("7162"), 3);
  EXPECT_EQ(store.LevelFor("ortex"), 5);
}

TEST_F(StartupTest, CreatedFoldersGetTheirPermissionsWhateverTheUmask) {
  // The program data folder holds the password store: the user's only. The configuration
  // folder's files are handed on: readable, as a documents folder is. Nobody else writes.
  const fs::perms user_only = fs::perms::owner_all;
  // Group and others may read and enter the folder but not write it.
  const fs::perms readable = user_only | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec;
  // No mask, one that drops others' write, one that drops group write and all of others, and one
  // that leaves only the owner. Identical results across all four mean start-up sets the modes
  // itself.
  for (const mode_t mask : {mode_t{0}, mode_t{002}, mode_t{027}, mode_t{077}}) {
    SCOPED_TRACE(mask);
    // Removed each round so the folders are created again under the new mask. Folders that already
    // exist would keep their earlier modes.
    fs::remove_all(fs::path(env_.data_folder) / "KEMB");
    fs::remove_all(fs::path(env_.documents_folder) / "KEMB");
    // umask is process-wide, so it is restored right after the run, before any expectation can end
    // the round.
    const mode_t old_mask = umask(mask);
    const StartupResult result = Run();
    umask(old_mask);
    const std::pair<fs::path, fs::perms> expected[] = {
        {fs::path(env_.data_folder) / "KEMB", user_only},
        {fs::path(result.ProgramDataFolder), user_only},
        {fs::path(env_.documents_folder) / "KEMB", readable},
        {fs::path(result.ConfigFolder), readable}};
    for (const auto& [folder, perms] : expected) {
      // Masking with perms::all drops set-id and sticky bits, leaving only the nine permission
      // bits to compare.
      EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, perms) << folder;
    }
  }
}

TEST_F(StartupTest, SecondStartWithTheSameVersionCopiesNothing) {
  Run();
  const VynIni ini(ProgramData() + "Values.ini");
  // The VynIni object reads the file again on each ReadText call, so checks made after the second
  // run see what that run left.
  ASSERT_TRUE(ini.WriteText("YesNo", "1", "Jawohl"));
  WriteAll(ProgramData() + "Default.bin", "changed by the user");

  const StartupResult result = Run();

  EXPECT_FALSE(result.SettingsUpdated);
  EXPECT_EQ(ini.ReadText("YesNo", "1"), "Jawohl");
  EXPECT_EQ(ReadAll(ProgramData() + "Default.bin"), "changed by the user");
}

// The version is raised, so both files are replaced with the delivered ones. The saved
// configuration directory is carried over, and AppVersion is set to the new version.
TEST_F(StartupTest, VersionChangeReplacesBothFilesButKeepsTheSavedDirectory) {
  Run();
  const VynIni ini(ProgramData() + "Values.ini");
  ASSERT_TRUE(ini.WriteText("YesNo", "1", "Jawohl"));
  // Saved with a trailing separator. The default directory derived from it is expected without
  // one.
  ASSERT_TRUE(ini.WriteText(kSetupSection, kConfigDirectoryKey, "/srv/configs/"));
  WriteAll(ProgramData() + "Default.bin", "changed by the user");
  env_.program_version = "1.0.1";

  const StartupResult result = Run();

  EXPECT_TRUE(result.SettingsUpdated);
  EXPECT_EQ(ini.ReadText("YesNo", "1"), "Ja");
  EXPECT_EQ(ini.ReadText(kSetupSection, kConfigDirectoryKey), "/srv/configs/");
  EXPECT_EQ(ini.ReadText(kSetupSection, kAppVersionKey), "1.0.1");
  EXPECT_EQ(ReadAll(ProgramData() + "Default.bin"), DeliveredDefault());
  EXPECT_EQ(result.DefaultDirectory, "/srv/configs");
}

TEST_F(StartupTest, ReplacedFilesAreKeptBesideTheNewOnes) {
  Run();
  WriteAll(ProgramData() + "Default.bin", "changed by the user");
  const std::string old_settings = ReadAll(ProgramData() + "Values.ini");
  env_.program_version = "1.0.1";

  StartupResult result = Run();

  // Replaced files are listed settings file first, then the default configuration.
  ASSERT_EQ(result.Replaced.size(), 2u);
  EXPECT_EQ(result.Replaced[0].file, "Values.ini");
  EXPECT_EQ(result.Replaced[1].file, "Default.bin");
  const std::string old_contents[] = {old_settings, "changed by the user"};
  for (int i = 0; i < 2; ++i) {
    const ReplacedFile& replaced = result.Replaced[static_cast<std::size_t>(i)];
    // A name that no file list of the program takes: not *.bin, *.Rodid or *.ini.
    EXPECT_TRUE(
        std::regex_match(replaced.backup, std::regex(replaced.file + R"(\.\d{8}-\d{6}\.bak)")))
        << replaced.backup;
    // Each backup lies in the program data folder and holds the file exactly as it was before the
    // update.
    EXPECT_EQ(ReadAll(ProgramData() + replaced.backup), old_contents[i]);
  }
  EXPECT_EQ(ReadAll(ProgramData() + "Default.bin"), DeliveredDefault());
  EXPECT_EQ(ReplacedFilesText(result.Replaced),
            "Durch die mitgelieferte Fassung ersetzt: Values.ini (bisherige Datei: " +
                result.Replaced[0].backup +
                "), Default.bin (bisherige Datei: " + result.Replaced[1].backup +
                "). Die bisherigen Dateien sind im Programmdatenverzeichnis gesichert.");

  // A default configuration that is the delivered one already is not kept again; a second
  // update in the same second does not overwrite the first copy.
  env_.program_version = "1.0.2";
  // One hour ahead, so the stamp cannot match the backups made just above. Both calls below use
  // this same instant.
  const auto now = std::chrono::system_clock::now() + std::chrono::hours(1);
  const DataFolderPreparation again =
      PrepareProgramDataFolder(ProgramData(), Install().string(), "1.0.2", now);
  const DataFolderPreparation third =
      PrepareProgramDataFolder(ProgramData(), Install().string(), "1.0.3", now);
  // Default.bin already equals the delivered file after the last update, so only Values.ini is
  // replaced each time.
  ASSERT_EQ(again.replaced.size(), 1u);
  ASSERT_EQ(third.replaced.size(), 1u);
  EXPECT_EQ(again.replaced[0].file, "Values.ini");
  EXPECT_NE(again.replaced[0].backup, third.replaced[0].backup);
  // The second backup in the same second takes a -2 suffix before .bak, because the plain stamped
  // name is taken.
  EXPECT_TRUE(third.replaced[0].backup.ends_with("-2.bak")) << third.replaced[0].backup;
}

TEST_F(StartupTest, UnreadableSettingsFileIsReplacedAndKept) {
  Run();
  // Larger than any settings file is read: its version cannot be read either.
  const std::string oversized(5 * 1024 * 1024, 'x');
  // Overwrites the settings file with 5 MiB of one character, which the next start cannot read as
  // settings.
  WriteAll(ProgramData() + "Values.ini", oversized);
  // The unreadable file is treated like one of another version: it is kept as a backup and
  // replaced, and the new copy has the current version.
  const StartupResult result = Run();
  ASSERT_EQ(result.Replaced.size(), 1u);
  EXPECT_EQ(ReadAll(ProgramData() + result.Replaced[0].backup), oversized);
  EXPECT_EQ(VynIni(result.SettingsFile).ReadText(kSetupSection, kAppVersionKey), "1.0.0");
}

TEST_F(StartupTest, SettingsFileThatCannotBeKeptIsNotReplaced) {
  Run();
  const std::string old_settings = ReadAll(ProgramData() + "Values.ini");
  // A folder where the copy of the old file would go, for every second of the next minute.
  const auto now = std::chrono::system_clock::now();
  env_.program_version = "1.0.1";
  // The stamp uses local time and the same instant passed to PrepareProgramDataFolder below, so
  // these folders take exactly the names the backup would use.
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&seconds));
  fs::create_directories(ProgramData() + "Values.ini." + stamp + ".bak");
  // Takes every suffixed name from -2 to -999 as well. With no free name, no backup can be made,
  // and the settings file must then stay as it was.
  for (int n = 2; n < 1000; ++n) {
    fs::create_directories(ProgramData() + "Values.ini." + stamp + "-" + std::to_string(n) +
                           ".bak");
  }
  const DataFolderPreparation prepared =
      PrepareProgramDataFolder(ProgramData(), Install().string(), "1.0.1", now);
  // Not ready, and the old settings are still in place.
  EXPECT_FALSE(prepared.ready);
  EXPECT_EQ(ReadAll(ProgramData() + "Values.ini"), old_settings);
}

// Without the delivered settings file, start-up creates no settings file but still copies
// Default.bin and seeds the password store. The default directory then falls back to the
// configuration folder.
TEST_F(StartupTest, MissingDeliveredSettingsFileCopiesNothingButStoresPasswords) {
  fs::remove(Install() / "Values.i");
  const StartupResult result = Run();
  EXPECT_FALSE(fs::exists(result.SettingsFile));
  EXPECT_TRUE(fs::exists(ProgramData() + "Default.bin"));
  EXPECT_EQ(PasswordStore(ProgramData() + kPasswordStoreFileName).LevelFor("8109"), 2);
  EXPECT_EQ(result.DefaultDirectory, env_.documents_folder + "/KEMB/VYN IP config");
}

TEST_F(StartupTest, TheProgrammersDefaultDirectoryIsTheSavedOneElseTheConfigFolder) {
  Run();
  const std::string settings = ProgramData() + "Values.ini";
  // The settings file saves no directory yet, so the configuration folder is used, without its
  // trailing separator.
  EXPECT_EQ(ProgrammerDefaultDirectory(env_, StringTable::Builtin(), settings),
            env_.documents_folder + "/KEMB/VYN IP config");
  ASSERT_TRUE(VynIni(settings).WriteText(kSetupSection, kConfigDirectoryKey, "/srv/configs/"));
  // Once a directory is saved, it wins, with its trailing separator dropped.
  EXPECT_EQ(ProgrammerDefaultDirectory(env_, StringTable::Builtin(), settings), "/srv/configs");
}

// A command-line folder is used only when it is the single argument and names an existing folder.
// Every other case falls back to the saved directory with its separator removed.
TEST_F(StartupTest, CommandLineFolderWinsOnlyAsTheOneExistingArgument) {
  const std::string saved = (root_ / "saved").string();
  const std::string given = (root_ / "given/").string();  // kept as typed, separator and all
  fs::create_directories(given);
  Run();
  ASSERT_TRUE(VynIni(ProgramData() + "Values.ini")
                  .WriteText(kSetupSection, kConfigDirectoryKey, saved + "/"));
  struct Case {
    std::vector<std::string> arguments;
    std::string expected;
  };
  // No argument, one valid folder, the same valid folder twice, a path that does not exist, and an
  // existing file.
  const Case cases[] = {
      {{}, saved},
      {{given}, given},
      {{given, given}, saved},
      {{(root_ / "missing").string()}, saved},
      {{ProgramData() + "Values.ini"}, saved},  // a file, not a folder
  };
  for (const Case& c : cases) {
    env_.arguments = c.arguments;
    EXPECT_EQ(Run().DefaultDirectory, c.expected) << ::testing::PrintToString(c.arguments);
  }
}

// An empty path and a path that does not exist both send start-up to the executable's folder. The
// missing path must not be created along the way.
TEST_F(StartupTest, MissingUserFoldersFallBackToTheExecutablesFolder) {
  for (const std::string& missing : {std::string(), (root_ / "nowhere").string()}) {
    env_.data_folder = missing;
    env_.documents_folder = missing;
    const StartupResult result = Run();
    // Program data then goes into the executable's folder itself, and configurations into its
    // Config subfolder.
    EXPECT_EQ(result.ProgramDataFolder, env_.executable_folder + "/") << missing;
    EXPECT_EQ(result.ConfigFolder, env_.executable_folder + "/Config/") << missing;
    EXPECT_EQ(result.DefaultDirectory, env_.executable_folder + "/Config") << missing;
    EXPECT_TRUE(fs::is_directory(result.ConfigFolder));
    EXPECT_TRUE(fs::exists(env_.executable_folder + "/Values.ini"));
    EXPECT_FALSE(fs::exists(root_ / "nowhere"));
  }
}

TEST_F(StartupTest, VelkstromUsesItsOwnConfigurationFolder) {
  // Replacing one built-in text of the table makes start-up choose a different configuration
  // folder name, which it also creates.
  const StartupResult result = Run(StringTable::Builtin().WithText(15555, "Velkstrom"));
  EXPECT_EQ(result.ConfigFolder, env_.documents_folder + "/KEMB/IP Hob config/");
  EXPECT_TRUE(fs::is_directory(result.ConfigFolder));
}

// A default configuration already present in another letter case counts as the existing file.
// Start-up neither adds a Default.bin beside it nor overwrites it.
TEST_F(StartupTest, ExistingLowerCaseDefaultConfigurationIsTheOneKept) {
  fs::create_directories(ProgramData());
  WriteAll(ProgramData() + "default.bin", "the user's own");
  Run();
  EXPECT_FALSE(fs::exists(ProgramData() + "Default.bin"));
  EXPECT_EQ(ReadAll(DefaultConfigurationPath(ProgramData())), "the user's own");
}

TEST_F(StartupTest, DefaultConfigurationPathFindsTheFileWhateverItsCase) {
  const std::string folder = root_.string();
  // With no file present, the name start-up writes is returned.
  EXPECT_EQ(DefaultConfigurationPath(folder), folder + "/Default.bin");  // none yet
  WriteAll(root_ / "DEFAULT.BIN", "upper");
  // A trailing separator on the folder does not double the separator in the result.
  EXPECT_EQ(DefaultConfigurationPath(folder + "/"), folder + "/DEFAULT.BIN");
  WriteAll(root_ / "default.bin", "lower");
  // When names in several cases exist, the test expects the lower-case one over the upper-case
  // one, and the exact start-up name over both.
  EXPECT_EQ(DefaultConfigurationPath(folder), folder + "/default.bin");
  WriteAll(root_ / "Default.bin", "start-up's");
  EXPECT_EQ(DefaultConfigurationPath(folder), folder + "/Default.bin");
}

TEST_F(StartupTest, CopyProgramFileCopiesEveryChunkExactly) {
  // An empty file, exactly 2048 bytes, and 5000 bytes, which is no multiple of 2048 and so ends in
  // a partial chunk.
  for (const std::size_t size : {std::size_t{0}, std::size_t{2048}, std::size_t{5000}}) {
    std::string content;
    // Byte i is i*7 modulo 251, so a byte copied to the wrong offset does not match.
    for (std::size_t i = 0; i < size; ++i) content += static_cast<char>(i * 7 % 251);
    WriteAll(root_ / "source", content);
    // Arguments are source folder, source name, target name and target folder. Here the target
    // folder ends in a separator; the next test passes it without one.
    ASSERT_TRUE(CopyProgramFile(root_.string(), "source", "target", root_.string() + "/"));
    EXPECT_EQ(ReadAll(root_ / "target"), content) << size;
  }
}

TEST_F(StartupTest, FailedCopyLeavesTheTargetAsItWas) {
  WriteAll(root_ / "target", "good file");
  // A missing source, a source that is a folder, and a target folder that does not exist all fail.
  EXPECT_FALSE(CopyProgramFile(root_.string(), "missing", "target", root_.string()));
  fs::create_directory(root_ / "folder");  // opens, but cannot be read as a file
  EXPECT_FALSE(CopyProgramFile(root_.string(), "folder", "target", root_.string()));
  EXPECT_EQ(ReadAll(root_ / "target"), "good file");
  WriteAll(root_ / "source", "new content");
  EXPECT_FALSE(CopyProgramFile(root_.string(), "source", "target", (root_ / "none").string()));
  // The listing shows that no failed copy left a temporary or partial file beside the target.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(root_)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"folder", "home", "opt", "source", "target"}));
}

// The command-line tool prepares a folder it is given the way start-up prepares the user's.
TEST_F(StartupTest, PreparingANewDataFolderCreatesEveryLevelPrivatelyAndFillsIt) {
  const fs::path folder = root_ / "new/data/folder";
  // With no mask, the owner-only modes checked below can only come from the preparation itself.
  // The call takes no time argument.
  const mode_t old_mask = umask(0);
  const DataFolderPreparation prepared =
      PrepareProgramDataFolder(folder.string(), Install().string(), "1.0.0");
  umask(old_mask);
  ASSERT_TRUE(prepared.ready) << prepared.problem;
  // Every folder level the preparation had to create gets the owner-only mode, not only the last.
  for (const fs::path& level : {root_ / "new", root_ / "new/data", folder}) {
    EXPECT_EQ(fs::status(level).permissions() & fs::perms::all, fs::perms::owner_all) << level;
  }
  EXPECT_EQ(VynIni((folder / "Values.ini").string()).ReadText(kSetupSection, kAppVersionKey),
            "1.0.0");
  EXPECT_EQ(ReadAll(folder / "Default.bin"), DeliveredDefault());
  EXPECT_EQ(PasswordStore(folder / kPasswordStoreFileName).LevelFor("8109"), 2);
}

TEST_F(StartupTest, AFolderThatCannotBeMadeUnderItsParentSaysWhy) {
  // A parent that refuses new folders: a read-only one, or, for root, whom no permission
  // stops, a folder of the kernel's.
  fs::path folder = root_ / "read-only/data";
  fs::create_directories(root_ / "read-only");
  // Read and enter only, so creating a subfolder fails with permission denied.
  fs::permissions(root_ / "read-only", fs::perms::owner_read | fs::perms::owner_exec);
  // For root, permission bits do not stop folder creation, so a kernel folder that refuses new
  // entries serves as the parent instead.
  if (geteuid() == 0) {
    if (!fs::is_directory("/sys/kernel")) GTEST_SKIP() << "no parent refuses root";
    folder = "/sys/kernel/vyn-test/data";
  }
  const DataFolderPreparation prepared =
      PrepareProgramDataFolder(folder.string(), Install().string(), "1.0.0");
  // Write access is restored before the checks, so the temporary folder can still be removed if an
  // expectation fails.
  fs::permissions(root_ / "read-only", fs::perms::owner_all);
  EXPECT_FALSE(prepared.ready);
  EXPECT_NE(prepared.problem.find("(permission denied)"), std::string::npos) << prepared.problem;
}

TEST_F(StartupTest, ADataFolderThatCannotBeMadeOrWrittenIsNotReadyAndSaysWhy) {
  WriteAll(root_ / "plain-file", "x");
  // A path that runs through a plain file cannot be created, and the problem text names that path.
  const DataFolderPreparation under_file =
      PrepareProgramDataFolder((root_ / "plain-file/data").string(), Install().string(), "1.0.0");
  EXPECT_FALSE(under_file.ready);
  EXPECT_NE(under_file.problem.find("plain-file/data"), std::string::npos) << under_file.problem;

  // A password store that is a folder cannot receive the default passwords.
  fs::create_directories(root_ / "data" / kPasswordStoreFileName);
  const DataFolderPreparation no_store =
      PrepareProgramDataFolder((root_ / "data").string(), Install().string(), "1.0.0");
  EXPECT_FALSE(no_store.ready);
  EXPECT_NE(no_store.problem.find(kPasswordStoreFileName), std::string::npos) << no_store.problem;
}

}  // namespace
}  // namespace vyn

namespace vyn {
namespace {

// The counter is preset to the largest 32-bit value, so a seed that leaves the field alone fails.
// The check is repeated over 200 fresh sessions.
TEST(MessageCounterSeedTest, StartsBelow32768) {
  for (int run = 0; run < 200; ++run) {
    Session session;
    session.MessageCounterStart = 0xFFFFFFFF;
    SeedMessageCounter(session);
    EXPECT_LT(session.MessageCounterStart, 32768u);
  }
}

}  // namespace
}  // namespace vyn
