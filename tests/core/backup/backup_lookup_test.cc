// Finding a backup again: the newest one of a unit, or one by the name the listing gives it.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "core/backup/unit_backups.h"
#include "support/temp_folder.h"

namespace vyn {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

ParameterImage UnitImage(std::uint32_t serial) {
  ParameterImage image{};
  image[0x0FD] = static_cast<std::uint8_t>(serial >> 16);
  image[0x0FE] = static_cast<std::uint8_t>(serial >> 8);
  image[0x0FF] = static_cast<std::uint8_t>(serial);
  return image;
}

std::string Saved(const std::string& folder, std::uint32_t serial, int seconds_later) {
  const auto when =
      std::chrono::system_clock::from_time_t(1714559405) + std::chrono::seconds(seconds_later);
  return SaveBackup(folder, UnitImage(serial), BackupKind::kRead, when).path;
}

TEST(BackupLookupTest, TheNewestBackupOfAUnit) {
  TempFolder home;
  const std::string folder = home.File("backups");
  EXPECT_FALSE(LatestBackup(folder, 123456));  // no folder yet
  const std::string older = Saved(folder, 123456, 0);
  const std::string newer = Saved(folder, 123456, 60);
  Saved(folder, 654321, 120);  // another unit's, newer still
  const std::optional<BackupEntry> latest = LatestBackup(folder, 123456);
  ASSERT_TRUE(latest);
  EXPECT_EQ(latest->path, newer);
  EXPECT_EQ(BackupSerialNumber(UnitImage(123456)), 123456u);
  EXPECT_FALSE(LatestBackup(folder, 42));
  EXPECT_NE(older, newer);
}

TEST(BackupLookupTest, ABackupByItsPathOrFileName) {
  TempFolder home;
  const std::string folder = home.File("backups");
  const std::string path = Saved(folder, 123456, 0);
  const std::string name = fs::path(path).filename().string();
  ASSERT_TRUE(BackupNamed(folder, path));
  EXPECT_EQ(BackupNamed(folder, path)->path, path);
  ASSERT_TRUE(BackupNamed(folder, name));
  EXPECT_EQ(BackupNamed(folder, name)->path, path);
  // A file of another name in the folder, or a backup's name elsewhere, is no backup.
  home.Write("backups/notes.Rodid", std::string(2048, '\0'));
  EXPECT_FALSE(BackupNamed(folder, "notes.Rodid"));
  fs::copy_file(path, home.File(name));
  EXPECT_FALSE(BackupNamed(folder, home.File(name)));
  EXPECT_FALSE(BackupNamed(folder, "00999999_20240501-123005_read.Rodid"));
}

}  // namespace
}  // namespace vyn
