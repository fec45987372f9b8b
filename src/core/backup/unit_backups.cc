/*
 * Keeps parameter images from the unit as backup files in one folder and reads that folder back.
 * SaveBackup makes the folder 0700 and names the file from the image's serial number, the local
 * time and the kind. It writes the file owner-only, then prunes through RemoveOldest. ListBackups
 * parses those names with NamePattern and orders them newest first; pruning, LatestBackup and
 * BackupNamed all build on that order. BackupUnitImage ties this to a Session, keeping the last
 * file saved and warning about a failure only while no earlier one was reported.
 */
#include "core/backup/unit_backups.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <regex>
#include <string_view>
#include <system_error>
#include <tuple>

#include "core/files/file_checks.h"
#include "core/files/replace_file.h"
#include "core/image/field_codec.h"
#include "core/strings/message_ids.h"

namespace vyn {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kExtension = ".Rodid";

// "SERIAL_YYYYMMDD-HHMMSS_KIND" with an optional "-N" when two fall in the same second.
const std::regex& NamePattern() {
  // regex_match must cover the whole name, so a file with another extension, serial width or kind
  // word is never listed, pruned or found by name.
  static const std::regex pattern(R"((\d{8})_(\d{8})-(\d{6})_(read|written|sent)(-\d+)?\.Rodid)");
  return pattern;
}

// Made or tightened to 0700: the backups are the user's alone.
bool PrepareFolder(const fs::path& folder, std::error_code& error) {
  fs::create_directories(folder, error);
  if (error) return false;
  // Replace sets exactly the owner rights, so a folder that already existed with wider rights is
  // narrowed as well.
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, error);
  return !error;
}

// Works across every serial in the folder: with 502 backups, newest first, indexes 500 and 501
// (the two oldest) are removed. A failed removal is ignored.
void RemoveOldest(const std::string& folder) {
  std::vector<BackupEntry> entries = ListBackups(folder);
  std::error_code ignored;
  for (std::size_t i = kBackupsKept; i < entries.size(); ++i) fs::remove(entries[i].path, ignored);
}

}  // namespace

std::uint32_t BackupSerialNumber(const ParameterImage& image) {
  const FieldInfo& serial = *FindField("SerialNumber");
  return static_cast<std::uint32_t>(CodecOf(serial).read(image, serial));
}

const char* BackupKindWord(BackupKind kind) {
  switch (kind) {
    case BackupKind::kRead:
      return "read";
    case BackupKind::kWritten:
      return "written";
    case BackupKind::kSent:
      return "sent";
  }
  // Reached only for a value outside the three enumerators, which then gets the read word.
  return "read";
}

BackupResult SaveBackup(const std::string& folder, const ParameterImage& image, BackupKind kind,
                        std::chrono::system_clock::time_point when) {
  BackupResult result;
  std::error_code error;
  if (!PrepareFolder(folder, error)) {
    result.problem = folder + " (" + CauseText(error) + ")";
    return result;
  }
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  // When localtime fails, the zeroed tm stays and the name carries 19000100-000000.
  if (const std::tm* converted = std::localtime(&seconds)) local = *converted;
  char stem[64];
  // Serial 123456 read at 2024-05-01 12:30:05 local time gives 00123456_20240501-123005_read;
  // tm_year counts from 1900 and tm_mon from 0.
  std::snprintf(stem, sizeof stem, "%08u_%04d%02d%02d-%02d%02d%02d_%s",
                static_cast<unsigned>(BackupSerialNumber(image)), local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                BackupKindWord(kind));
  fs::path path = fs::path(folder) / (std::string(stem) + std::string(kExtension));
  // Suffixes start at 2 because ListBackups counts an unsuffixed name as number 1, so a second
  // backup in the same second becomes stem-2.Rodid.
  for (int n = 2; fs::exists(path, error) && n < 1000; ++n) {
    path =
        fs::path(folder) / (std::string(stem) + "-" + std::to_string(n) + std::string(kExtension));
  }
  const std::string_view content(reinterpret_cast<const char*>(image.data()), image.size());
  if (ReplaceFileContent(path.string(), content, fs::perms::owner_read | fs::perms::owner_write,
                         &error) != ReplaceFileResult::kOk) {
    result.problem = path.string() + " (" + CauseText(error) + ")";
    return result;
  }
  result.path = path.string();
  // Pruning follows the write, so the new file is among the kBackupsKept that stay.
  RemoveOldest(folder);
  return result;
}

