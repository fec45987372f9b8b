/*
 * File helpers for the image commands: loading a configuration file, checking and replacing output
 * files, opening the settings file with notes about gaps, and formatting addresses. Each failure
 * becomes one "vynctl COMMAND: ..." line on `err` and a false or nullopt result, so a command only
 * has to return its failure exit code.
 */
#include "cli/image_source.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/files/file_checks.h"
#include "core/files/path_text.h"
#include "core/files/replace_file.h"
#include "core/image/image_file.h"
#include "core/strings/message_ids.h"
#include "core/strings/string_table.h"

namespace vyn::cli {

bool LoadImage(const std::string& command, const std::string& path, ParameterImage& image,
               bool& short_layout, std::ostream& err) {
  // ImageFileProblem turns the path and the result into the cause shown in brackets after the
  // builtin message.
  const ImageFileResult result = ReadImageFile(path, image, short_layout);
  if (result == ImageFileResult::kOk) return true;
  err << "vynctl " << command << ": " << PrintablePath(path) << ": "
      << StringTable::Builtin().Text(msg::kCannotLoadConfiguration) << " ("
      << ImageFileProblem(path, result) << ")\n";
  return false;
}

bool CheckOutput(const std::string& command, const std::string& path, std::ostream& err) {
  // An empty problem text means the path can be written.
  const std::string problem = WritableFileProblem(path);
  if (problem.empty()) return true;
  err << "vynctl " << command << ": " << PrintablePath(path) << ": cannot be written (" << problem
      << ")\n";
  return false;
}

bool SaveFile(const std::string& command, const std::string& path, std::string_view content,
              std::ostream& err) {
  std::error_code cause;
  const ReplaceFileResult result = ReplaceFileContent(path, content, std::nullopt, &cause);
  if (result == ReplaceFileResult::kOk) return true;
  // For kNotAFile the cause is worded by WritableFileProblem, matching CheckOutput's text; any
  // other failure shows the error_code filled by ReplaceFileContent.
  err << "vynctl " << command << ": " << PrintablePath(path) << ": cannot be written ("
      << (result == ReplaceFileResult::kNotAFile ? WritableFileProblem(path) : CauseText(cause))
      << ")\n";
  return false;
}

bool SaveImage(const std::string& command, const std::string& path, const ParameterImage& image,
               std::ostream& err) {
  // The image's bytes are passed as a view over its storage and written as one whole file.
  return SaveFile(command, path,
                  std::string_view(reinterpret_cast<const char*>(image.data()), image.size()), err);
}

std::optional<VynIni> CheckedSettingsFile(const std::string& command, const std::string& path,
                                          std::ostream& err) {
  VynIni ini(path);
  // A problem stops here; missing list sections below are only notes, and the file is still
  // returned.
  if (const std::string problem = ini.Problem(); !problem.empty()) {
    err << "vynctl " << command << ": settings file " << PrintablePath(path) << ": " << problem
        << "\n";
    return std::nullopt;
  }
  for (const std::string_view section : ini.MissingListSections()) {
    err << "vynctl " << command << ": settings file " << PrintablePath(path) << " has no section ["
        << section << "]; its values read as invalid\n";
  }
  return ini;
}

std::string AddressText(int address) {
  char text[8];
  // 194 gives "0x0C2". The buffer holds "0x", three hex digits and the terminator, so an address
  // above 0xFFF is cut to its first seven characters.
  std::snprintf(text, sizeof text, "0x%03X", static_cast<unsigned>(address));
  return text;
}

std::string AddressText(const FieldInfo& field) {
  // A wider field shows its first and last address, e.g. "0x010-0x017".
  if (field.width == 1) return AddressText(field.address);
  return AddressText(field.address) + "-" + AddressText(field.last());
}

}  // namespace vyn::cli
