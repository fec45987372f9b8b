#pragma once

// Backups of every image that came from the unit: after each successful read and each verified
// write the image is also saved in a backup folder, so that what a unit held before it was
// changed can always be had again. Files are named by the unit's serial number, the date and
// time and what happened ("00123456_20240501-123005_read.Rodid"); the newest 500 are kept, and
// neither folder nor files are readable by anyone but the user.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/image/parameter_image.h"
#include "core/session/prompter.h"
#include "core/session/session.h"
#include "core/strings/string_table.h"

namespace vyn {

inline constexpr char kBackupFolderName[] = "backups";
inline constexpr std::size_t kBackupsKept = 500;

// kRead: read from the unit (Zix or server); kWritten: written through the Zix and verified;
// kSent: sent to the unit through the configuration server, which reports it taken but does not
// verify it.
enum class BackupKind { kRead, kWritten, kSent };

// "read", "written" or "sent", as the file names carry it.
const char* BackupKindWord(BackupKind kind);

struct BackupEntry {
  std::string path;
  std::uint32_t serial = 0;
  std::string when;  // "2024-05-01 12:30:05", local time
  BackupKind kind = BackupKind::kRead;
};

struct BackupResult {
  std::string path;     // the file saved; empty on failure
  std::string problem;  // why it failed: the folder or file and the cause
};

// Saves `image` in `folder` (created 0700 when missing), named by its serial number (0x0FD-0x0FF),
// `when` in local time and `kind`; then removes the oldest backups beyond kBackupsKept.
BackupResult SaveBackup(const std::string& folder, const ParameterImage& image, BackupKind kind,
                        std::chrono::system_clock::time_point when);

// The backups in `folder`, newest first; only those of `serial` when given. Files of other names
// are left out.
std::vector<BackupEntry> ListBackups(const std::string& folder,
                                     std::optional<std::uint32_t> serial = std::nullopt);

// The serial number a backup of `image` is filed under (0x0FD-0x0FF).
std::uint32_t BackupSerialNumber(const ParameterImage& image);

// The newest backup of the unit `serial` in `folder`; nullopt when it has none.
std::optional<BackupEntry> LatestBackup(const std::string& folder, std::uint32_t serial);
// The backup of `folder` that `name` names: its path as ListBackups gives it, or its file name
// alone. Nullopt when the folder holds no backup of that name (a file of another name, or one
// elsewhere, is no backup).
std::optional<BackupEntry> BackupNamed(const std::string& folder, const std::string& name);

// What the flows call after a successful read from the unit (Zix or server), after a verified
// write and after a write through the server: saves the image in session.BackupFolder (nothing when
// it is empty) and remembers the file in session.LastBackup. A failed backup never fails the
// operation; the first one of the run is reported by a warning box (message 31502 with the folder
// and the cause), later ones are not.
void BackupUnitImage(Session& session, Prompter& prompter, const StringTable& strings,
                     const ParameterImage& image, BackupKind kind);

}  // namespace vyn