std::vector<BackupEntry> ListBackups(const std::string& folder,
                                     std::optional<std::uint32_t> serial) {
  // Each with its order: date and time, then the number of a later backup of the same second,
  // then (for backups of one second under different names) the time the file was written.
  using Order = std::tuple<std::string, int, fs::file_time_type>;
  // Tuples compare element by element, and fixed-width text such as 20240501123005 orders the same
  // way as the time it names.
  std::vector<std::pair<Order, BackupEntry>> found;
  std::error_code error;
  // A missing or unreadable folder gives an empty list rather than an error.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    std::smatch match;
    // A directory with a matching name is skipped.
    if (!std::regex_match(name, match, NamePattern()) || !it->is_regular_file(error)) continue;
    BackupEntry entry;
    entry.path = it->path().string();
    entry.serial = static_cast<std::uint32_t>(std::stoul(match[1].str()));
    if (serial && entry.serial != *serial) continue;
    const std::string date = match[2].str();
    const std::string time = match[3].str();
    entry.when = date.substr(0, 4) + "-" + date.substr(4, 2) + "-" + date.substr(6, 2) + " " +
                 time.substr(0, 2) + ":" + time.substr(2, 2) + ":" + time.substr(4, 2);
    entry.kind = match[4].str() == "read"      ? BackupKind::kRead
                 : match[4].str() == "written" ? BackupKind::kWritten
                                               : BackupKind::kSent;
    // No suffix counts as 1, so stem-2 sorts as newer than stem within one second.
    const int number = match[5].matched ? std::stoi(match[5].str().substr(1)) : 1;
    const fs::file_time_type written = it->last_write_time(error);
    found.push_back({{date + time, number, written}, std::move(entry)});
  }
  std::sort(found.begin(), found.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<BackupEntry> entries;
  for (auto& [order, entry] : found) entries.push_back(std::move(entry));
  return entries;
}

std::optional<BackupEntry> LatestBackup(const std::string& folder, std::uint32_t serial) {
  std::vector<BackupEntry> entries = ListBackups(folder, serial);
  if (entries.empty()) return std::nullopt;
  return std::move(entries.front());
}

std::optional<BackupEntry> BackupNamed(const std::string& folder, const std::string& name) {
  const fs::path named(name);
  // A bare file name is looked up in the folder; a path must be the backup's own.
  const bool bare = !named.has_parent_path();
  std::error_code error;
  for (BackupEntry& entry : ListBackups(folder)) {
    const fs::path path(entry.path);
    // fs::equivalent is false when either path does not exist, so a named path that is not there
    // matches nothing. A relative name with a folder part also takes this branch.
    if (bare ? path.filename() == named : fs::equivalent(path, named, error))
      return std::move(entry);
  }
  return std::nullopt;
}

void BackupUnitImage(Session& session, Prompter& prompter, const StringTable& strings,
                     const ParameterImage& image, BackupKind kind) {
  // An empty BackupFolder turns backups off altogether.
  if (session.BackupFolder.empty()) return;
  const BackupResult result =
      SaveBackup(session.BackupFolder, image, kind, std::chrono::system_clock::now());
  if (!result.path.empty()) {
    session.LastBackup = result.path;
    return;
  }
  // The flag is set before the box is shown and a success never clears it, so only the first
  // failure on this session is reported.
  if (session.BackupFailureReported) return;
  session.BackupFailureReported = true;
  prompter.ShowMessage(MessageKind::kWarning,
                       strings.Text(msg::kBackupFailed) + "\n" + result.problem,
                       MessageButtons::kOk);
}

}  // namespace vyn
