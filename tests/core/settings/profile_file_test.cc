/*
 * Tests ProfileFile, an INI-style settings reader and writer, against real files in a temporary
 * folder that each test creates and discards. Reads match sections and keys without regard to
 * case, trim blanks, and fall back to the caller's default when the file, section or key is
 * absent. ReadSection returns a whole section at once, and Snapshot keeps the contents as they
 * were when it was taken. WriteString changes or adds a single line and reports a
 * ProfileWriteResult; it must keep line breaks, a byte-order mark, permissions, symlinks and each
 * line's encoding. Each read sees the file as it is on disk at that moment.
 */
#include "core/settings/profile_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "support/temp_folder.h"

namespace vyn {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// Sample of what the parser must accept or ignore: padded and tabbed entries, an empty value, a
// value holding '=', comment lines (one indented), a line without '=', a header with blanks inside
// its brackets, and a second [Alpha] header whose entry must not count.
constexpr char kSample[] =
    "; leading comment\n"
    "[Alpha]\n"
    "Key=plain\n"
    "  Spaced  =   padded value   \n"
    "upper=Case\n"
    "tabbed=\tvalue\t\n"
    "empty=\n"
    "eq=a=b\n"
    ";Commented=no\n"
    "   ;indented=no\n"
    "no equals sign\n"
    "[ beta ]\n"
    "key=second section\n"
    "[Alpha]\n"
    "late=in a repeated header\n";

TEST(ProfileFileTest, ReadsValuesByCaseInsensitiveNamesWithBlanksTrimmed) {
  TempFolder folder;
  const ProfileFile file(folder.Write("Values.ini", kSample));
  struct Case {
    const char* section;
    const char* key;
    std::optional<std::string> expected;  // nullopt: the caller's default
  };
  // The " spaced " row shows the requested key is trimmed too. The ";Commented" row shows a
  // commented-out line stays hidden even when the key is asked for with its semicolon.
  const Case cases[] = {
      {"Alpha", "Key", "plain"},
      {"ALPHA", "kEy", "plain"},
      {"Alpha", "Spaced", "padded value"},
      {"Alpha", " spaced ", "padded value"},
      {"alpha", "UPPER", "Case"},
      {"Alpha", "tabbed", "value"},
      {"Alpha", "empty", ""},
      {"Alpha", "eq", "a=b"},
      {"Alpha", "Commented", std::nullopt},
      {"Alpha", ";Commented", std::nullopt},
      {"Alpha", "indented", std::nullopt},
      {"Alpha", "no equals sign", std::nullopt},
      {"Beta", "key", "second section"},
      {"Alpha", "late", std::nullopt},  // only the first header of a name counts
      {"Gamma", "key", std::nullopt},
  };
  // SCOPED_TRACE labels any failing row with its section/key pair.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "/" + c.key);
    EXPECT_EQ(file.ReadString(c.section, c.key, "<default>"), c.expected.value_or("<default>"));
  }
}

TEST(ProfileFileTest, ReadsAWholeSectionInOnePass) {
  TempFolder folder;
  const ProfileFile file(folder.Write("Values.ini", kSample));
  // Alpha holds six entries: Key, Spaced, upper, tabbed, empty and eq. The comment lines, the line
  // without '=' and "late" from the repeated header are not counted.
  const std::optional<ProfileSection> alpha = file.ReadSection("alpha");
  ASSERT_TRUE(alpha.has_value());
  EXPECT_EQ(alpha->Size(), 6u);
  EXPECT_EQ(alpha->Value("SPACED"), "padded value");
  // Find tells a present but empty value ("") apart from an absent key (nullopt).
  EXPECT_EQ(alpha->Find("empty"), "");
  EXPECT_EQ(alpha->Find("late"), std::nullopt);
  EXPECT_FALSE(file.ReadSection("Gamma").has_value());
}

TEST(ProfileFileTest, MissingOrUnreadableFileGivesDefaults) {
  TempFolder folder;
  // A directory at folder.ini is a path that exists but cannot be read as a file. Both it and a
  // path with nothing there must report Exists() false and give defaults.
  fs::create_directory(folder.File("folder.ini"));
  for (const std::string& path : {folder.File("absent.ini"), folder.File("folder.ini")}) {
    SCOPED_TRACE(path);
    const ProfileFile file(path);
    EXPECT_FALSE(file.Exists());
    EXPECT_EQ(file.ReadString("Setup", "AppVersion", "none"), "none");
    EXPECT_FALSE(file.ReadSection("Setup").has_value());
  }
}

