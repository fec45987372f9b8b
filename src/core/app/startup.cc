#include "core/app/startup.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <random>
#include <system_error>

#include "core/access/password_store.h"
#include "core/files/file_checks.h"
#include "core/files/path_text.h"
#include "core/files/replace_file.h"
#include "core/settings/text_encoding.h"
#include "core/settings/vyn_ini.h"
#include "core/strings/edition.h"

namespace vyn {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kCopyChunkSize = 2048;

bool IsDirectory(const std::string& path) {
  std::error_code error;
  return !path.empty() && fs::is_directory(path, error);
}

bool IsFile(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

std::string WithSeparator(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

// Folders the program makes get these permissions whatever the umask: the program data folder
// (it holds the password store) for the user only; the configuration folder, whose files are
// handed on, readable by others as a documents folder is.
constexpr fs::perms kPrivateFolder = fs::perms::owner_all;
constexpr fs::perms kReadableFolder = fs::perms::owner_all | fs::perms::group_read |
                                      fs::perms::group_exec | fs::perms::others_read |
                                      fs::perms::others_exec;

// Creates the folder when it is missing, with `permissions`; an existing folder keeps its own.
void CreateFolder(const fs::path& folder, fs::perms permissions) {
  std::error_code error;
  if (fs::create_directory(folder, error)) {
    fs::permissions(folder, permissions, fs::perm_options::replace, error);
  }
}

// Creates every missing level of `relative` (a "/"-separated path) below `base`, outermost first,
// and returns the folder base + relative with exactly one separator between the parts and one
// at the end.
std::string CreateFoldersBelow(const std::string& base, const std::string& relative,
                               fs::perms permissions) {
  std::string folder = WithSeparator(WithoutTrailingSeparator(base));
  std::size_t begin = 0;
  while (begin < relative.size()) {
    std::size_t end = relative.find('/', begin);
    if (end == std::string::npos) end = relative.size();
    if (end > begin) {
      folder += relative.substr(begin, end - begin);
      CreateFolder(folder, permissions);
      folder += '/';
    }
    begin = end + 1;
  }
  return folder;
}

std::string ProgramDataFolderFor(const StartupEnvironment& env, const StringTable& table) {
  if (!IsDirectory(env.data_folder)) return WithSeparator(env.executable_folder);
  return CreateFoldersBelow(env.data_folder, EditionFolderPathPosix(table), kPrivateFolder);
}

std::string ConfigFolderFor(const StartupEnvironment& env, const StringTable& table) {
  if (!IsDirectory(env.documents_folder)) {
    return CreateFoldersBelow(env.executable_folder, "Config", kReadableFolder);
  }
  const std::string name = IsVelkstrom(table) ? "IP Hob config" : "VYN IP config";
  return CreateFoldersBelow(env.documents_folder, "KEMB/" + name, kReadableFolder);
}

bool SameContent(const fs::path& a, const fs::path& b) {
  std::error_code error;
  if (fs::file_size(a, error) != fs::file_size(b, error) || error) return false;
  std::FILE* fa = std::fopen(a.c_str(), "rb");
  std::FILE* fb = std::fopen(b.c_str(), "rb");
  bool same = fa != nullptr && fb != nullptr;
  char ca[kCopyChunkSize];
  char cb[kCopyChunkSize];
  while (same) {
    const std::size_t na = std::fread(ca, 1, sizeof ca, fa);
    const std::size_t nb = std::fread(cb, 1, sizeof cb, fb);
    same = na == nb && std::equal(ca, ca + na, cb);
    if (na == 0) break;
  }
  if (fa != nullptr) std::fclose(fa);
  if (fb != nullptr) std::fclose(fb);
  return same;
}

// Keeps the files that start-up replaces: each is copied to "NAME.YYYYMMDD-HHMMSS.bak" beside
// itself before the delivered copy takes its place.
class OldFileKeeper {
 public:
  explicit OldFileKeeper(std::chrono::system_clock::time_point now) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    if (const std::tm* converted = std::localtime(&seconds)) local = *converted;
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    stamp_ = stamp;
  }

  // Before `target` is replaced by `delivered`: false when the copy could not be made (the
  // target must then stay). Nothing is kept of a file that is the delivered copy already.
  bool Keep(const fs::path& target, const fs::path& delivered) {
    if (SameContent(target, delivered)) return true;
    const std::string name = target.filename().string();
    fs::path backup = target.parent_path() / (name + "." + stamp_ + ".bak");
    std::error_code error;
    for (int n = 2; fs::exists(fs::symlink_status(backup, error)) && n < 1000; ++n) {
      backup = target.parent_path() / (name + "." + stamp_ + "-" + std::to_string(n) + ".bak");
    }
    if (!fs::copy_file(target, backup, fs::copy_options::none, error)) return false;
    replaced_.push_back({name, backup.filename().string()});
    return true;
  }
  std::vector<ReplacedFile>& replaced() { return replaced_; }

 private:
  std::string stamp_;
  std::vector<ReplacedFile> replaced_;
};

// What copying the delivered settings file came to.
struct SettingsCopy {
  bool updated = false;  // an older settings file was replaced
  bool failed = false;   // a copy that was due could not be made
};

// Copies the delivered settings file when the folder has none or an older one.
SettingsCopy UpdateSettingsFile(const std::string& install_folder,
                                const std::string& program_version,
                                const std::string& program_data_folder, OldFileKeeper& keeper) {
  const fs::path delivered = fs::path(install_folder) / kInstalledSettingsFileName;
  if (!IsFile(delivered)) return {};
  const VynIni target(program_data_folder + kSettingsFileName);
  const auto copy = [&] {
    return CopyProgramFile(install_folder, kInstalledSettingsFileName, kSettingsFileName,
                           program_data_folder);
  };
  if (!IsFile(target.FileName())) {
    if (!copy()) return {false, true};
    return {false, !target.WriteText(kSetupSection, kAppVersionKey, program_version)};
  }
  const std::string config_directory = target.ReadText(kSetupSection, kConfigDirectoryKey);
  if (target.ReadText(kSetupSection, kAppVersionKey) == program_version) return {};
  // A failed copy keeps the old file with its old version, so the next start tries again
  // rather than marking the old file as current. So does a copy of the old file that cannot be
  // kept: what the user had is never lost.
  if (!keeper.Keep(target.FileName(), delivered) || !copy()) return {false, true};
  if (!config_directory.empty()) {
    target.WriteText(kSetupSection, kConfigDirectoryKey, config_directory);
  }
  return {true, !target.WriteText(kSetupSection, kAppVersionKey, program_version)};
}

// Copies the delivered default configuration when the folder has none or the settings file was
// just replaced; false when a copy that was due failed.
bool CopyDefaultConfiguration(const std::string& install_folder,
                              const std::string& program_data_folder, bool settings_updated,
                              OldFileKeeper& keeper) {
  const fs::path delivered = fs::path(install_folder) / kInstalledDefaultConfigurationName;
  if (!IsFile(delivered)) return true;
  // Whatever the case of the existing file's name, it is the one replaced, so only one
  // default configuration remains.
  const fs::path target = DefaultConfigurationPath(program_data_folder);
  const bool exists = IsFile(target);
  if (!settings_updated && exists) return true;
  // A default configuration the user changed is kept beside the new one.
  if (exists && !keeper.Keep(target, delivered)) return false;
  return CopyProgramFile(install_folder, kInstalledDefaultConfigurationName,
                         target.filename().string(), target.parent_path().string());
}

}  // namespace

bool IsDefaultConfigurationName(std::string_view name) {
  return EqualsIgnoringAsciiCase(name, kDefaultConfigurationName);
}

std::string ProgramFileVersion() { return VYN_VERSION; }

std::string ReplacedFilesText(const std::vector<ReplacedFile>& replaced) {
  std::string list;
  for (const ReplacedFile& file : replaced) {
    if (!list.empty()) list += ", ";
    list += file.file + " (bisherige Datei: " + file.backup + ")";
  }
  return Format(kReplacedFilesText, {list});
}

bool CopyProgramFile(const std::string& source_folder, const std::string& source_name,
                     const std::string& target_name, const std::string& target_folder) {
  const fs::path source_path = fs::path(source_folder) / source_name;
  std::FILE* source = std::fopen(source_path.c_str(), "rb");
  if (source == nullptr) return false;
  std::string content;
  char chunk[kCopyChunkSize];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, source)) > 0) content.append(chunk, got);
  const bool complete = std::feof(source) != 0 && std::ferror(source) == 0;
  std::fclose(source);
  if (!complete) return false;
  const fs::path target = fs::path(target_folder) / target_name;
  return ReplaceFileContent(target.string(), content) == ReplaceFileResult::kOk;
}

