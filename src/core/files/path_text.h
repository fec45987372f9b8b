#pragma once

// Folder names as texts, shared by start-up, the XDG folders and the file commands.

#include <string>
#include <string_view>

namespace vyn {

// The folder text without trailing separators; the root folder "/" stays "/".
std::string WithoutTrailingSeparator(std::string folder);

// A file name as it may be written to a terminal: control characters (C0, DEL and C1) and
// bytes that are not UTF-8 as "\xNN", a backslash as "\\"; everything else as it stands.
std::string PrintablePath(std::string_view path);

}  // namespace vyn