TEST(ProfileFileTest, ReadsAFileWrittenAfterTheLastRead) {
  TempFolder folder;
  const ProfileFile file(folder.Write("Values.ini", "[A]\nx=1\n"));
  EXPECT_EQ(file.ReadString("A", "x"), "1");
  // The same ProfileFile object must see this rewrite, so a read does not reuse contents from an
  // earlier read.
  folder.Write("Values.ini", "[A]\nx=2\n");
  EXPECT_EQ(file.ReadString("A", "x"), "2");
}

TEST(ProfileFileTest, ASnapshotReadsWhatTheFileHeldWhenItWasTaken) {
  TempFolder folder;
  const ProfileFile file(folder.Write("Values.ini", kSample));
  // The rewrite below must not reach the snapshot, while file itself must read the new text.
  const ProfileFile snapshot = file.Snapshot();
  folder.Write("Values.ini", "[Alpha]\nSpaced=changed\n");
  // Every section reads as a fresh read of the sample would.
  const ProfileFile sample(folder.Write("Sample.ini", kSample));
  for (const char* section : {"alpha", "ALPHA", " Alpha ", "Beta", "Gamma"}) {
    const auto fresh = sample.ReadSection(section);
    const auto held = snapshot.ReadSection(section);
    ASSERT_EQ(held.has_value(), fresh.has_value()) << section;
    if (!held) continue;
    EXPECT_EQ(held->Size(), fresh->Size()) << section;
    EXPECT_EQ(held->Value("spaced"), fresh->Value("spaced")) << section;
  }
  EXPECT_EQ(file.ReadString("Alpha", "Spaced"), "changed");
  // A snapshot of a file that does not exist reads no sections.
  EXPECT_FALSE(ProfileFile(folder.File("absent.ini")).Snapshot().ReadSection("Alpha"));
}