std::string DefaultConfigurationPath(const std::string& program_data_folder) {
  const fs::path folder = WithoutTrailingSeparator(program_data_folder);
  const fs::path preferred = folder / kDefaultConfigurationName;
  if (IsFile(preferred)) return preferred.string();
  std::vector<std::string> found;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (IsDefaultConfigurationName(name) && IsFile(it->path())) found.push_back(name);
  }
  if (found.empty()) return preferred.string();
  // "default.bin" sorts after the upper-case spellings; prefer it, then the first in order.
  std::sort(found.begin(), found.end());
  const auto lower = std::find(found.begin(), found.end(), "default.bin");
  return (folder / (lower != found.end() ? *lower : found.front())).string();
}

DataFolderPreparation PrepareProgramDataFolder(const std::string& folder,
                                               const std::string& install_folder,
                                               const std::string& program_version,
                                               std::chrono::system_clock::time_point now) {
  DataFolderPreparation result;
  const std::string path = WithSeparator(folder);
  std::error_code error;
  // Every level made here holds or leads to the password store: it is the user's alone,
  // whatever the umask allows.
  std::vector<fs::path> missing;
  for (fs::path level = fs::path(WithoutTrailingSeparator(path)); !level.empty();
       level = level.parent_path()) {
    if (fs::exists(level, error) || error || level == level.parent_path()) break;
    missing.push_back(level);
  }
  // The first error is the cause: a level that could not be made under a read-only parent is
  // "permission denied", not the "not found" that looking for the folder afterwards would say.
  std::error_code cause = error;
  for (auto level = missing.rbegin(); level != missing.rend() && !cause; ++level) {
    if (fs::create_directory(*level, cause)) {
      fs::permissions(*level, fs::perms::owner_all, fs::perm_options::replace, cause);
    }
  }
  if (!fs::is_directory(path, error)) {
    if (!cause) cause = error;
    result.problem = WithoutTrailingSeparator(path) + ": cannot be created as a folder" +
                     (cause ? " (" + CauseText(cause) + ")" : std::string());
    return result;
  }
  OldFileKeeper keeper(now);
  const SettingsCopy settings = UpdateSettingsFile(install_folder, program_version, path, keeper);
  result.settings_updated = settings.updated;
  result.replaced = keeper.replaced();
  const auto cannot_write = [&](const std::string& name) {
    result.problem = path + name + ": cannot be written in the data folder";
    return result;
  };
  if (settings.failed) return cannot_write(kSettingsFileName);
  const bool default_copied =
      CopyDefaultConfiguration(install_folder, path, settings.updated, keeper);
  result.replaced = keeper.replaced();
  if (!default_copied) return cannot_write(kDefaultConfigurationName);
  if (!PasswordStore(path + kPasswordStoreFileName).EnsureDefaultPasswords()) {
    return cannot_write(kPasswordStoreFileName);
  }
  result.ready = true;
  return result;
}