// Each case starts from `before` in a fresh folder, writes one key, then compares the whole file
// byte for byte.
TEST(ProfileFileTest, WriteChangesOnlyTheLineItNeeds) {
  struct Case {
    const char* name;
    std::string before;  // empty: no file yet
    const char* section;
    const char* key;
    const char* value;
    std::string after;
  };
  // New keys go right after the section's last entry, ahead of any blank or comment lines before
  // the next header. A last line without a line break gets one first, and added lines use the
  // file's own LF or CRLF style.
  const Case cases[] = {
      {"replaces a value, keeping the key's spelling and blanks", "; c\n[A]\nx = 1\ny=2\n", "A",
       "X", "9", "; c\n[A]\nx = 9\ny=2\n"},
      {"matches the section without regard to case", "[Setup]\nConfigDirectory=\n[B]\n", "setup",
       "configdirectory", "/home/u/VYN", "[Setup]\nConfigDirectory=/home/u/VYN\n[B]\n"},
      {"adds a key after the section's last entry", "[A]\nx=1\n\n; next\n[B]\ny=2\n", "A", "z", "3",
       "[A]\nx=1\nz=3\n\n; next\n[B]\ny=2\n"},
      {"adds a key to an empty section", "[A]\n[B]\n", "A", "k", "v", "[A]\nk=v\n[B]\n"},
      {"adds a key to a last line without line break", "[A]\nx=1", "A", "k", "v",
       "[A]\nx=1\nk=v\n"},
      {"appends a missing section", "[A]\nx=1", "B", "k", "v", "[A]\nx=1\n[B]\nk=v\n"},
      {"creates the file", "", "Setup", "AppVersion", "1.0.0", "[Setup]\nAppVersion=1.0.0\n"},
      {"keeps CRLF when replacing", "[A]\r\nx=1\r\n\r\n[B]\r\n", "A", "x", "2",
       "[A]\r\nx=2\r\n\r\n[B]\r\n"},
      {"keeps CRLF when adding", "[A]\r\nx=1\r\n\r\n[B]\r\n", "B", "k", "v",
       "[A]\r\nx=1\r\n\r\n[B]\r\nk=v\r\n"},
      {"keeps CRLF when appending a section", "[A]\r\nx=1\r\n", "C", "k", "v",
       "[A]\r\nx=1\r\n[C]\r\nk=v\r\n"},
      {"keeps a byte-order mark", "\xEF\xBB\xBF[A]\nx=1\n", "A", "x", "Größe",
       "\xEF\xBB\xBF[A]\nx=Größe\n"},
      {"empties a value", "[A]\nx=1\n", "A", "x", "", "[A]\nx=\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    // An empty `before` leaves the path without a file, so WriteString must create it.
    const std::string path =
        c.before.empty() ? folder.File("Values.ini") : folder.Write("Values.ini", c.before);
    const ProfileFile file(path);
    ASSERT_EQ(file.WriteString(c.section, c.key, c.value), ProfileWriteResult::kWritten);
    EXPECT_EQ(TempFolder::Read(path), c.after);
    // Reading back through the same object must give the written value, with "<missing>" exposing
    // a key the write failed to place.
    EXPECT_EQ(file.ReadString(c.section, c.key, "<missing>"), c.value);
    // The temporary file is gone: the folder holds the settings file alone.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
  }
}

// Each value, key or section name here would split a line, hide the key behind '=', or turn the
// line into a header or comment. Each name with a byte that is not UTF-8 is also refused, and
// every case must return kInvalidText.
TEST(ProfileFileTest, RefusesTextThatWouldBreakTheLineStructure) {
  TempFolder folder;
  const std::string before = "[A]\nx=1\n";
  const ProfileFile file(folder.Write("Values.ini", before));
  struct Case {
    const char* section;
    const char* key;
    std::string value;
  };
  const Case cases[] = {
      {"A", "x", "two\nlines"}, {"A", "x", "cr\rhere"}, {"A", "x", std::string("nul\0", 4)},
      {"A", "a=b", "v"},        {"A", "", "v"},         {"A", "[B]", "v"},
      {"A", ";x", "v"},         {"A]", "x", "v"},       {"", "x", "v"},
      {"A", "bad\xFF", "v"},    {"bad\xFF", "x", "v"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "/" + c.key);
    EXPECT_EQ(file.WriteString(c.section, c.key, c.value), ProfileWriteResult::kInvalidText);
  }
  // After all the refusals the file must be byte-for-byte unchanged.
  EXPECT_EQ(TempFolder::Read(file.Path()), before);
}

TEST(ProfileFileTest, FailedWriteLeavesNothingBehind) {
  TempFolder folder;
  // A path under a folder that does not exist fails with kWriteFailed.
  EXPECT_EQ(ProfileFile(folder.File("missing/Values.ini")).WriteString("A", "x", "1"),
            ProfileWriteResult::kWriteFailed);
  fs::create_directory(folder.File("folder.ini"));
  // A directory at the path fails earlier, as kReadFailed. The directory must survive, and the
  // count of one shows no other file was left behind.
  EXPECT_EQ(ProfileFile(folder.File("folder.ini")).WriteString("A", "x", "1"),
            ProfileWriteResult::kReadFailed);
  EXPECT_TRUE(fs::is_directory(folder.File("folder.ini")));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
}

TEST(ProfileFileTest, WriteKeepsPermissionsAndGivesNewFilesTheUmaskDefault) {
  TempFolder folder;
  const std::string kept = folder.Write("kept.ini", "[A]\nx=1\n");
  // The owner-only mode must still be on the rewritten file after the write.
  fs::permissions(kept, fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_EQ(ProfileFile(kept).WriteString("A", "x", "2"), ProfileWriteResult::kWritten);
  EXPECT_EQ(fs::status(kept).permissions(), fs::perms::owner_read | fs::perms::owner_write);

  // A file created the ordinary way shows what the umask makes of 0666.
  const fs::perms usual = fs::status(folder.Write("reference", "")).permissions();
  const std::string created = folder.File("new.ini");
  ASSERT_EQ(ProfileFile(created).WriteString("A", "x", "1"), ProfileWriteResult::kWritten);
  EXPECT_EQ(fs::status(created).permissions(), usual);
}

TEST(ProfileFileTest, WriteThroughASymlinkReplacesItsTarget) {
  TempFolder folder;
  const std::string target = folder.Write("real.ini", "[A]\nx=1\n");
  fs::create_symlink(target, folder.File("link.ini"));
  ASSERT_EQ(ProfileFile(folder.File("link.ini")).WriteString("A", "x", "2"),
            ProfileWriteResult::kWritten);
  // The link must remain a symlink, and the new text must land in its target.
  EXPECT_TRUE(fs::is_symlink(folder.File("link.ini")));
  EXPECT_EQ(TempFolder::Read(target), "[A]\nx=2\n");
}

// A file from an older Windows installation, in Windows-1252 with CRLF line breaks.
constexpr char kWindowsFile[] =
    "[AlarmType]\r\n"
    "2=T\xFCralarm\r\n"
    "3=\x80 \x84Zitat\x93\r\n"
    "[Gr\xFC\xDF"
    "e]\r\n"
    "x=1\r\n";

// Lines in kWindowsFile that are not valid UTF-8 are read as Windows-1252 and returned as UTF-8.
// This holds for section names as well, so "Grüße" finds the header.
TEST(ProfileFileTest, ReadsWindows1252FilesAsUtf8) {
  TempFolder folder;
  const ProfileFile file(folder.Write("Values.ini", kWindowsFile));
  EXPECT_EQ(file.ReadString("AlarmType", "2"), "Türalarm");
  EXPECT_EQ(file.ReadString("AlarmType", "3"), "€ „Zitat“");
  EXPECT_EQ(file.ReadString("Grüße", "x"), "1");
}

TEST(ProfileFileTest, WritesIntoWindows1252FilesInWindows1252WhereTheTextFits) {
  TempFolder folder;
  const ProfileFile file(folder.Write("Values.ini", kWindowsFile));
  // The new key 4 lands after the last AlarmType entry with CRLF. Writes into such a file use the
  // code page when every character fits, as the expected bytes for keys 4 and x show.
  ASSERT_EQ(file.WriteString("AlarmType", "4", "Größe €"), ProfileWriteResult::kWritten);
  ASSERT_EQ(file.WriteString("Grüße", "x", "ä"), ProfileWriteResult::kWritten);
  // Text the code page cannot hold makes its line UTF-8 rather than losing characters.
  ASSERT_EQ(file.WriteString("AlarmType", "5", "Smiley ☺"), ProfileWriteResult::kWritten);
  EXPECT_EQ(TempFolder::Read(file.Path()),
            "[AlarmType]\r\n"
            "2=T\xFCralarm\r\n"
            "3=\x80 \x84Zitat\x93\r\n"
            "4=Gr\xF6\xDF"
            "e \x80\r\n"
            "5=Smiley \xE2\x98\xBA\r\n"
            "[Gr\xFC\xDF"
            "e]\r\n"
            "x=\xE4\r\n");
  // Lines in the code page and a UTF-8 line now sit in one file. Each must read back as the text
  // that was written.
  EXPECT_EQ(file.ReadString("AlarmType", "4"), "Größe €");
  EXPECT_EQ(file.ReadString("AlarmType", "5"), "Smiley ☺");
  EXPECT_EQ(file.ReadString("AlarmType", "2"), "Türalarm");
}

// One stray byte decides only how its own line reads: before and after the program writes
// another key, every other line reads the same.
TEST(ProfileFileTest, DecodesEachLineOnItsOwn) {
  TempFolder folder;
  const ProfileFile file(
      folder.Write("Values.ini", "[Setup]\nConfigDirectory=\xFF\n[AlarmType]\n2=T\xC3\xBCr\n"));
  EXPECT_EQ(file.ReadString("AlarmType", "2"), "Tür");
  EXPECT_EQ(file.ReadString("Setup", "ConfigDirectory"), "ÿ");
  // Replacing the code-page line writes the new value in the code page. The UTF-8 line must still
  // read the same afterwards.
  ASSERT_EQ(file.WriteString("Setup", "ConfigDirectory", "/home/jürgen"),
            ProfileWriteResult::kWritten);
  EXPECT_EQ(file.ReadString("AlarmType", "2"), "Tür");
  EXPECT_EQ(file.ReadString("Setup", "ConfigDirectory"), "/home/jürgen");
  // The line keeps its encoding; the other lines keep their bytes.
  EXPECT_EQ(TempFolder::Read(file.Path()),
            "[Setup]\nConfigDirectory=/home/j\xFCrgen\n[AlarmType]\n2=T\xC3\xBCr\n");
}

// Windows-1252 bytes that happen to form UTF-8 ("Ã¼" is C3 BC, the UTF-8 of "ü") would read
// as another text, so such a line is written in UTF-8.
TEST(ProfileFileTest, NeverWritesWindows1252BytesThatReadAsUtf8) {
  TempFolder folder;
  const ProfileFile file(folder.Write("Values.ini", "[A]\nx=\xFF\n"));
  // The old line is in the code page, but the code-page bytes of this value would form valid UTF-8
  // and read back as other text. So the line is written in UTF-8, and the same holds for the newly
  // added key below.
  ASSERT_EQ(file.WriteString("A", "x", "Ã¼"), ProfileWriteResult::kWritten);
  EXPECT_EQ(file.ReadString("A", "x"), "Ã¼");
  ASSERT_EQ(file.WriteString("A", "new", "Ã¼"), ProfileWriteResult::kWritten);
  EXPECT_EQ(file.ReadString("A", "new"), "Ã¼");
}

TEST(ProfileFileTest, KeepsAUtf8FileValidWhenGivenMalformedText) {
  TempFolder folder;
  const ProfileFile file(folder.Write("Values.ini", "[A]\nname=Türalarm\n"));
  // In a file whose lines are UTF-8, the invalid byte is written as '?'. This keeps the file valid
  // UTF-8 and leaves the existing line reading as before.
  ASSERT_EQ(file.WriteString("A", "x", "bad \xFF byte"), ProfileWriteResult::kWritten);
  EXPECT_EQ(file.ReadString("A", "x"), "bad ? byte");
  EXPECT_EQ(file.ReadString("A", "name"), "Türalarm");
}

}  // namespace
}  // namespace vyn