StartupResult RunMainWindowStartup(const StartupEnvironment& env, const StringTable& table) {
  StartupResult result;
  result.ProgramDataFolder = ProgramDataFolderFor(env, table);
  result.ConfigFolder = ConfigFolderFor(env, table);
  // Copy failures are not reported here: start-up goes on with whatever files exist.
  const DataFolderPreparation prepared =
      PrepareProgramDataFolder(result.ProgramDataFolder, env.install_folder, env.program_version);
  result.SettingsUpdated = prepared.settings_updated;
  result.Replaced = prepared.replaced;
  result.DefaultDirectory = WithoutTrailingSeparator(result.ConfigFolder);
  result.SettingsFile = result.ProgramDataFolder + kSettingsFileName;
  if (env.arguments.size() == 1 && IsDirectory(env.arguments.front())) {
    result.DefaultDirectory = env.arguments.front();
    return result;
  }
  const std::string saved =
      VynIni(result.SettingsFile).ReadText(kSetupSection, kConfigDirectoryKey);
  if (!saved.empty()) result.DefaultDirectory = WithoutTrailingSeparator(saved);
  return result;
}

std::string ProgrammerDefaultDirectory(const StartupEnvironment& env, const StringTable& table,
                                       const std::string& settings_file) {
  const std::string saved = VynIni(settings_file).ReadText(kSetupSection, kConfigDirectoryKey);
  if (!saved.empty()) return WithoutTrailingSeparator(saved);
  return WithoutTrailingSeparator(ConfigFolderFor(env, table));
}

void SeedMessageCounter(Session& session) {
  // The clock alone would repeat for two starts in the same tick; random_device alone may be
  // deterministic on some platforms. Together they differ per run.
  std::random_device device;
  const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
  std::seed_seq seed{device(), static_cast<unsigned>(ticks), static_cast<unsigned>(ticks >> 32)};
  std::mt19937 generator(seed);
  session.MessageCounterStart = static_cast<std::uint32_t>(generator() % 32768);
}

}  // namespace vyn
